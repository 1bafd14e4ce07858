// What the Win32 back end promises beyond the neutral contract: it lives in the thread's window messages,
// so a host's own message loop drives it, and it leaves the host's WM_QUIT alone.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "platform/ClientSocket.h"
#include "platform/MessageLoop.h"
#include "platform/TimerWindow.h"
#include "platform/win32/Win32.h"
#include "rtl/Exceptions.h"
#include "tests/platform/LoopbackPeer.h"
#include "tests/platform/SocketProbe.h"

namespace kr::test {
namespace {

using namespace std::chrono_literals;

// The loop of a host with a message loop of its own, until aDone holds or the time is up.
bool HostLoop(const std::function<bool()>& aDone, std::chrono::milliseconds aTimeout) {
  const auto deadline = std::chrono::steady_clock::now() + aTimeout;
  while (!aDone() && std::chrono::steady_clock::now() < deadline) {
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    } else {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
  }
  return aDone();
}

// The threads that own the back end's message-only windows.
std::multiset<DWORD> WindowThreads() {
  std::multiset<DWORD> threads;
  HWND window = nullptr;
  while ((window = FindWindowExW(HWND_MESSAGE, window, L"KR_MsgClientMessageWindow", nullptr))) {
    threads.insert(GetWindowThreadProcessId(window, nullptr));
  }
  return threads;
}

TEST(Win32HostLoop, DeliversSocketNotificationsAndTimerTicks) {
  TLoopbackPeer peer;
  TSocketProbe probe;
  probe.Open(u"127.0.0.1", peer.Port());
  ASSERT_TRUE(HostLoop([&] { return probe.Has("connect"); }, 10s));
  ASSERT_TRUE(peer.Accept());
  peer.Send({'h', 'i'});
  ASSERT_TRUE(HostLoop([&] { return probe.Received.size() == 2; }, 10s));

  int ticks = 0;
  platform::TTimerWindow window([&](unsigned) { ++ticks; });
  ASSERT_TRUE(window.SetTimer(3, 20));
  EXPECT_TRUE(HostLoop([&] { return ticks >= 2; }, 5s));
}

TEST(Win32HostLoop, DiscardsWhatATickRaisesSinceItMustNotCrossTheDispatcher) {
  int ticks = 0;
  platform::TTimerWindow window([&](unsigned) {
    ++ticks;
    throw Exception("from the tick");
  });
  ASSERT_TRUE(window.SetTimer(1, 20));
  EXPECT_TRUE(HostLoop([&] { return ticks >= 2; }, 5s));  // the loop goes on, the timer too
  // A loop function that runs later does not get the discarded one.
  ASSERT_TRUE(window.KillTimer(1));
  EXPECT_NO_THROW(platform::RunFor(50ms));
}

TEST(Win32HostLoop, WindowsAreMessageOnlyAndBelongToTheOpeningThread) {
  TLoopbackPeer peer;
  DWORD opener = 0;
  std::multiset<DWORD> whileOpen;
  std::multiset<DWORD> afterDestroy;
  std::thread thread([&] {
    opener = GetCurrentThreadId();
    TSocketProbe probe;
    probe.Open(u"127.0.0.1", peer.Port());
    probe.RunUntilEvent("connect");
    whileOpen = WindowThreads();
    probe.Socket.reset();
    afterDestroy = WindowThreads();
  });
  thread.join();
  EXPECT_EQ(whileOpen.count(opener), 1u);
  EXPECT_EQ(afterDestroy.count(opener), 0u);
}

TEST(Win32HostLoop, TheHostsQuitMessageEndsTheLoopFunctionsAndStaysQueued) {
  PostQuitMessage(3);
  platform::RunUntilQuit();  // returns instead of eating the host's quit
  EXPECT_FALSE(platform::RunFor(5s));
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST(Win32KeepAlive, SwitchesTheSocketsKeepAliveOnAndOff) {
  TLoopbackPeer peer;
  TSocketProbe probe;
  probe.Open(u"127.0.0.1", peer.Port());
  ASSERT_TRUE(probe.RunUntilEvent("connect"));
  const auto handle = static_cast<SOCKET>(probe.Socket->Handle());
  auto keepAlive = [&] {
    DWORD on = 0;
    int size = sizeof on;
    EXPECT_EQ(getsockopt(handle, SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<char*>(&on), &size), 0);
    return on != 0;
  };
  ASSERT_TRUE(platform::SetKeepAliveVals(probe.Socket->Handle(), true, 15000, 1000));
  EXPECT_TRUE(keepAlive());
  ASSERT_TRUE(platform::SetKeepAliveVals(probe.Socket->Handle(), false, 15000, 1000));
  EXPECT_FALSE(keepAlive());
}

}  // namespace
}  // namespace kr::test
