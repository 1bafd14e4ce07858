#include <gtest/gtest.h>

#include <ctime>

#include "rtl/TimeOfDay.h"

namespace kr {
namespace {

TEST(TimeOfDay, MillisecondsSinceMidnightSpanTheDay) {
  EXPECT_EQ(MillisecondsSinceMidnight({0, 0, 0, 0}), 0);
  EXPECT_EQ(MillisecondsSinceMidnight({9, 5, 3, 42}), 32703042);
  EXPECT_EQ(MillisecondsSinceMidnight({23, 59, 59, 999}), 86399999);
}

TEST(TimeOfDay, LocalTimeKeepsTheMillisecondsAndAgreesWithTheCLibrary) {
  using namespace std::chrono;
  const auto at = sys_days{year{2024} / 3 / 1} + hours{12} + minutes{34} + seconds{56} + milliseconds{789};
  const TTimeOfDay local = LocalTimeOfDay(at);
  const std::time_t t = system_clock::to_time_t(floor<seconds>(at));
  const std::tm expected = *std::localtime(&t);
  EXPECT_EQ(local.Hour, expected.tm_hour);
  EXPECT_EQ(local.Minute, expected.tm_min);
  EXPECT_EQ(local.Second, expected.tm_sec);
  EXPECT_EQ(local.Millisecond, 789);
  // Before the epoch the milliseconds still count forward within their second.
  EXPECT_EQ(LocalTimeOfDay(system_clock::time_point{} - milliseconds{1}).Millisecond, 999);
}

}  // namespace
}  // namespace kr
