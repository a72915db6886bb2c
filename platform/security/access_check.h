#pragma once
#include <cstdint>

#include "platform/security/win_error.h"

namespace korvane::win {

struct Descriptor;
struct TokenData;

/// What the generic rights stand for, in the platform's 16-byte record order.
struct GenericMapping {
  std::uint32_t genericRead = 0;
  std::uint32_t genericWrite = 0;
  std::uint32_t genericExecute = 0;
  std::uint32_t genericAll = 0;
};
static_assert(sizeof(GenericMapping) == 16);

enum AccessRight : std::uint32_t {
  kReadControl = 0x00020000,
  kWriteDac = 0x00040000,
  kStandardRightsAll = 0x001F0000,
  kAccessSystemSecurity = 0x01000000,
  kMaximumAllowed = 0x02000000,
  kGenericAllRight = 0x10000000,
  kGenericExecuteRight = 0x20000000,
  kGenericWriteRight = 0x40000000,
  kGenericReadRight = 0x80000000,
};

/// The mask with its generic bits replaced by what the mapping gives them.
KORVANE_API std::uint32_t MapGenericMask(std::uint32_t mask, const GenericMapping& mapping);

struct AccessResult {
  std::uint32_t granted = 0;
  bool status = false;
};

/// Our own access check of a token against a descriptor. No DACL, or a null
/// DACL, grants everything asked; otherwise the entries are read in order
/// (inherit-only entries skipped; generic bits of the wish and of the entries
/// mapped): a deny entry of a SID the token holds refuses any bit not yet
/// granted, an allow entry grants its bits. The user and enabled groups count
/// for both; deny-only groups only for deny entries. MAXIMUM_ALLOWED answers
/// every bit the entries grant before a deny takes it. The owner holds read
/// control and write-DAC. Access to the system list is never granted here.
KORVANE_API AccessResult AccessCheck(const Descriptor& descriptor, const TokenData& token, std::uint32_t desired,
                                     const GenericMapping& mapping);
/// The same over a self-relative descriptor; one that does not parse denies.
KORVANE_API AccessResult AccessCheckSelfRelative(ByteView descriptor, const TokenData& token, std::uint32_t desired,
                                                 const GenericMapping& mapping);

/// Whether the token holds the SID as its user or as an enabled group that is
/// not deny-only (forDeny: also deny-only groups).
KORVANE_API bool TokenHoldsSid(const TokenData& token, ByteView sid, bool forDeny);

}  // namespace korvane::win
