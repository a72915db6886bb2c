#include "platform/security/acl.h"

#include "platform/security/byte_order.h"
#include "platform/security/sid.h"

namespace korvane::win {
namespace {

void Put16(Bytes& out, std::size_t at, std::uint32_t value) { PutLe16(out.data() + at, value); }
void Put32(Bytes& out, std::size_t at, std::uint32_t value) { PutLe32(out.data() + at, value); }
std::uint32_t Get16(ByteView in, std::size_t at) { return GetLe16(in.data() + at); }
std::uint32_t Get32(ByteView in, std::size_t at) { return GetLe32(in.data() + at); }

void PutGuid(Bytes& out, std::size_t at, const Guid& guid) {
  const auto bytes = guid.ToBytes();
  std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
}
Guid GetGuid(ByteView in, std::size_t at) {
  std::array<std::uint8_t, 16> bytes;
  std::copy(in.begin() + static_cast<std::ptrdiff_t>(at), in.begin() + static_cast<std::ptrdiff_t>(at + 16), bytes.begin());
  return Guid::FromBytes(bytes);
}

[[noreturn]] void Invalid() { ThrowWinError(kErrorInvalidAcl); }

}  // namespace

bool IsObjectAceType(std::uint8_t type) { return type >= kAccessAllowedObjectAce && type <= kSystemAuditObjectAce; }
bool IsKnownAceType(std::uint8_t type) { return type <= kSystemAuditAce || IsObjectAceType(type); }

std::size_t AceSize(const Ace& ace) {
  if (!IsKnownAceType(ace.type)) ThrowWinError(kErrorUnknownRevision);
  const std::size_t sid = SidLength(ace.sid);
  if (!IsObjectAceType(ace.type)) return sid + 8;
  return sid + 12 + (ace.objectType ? 16 : 0) + (ace.inheritedObjectType ? 16 : 0);
}

Bytes EncodeAce(const Ace& ace) {
  const std::size_t size = AceSize(ace);
  if (!IsValidSid(ace.sid)) ThrowWinError(kErrorInvalidParameter);
  if (size == 0 || size > 0xFFFF) ThrowWinError(kErrorGenFailure);
  Bytes out(size);
  out[0] = ace.type;
  out[1] = ace.flags;
  Put16(out, 2, static_cast<std::uint32_t>(size));
  Put32(out, 4, ace.mask);
  std::size_t at = 8;
  if (IsObjectAceType(ace.type)) {
    Put32(out, 8, (ace.objectType ? 1u : 0u) | (ace.inheritedObjectType ? 2u : 0u));
    at = 12;
    if (ace.objectType) PutGuid(out, at, *ace.objectType), at += 16;
    if (ace.inheritedObjectType) PutGuid(out, at, *ace.inheritedObjectType), at += 16;
  }
  const std::size_t sidLength = SidLength(ace.sid);
  std::copy(ace.sid.begin(), ace.sid.begin() + static_cast<std::ptrdiff_t>(sidLength), out.begin() + static_cast<std::ptrdiff_t>(at));
  return out;
}

Ace DecodeAce(ByteView raw) {
  if (raw.size() < 8) Invalid();
  const std::size_t size = Get16(raw, 2);
  if (size < 8 || size > raw.size() || size % 4 != 0) Invalid();
  const ByteView entry = raw.first(size);
  Ace ace;
  ace.type = entry[0];
  ace.flags = entry[1];
  ace.mask = Get32(entry, 4);
  if (!IsKnownAceType(ace.type)) return ace;
  std::size_t at = 8;
  if (IsObjectAceType(ace.type)) {
    if (size < 12) Invalid();
    const std::uint32_t present = Get32(entry, 8);
    at = 12;
    if (present & 1) {
      if (at + 16 > size) Invalid();
      ace.objectType = GetGuid(entry, at);
      at += 16;
    }
    if (present & 2) {
      if (at + 16 > size) Invalid();
      ace.inheritedObjectType = GetGuid(entry, at);
      at += 16;
    }
  }
  const ByteView sid = entry.subspan(at);
  const std::size_t sidLength = SidLength(sid);
  if (sidLength == 0) Invalid();
  ace.sid.assign(sid.begin(), sid.begin() + static_cast<std::ptrdiff_t>(sidLength));
  return ace;
}

Bytes EncodeAcl(std::uint8_t revision, const std::vector<Ace>& aces) {
  std::size_t size = 8;
  for (const auto& ace : aces) size += AceSize(ace);
  if (size > 0xFFFF || aces.size() > 0xFFFF) ThrowWinError(kErrorInvalidParameter);
  Bytes out;
  out.reserve(size);
  out.resize(8);
  out[0] = revision;
  Put16(out, 2, static_cast<std::uint32_t>(size));
  Put16(out, 4, static_cast<std::uint32_t>(aces.size()));
  for (const auto& ace : aces) {
    const Bytes entry = EncodeAce(ace);
    out.insert(out.end(), entry.begin(), entry.end());
  }
  return out;
}

std::size_t AclSize(ByteView raw) { return raw.size() < 8 ? 0 : Get16(raw, 2); }

std::vector<Ace> DecodeAcl(ByteView raw, std::uint8_t* revision) {
  if (raw.size() < 8) Invalid();
  if (raw[0] < kAclRevision || raw[0] > kAclRevisionDs) Invalid();
  const std::size_t size = Get16(raw, 2);
  const std::size_t count = Get16(raw, 4);
  if (size < 8 || size > raw.size()) Invalid();
  const ByteView list = raw.first(size);
  std::vector<Ace> aces;
  std::size_t at = 8;
  for (std::size_t i = 0; i < count; ++i) {
    if (at + 4 > size) Invalid();
    aces.push_back(DecodeAce(list.subspan(at)));
    at += Get16(list, at + 2);
  }
  if (revision) *revision = raw[0];
  return aces;
}

bool IsValidAcl(ByteView raw) {
  try {
    DecodeAcl(raw);
    return true;
  } catch (const WinError&) {
    return false;
  }
}

}  // namespace korvane::win
