// The loop functions of platform/MessageLoop.h, driven by timer ticks.
#include <gtest/gtest.h>

#include "platform/MessageLoop.h"
#include "platform/TimerWindow.h"

namespace kr::test {
namespace {

using namespace std::chrono_literals;
using namespace kr::platform;

TEST(MessageLoop, QuitEndsRunForAndRunUntilQuitAfterTheCurrentNotification) {
  int ticks = 0;
  bool afterQuit = false;
  TTimerWindow window([&](unsigned) {
    ++ticks;
    Quit();
    afterQuit = true;  // the notification still runs to its end
  });
  ASSERT_TRUE(window.SetTimer(1, 20));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(RunFor(10s));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_TRUE(afterQuit);
  EXPECT_EQ(ticks, 1);

  RunUntilQuit();
  EXPECT_EQ(ticks, 2);
}

TEST(MessageLoop, RunForRunsItsTimeWithoutQuit) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(RunFor(100ms));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
}

TEST(MessageLoop, RunUntilChecksBeforeWaitingAndAfterEachNotification) {
  int calls = 0;
  EXPECT_TRUE(RunUntil([&] { return ++calls > 0; }, 10s));
  EXPECT_EQ(calls, 1);

  int ticks = 0;
  TTimerWindow window([&](unsigned) { ++ticks; });
  ASSERT_TRUE(window.SetTimer(1, 20));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(RunUntil([&] { return ticks == 2; }, 10s));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(ticks, 2);

  ASSERT_TRUE(window.KillTimer(1));
  const auto waited = std::chrono::steady_clock::now();
  EXPECT_FALSE(RunUntil([] { return false; }, 150ms));
  EXPECT_GE(std::chrono::steady_clock::now() - waited, 150ms);
}

TEST(MessageLoop, ProcessMessagesRunsWhatIsReadyWithoutWaiting) {
  int ticks = 0;
  TTimerWindow window([&](unsigned) { ++ticks; });
  ASSERT_TRUE(window.SetTimer(1, 10));
  ASSERT_TRUE(RunUntil([&] { return ticks == 1; }, 5s));
  const auto start = std::chrono::steady_clock::now();
  ProcessMessages();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  ASSERT_TRUE(window.KillTimer(1));
}

}  // namespace
}  // namespace kr::test
