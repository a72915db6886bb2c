#pragma once
#include <cmath>

namespace korvane::definitions {

/// The whole-day part of a date-time (toward zero); the time-card records
/// compare days by it, so a time of day on either side does not count.
inline double WholeDay(double dateTime) { return std::trunc(dateTime); }

}  // namespace korvane::definitions
