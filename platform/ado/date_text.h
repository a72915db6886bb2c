#pragma once
// The database's one date form, 'YYYY-MM-DD HH:MM:SS.SSS', always written in
// full so that text comparison orders dates, and a straight millisecond line
// for date arithmetic.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/datetime.h"

namespace korvane::ado::detail {

/// Milliseconds from 1899-12-30 00:00 on a straight line (negative before it),
/// rounded to the nearest millisecond.
std::int64_t LinearMSecs(TDateTime value);
TDateTime FromLinearMSecs(std::int64_t msecs);

/// The canonical text; false for a value outside years 1..9999.
bool FormatCanonical(std::int64_t linearMSecs, std::string& out);
/// Raises EConvertError for a value outside years 1..9999.
std::string FormatCanonical(TDateTime value);

/// Reads 'YYYY-MM-DD' optionally followed by ' HH:MM', ':SS' and '.f' .. '.fff'.
bool ParseCanonical(std::string_view text, std::int64_t& linearMSecs);

/// Day number (0001-01-01 is 1) of a year, month and day; no checks.
std::int64_t DayNumber(int year, int month, int day);
/// Year, month and day of a day number (0001-01-01 is 1); false outside 1..9999.
bool SplitDayNumber(std::int64_t dayNumber, int& year, int& month, int& day);

}  // namespace korvane::ado::detail
