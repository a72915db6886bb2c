#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/time/datetime.h"

// Values kept as text in configuration bags, written and read with the
// process's one LocaleSettings snapshot (never a user's, never the C locale).

namespace korvane::config {

/// A decimal integer with an optional sign, blanks around allowed; false for
/// any other text or a value outside 32 bits.
bool ReadInteger(std::string_view text, std::int32_t& value);
/// A number written with the snapshot's decimal separator or with "."; false
/// for any other text and for infinities and NaN.
bool ReadReal(std::string_view text, double& value);
/// General format: up to 15 significant digits, exponent form for very large
/// or small values, the snapshot's decimal separator.
std::string RealText(double value);
/// A date in the snapshot's short date order (the whole text); false otherwise.
bool ReadDate(std::string_view text, TDateTime& date);
/// A time of day (the whole text); false otherwise.
bool ReadTime(std::string_view text, TDateTime& time);

}  // namespace korvane::config
