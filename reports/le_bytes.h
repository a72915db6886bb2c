#pragma once
// Little-endian field access for the report file's records and blocks.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace korvane::le {

inline std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
inline std::int16_t I16(std::span<const std::uint8_t> b, std::size_t at) { return static_cast<std::int16_t>(U16(b, at)); }
inline std::int32_t I32(std::span<const std::uint8_t> b, std::size_t at) { return static_cast<std::int32_t>(U32(b, at)); }
inline float F32(std::span<const std::uint8_t> b, std::size_t at) { return std::bit_cast<float>(U32(b, at)); }

inline void Put16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void PutI16(std::span<std::uint8_t> b, std::size_t at, std::int16_t v) { Put16(b, at, static_cast<std::uint16_t>(v)); }
inline void PutI32(std::span<std::uint8_t> b, std::size_t at, std::int32_t v) { Put32(b, at, static_cast<std::uint32_t>(v)); }
inline void PutF32(std::span<std::uint8_t> b, std::size_t at, float v) { Put32(b, at, std::bit_cast<std::uint32_t>(v)); }

}  // namespace korvane::le
