#pragma once
// Bytes as hexadecimal text and back, for the stored forms of digests and
// sealed credentials.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"

namespace korvane {

/// Two lower-case hexadecimal digits a byte.
KORVANE_API std::string LowerHex(const unsigned char* bytes, std::size_t count);
/// Two upper-case hexadecimal digits a byte.
KORVANE_API std::string UpperHex(const unsigned char* bytes, std::size_t count);
/// The bytes of a text of hexadecimal digit pairs (either case); nothing for
/// an odd length or another character.
KORVANE_API std::optional<std::vector<unsigned char>> HexBytes(std::string_view text);

}  // namespace korvane
