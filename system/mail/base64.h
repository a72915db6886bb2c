#pragma once
#include <cstdint>

#include "foundation/core/api.h"

namespace korvane {

/// The base64 codec of the mail clients (RFC 4648 alphabet, MIME line length).
/// The caller supplies the output buffer; a too small one (or none) answers
/// false with last error 122 and the size needed. No source: false, error 87.
inline constexpr std::uint32_t Base64NoPadding = 1;
inline constexpr std::uint32_t Base64NoLineBreaks = 2;

/// An upper bound of what Base64Encode writes for sourceLength bytes.
KORVANE_API std::uint32_t Base64EncodedLength(std::uint32_t sourceLength, std::uint32_t flags);

/// destinationLength: the capacity on entry, the characters written (or
/// needed) on return. Without Base64NoLineBreaks a CR LF follows every 76
/// characters, except after the last line when its input was not whole.
KORVANE_API bool Base64Encode(const std::uint8_t* source, std::uint32_t sourceLength, char* destination,
                              std::uint32_t flags, std::uint32_t& destinationLength);

/// Skips every byte outside the alphabet (CR, LF, blanks, "="); a lone last
/// sextet gives no byte. destinationLength: capacity on entry, the bytes
/// decoded (all of them, also when they did not fit) on return.
KORVANE_API bool Base64Decode(const char* source, std::uint32_t sourceLength, std::uint8_t* destination,
                              std::uint32_t flags, std::uint32_t& destinationLength);

}  // namespace korvane
