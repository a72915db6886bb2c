#include "system/core/qelsys_int.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/codecs/bag_helpers_bytes.h"
#include "foundation/core/format.h"
#include "foundation/core/variant.h"
#include "platform/security/sid.h"
#include "platform/security/win_error.h"

namespace korvane {

bool SidToText(std::span<const std::uint8_t> sid, char* buffer, std::uint32_t& size, std::uint32_t* error) {
  if (!win::IsValidSid(sid)) return false;
  const std::uint32_t needed = static_cast<std::uint32_t>(sid[1]) * 12 + 28;
  if (!buffer || size < needed) {
    size = needed;
    if (error) *error = win::kErrorInsufficientBuffer;
    return false;
  }
  std::string text = Format("S-%u-", 1u);
  if (sid[2] != 0 || sid[3] != 0) {
    text += Format("0x%.2x%.2x%.2x%.2x%.2x%.2x", sid[2], sid[3], sid[4], sid[5], sid[6], sid[7]);
  } else {
    text += Format("%u", static_cast<std::uint32_t>(sid[4]) << 24 | static_cast<std::uint32_t>(sid[5]) << 16 |
                             static_cast<std::uint32_t>(sid[6]) << 8 | sid[7]);
  }
  for (std::size_t i = 0; i < sid[1]; ++i) text += Format("-%u", win::SubAuthority(sid, i));
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  size = static_cast<std::uint32_t>(text.size() + 1);
  return true;
}

std::int32_t VariantArrayToBuffer(const Variant& array, void* buffer, std::int32_t length) {
  const std::vector<std::uint8_t> bytes = VariantToBytes(array);
  const auto size = static_cast<std::int32_t>(bytes.size());
  if (buffer && length > 0) std::memcpy(buffer, bytes.data(), static_cast<std::size_t>(std::min(size, length)));
  return size;
}

}  // namespace korvane
