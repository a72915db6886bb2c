#include <gtest/gtest.h>

#include "platform/security/access_check.h"
#include "platform/security/acl.h"
#include "platform/security/descriptor.h"
#include "platform/security/sid.h"
#include "platform/security/token.h"

namespace korvane::win {
namespace {

Bytes Sid(const char* text) { return *SidFromText(text); }

const char* kUser = "S-1-22-1-1000";
const char* kGroup = "S-1-22-2-100";
const char* kDenyOnly = "S-1-5-32-544";
const char* kOther = "S-1-22-1-2000";
const GenericMapping kFile{0x120089, 0x120116, 0x1200A0, 0x1F01FF};

TokenData Subject() {
  TokenData token;
  token.user.sid = Sid(kUser);
  token.groups = {{Sid(kGroup), kGroupStandard},
                  {Sid(kDenyOnly), kGroupUseForDenyOnly},
                  {Sid("S-1-1-0"), kGroupStandard},
                  {Sid("S-1-22-2-200"), kGroupMandatory}};  // present, not enabled
  token.type = kTokenImpersonation;
  token.level = kSecurityImpersonation;
  return token;
}

Ace Allow(const char* sid, std::uint32_t mask, std::uint8_t flags = 0) { return {kAccessAllowedAce, flags, mask, Sid(sid), {}, {}}; }
Ace Deny(const char* sid, std::uint32_t mask) { return {kAccessDeniedAce, 0, mask, Sid(sid), {}, {}}; }

Descriptor WithDacl(std::vector<Ace> aces) {
  Descriptor d;
  d.control = kDaclPresent;
  d.dacl = EncodeAcl(kAclRevision, aces);
  return d;
}

TEST(AccessCheck, DecidesByTheListInOrder) {
  Descriptor nullDacl;
  nullDacl.control = kDaclPresent;
  Descriptor owned = WithDacl({});
  owned.owner = Sid(kUser);
  struct Case {
    const char* what;
    Descriptor descriptor;
    std::uint32_t desired;
    GenericMapping mapping;
    bool status;
    std::uint32_t granted;
  };
  const Case cases[] = {
      {"null DACL grants", nullDacl, 0x7, {}, true, 0x7},
      {"no DACL grants", Descriptor{}, 0x7, {}, true, 0x7},
      {"empty DACL denies", WithDacl({}), 0x1, {}, false, 0},
      {"deny before allow", WithDacl({Deny(kUser, 0x1), Allow(kUser, 0x1)}), 0x1, {}, false, 0},
      {"allow before deny", WithDacl({Allow(kUser, 0x1), Deny(kUser, 0x1)}), 0x1, {}, true, 0x1},
      {"a deny of bits already granted", WithDacl({Allow(kGroup, 0x3), Deny(kUser, 0x2)}), 0x3, {}, true, 0x3},
      {"allows add up", WithDacl({Allow(kGroup, 0x1), Allow("S-1-1-0", 0x2)}), 0x3, {}, true, 0x3},
      {"a part granted denies", WithDacl({Allow(kUser, 0x1)}), 0x3, {}, false, 0},
      {"another user's entry", WithDacl({Allow(kOther, 0x1)}), 0x1, {}, false, 0},
      {"group present but not enabled", WithDacl({Allow("S-1-22-2-200", 0x1)}), 0x1, {}, false, 0},
      {"inherit-only entry skipped", WithDacl({Allow(kUser, 0x1, kInheritOnlyAce)}), 0x1, {}, false, 0},
      {"generic wish mapped", WithDacl({Allow(kUser, 0x120089)}), kGenericReadRight, kFile, true, 0x120089},
      {"generic entry mapped", WithDacl({Allow(kUser, kGenericAllRight)}), 0x116, kFile, true, 0x116},
      {"generic write refused", WithDacl({Allow(kUser, kGenericReadRight)}), kGenericWriteRight, kFile, false, 0},
      {"maximum allowed", WithDacl({Deny("S-1-1-0", 0x2), Allow(kUser, 0x7)}), kMaximumAllowed, {}, true, 0x5},
      {"maximum allowed with nothing", WithDacl({Deny(kUser, 0x7)}), kMaximumAllowed, {}, false, 0},
      {"maximum allowed plus a denied bit", WithDacl({Deny(kUser, 0x2), Allow(kUser, 0x7)}), kMaximumAllowed | 0x2, {}, false, 0},
      {"maximum allowed with a null DACL", nullDacl, kMaximumAllowed, kFile, true, 0x1F01FF},
      {"deny-only group never allows", WithDacl({Allow(kDenyOnly, 0x1)}), 0x1, {}, false, 0},
      {"deny-only group denies", WithDacl({Deny(kDenyOnly, 0x1), Allow(kUser, 0x1)}), 0x1, {}, false, 0},
      {"owner reads the descriptor", owned, kReadControl | kWriteDac, {}, true, kReadControl | kWriteDac},
      {"the system list is never granted", nullDacl, kAccessSystemSecurity, {}, false, 0},
  };
  const TokenData token = Subject();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const AccessResult result = AccessCheck(c.descriptor, token, c.desired, c.mapping);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.granted, c.granted);
    const AccessResult relative = AccessCheckSelfRelative(EncodeSelfRelative(c.descriptor), token, c.desired, c.mapping);
    EXPECT_EQ(relative.status, c.status);
    EXPECT_EQ(relative.granted, c.granted);
  }
}

TEST(AccessCheck, ADescriptorWhoseOffsetsLieDenies) {
  const TokenData token = Subject();
  const Bytes good = EncodeSelfRelative(WithDacl({Allow("S-1-1-0", 0x1)}));
  ASSERT_TRUE(AccessCheckSelfRelative(good, token, 0x1, {}).status);
  for (std::size_t at : {16u, 22u, 24u, 30u}) {
    SCOPED_TRACE(at);
    Bytes lying = good;
    lying[at] = 0xF0;
    EXPECT_FALSE(AccessCheckSelfRelative(lying, token, 0x1, {}).status);
  }
  EXPECT_FALSE(AccessCheckSelfRelative(ByteView(good).first(good.size() - 1), token, 0x1, {}).status);
}

}  // namespace
}  // namespace korvane::win
