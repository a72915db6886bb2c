#pragma once
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane {

/// True for "TRUE", "1", "CHECKED", "YES" and "ON" in any case (ASCII
/// letters only); false for every other text.
KORVANE_API bool TextToBoolean(std::string_view text);
/// "true" or "false".
KORVANE_API std::string BooleanToText(bool value);

}  // namespace korvane
