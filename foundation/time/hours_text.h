#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

// Durations and times of day are signed 32-bit counts of whole minutes (a time
// of day counts from midnight); hundredths are hours x 100 (150 is 1.5 hours).
// Nothing here throws except for out-of-memory.

namespace korvane {

/// Minutes as hundredths of an hour, rounded half up on the first dropped
/// decimal, sign kept (90 gives 150, 59 gives 98). Clamped to the 32-bit range
/// for the few inputs whose hundredths do not fit.
KORVANE_API std::int32_t MinutesToHundredths(std::int32_t minutes);

/// Hundredths of an hour as minutes (150 gives 90); the part below one hour is
/// truncated toward zero for negative input (-151 gives -90, 151 gives 91).
KORVANE_API std::int32_t HundredthsToMinutes(std::int32_t hundredths);

/// hours x 100 rounded to the nearest integer, ties to even; clamped to the
/// 32-bit range, 0 for NaN.
KORVANE_API std::int32_t HoursToHundredths(float hours);

/// Reads a typed time or duration: "8" (hours), "830" (HHMM), "8:30p", "12a",
/// "1.5" (decimal hours), "-0:30"; a letter O counts as the digit 0. Malformed
/// text never fails: each part reads as the integer its leading digits give.
/// Clamped to the 32-bit range.
KORVANE_API std::int32_t TimeTextToMinutes(std::string_view text);

/// 12 for hours 0 and 12, otherwise hour mod 12, blank-padded to 2 characters.
KORVANE_API std::string Hour12Text(std::int32_t hour);
/// "a" for hours up to 11, "p" from 12 on.
KORVANE_API std::string AmPmLetter(std::int32_t hour);

/// Clock or duration text of minutes: an optional '-', the hour (blank-padded
/// to 2 characters, or in twelve-hour form), ':' when separator is set, the
/// minutes as two digits and, in twelve-hour form, "a" or "p". On a whole hour
/// the minutes read "oo" when wholeHourOo is set and are left out when
/// wholeHourBlank is set (blank wins).
KORVANE_API std::string MinutesToClockText(std::int32_t minutes, bool separator, bool twelveHour, bool wholeHourOo,
                                           bool wholeHourBlank);
/// As MinutesToClockText with the minutes written as hundredths of an hour and
/// '.' as the separator.
KORVANE_API std::string MinutesToDecimalClockText(std::int32_t minutes, bool separator, bool twelveHour,
                                                  bool wholeHourOo, bool wholeHourBlank);

/// Optional '-', whole hours (unpadded), ':', two-digit minutes: -5 gives "-0:05".
KORVANE_API std::string MinutesToHoursMinutesText(std::int32_t minutes);
/// Optional '-', whole hours, '.', two-digit hundredths: 90 gives "1.50".
KORVANE_API std::string MinutesToDecimalHoursText(std::int32_t minutes);

KORVANE_API std::string FormatHoursMinutes(std::int32_t minutes);
KORVANE_API std::string FormatDecimalHours(std::int32_t minutes);
/// 510 gives " 8:30", 1025 gives "17:05".
KORVANE_API std::string FormatClockTime24(std::int32_t minutes);
/// 510 gives " 8.50".
KORVANE_API std::string FormatClockTime24Decimal(std::int32_t minutes);
/// 510 gives " 8:30a", 720 gives "12:00p", 0 gives "12:00a".
KORVANE_API std::string FormatClockTime12(std::int32_t minutes);
/// 510 gives " 8.50a".
KORVANE_API std::string FormatClockTime12Decimal(std::int32_t minutes);

/// Hours as "h:mm" by way of hundredths (1.5 gives "1:30").
KORVANE_API std::string HoursToHoursMinutesText(float hours);
/// Hours as "h.hh" by way of the same minutes.
KORVANE_API std::string HoursToDecimalHoursText(float hours);

}  // namespace korvane
