// The local wall-clock time of day, to the millisecond.
#pragma once

#include <chrono>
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

// aTime in the local time zone. A leap second reads as second 59, so the day never has more than
// 86400000 milliseconds.
TTimeOfDay LocalTimeOfDay(std::chrono::system_clock::time_point aTime);
inline TTimeOfDay LocalTimeOfDayNow() { return LocalTimeOfDay(std::chrono::system_clock::now()); }

}  // namespace kr
