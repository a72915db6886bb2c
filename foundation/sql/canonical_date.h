#pragma once
// The database's one date form, 'YYYY-MM-DD HH:MM:SS.SSS', always written in
// full so that comparing texts orders dates, and a straight millisecond line
// for date arithmetic.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/time/datetime.h"

namespace korvane {

/// Milliseconds from 1899-12-30 00:00 on a straight line (negative before it),
/// rounded to the nearest millisecond: -1.25 (1899-12-29 06:00) is -64,800,000.
KORVANE_API std::int64_t LinearMSecs(TDateTime value);
KORVANE_API TDateTime FromLinearMSecs(std::int64_t msecs);

/// The canonical text; false for a value outside years 1..9999.
KORVANE_API bool FormatCanonicalDate(std::int64_t linearMSecs, std::string& out);
/// The canonical text; raises EConvertError for a value outside years 1..9999.
KORVANE_API std::string FormatCanonicalDate(TDateTime value);

/// Reads 'YYYY-MM-DD' optionally followed by ' HH:MM' (or 'T'), ':SS' and
/// '.f' .. '.fff'; false for anything else or an impossible date or time.
KORVANE_API bool ParseCanonicalDate(std::string_view text, std::int64_t& linearMSecs);
KORVANE_API bool ParseCanonicalDate(std::string_view text, TDateTime& value);
/// As ParseCanonicalDate, raising EConvertError for a text it does not read.
KORVANE_API TDateTime ReadCanonicalDate(std::string_view text);
/// The day of the value alone, 'YYYY-MM-DD': dates in texts that must read
/// back the same under any regional settings.
KORVANE_API std::string FormatCanonicalDay(TDateTime value);

}  // namespace korvane
