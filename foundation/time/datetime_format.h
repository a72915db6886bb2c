#pragma once
#include <string>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/time/datetime.h"

namespace korvane {

struct LocaleSettings;

/// The platform's date-time formatter. Letters, case-insensitive: d dd
/// (day), ddd dddd (day names), m mm (month; minutes right after an hour),
/// mmm mmmm (month names), yy yyyy, h hh, n nn, s ss; am/pm and a/p (the
/// marker in the case written, and a 12-hour clock for the hours before
/// them), ampm (the locale's markers); "/" and ":" are the locale's
/// separators; text in single or double quotes is copied; anything else is
/// copied as it stands.
KORVANE_API std::string FormatDateTime(std::string_view format, TDateTime value, const LocaleSettings& locale);
/// The same under the current LocaleSettings.
KORVANE_API std::string FormatDateTime(std::string_view format, TDateTime value);

}  // namespace korvane
