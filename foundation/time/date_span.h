#pragma once
#include <string>

#include "foundation/core/api.h"
#include "foundation/time/datetime.h"

namespace korvane {

/// Years, months and days from the earlier to the later of two dates (times of
/// day ignored): whole months, then the days left (2010-06-01 to 2011-07-04 is
/// 1 year, 1 month, 3 days; 31 January to 1 March is 1 month, 1 day).
KORVANE_API void DateDiffYMD(TDateTime a, TDateTime b, int& years, int& months, int& days);
/// Whole months (years x 12 + months) and whole years of DateDiffYMD.
KORVANE_API int MonthsBetween(TDateTime a, TDateTime b);
KORVANE_API int YearsBetween(TDateTime a, TDateTime b);

/// DateSpanText flags.
inline constexpr int dsDays = 1;
inline constexpr int dsMonths = 2;
inline constexpr int dsYears = 4;

/// The span from first to second as "%d Yr(s) %d Mon/Mos %d Day(s)": one flag
/// alone gives the whole span in that unit (days: whole days of second -
/// first); combined flags give the larger units first, parts of 0 left out.
KORVANE_API std::string DateSpanText(int flags, TDateTime first, TDateTime second);

}  // namespace korvane
