#include "foundation/core/guid.h"

#include <sys/random.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"

namespace korvane {

std::string Guid::ToString() const {
  return Format("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", Data1, Data2, Data3, Data4[0], Data4[1],
                Data4[2], Data4[3], Data4[4], Data4[5], Data4[6], Data4[7]);
}

std::array<std::uint8_t, 16> Guid::ToBytes() const {
  std::array<std::uint8_t, 16> bytes{};
  for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<std::uint8_t>(Data1 >> (8 * i));
  for (int i = 0; i < 2; ++i) bytes[static_cast<size_t>(4 + i)] = static_cast<std::uint8_t>(Data2 >> (8 * i));
  for (int i = 0; i < 2; ++i) bytes[static_cast<size_t>(6 + i)] = static_cast<std::uint8_t>(Data3 >> (8 * i));
  for (size_t i = 0; i < 8; ++i) bytes[8 + i] = Data4[i];
  return bytes;
}

Guid Guid::FromBytes(const std::array<std::uint8_t, 16>& bytes) {
  Guid g;
  for (int i = 3; i >= 0; --i) g.Data1 = (g.Data1 << 8) | bytes[static_cast<size_t>(i)];
  g.Data2 = static_cast<std::uint16_t>(bytes[4] | (bytes[5] << 8));
  g.Data3 = static_cast<std::uint16_t>(bytes[6] | (bytes[7] << 8));
  for (size_t i = 0; i < 8; ++i) g.Data4[i] = bytes[8 + i];
  return g;
}

namespace {

void KernelRandom(std::array<std::uint8_t, 16>& bytes) {
  size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw Exception(Format("Guid::New [getrandom: %s]", std::strerror(errno)));
    }
    filled += static_cast<size_t>(got);
  }
}

std::atomic<Guid::RandomSource> randomSource{&KernelRandom};

}  // namespace

Guid::RandomSource Guid::SetRandomSource(RandomSource source) {
  return randomSource.exchange(source ? source : &KernelRandom);
}

Guid Guid::New() {
  std::array<std::uint8_t, 16> bytes{};
  randomSource.load()(bytes);
  bytes[7] = static_cast<std::uint8_t>((bytes[7] & 0x0F) | 0x40);  // version 4 (high nibble of Data3)
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 1
  return FromBytes(bytes);
}

void Guid::ThrowMalformed(std::string_view text) {
  throw EConvertError(Format("'%.*s' is not a valid GUID", static_cast<int>(text.size()), text.data()));
}

}  // namespace korvane
