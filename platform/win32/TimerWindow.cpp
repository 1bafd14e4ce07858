// Timers of a hidden message-only window, as SetTimer / KillTimer on it. An exception that leaves a tick is
// caught at the window procedure and raised again by the loop function that dispatched the tick; under the
// host's own message loop it is discarded there.
#include "platform/TimerWindow.h"

#include <set>

#include "platform/win32/Loop.h"
#include "platform/win32/MessageWindow.h"

namespace kr::platform {

struct TTimerWindow::Impl final : win32::TMessageTarget {
  HWND Window = nullptr;
  TTick OnTimer;
  std::set<unsigned> Armed;  // WM_TIMER messages already queued when a timer is killed stay in the queue

  void OnMessage(UINT aMessage, WPARAM aWParam, LPARAM) override {
    if (aMessage != WM_TIMER) return;
    const auto id = static_cast<unsigned>(aWParam);
    if (!Armed.contains(id)) return;
    const TTick tick = OnTimer;  // a copy: the tick may destroy the window
    if (!tick) return;
    try {
      tick(id);
    } catch (...) {
      win32::PassToRunningLoop(std::current_exception());
    }
  }
};

TTimerWindow::TTimerWindow(TTick aOnTimer) : FImpl(std::make_shared<Impl>()) {
  FImpl->OnTimer = std::move(aOnTimer);
  FImpl->Window = win32::CreateMessageWindow(FImpl);
}

TTimerWindow::~TTimerWindow() {
  FImpl->Armed.clear();
  win32::DestroyMessageWindow(FImpl->Window);  // takes its timers with it
}

bool TTimerWindow::SetTimer(unsigned aTimerID, std::uint32_t aPeriodMs) {
  if (!FImpl->Window || ::SetTimer(FImpl->Window, aTimerID, aPeriodMs, nullptr) == 0) return false;
  FImpl->Armed.insert(aTimerID);
  return true;
}

bool TTimerWindow::KillTimer(unsigned aTimerID) {
  if (FImpl->Armed.erase(aTimerID) == 0) return false;
  return ::KillTimer(FImpl->Window, aTimerID) != 0;
}

}  // namespace kr::platform
