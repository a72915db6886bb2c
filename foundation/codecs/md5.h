#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane {

/// The state of one digest computation; never kept beyond it.
struct MD5Context {
  std::uint32_t State[4];  // chaining words A, B, C, D
  std::uint32_t Count[2];  // message length in bits, low and high word
  std::uint8_t Buffer[64];
};

/// 16 bytes in the byte order of the digest's definition.
using MD5Digest = std::array<std::uint8_t, 16>;

/// Zero-fills the context and loads the initial chaining words.
KORVANE_API void MD5Init(MD5Context& context);
/// Feeds count bytes from data; any count, in any number of calls. data may be
/// null only when count is 0.
KORVANE_API void MD5Update(MD5Context& context, const void* data, std::size_t count);
/// Pads, appends the bit length, writes the digest and zero-fills the context.
KORVANE_API void MD5Final(MD5Context& context, MD5Digest& digest);

/// The digest of count bytes at data.
KORVANE_API void MD5Buffer(const void* data, std::size_t count, MD5Digest& digest);
/// 32 upper-case hexadecimal digits, high half of each byte first.
KORVANE_API std::string MD5DigestToHex(const MD5Digest& digest);
/// MD5DigestToHex of MD5Buffer.
KORVANE_API std::string MD5BufferHex(const void* data, std::size_t count);
/// The digest text of a text's bytes, without any terminator.
inline std::string MD5BufferHex(std::string_view bytes) { return MD5BufferHex(bytes.data(), bytes.size()); }

}  // namespace korvane
