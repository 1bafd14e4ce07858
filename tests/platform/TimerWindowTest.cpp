// Timers of the hidden timer window, run by the thread's loop.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "platform/MessageLoop.h"
#include "platform/TimerWindow.h"
#include "rtl/Exceptions.h"

namespace kr::test {
namespace {

using namespace std::chrono_literals;
using platform::RunFor;
using platform::RunUntil;
using platform::TTimerWindow;

TEST(TimerWindow, TicksOncePerPeriodWithItsIdUntilKilled) {
  std::map<unsigned, int> ticks;
  TTimerWindow window([&](unsigned aTimerID) { ++ticks[aTimerID]; });
  ASSERT_TRUE(window.SetTimer(7, 100));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(RunUntil([&] { return ticks[7] == 3; }, 5s));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);  // three periods, less the timers' granularity

  // Not a tick per message: pumping hard for a while gives about one tick per period.
  RunFor(550ms);
  EXPECT_GE(ticks[7], 3 + 3);
  EXPECT_LE(ticks[7], 3 + 7);

  EXPECT_TRUE(window.KillTimer(7));
  const int atKill = ticks[7];
  RunFor(300ms);
  EXPECT_EQ(ticks[7], atKill);
  EXPECT_FALSE(window.KillTimer(7));
  EXPECT_FALSE(window.KillTimer(8));
  EXPECT_EQ(ticks.size(), 1u);
}

TEST(TimerWindow, TimersOfOneWindowTickApart) {
  std::map<unsigned, int> ticks;
  TTimerWindow window([&](unsigned aTimerID) { ++ticks[aTimerID]; });
  ASSERT_TRUE(window.SetTimer(1, 30));
  ASSERT_TRUE(window.SetTimer(2, 30));
  ASSERT_TRUE(RunUntil([&] { return ticks[1] >= 2 && ticks[2] >= 2; }, 5s));
  ASSERT_TRUE(window.KillTimer(1));
  const int first = ticks[1];
  ASSERT_TRUE(RunUntil([&] { return ticks[2] >= first + 4; }, 5s));
  EXPECT_EQ(ticks[1], first);
}

TEST(TimerWindow, KillingInsideTheTickGivesOneTickPerArming) {
  int ticks = 0;
  std::unique_ptr<TTimerWindow> window;
  window = std::make_unique<TTimerWindow>([&](unsigned aTimerID) {
    ++ticks;
    window->KillTimer(aTimerID);
  });
  ASSERT_TRUE(window->SetTimer(1, 20));
  ASSERT_TRUE(RunUntil([&] { return ticks == 1; }, 5s));
  RunFor(200ms);
  EXPECT_EQ(ticks, 1);
  ASSERT_TRUE(window->SetTimer(1, 20));  // armed again
  ASSERT_TRUE(RunUntil([&] { return ticks == 2; }, 5s));
}

TEST(TimerWindow, DestroyingTheWindowEndsItsTimersAlsoFromInsideATick) {
  int ticks = 0;
  std::unique_ptr<TTimerWindow> window;
  window = std::make_unique<TTimerWindow>([&](unsigned) {
    ++ticks;
    window.reset();
  });
  ASSERT_TRUE(window->SetTimer(1, 20));
  ASSERT_TRUE(window->SetTimer(2, 20));
  ASSERT_TRUE(RunUntil([&] { return !window; }, 5s));
  RunFor(200ms);
  EXPECT_EQ(ticks, 1);

  int later = 0;
  {
    TTimerWindow gone([&](unsigned) { ++later; });
    ASSERT_TRUE(gone.SetTimer(1, 10));
  }
  RunFor(100ms);
  EXPECT_EQ(later, 0);
}

TEST(TimerWindow, AnExceptionLeavingATickLeavesTheRunningLoopFunction) {
  int ticks = 0;
  TTimerWindow window([&](unsigned) {
    ++ticks;
    throw Exception("from the tick");
  });
  ASSERT_TRUE(window.SetTimer(1, 20));
  EXPECT_THROW(RunFor(5s), Exception);
  EXPECT_EQ(ticks, 1);
  EXPECT_THROW(RunUntil([] { return false; }, 5s), Exception);  // the timer stays armed
  EXPECT_EQ(ticks, 2);
}

}  // namespace
}  // namespace kr::test
