#include "platform/security/access_check.h"

#include "platform/security/acl.h"
#include "platform/security/descriptor.h"
#include "platform/security/sid.h"
#include "platform/security/token.h"

namespace korvane::win {

std::uint32_t MapGenericMask(std::uint32_t mask, const GenericMapping& mapping) {
  if (mask & kGenericReadRight) mask |= mapping.genericRead;
  if (mask & kGenericWriteRight) mask |= mapping.genericWrite;
  if (mask & kGenericExecuteRight) mask |= mapping.genericExecute;
  if (mask & kGenericAllRight) mask |= mapping.genericAll;
  return mask & ~(kGenericReadRight | kGenericWriteRight | kGenericExecuteRight | kGenericAllRight);
}

bool TokenHoldsSid(const TokenData& token, ByteView sid, bool forDeny) {
  auto counts = [forDeny](std::uint32_t attributes, bool isUser) {
    if (attributes & kGroupUseForDenyOnly) return forDeny;
    return isUser || (attributes & kGroupEnabled) != 0;
  };
  if (EqualSid(token.user.sid, sid) && counts(token.user.attributes, true)) return true;
  for (const auto& group : token.groups)
    if (EqualSid(group.sid, sid) && counts(group.attributes, false)) return true;
  return false;
}

AccessResult AccessCheck(const Descriptor& descriptor, const TokenData& token, std::uint32_t desired,
                         const GenericMapping& mapping) {
  const bool maximum = desired & kMaximumAllowed;
  const std::uint32_t wanted = MapGenericMask(desired & ~kMaximumAllowed, mapping);
  if (wanted & kAccessSystemSecurity) return {};
  if (!(descriptor.control & kDaclPresent) || !descriptor.dacl) {
    const std::uint32_t all = MapGenericMask(kGenericAllRight, mapping) | kStandardRightsAll;
    const std::uint32_t granted = maximum ? (all | wanted) : wanted;
    return {granted, true};
  }
  std::vector<Ace> aces;
  try {
    aces = DecodeAcl(*descriptor.dacl);
  } catch (const WinError&) {
    return {};
  }
  std::uint32_t granted = 0;
  std::uint32_t denied = 0;
  if (descriptor.owner && TokenHoldsSid(token, *descriptor.owner, false)) granted = kReadControl | kWriteDac;
  for (const Ace& ace : aces) {
    if (ace.flags & kInheritOnlyAce) continue;
    const bool allow = ace.type == kAccessAllowedAce || ace.type == kAccessAllowedObjectAce;
    const bool deny = ace.type == kAccessDeniedAce || ace.type == kAccessDeniedObjectAce;
    if ((!allow && !deny) || (IsObjectAceType(ace.type) && ace.objectType)) continue;
    if (!TokenHoldsSid(token, ace.sid, deny)) continue;
    const std::uint32_t mask = MapGenericMask(ace.mask, mapping);
    if (allow) {
      granted |= mask & ~denied;
    } else {
      denied |= mask & ~granted;
      if (!maximum && (wanted & denied)) return {};
    }
    if (!maximum && (wanted & ~granted) == 0) return {wanted, true};
  }
  if (maximum) {
    if ((wanted & ~granted) != 0 || granted == 0) return {};
    return {granted, true};
  }
  if ((wanted & ~granted) == 0) return {wanted, true};
  return {};
}

AccessResult AccessCheckSelfRelative(ByteView descriptor, const TokenData& token, std::uint32_t desired,
                                     const GenericMapping& mapping) {
  Descriptor parsed;
  try {
    parsed = DecodeSelfRelative(descriptor);
  } catch (const WinError&) {
    return {};
  }
  return AccessCheck(parsed, token, desired, mapping);
}

}  // namespace korvane::win
