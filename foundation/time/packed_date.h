#pragma once
#include <cstdint>

#include "foundation/core/api.h"
#include "foundation/time/date_helpers.h"

namespace korvane {

// The packed 32-bit date and time of the clock protocols and tables, and the
// engine's forms with two-digit years.
//
//   TPackedDate  bits 0-7 day, 8-15 month, 16-31 year (written in full)
//   TPackedTime  bits 24-31 hour, 16-23 minute, 8-15 second, 0-7 hundredths
//                (0 when written, ignored when read)
using TPackedDate = std::int32_t;
using TPackedTime = std::int32_t;

/// The day number of an impossible date.
inline constexpr std::int32_t BadDayNumber = -1;

/// Normalised as NormalizeMDY; an impossible date (30 February) gives today,
/// the default the stored forms fall back to. Never throws.
KORVANE_API TDateTime PackedDateToDateTime(TPackedDate date);
/// Hour taken mod 24, minute mod 60; an impossible time (60 seconds or more)
/// gives the current time of day, the default the stored forms fall back to.
KORVANE_API TDateTime PackedTimeToDateTime(TPackedTime time);
KORVANE_API TPackedDate DateTimeToPackedDate(TDateTime date);
KORVANE_API TPackedTime DateTimeToPackedTime(TDateTime time);
/// Month, day and two-digit year of the (window-placed) year; answers its century.
KORVANE_API int PackedDateToMDY(TPackedDate date, TMonthDayYear& out);
/// Normalised, then packed with the full year.
KORVANE_API TPackedDate MDYToPackedDate(TMonthDayYear date);
/// Hour byte x 60 + minute byte.
KORVANE_API std::int32_t PackedTimeToMinutes(TPackedTime time);
/// Minutes of the day (taken mod 1440) to the hour and minute bytes.
KORVANE_API TPackedTime MinutesToPackedTime(std::int32_t minutes);

/// A two-digit year placed by the century window; longer years as written.
KORVANE_API int TwoDigitYearToFull(int year);
/// A two-digit record to a date, not normalised; throws EConvertError for an
/// impossible date.
KORVANE_API TDateTime EngMDYToDate(TMonthDayYear date);
/// Day numbers from 1600-01-01 of a two-digit record and of a packed date (not
/// normalised); BadDayNumber for an impossible date.
KORVANE_API std::int32_t MDYToDayNumber(TMonthDayYear date);
KORVANE_API std::int32_t PackedDateToDayNumber(TPackedDate date);
/// To a two-digit record; answer the century (year div 100).
KORVANE_API int DateToMDY2(TDateTime date, TMonthDayYear& out);
KORVANE_API int DayNumberToMDY2(std::int32_t dayNumber, TMonthDayYear& out);
/// 0 for a negative day number.
KORVANE_API TPackedDate DayNumberToPackedDate(std::int32_t dayNumber);
/// Seconds since midnight to a packed time of its hour and minute.
KORVANE_API TPackedTime StTimeToPackedTime(std::int32_t secondsOfDay);
/// Adds n days (negative subtracts) to a two-digit record, rolling months and
/// years within two digits (99 + 1 is 0, 0 - 1 is 99). A month or day out of
/// range is first brought into it.
KORVANE_API void IncMDYDays(TMonthDayYear& date, std::int32_t n);

}  // namespace korvane
