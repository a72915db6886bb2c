#pragma once
#include <string>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/time/datetime.h"

namespace korvane {

struct LocaleSettings;

// Dates and times of day as users type and read them, under the current
// LocaleSettings. Scanners take the text and a 1-based position that they
// advance past what they read; they answer false (never throw) when the text
// holds no valid value at the position, the out-value is then unspecified.

/// ScanDate flags.
inline constexpr int sdTwoDigitYear = 1;  ///< accept a year of one or two digits
inline constexpr int sdDayOnly = 2;       ///< with sdNoYear: accept a lone day
inline constexpr int sdNoYear = 4;        ///< accept day and month without a year

/// Reads a date in the order of the short date format (a month may be named);
/// a two-digit year is placed by the century window. Years 1601..9998.
KORVANE_API bool ScanDate(std::string_view text, int& pos, TDateTime& date, int flags);

/// Reads a time of day: hours, optional minutes and seconds after the time
/// separator (after "." the minutes are hundredths of an hour), an AM/PM
/// marker before or after, or hhmm digits. 24:00 reads as 1.0. Flags unused.
KORVANE_API bool ScanTime(std::string_view text, int& pos, TDateTime& time, int flags = 0);

/// DateFormat flags.
inline constexpr int dfShortYear = 1;  ///< years as two digits
inline constexpr int dfLongYear = 2;   ///< years as four digits

/// The date in the short date format; "Error" for a date the formatter cannot
/// write (outside 1601..9999).
KORVANE_API std::string DateFormat(TDateTime date, int flags = 0);

/// TimeFormat flags.
inline constexpr int tfNoMarker = 1;        ///< leave the AM/PM out
inline constexpr int tf24Hour = 2;          ///< 24-hour clock
inline constexpr int tf12Hour = 4;          ///< 12-hour clock
inline constexpr int tfMinutes = 8;         ///< minutes as minutes, not hundredths of an hour
inline constexpr int tfMarker = 32;         ///< marker wanted
inline constexpr int tfSeconds = 64;        ///< show the seconds and the "." before them
inline constexpr int tfDropSpaces = 512;    ///< drop the spaces of the format

/// The time of day in a pattern of h/H hours, n (or m after h) minutes, s
/// seconds and AMPM; ":" is the time separator (the decimal separator when the
/// minutes are hundredths), "." the decimal separator before seconds. An empty
/// pattern is the locale's default (ssTimeFormat). At most 256 bytes, trimmed.
KORVANE_API std::string TimeFormat(TDateTime time, std::string_view format = {}, int flags = 0);

/// The platform's date formatter: d dd ddd dddd, M MM MMM MMMM, y yy yyyy,
/// g/gg (era, empty without eras) and 'quoted text'. False for a date outside
/// 1601..9999.
KORVANE_API bool FormatDatePattern(TDateTime date, std::string_view pattern, const LocaleSettings& locale,
                                   std::string& out);

}  // namespace korvane
