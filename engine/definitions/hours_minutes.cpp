#include "engine/definitions/hours_minutes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvane {

std::int32_t HoursToMinutes(double hours) {
  if (std::isnan(hours)) return 0;
  // Hundredths far beyond any 32-bit count of minutes; the result is clamped below.
  constexpr double kHundredthsLimit = 1e10;
  const auto hundredths =
      static_cast<std::int64_t>(std::nearbyint(std::clamp(hours * 100, -kHundredthsLimit, kHundredthsLimit)));
  const std::int64_t whole = hundredths / 100, part = hundredths % 100;
  std::int64_t minutes = whole * 60 + part * 60 / 100;
  if (part * 6 % 10 >= 5) ++minutes;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(minutes, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace korvane
