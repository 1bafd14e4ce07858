#include "rtl/TimeOfDay.h"

#include <algorithm>
#include <ctime>
#include <mutex>

namespace kr {

std::int32_t MillisecondsSinceMidnight(const TTimeOfDay& aTime) noexcept {
  return ((aTime.Hour * 3600 + aTime.Minute * 60 + aTime.Second) * 1000) + aTime.Millisecond;
}

TTimeOfDay LocalTimeOfDay(std::chrono::system_clock::time_point aTime) {
  using namespace std::chrono;
  const auto seconds = floor<std::chrono::seconds>(aTime);
  const auto millis = duration_cast<milliseconds>(aTime - seconds).count();
  const std::time_t t = system_clock::to_time_t(seconds);
  // std::localtime fills one static record; the lock keeps our own callers from sharing it.
  static std::mutex guard;
  std::tm local{};
  {
    std::lock_guard<std::mutex> lock(guard);
    if (const std::tm* p = std::localtime(&t)) local = *p;
  }
  TTimeOfDay out;
  out.Hour = local.tm_hour;
  out.Minute = local.tm_min;
  out.Second = std::min(local.tm_sec, 59);
  out.Millisecond = static_cast<int>(millis);
  return out;
}

}  // namespace kr
