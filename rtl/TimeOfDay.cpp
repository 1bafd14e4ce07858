#include "rtl/TimeOfDay.h"


namespace kr {

std::int32_t MillisecondsSinceMidnight(const TTimeOfDay& aTime) noexcept {
  return ((aTime.Hour * 3600 + aTime.Minute * 60 + aTime.Second) * 1000) + aTime.Millisecond;
}

}  // namespace kr
