#include <gtest/gtest.h>

#include "rtl/TimeOfDay.h"

namespace kr {
namespace {

TEST(TimeOfDay, MillisecondsSinceMidnightSpanTheDay) {
  EXPECT_EQ(MillisecondsSinceMidnight({0, 0, 0, 0}), 0);
  EXPECT_EQ(MillisecondsSinceMidnight({9, 5, 3, 42}), 32703042);
  EXPECT_EQ(MillisecondsSinceMidnight({23, 59, 59, 999}), 86399999);
}

}  // namespace
}  // namespace kr
