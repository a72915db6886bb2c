#pragma once
#include "foundation/core/api.h"

namespace korvane {

/// Places a year written with two digits (0..99) in the sliding window of the
/// current LocaleSettings around the current year of the clock: with window w
/// and current year c the result lies in c - w .. c - w + 99; with w = 0 in the
/// current century. Years outside 0..99 are answered as written.
KORVANE_API int ExpandTwoDigitYear(int year);

}  // namespace korvane
