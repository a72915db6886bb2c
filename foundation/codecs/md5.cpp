#include "foundation/codecs/md5.h"

#include <cstring>

#include "foundation/codecs/hex.h"

namespace korvane {
namespace {

constexpr std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & y) | (~x & z); }
constexpr std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & z) | (y & ~z); }
constexpr std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
constexpr std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

constexpr std::uint32_t RotateLeft(std::uint32_t x, unsigned n) { return (x << n) | (x >> (32 - n)); }

// T[i] = floor(2^32 * |sin(i + 1)|).
constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Rotation amounts, four per round.
constexpr unsigned kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

std::uint32_t LoadLittleEndian(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void StoreLittleEndian(std::uint32_t value, std::uint8_t* p) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void Transform(std::uint32_t state[4], const std::uint8_t block[64]) {
  std::uint32_t x[16];
  for (int i = 0; i < 16; ++i) x[i] = LoadLittleEndian(block + 4 * i);

  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (unsigned step = 0; step < 64; ++step) {
    const unsigned round = step / 16;
    std::uint32_t mixed;
    unsigned word;
    switch (round) {
      case 0:
        mixed = F(b, c, d);
        word = step;
        break;
      case 1:
        mixed = G(b, c, d);
        word = (5 * step + 1) % 16;
        break;
      case 2:
        mixed = H(b, c, d);
        word = (3 * step + 5) % 16;
        break;
      default:
        mixed = I(b, c, d);
        word = (7 * step) % 16;
        break;
    }
    const std::uint32_t rotated = b + RotateLeft(a + mixed + kSine[step] + x[word], kShift[round][step % 4]);
    a = d;
    d = c;
    c = b;
    b = rotated;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

void MD5Init(MD5Context& context) {
  std::memset(&context, 0, sizeof context);
  context.State[0] = 0x67452301;
  context.State[1] = 0xefcdab89;
  context.State[2] = 0x98badcfe;
  context.State[3] = 0x10325476;
}

void MD5Update(MD5Context& context, const void* data, std::size_t count) {
  if (count == 0) return;
  const auto* input = static_cast<const std::uint8_t*>(data);
  std::size_t used = (context.Count[0] >> 3) & 0x3F;

  // The bit count runs modulo 2^64, as the padding records it.
  const std::uint64_t bits = (static_cast<std::uint64_t>(context.Count[1]) << 32 | context.Count[0]) +
                             (static_cast<std::uint64_t>(count) << 3);
  context.Count[0] = static_cast<std::uint32_t>(bits);
  context.Count[1] = static_cast<std::uint32_t>(bits >> 32);

  if (used > 0) {
    const std::size_t take = count < 64 - used ? count : 64 - used;
    std::memcpy(context.Buffer + used, input, take);
    input += take;
    count -= take;
    used += take;
    if (used < 64) return;
    Transform(context.State, context.Buffer);
  }
  for (; count >= 64; input += 64, count -= 64) Transform(context.State, input);
  if (count > 0) std::memcpy(context.Buffer, input, count);
}

void MD5Final(MD5Context& context, MD5Digest& digest) {
  std::uint8_t length[8];
  StoreLittleEndian(context.Count[0], length);
  StoreLittleEndian(context.Count[1], length + 4);

  // A 0x80 byte, zeros up to 56 bytes into a block, then the bit length.
  static constexpr std::uint8_t kPadding[64] = {0x80};
  const std::size_t used = (context.Count[0] >> 3) & 0x3F;
  MD5Update(context, kPadding, used < 56 ? 56 - used : 120 - used);
  MD5Update(context, length, sizeof length);

  for (int i = 0; i < 4; ++i) StoreLittleEndian(context.State[i], digest.data() + 4 * i);
  std::memset(&context, 0, sizeof context);
}

void MD5Buffer(const void* data, std::size_t count, MD5Digest& digest) {
  MD5Context context;
  MD5Init(context);
  MD5Update(context, data, count);
  MD5Final(context, digest);
}

std::string MD5DigestToHex(const MD5Digest& digest) { return UpperHex(digest.data(), digest.size()); }

std::string MD5BufferHex(const void* data, std::size_t count) {
  MD5Digest digest;
  MD5Buffer(data, count, digest);
  return MD5DigestToHex(digest);
}

}  // namespace korvane
