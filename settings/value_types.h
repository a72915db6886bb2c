#pragma once
#include <cstdint>

namespace korvane {

/// The 32-bit boolean of settings-store operations: all bits set for success,
/// 0 for failure (callers test it as nonzero).
using RegBool = std::int32_t;
inline constexpr RegBool kRegTrue = -1;
inline constexpr RegBool kRegFalse = 0;
constexpr RegBool ToRegBool(bool value) { return value ? kRegTrue : kRegFalse; }

// Value type codes of bags, the data registry and the settings tables.
inline constexpr std::uint8_t HD_SZ = 1;        // NUL-terminated text, the length counts the NUL
inline constexpr std::uint8_t HD_BINARY = 2;
inline constexpr std::uint8_t HD_BOOLEAN = 3;   // 1 byte
inline constexpr std::uint8_t HD_DWORD = 4;     // 4 bytes
inline constexpr std::uint8_t HD_DATE = 5;      // 4 bytes as given
inline constexpr std::uint8_t HD_TIME = 6;      // 4 bytes as given
inline constexpr std::uint8_t HD_DATETIME = 7;  // two 32-bit halves, the first first
inline constexpr std::uint8_t HD_DOUBLE = 8;
inline constexpr std::uint8_t HD_SINGLE = 9;
inline constexpr std::uint8_t HD_FLOAT = 9;
inline constexpr std::uint8_t HD_CURRENCY = 10;  // 8 bytes as given
inline constexpr std::uint8_t HD_WORD = 11;
inline constexpr std::uint8_t HD_BYTE = 12;
inline constexpr std::uint8_t HD_MULTIVALUE = 13;      // nested bag
inline constexpr std::uint8_t HD_MULTIVALUE_KEY = 15;  // nested bag standing for a registry subkey

/// Largest plain stream of a bag, in bytes; every value and the sum of all
/// entries stay within it.
inline constexpr std::uint32_t kMaxMultiValueSize = 0x0FFFFFE4u;

}  // namespace korvane
