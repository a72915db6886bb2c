#pragma once
#include <span>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane {

/// Cuts text to width bytes (at a UTF-8 boundary) or appends fill until it is
/// width bytes long.
KORVANE_API void PadRightWith(std::string& text, int width, char fill);

/// "Warning" for 1, "Error" for 2, empty otherwise.
KORVANE_API std::string MessageKindName(int kind);

/// Copies text into a fixed character field: cut to the field (at a UTF-8
/// boundary), the rest filled with spaces, no terminator.
KORVANE_API void StrToFixedField(std::string_view text, std::span<char> field);

}  // namespace korvane
