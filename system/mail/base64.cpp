#include "system/mail/base64.h"

#include <array>

#include "platform/sync/sync.h"

namespace korvane {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kSkip = 0x80;
constexpr std::uint32_t kLineChars = 76;
constexpr std::uint32_t kErrorInvalidParameter = 87;
constexpr std::uint32_t kErrorInsufficientBuffer = 122;

constexpr std::array<std::uint8_t, 256> MakeDecodingTable() {
  std::array<std::uint8_t, 256> table{};
  for (auto& entry : table) entry = kSkip;
  for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
  return table;
}
constexpr auto kDecoding = MakeDecodingTable();

}  // namespace

std::uint32_t Base64EncodedLength(std::uint32_t n, std::uint32_t flags) {
  std::uint64_t b = std::uint64_t{n} * 4 / 3;
  if (!(flags & Base64NoPadding)) b += n % 3;
  const std::uint64_t lines = b / kLineChars + 1;
  const std::uint64_t r = b % kLineChars;
  if (r != 0 && r % 4 != 0) b += 4 - r % 4;
  if (!(flags & Base64NoLineBreaks)) b += 2 * lines;
  return static_cast<std::uint32_t>(b);
}

bool Base64Encode(const std::uint8_t* source, std::uint32_t n, char* destination, std::uint32_t flags,
                  std::uint32_t& destinationLength) {
  if (!source) {
    win::SetLastError(kErrorInvalidParameter);
    return false;
  }
  const std::uint32_t need = Base64EncodedLength(n, flags);
  if (!destination || need > destinationLength) {
    destinationLength = need;
    win::SetLastError(kErrorInsufficientBuffer);
    return false;
  }
  const bool breaks = !(flags & Base64NoLineBreaks);
  char* out = destination;
  const std::uint8_t* in = source;
  const std::uint32_t groups = n / 3;
  const std::uint32_t fullLines = groups * 4 / kLineChars;
  for (std::uint32_t line = 0; line <= fullLines; ++line) {
    const std::uint32_t inLine = line < fullLines ? kLineChars / 4 : (groups * 4 % kLineChars) / 4;
    for (std::uint32_t g = 0; g < inLine; ++g, in += 3) {
      const std::uint32_t bits = std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
      for (int shift = 18; shift >= 0; shift -= 6) *out++ = kAlphabet[(bits >> shift) & 63];
    }
    if (breaks) {
      *out++ = '\r';
      *out++ = '\n';
    }
  }
  // The CR LF after the last line is taken back: only an input of whole lines
  // keeps the one after its last full line.
  if (breaks && out != destination) out -= 2;
  if (const std::uint32_t r = n % 3; r != 0) {
    std::uint32_t bits = std::uint32_t{in[0]} << 16;
    if (r == 2) bits |= std::uint32_t{in[1]} << 8;
    for (std::uint32_t k = 0; k <= r; ++k) *out++ = kAlphabet[(bits >> (18 - 6 * k)) & 63];
    if (!(flags & Base64NoPadding))
      for (std::uint32_t k = r; k < 3; ++k) *out++ = '=';
  }
  destinationLength = static_cast<std::uint32_t>(out - destination);
  return true;
}

bool Base64Decode(const char* source, std::uint32_t sourceLength, std::uint8_t* destination, std::uint32_t,
                  std::uint32_t& destinationLength) {
  if (!source) {
    win::SetLastError(kErrorInvalidParameter);
    return false;
  }
  const std::uint32_t capacity = destinationLength;
  bool full = !destination;
  std::uint32_t count = 0;
  std::uint32_t at = 0;
  while (at < sourceLength) {
    std::uint32_t bits = 0;
    int k = 0;
    while (k < 4 && at < sourceLength) {
      const std::uint8_t sextet = kDecoding[static_cast<unsigned char>(source[at++])];
      if (sextet & kSkip) continue;
      bits |= std::uint32_t{sextet} << (18 - 6 * k);
      ++k;
    }
    const std::uint32_t bytes = static_cast<std::uint32_t>(6 * k / 8);
    if (count + bytes > capacity) full = true;
    if (!full)
      for (std::uint32_t b = 0; b < bytes; ++b) destination[count + b] = static_cast<std::uint8_t>(bits >> (16 - 8 * b));
    count += bytes;
  }
  destinationLength = count;
  if (full) {
    win::SetLastError(kErrorInsufficientBuffer);
    return false;
  }
  return true;
}

}  // namespace korvane
