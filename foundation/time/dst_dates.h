#pragma once
#include <cstdint>

#include "foundation/core/api.h"
#include "foundation/time/date_helpers.h"

namespace korvane {

// United States daylight-saving change dates, computed from the calendar.

/// After 2006 the second Sunday of March; up to 2006 the first Sunday of April.
KORVANE_API TDateTime DSTStartDate(int year);
/// After 2006 the first Sunday of November; up to 2006 the last Sunday of October.
KORVANE_API TDateTime DSTEndDate(int year);
/// Replaces the (normalised) date with the first change on or after it: this
/// year's start (+60 minutes), else this year's end (-60), else next year's
/// start (+60). The change time is 120 minutes (02:00). Always true.
KORVANE_API bool NextDSTChange(TMonthDayYear& date, std::int32_t& changeMinutes, std::int32_t& shiftMinutes);

}  // namespace korvane
