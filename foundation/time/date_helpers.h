#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/time/datetime.h"

namespace korvane {

// Conversions between date-time values and the compact forms of the clock
// protocols, the tables and the engine. Two-digit years (0..99) are placed by
// ExpandTwoDigitYear (the century window); longer years are taken as written.

/// Month, day and year words. QelDateUtil routines hold the full year here,
/// the engine's two-digit forms (packed_date.h) the last two digits.
struct TMonthDayYear {
  std::int16_t Month = 0;
  std::int16_t Day = 0;
  std::int16_t Year = 0;
};

/// An ISO 8601 week date: week-based year, week 1..53, day Monday 1 .. Sunday 7.
struct TYearWeekDay {
  std::uint16_t Year = 0;
  std::uint16_t Week = 0;
  std::uint16_t Day = 0;
};

/// "SUN" .. "SAT" for n mod 7 (0 is Sunday).
KORVANE_API std::string DayAbbrev(int n);

/// Day numbers count days from 1600-01-01 (day 0). A day number of 0 or less
/// gives the zero date-time 0.
KORVANE_API TDateTime DayNumberToDate(std::int32_t dayNumber);
KORVANE_API std::int32_t DateToDayNumber(TDateTime date);
/// A day number moved by months and years, the day of the month kept but cut
/// to the target month's last day (31 January + 1 month is 28 or 29
/// February); -1 for a negative day number or a result before day 0 or past
/// the calendar.
KORVANE_API std::int32_t AddMonthsYearsTrunc(std::int32_t dayNumber, int months, int years);
/// Days of a month whose year has two digits: February has 29 when the year
/// divides by 4 (a whole century is no exception here).
KORVANE_API int DaysInMonthTwoDigit(int month, int twoDigitYear);

/// Places a two-digit year; a month outside 1..12 or a day outside 1..31 becomes 1.
KORVANE_API void NormalizeMDY(TMonthDayYear& date);
/// Normalised, then encoded; an impossible date (31 February) gives
/// 1980-01-01, the default the stored forms fall back to. Never throws.
KORVANE_API TDateTime MDYToDateTime(TMonthDayYear date);
/// Full year; all zeros for a value outside the calendar.
KORVANE_API TMonthDayYear DateTimeToMDY(TDateTime date);

/// Whole days (minutes div 1440) plus the time of day of the rest; 0 when the
/// rest is no time of day (negative minutes). Never throws.
KORVANE_API TDateTime MinutesToDateTime(std::int32_t minutes);
/// Hour x 60 + minute of the time of day; seconds dropped.
KORVANE_API std::int32_t TimeToMinutes(TDateTime time);
/// Equal two-digit year, month, day, hour, minute and second (milliseconds ignored).
KORVANE_API bool SameClockDateTime(TDateTime a, TDateTime b);
/// Whole minutes from the earlier to the later of the two, never negative:
/// days apart x 1440 plus the difference of the minutes of the day (seconds
/// dropped from each first). A span past the 32-bit range gives its maximum.
KORVANE_API std::int32_t MinutesBetween(TDateTime a, TDateTime b);
/// Equal full year, month, day, hour and minute; seconds are not compared
/// (a two-digit year would call two moments a century apart the same minute).
KORVANE_API bool SameClockMinute(TDateTime a, TDateTime b);

/// Monday 1 .. Sunday 7.
KORVANE_API int ISODayOfWeek(TDateTime date);
KORVANE_API void DateToYearWeekDay(TDateTime date, TYearWeekDay& out);

/// The locale's long day names of the set bits (bit 0 Sunday .. bit 6
/// Saturday), each cut to `length` bytes, joined with ", ".
KORVANE_API std::string DayFlagsToText(std::uint8_t flags, int length);
/// "One Hour, 5 Minutes, One Second" of the span's time of day (whole days are
/// not shown); "%d Milliseconds" or "Under One Second" below a second.
KORVANE_API std::string ElapsedTimeText(TDateTime span);

/// Reads "yyyy-mm-dd" and, when the text has 19 or more characters,
/// "yyyy-mm-ddThh:nn:ss" (separators not checked). An empty text gives 0.
/// Throws EConvertError "StrToDateTimeISO "<text>" yyyy-mm-ddThh:nn:ss is
/// requlred [<reason>]" otherwise.
KORVANE_API TDateTime StrToDateTimeISO(std::string_view text);

/// Reads a typed date "m/d/y", "m-d-y" or "m.d.y" ("/" tried first, then "-",
/// then "."), or "mmddyy[yy]" without separators. Empty parts read 0. An empty
/// text gives today. Throws EConvertError for a text that is no date (a part
/// that is not a number, an impossible date, a short text without separators).
KORVANE_API TDateTime TextToDate(std::string_view text);

}  // namespace korvane
