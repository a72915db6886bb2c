#pragma once
#include <cstdint>

#include "foundation/core/api.h"

namespace korvane {

/// Decimal hours as whole minutes, the way pay lines have always counted
/// them: the hours are first rounded to hundredths (halves to the even
/// neighbour), then each hundredth is 0.6 minute with a remainder of half a
/// minute or more counted as one. So 7.5 gives 450, 0.01 gives 1, 0.33 gives
/// 20 and 0.02 gives 1.
///
/// This works on a double and rounds half to even on purpose, unlike the
/// decimal arithmetic used for money elsewhere: stored minutes were made this
/// way and must come out the same. A value that is not a number gives 0; a
/// value beyond the 32-bit range of minutes gives the nearest end of it.
KORVANE_API std::int32_t HoursToMinutes(double hours);

}  // namespace korvane
