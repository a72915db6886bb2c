// The stored-password decoding: any text through the six-bit decoder with any
// capacity, then any bytes through the buffer decryption. Results must stay
// within the capacities, and a sealed text must always come back whole.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "comms/tickline/diamond.h"
#include "platform/sync/sync.h"

using namespace korvane::tickline;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static CDiamond* diamond = [] {
    auto* d = new CDiamond;
    const std::uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    d->SetKey(key, sizeof key);
    return d;
  }();
  static const SixBitAlphabet alphabet("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+/");
  const std::uint32_t capacity = data[0] * 4u + data[1] % 4;
  data += 2;
  size -= 2;

  std::vector<std::uint8_t> bytes(capacity + 1, 0xEE);
  const std::uint32_t decoded =
      DecodeSixBitText(alphabet, reinterpret_cast<const char*>(data), static_cast<std::uint32_t>(size), bytes.data(),
                       capacity);
  if (decoded != kSixBitFailed && decoded > capacity) std::abort();
  if (bytes[capacity] != 0xEE) std::abort();

  std::vector<std::uint8_t> plain(capacity + 1, 0xEE);
  const std::uint32_t opened = diamond->DecryptBuffer(data, static_cast<std::uint32_t>(size), capacity, plain.data());
  if (korvane::win::GetLastError() == 0 && opened > capacity) std::abort();
  if (plain[capacity] != 0xEE) std::abort();

  // Sealing and opening the input gives it back.
  std::vector<std::uint8_t> sealed(size + 32), back(size + 32);
  const std::uint32_t length = diamond->EncryptBuffer(data, static_cast<std::uint32_t>(size),
                                                      static_cast<std::uint32_t>(sealed.size()), sealed.data());
  std::vector<char> text(sealed.size() * 2 + 8);
  const std::uint32_t written = EncodeSixBitText(alphabet, sealed.data(), length, text.data(),
                                                 static_cast<std::uint32_t>(text.size()));
  if (written == kSixBitFailed) std::abort();
  const std::uint32_t read = DecodeSixBitText(alphabet, text.data(), written, sealed.data(),
                                              static_cast<std::uint32_t>(sealed.size()));
  if (read != length) std::abort();
  const std::uint32_t got = diamond->DecryptBuffer(sealed.data(), read, static_cast<std::uint32_t>(back.size()),
                                                   back.data());
  if (got != size || std::memcmp(back.data(), data, size) != 0) std::abort();
  return 0;
}
