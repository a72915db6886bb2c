#pragma once
// Little-endian fields of the layer's binary layouts.
#include <cstddef>
#include <cstdint>

namespace korvane::win {

inline std::uint32_t GetLe16(const std::uint8_t* in) { return in[0] | static_cast<std::uint32_t>(in[1]) << 8; }
inline std::uint32_t GetLe32(const std::uint8_t* in) {
  return in[0] | static_cast<std::uint32_t>(in[1]) << 8 | static_cast<std::uint32_t>(in[2]) << 16 |
         static_cast<std::uint32_t>(in[3]) << 24;
}
inline void PutLe16(std::uint8_t* out, std::uint32_t value) {
  out[0] = static_cast<std::uint8_t>(value);
  out[1] = static_cast<std::uint8_t>(value >> 8);
}
inline void PutLe32(std::uint8_t* out, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace korvane::win
