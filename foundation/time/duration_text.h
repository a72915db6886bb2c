#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/time/datetime.h"

namespace korvane {

/// A duration in minutes; negative durations are allowed everywhere.
using TDURATION = std::int32_t;

/// |days| x 1440 + |hours| x 60 + |minutes|, negated when any part is
/// negative. Throws EConvertError "Invalid argument to duration encode" when
/// the magnitude exceeds 2147483647.
KORVANE_API TDURATION EncodeDuration(std::int32_t days, std::int32_t hours, std::int32_t minutes);
/// Days, hours of the day and minutes of the hour, all negated for a negative value.
KORVANE_API void DecodeDuration(TDURATION duration, std::int32_t& days, std::int32_t& hours, std::int32_t& minutes);

// Hours and long hours are whole minutes as well.
KORVANE_API std::int32_t DurationToTHours(TDURATION duration);
KORVANE_API std::int32_t DurationToTLongHours(TDURATION duration);
/// Throws EConvertError as EncodeDuration.
KORVANE_API TDURATION THoursToDuration(std::int32_t minutes);
KORVANE_API TDURATION TLongHoursToDuration(std::int32_t minutes);
/// Hour x 60 + minute of the time of day; seconds dropped.
KORVANE_API std::int32_t TimeToTHours(TDateTime time);
/// The time of day of minutes 0..1439; throws EConvertError "Invalid argument
/// to time encode" outside.
KORVANE_API TDateTime THoursToTime(std::int32_t minutes);

/// Reads a duration in the locale form: hours, then minutes after the time
/// separator or hundredths of an hour after the decimal separator, thousands
/// separators ignored, a leading or trailing sign or a parenthesised negative
/// value; "830" is 8:30. Advances the 1-based position; false (never throws)
/// when the text is not a duration. Flags unused.
KORVANE_API bool ScanDuration(std::string_view text, int& pos, TDURATION& minutes, int flags = 0);
/// The locale-free stored form: "-"/"+", ":" or ".", no grouping, no
/// parentheses; "830" is 830 hours.
KORVANE_API bool ScanSimpleDuration(std::string_view text, int& pos, TDURATION& minutes);

/// DurationFormat flag: minutes as two-digit hundredths of an hour.
inline constexpr int dfHundredths = 1;

/// Hours (days folded in, grouped as a locale integer), the time separator and
/// two-digit minutes (or the decimal separator and hundredths); a negative
/// value in the locale's negative number order.
KORVANE_API std::string DurationFormat(TDURATION minutes, int flags = 0);
/// "-1:30" / "-1.50": always true.
KORVANE_API bool SimpleDurationFormat(TDURATION minutes, std::string& text, int flags = 0);
/// As SimpleDurationFormat with the locale's sign and separators, no grouping.
KORVANE_API bool LocaleSimpleDurationFormat(TDURATION minutes, std::string& text, int flags = 0);
/// Appends the locale-simple form of a simple duration text to destination;
/// false at the first character other than a digit, "-", "." or ":" (what was
/// converted before it stays appended).
KORVANE_API bool SimpleDurationToLocaleSimple(std::string_view simple, std::string& destination);

}  // namespace korvane
