#include "comms/tickline/ipx_address.h"

#include <cstring>

#include "foundation/core/format.h"

namespace korvane::tickline {

namespace {

void PutBigEndian(std::uint8_t* to, std::uint64_t value, int size) {
  for (int i = size - 1; i >= 0; --i, value >>= 8) to[i] = static_cast<std::uint8_t>(value);
}
std::uint64_t GetBigEndian(const std::uint8_t* from, int size) {
  std::uint64_t value = 0;
  for (int i = 0; i < size; ++i) value = value << 8 | from[i];
  return value;
}
}  // namespace

std::array<std::uint8_t, kIpxSocketAddressSize> EncodeIpxAddress(const IpxAddress& address) {
  std::array<std::uint8_t, kIpxSocketAddressSize> bytes{};
  std::memcpy(bytes.data(), &kAddressFamilyIpx, 2);
  PutBigEndian(bytes.data() + 2, address.network, 4);
  PutBigEndian(bytes.data() + 6, address.node & kIpxNodeMask, 6);
  PutBigEndian(bytes.data() + 12, address.socket, 2);
  return bytes;
}

std::optional<IpxAddress> DecodeIpxAddress(const std::uint8_t* bytes, std::size_t size) {
  if (!bytes || size != kIpxSocketAddressSize) return std::nullopt;
  std::uint16_t family = 0;
  std::memcpy(&family, bytes, 2);
  if (family != kAddressFamilyIpx) return std::nullopt;
  IpxAddress address;
  address.network = static_cast<std::uint32_t>(GetBigEndian(bytes + 2, 4));
  address.node = GetBigEndian(bytes + 6, 6);
  address.socket = static_cast<std::uint16_t>(GetBigEndian(bytes + 12, 2));
  return address;
}

std::string FormatIpxAddress(const IpxAddress& address) {
  return Format("\\\\%d\\%llu\\%u", static_cast<std::int32_t>(address.network),
                static_cast<unsigned long long>(address.node & kIpxNodeMask), static_cast<unsigned>(address.socket));
}

}  // namespace korvane::tickline
