#include "platform/security/descriptor.h"

#include "platform/security/acl.h"
#include "platform/security/byte_order.h"
#include "platform/security/sid.h"

namespace korvane::win {
namespace {

constexpr std::size_t kHeaderSize = 20;

std::uint32_t Get32(ByteView in, std::size_t at) { return GetLe32(in.data() + at); }
void Put32(Bytes& out, std::size_t at, std::uint32_t value) { PutLe32(out.data() + at, value); }

[[noreturn]] void Invalid() { ThrowWinError(kErrorInvalidSecurityDescriptor); }

// The part at an offset, or none for offset 0; `length` measures the part.
std::optional<Bytes> ReadPart(ByteView raw, std::uint32_t offset, std::size_t (*length)(ByteView), std::size_t& end) {
  if (offset == 0) return std::nullopt;
  if (offset < kHeaderSize || offset >= raw.size()) Invalid();
  const ByteView rest = raw.subspan(offset);
  const std::size_t size = length(rest);
  if (size == 0 || size > rest.size()) Invalid();
  end = std::max(end, offset + size);
  return Bytes(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(size));
}

std::size_t CheckedAclLength(ByteView raw) {
  try {
    DecodeAcl(raw);
  } catch (const WinError&) {
    return 0;
  }
  return AclSize(raw);
}

Descriptor Decode(ByteView raw, std::size_t& end) {
  if (raw.size() < kHeaderSize || raw[0] != 1) Invalid();
  Descriptor d;
  const std::uint16_t control = static_cast<std::uint16_t>(raw[2] | raw[3] << 8);
  if (!(control & kSelfRelative)) Invalid();
  d.control = static_cast<std::uint16_t>(control & ~kSelfRelative);
  end = kHeaderSize;
  d.owner = ReadPart(raw, Get32(raw, 4), SidLength, end);
  d.group = ReadPart(raw, Get32(raw, 8), SidLength, end);
  const std::uint32_t saclOffset = Get32(raw, 12);
  const std::uint32_t daclOffset = Get32(raw, 16);
  if (control & kSaclPresent) d.sacl = ReadPart(raw, saclOffset, CheckedAclLength, end);
  if (control & kDaclPresent) d.dacl = ReadPart(raw, daclOffset, CheckedAclLength, end);
  return d;
}

}  // namespace

Bytes EncodeSelfRelative(const Descriptor& descriptor) {
  Bytes out(kHeaderSize);
  out[0] = descriptor.revision;
  const auto control = static_cast<std::uint16_t>(descriptor.control | kSelfRelative);
  out[2] = static_cast<std::uint8_t>(control);
  out[3] = static_cast<std::uint8_t>(control >> 8);
  auto append = [&out](const std::optional<Bytes>& part, std::size_t headerAt, bool present) {
    if (!present || !part) return;
    Put32(out, headerAt, static_cast<std::uint32_t>(out.size()));
    out.insert(out.end(), part->begin(), part->end());
  };
  append(descriptor.sacl, 12, descriptor.control & kSaclPresent);
  append(descriptor.dacl, 16, descriptor.control & kDaclPresent);
  append(descriptor.owner, 4, true);
  append(descriptor.group, 8, true);
  return out;
}

Descriptor DecodeSelfRelative(ByteView raw) {
  std::size_t end = 0;
  return Decode(raw, end);
}

std::size_t SelfRelativeLength(ByteView raw) {
  std::size_t end = 0;
  Decode(raw, end);
  return end;
}

}  // namespace korvane::win
