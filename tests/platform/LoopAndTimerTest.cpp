#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/MessageLoop.h"
#include "platform/TimerWindow.h"

namespace kr::platform {
namespace {

using namespace std::chrono_literals;

TEST(TimerWindow, TicksEveryPeriodUntilKilled) {
  std::vector<unsigned> ticks;
  TTimerWindow window([&](unsigned aTimerID) { ticks.push_back(aTimerID); });
  EXPECT_FALSE(window.KillTimer(1));  // nothing armed
  ASSERT_TRUE(window.SetTimer(1, 5));
  ASSERT_TRUE(RunUntil([&] { return ticks.size() >= 3; }, 5s));
  EXPECT_TRUE(window.KillTimer(1));
  const std::size_t seen = ticks.size();
  RunFor(30ms);
  EXPECT_EQ(ticks.size(), seen);
  EXPECT_EQ(ticks, std::vector<unsigned>(seen, 1u));
}

TEST(TimerWindow, ReArmingReplacesThePeriodAndKillingInsideATickGivesOneTick) {
  int ticks = 0;
  TTimerWindow* self = nullptr;
  TTimerWindow window([&](unsigned aTimerID) {
    ++ticks;
    self->KillTimer(aTimerID);
  });
  self = &window;
  ASSERT_TRUE(window.SetTimer(7, 60000));
  ASSERT_TRUE(window.SetTimer(7, 1));  // the long period is gone
  ASSERT_TRUE(RunUntil([&] { return ticks == 1; }, 5s));
  RunFor(20ms);
  EXPECT_EQ(ticks, 1);
}

TEST(TimerWindow, DestroyingEndsItsTimers) {
  int ticks = 0;
  {
    TTimerWindow window([&](unsigned) { ++ticks; });
    window.SetTimer(1, 1);
    window.SetTimer(2, 1);
  }
  RunFor(20ms);
  EXPECT_EQ(ticks, 0);
}

TEST(MessageLoop, ExceptionsOfATickReachTheLoopsCaller) {
  TTimerWindow window([](unsigned) { throw std::runtime_error("tick failed"); });
  window.SetTimer(1, 1);
  EXPECT_THROW(RunFor(5s), std::runtime_error);
  window.KillTimer(1);
  EXPECT_TRUE(RunFor(1ms));  // the loop runs on afterwards
}

TEST(MessageLoop, QuitEndsTheRunningLoop) {
  int ticks = 0;
  TTimerWindow window([&](unsigned) {
    if (++ticks >= 2) Quit();
  });
  window.SetTimer(1, 1);
  RunUntilQuit();
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(RunFor(5s));  // the next tick quits again
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(RunUntil([] { return false; }, 10ms));
}

}  // namespace
}  // namespace kr::platform
