// The thread's window-message queue is the loop: these functions pump it like the host's own loop would.
#include "platform/MessageLoop.h"

#include <algorithm>
#include <utility>

#include "platform/win32/Loop.h"
#include "platform/win32/Win32.h"

namespace kr::platform {

namespace {

struct TThreadLoop {
  bool QuitRequested = false;
  int Dispatching = 0;          // depth of our own DispatchMessageW calls on this thread
  std::exception_ptr Pending;   // what a timer tick raised, to be raised again by the dispatcher
};

TThreadLoop& ThisLoop() {
  thread_local TThreadLoop loop;
  return loop;
}

constexpr std::chrono::milliseconds kConditionSlice{5};

enum class TPump { Empty, Dispatched, QuitMessage };

TPump DispatchOne() {
  MSG msg;
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return TPump::Empty;
  if (msg.message == WM_QUIT) {
    // The thread's own loop is being ended: leave the message for it and stop as Quit would.
    PostQuitMessage(static_cast<int>(msg.wParam));
    return TPump::QuitMessage;
  }
  TThreadLoop& loop = ThisLoop();
  ++loop.Dispatching;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
  --loop.Dispatching;
  if (loop.Pending) std::rethrow_exception(std::exchange(loop.Pending, nullptr));
  return TPump::Dispatched;
}

void WaitForMessage(std::chrono::steady_clock::time_point aDeadline) {
  DWORD timeout = INFINITE;
  if (aDeadline != std::chrono::steady_clock::time_point::max()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(aDeadline - std::chrono::steady_clock::now()).count();
    timeout = static_cast<DWORD>(std::clamp<long long>(left, 0, INFINITE - 1));
  }
  // MWMO_INPUTAVAILABLE: also wake for messages that a peek has already seen but left in the queue.
  MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE | MWMO_ALERTABLE);
}

// Clears the quit request however the running function ends.
struct TQuitScope {
  TThreadLoop& Loop;
  explicit TQuitScope(TThreadLoop& aLoop) : Loop(aLoop) { Loop.QuitRequested = false; }
  ~TQuitScope() { Loop.QuitRequested = false; }
  TQuitScope(const TQuitScope&) = delete;
  TQuitScope& operator=(const TQuitScope&) = delete;
};

}  // namespace

namespace win32 {

bool PassToRunningLoop(std::exception_ptr aError) noexcept {
  TThreadLoop& loop = ThisLoop();
  if (loop.Dispatching == 0) return false;
  if (!loop.Pending) loop.Pending = std::move(aError);
  return true;
}

}  // namespace win32

std::size_t ProcessMessages() {
  std::size_t count = 0;
  while (DispatchOne() == TPump::Dispatched) ++count;
  return count;
}

bool RunFor(std::chrono::milliseconds aDuration) {
  TThreadLoop& loop = ThisLoop();
  TQuitScope scope(loop);
  const auto deadline = std::chrono::steady_clock::now() + aDuration;
  while (!loop.QuitRequested && std::chrono::steady_clock::now() < deadline) {
    switch (DispatchOne()) {
      case TPump::Empty: WaitForMessage(deadline); break;
      case TPump::Dispatched: break;
      case TPump::QuitMessage: return false;
    }
  }
  return !loop.QuitRequested;
}

bool RunUntil(const std::function<bool()>& aDone, std::chrono::milliseconds aTimeout) {
  const auto deadline = std::chrono::steady_clock::now() + aTimeout;
  while (!aDone()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return aDone();
    switch (DispatchOne()) {
      // Wake at least every slice: the condition may depend on another thread.
      case TPump::Empty: WaitForMessage(std::min(deadline, now + kConditionSlice)); break;
      case TPump::Dispatched: break;
      case TPump::QuitMessage: return aDone();
    }
  }
  return true;
}

void RunUntilQuit() {
  TThreadLoop& loop = ThisLoop();
  TQuitScope scope(loop);
  while (!loop.QuitRequested) {
    switch (DispatchOne()) {
      case TPump::Empty: WaitForMessage(std::chrono::steady_clock::time_point::max()); break;
      case TPump::Dispatched: break;
      case TPump::QuitMessage: return;
    }
  }
}

void Quit() { ThisLoop().QuitRequested = true; }

}  // namespace kr::platform
