// A wall-clock time of day, to the millisecond (the local one comes from platform::LocalTime).
#pragma once

#include <cstdint>

namespace kr {

struct TTimeOfDay {
  int Hour = 0;         // 0..23
  int Minute = 0;       // 0..59
  int Second = 0;       // 0..59
  int Millisecond = 0;  // 0..999
};

// (Hour * 3600 + Minute * 60 + Second) * 1000 + Millisecond: 0 to 86399999 for a valid time.
std::int32_t MillisecondsSinceMidnight(const TTimeOfDay& aTime) noexcept;

}  // namespace kr
