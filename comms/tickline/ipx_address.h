#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/core/api.h"

namespace korvane::tickline {

/// An IPX address: network, 48-bit node and socket.
struct IpxAddress {
  std::uint32_t network = 0;
  std::uint64_t node = 0;  // the low 48 bits
  std::uint16_t socket = 0;
};

inline constexpr std::size_t kIpxSocketAddressSize = 14;
inline constexpr std::uint16_t kAddressFamilyIpx = 4;  // AF_IPX
inline constexpr std::uint64_t kIpxNodeMask = 0xFFFFFFFFFFFFull;

/// The 14-byte socket address: family (host order), network, node and socket,
/// each most significant byte first.
KORVANE_API std::array<std::uint8_t, kIpxSocketAddressSize> EncodeIpxAddress(const IpxAddress& address);
/// The inverse; none for another size or family.
KORVANE_API std::optional<IpxAddress> DecodeIpxAddress(const std::uint8_t* bytes, std::size_t size);
/// GetAddress's text: two backslashes, the network as a signed decimal, a
/// backslash, the node as a decimal, a backslash, the socket.
KORVANE_API std::string FormatIpxAddress(const IpxAddress& address);

}  // namespace korvane::tickline
