// The IPX socket-address decoder: any bytes. A decoded address encodes back to
// the same bytes, and its text stays short.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "comms/tickline/ipx_address.h"

using namespace korvane::tickline;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto address = DecodeIpxAddress(data, size);
  if (!address) return 0;
  const auto bytes = EncodeIpxAddress(*address);
  if (std::memcmp(bytes.data(), data, bytes.size()) != 0) std::abort();
  if (address->node > 0xFFFFFFFFFFFFull || FormatIpxAddress(*address).size() > 40) std::abort();
  return 0;
}
