#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/core/guid.h"
#include "platform/security/win_error.h"

namespace korvane::win {

/// Access entry types of the platform's public layout.
enum AceType : std::uint8_t {
  kAccessAllowedAce = 0,
  kAccessDeniedAce = 1,
  kSystemAuditAce = 2,
  kSystemAlarmAce = 3,
  kAccessAllowedObjectAce = 5,
  kAccessDeniedObjectAce = 6,
  kSystemAuditObjectAce = 7,
};

/// Entry flags.
enum AceFlag : std::uint8_t {
  kObjectInheritAce = 0x01,
  kContainerInheritAce = 0x02,
  kNoPropagateInheritAce = 0x04,
  kInheritOnlyAce = 0x08,
  kInheritedAce = 0x10,
  kSuccessfulAccessAce = 0x40,
  kFailedAccessAce = 0x80,
};

inline constexpr std::uint8_t kAclRevision = 2;
inline constexpr std::uint8_t kAclRevisionDs = 4;

/// One access entry. Types 0-2 lay out type, flags, size (16 bits), mask and the
/// SID; types 5-7 put an object-flags word and the GUIDs present before the SID.
/// A decoded entry of another type keeps only its type, flags, size and mask.
struct Ace {
  std::uint8_t type = kAccessAllowedAce;
  std::uint8_t flags = 0;
  std::uint32_t mask = 0;
  Bytes sid;
  std::optional<Guid> objectType;
  std::optional<Guid> inheritedObjectType;
};

KORVANE_API bool IsObjectAceType(std::uint8_t type);
/// True for the types this layer can encode: 0-2 and 5-7.
KORVANE_API bool IsKnownAceType(std::uint8_t type);
/// The entry's binary size; 1305 for a type without a binary form here.
KORVANE_API std::size_t AceSize(const Ace& ace);
/// The entry's bytes; 1305 for an unknown type, 31 for a size of 0 or above 65535,
/// 87 for an invalid SID.
KORVANE_API Bytes EncodeAce(const Ace& ace);
/// Reads one entry; every size is checked against the buffer (1336 otherwise).
KORVANE_API Ace DecodeAce(ByteView raw);

/// The list's bytes: the 8-byte header (revision, 0, size, count, 0) and the
/// entries in order; 87 when the list would exceed 65535 bytes.
KORVANE_API Bytes EncodeAcl(std::uint8_t revision, const std::vector<Ace>& aces);
/// Reads a list, checking the header, every entry's size and SID against the
/// list's size and the list's size against the buffer (1336 otherwise).
KORVANE_API std::vector<Ace> DecodeAcl(ByteView raw, std::uint8_t* revision = nullptr);
KORVANE_API bool IsValidAcl(ByteView raw);
/// The list's size from its header (no further checks); 0 when under 8 bytes.
KORVANE_API std::size_t AclSize(ByteView raw);

}  // namespace korvane::win
