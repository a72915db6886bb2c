#pragma once
// Characters of UTF-8 report texts, for the documents that escape them.
#include <cstddef>
#include <string_view>

namespace korvane::report_text {

/// The code point at pos, advancing pos past it; a malformed sequence gives
/// U+FFFD and advances one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

/// The Windows-1252 byte of a code point above 127, or 0 when it has none.
unsigned char Windows1252Byte(char32_t c);

}  // namespace korvane::report_text
