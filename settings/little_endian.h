#pragma once
#include <bit>
#include <cstdint>

// Explicit little-endian stores and loads for the stored formats of the
// settings store; independent of the host's byte order.
namespace korvane::le {

inline void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void Put64(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline std::uint16_t Get16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t Get32(const std::uint8_t* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
inline std::uint64_t Get64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

/// Little-endian bytes of the scalar types of typed values.
template <typename T>
struct Scalar;
template <>
struct Scalar<std::uint8_t> {
  static void Put(std::uint8_t* p, std::uint8_t v) { p[0] = v; }
  static std::uint8_t Get(const std::uint8_t* p) { return p[0]; }
};
template <>
struct Scalar<std::uint16_t> {
  static void Put(std::uint8_t* p, std::uint16_t v) { Put16(p, v); }
  static std::uint16_t Get(const std::uint8_t* p) { return Get16(p); }
};
template <>
struct Scalar<std::uint32_t> {
  static void Put(std::uint8_t* p, std::uint32_t v) { Put32(p, v); }
  static std::uint32_t Get(const std::uint8_t* p) { return Get32(p); }
};
template <>
struct Scalar<std::int64_t> {
  static void Put(std::uint8_t* p, std::int64_t v) { Put64(p, static_cast<std::uint64_t>(v)); }
  static std::int64_t Get(const std::uint8_t* p) { return static_cast<std::int64_t>(Get64(p)); }
};
template <>
struct Scalar<float> {
  static void Put(std::uint8_t* p, float v) { Put32(p, std::bit_cast<std::uint32_t>(v)); }
  static float Get(const std::uint8_t* p) { return std::bit_cast<float>(Get32(p)); }
};
template <>
struct Scalar<double> {
  static void Put(std::uint8_t* p, double v) { Put64(p, std::bit_cast<std::uint64_t>(v)); }
  static double Get(const std::uint8_t* p) { return std::bit_cast<double>(Get64(p)); }
};

}  // namespace korvane::le
