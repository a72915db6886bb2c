#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/security/accounts.h"
#include "platform/security/descriptor.h"
#include "platform/security/sid.h"
#include "platform/security/token.h"
#include "system/security/security_acl.h"
#include "system/security/security_descriptor.h"
#include "system/security/security_mapping.h"
#include "system/security/security_sid.h"
#include "system/security/security_token.h"
#include "system/security/tests/security_test_support.h"

namespace korvane {
namespace {

using testing::ExpectSecurityError;

SidPtr Sid(const char* text) { return CSecuritySid::FromSidText(text); }

// O:BA G:SY and a DACL granting 0x1F01FF to Everyone, self-relative.
const SecurityBytes kKnown = {
    0x01, 0x00, 0x04, 0x80, 0x30, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x14, 0x00, 0x00, 0x00, 0x02, 0x00, 0x1C, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x00,
    0xFF, 0x01, 0x1F, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
    0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x20, 0x00, 0x00, 0x00, 0x20, 0x02, 0x00, 0x00,
    0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x12, 0x00, 0x00, 0x00,
};

TEST(SecurityDescriptor, AKnownDescriptorIsBuiltToItsExactBytesAndReadBack) {
  auto built = CSecurityDescriptor::NewDescriptor();
  EXPECT_EQ(built->GetLength(), 20u);
  EXPECT_FALSE(built->HasOwner());
  EXPECT_EQ(built->GetSddl(), "");
  EXPECT_EQ(built->GetDacl(), nullptr);
  built->SetOwner(Sid("S-1-5-32-544"), false);
  built->SetGroup(Sid("S-1-5-18"), false);
  auto dacl = CSecurityDacl::NewList(false);
  dacl->AddAccessAce(Sid("S-1-1-0"), 0x1F01FF, true, 0);
  built->SetDacl(dacl, false);
  EXPECT_FALSE(built->IsSelfRelative());
  EXPECT_EQ(built->GetRaw(true), kKnown);
  EXPECT_TRUE(built->IsSelfRelative());
  EXPECT_EQ(built->GetLength(), kKnown.size());

  auto read = CSecurityDescriptor::FromRawDescriptor(kKnown);
  EXPECT_TRUE(read->IsSelfRelative());
  EXPECT_EQ(read->GetSddl(), "O:BAG:SYD:(A;;0x1f01ff;;;WD)");
  EXPECT_EQ(read->GetControl(), 0x8004);
  EXPECT_EQ(read->GetDacl()->GetAce(0)->GetAccessMask(), 0x1F01FFu);
  read->SetOwner(Sid("S-1-5-18"), true);  // turns it absolute, keeps the rest
  EXPECT_FALSE(read->IsSelfRelative());
  EXPECT_TRUE(read->IsOwnerDefaulted());
  EXPECT_EQ(read->GetGroup()->GetSidText(), "S-1-5-18");
  EXPECT_EQ(read->GetDacl()->GetCount(), 1);
  EXPECT_EQ(CSecurityDescriptor::FromSddl("O:BAG:SYD:(A;;0x1f01ff;;;WD)")->GetRaw(true), kKnown);

  std::vector<std::uint8_t> buffer(kKnown.size() - 1);
  ExpectSecurityError([&] { built->CopyTo(buffer); }, 122);
  buffer.resize(kKnown.size());
  built->CopyTo(buffer);
  EXPECT_EQ(buffer, kKnown);
}

TEST(SecurityDescriptor, BytesThatDoNotParseAreRefused) {
  for (std::size_t at : {4u, 16u, 22u, 30u}) {
    SCOPED_TRACE(at);
    SecurityBytes lying = kKnown;
    lying[at] = 0xF0;
    ExpectSecurityError<ESecurityInvalidArg>([&] { CSecurityDescriptor::FromRawDescriptor(lying); }, 87);
  }
  ExpectSecurityError<ESecurityInvalidArg>([] { CSecurityDescriptor::FromSddl("S:(AU;SA;0x1;;;WD)"); }, 87);
  auto sacl = CSecuritySacl::NewList(false);
  ExpectSecurityError<ESecurityNotSupported>([&] { CSecurityDescriptor::NewDescriptor()->SetSacl(sacl, false); }, 50);
}

// A token of a user with one group, Everyone, and a deny-only administrators group.
std::shared_ptr<CSecurityToken> TestToken() {
  auto data = std::make_shared<win::TokenData>();
  data->user.sid = *win::SidFromText("S-1-22-1-1000");
  data->groups = {{*win::SidFromText("S-1-22-2-100"), win::kGroupStandard},
                  {*win::SidFromText("S-1-1-0"), win::kGroupStandard},
                  {*win::SidFromText("S-1-5-32-544"), win::kGroupUseForDenyOnly}};
  data->type = win::kTokenImpersonation;
  data->level = win::kSecurityImpersonation;
  return CSecurityToken::FromHandle(win::NewTokenHandle(data));
}

TEST(SecurityDescriptor, AccessChecksOfATokenFollowTheList) {
  const auto file = CSecurityGenericMapping::MappingForObjectKind(0);
  struct Case {
    const char* what;
    const char* dacl;
    std::uint32_t desired;
    bool granted;
  };
  const Case cases[] = {
      {"null DACL", "D:NO_ACCESS_CONTROL", 0x1F01FF, true},
      {"empty DACL", "D:", 0x1, false},
      {"deny before allow", "D:(D;;0x1;;;S-1-22-1-1000)(A;;0x1;;;WD)", 0x1, false},
      {"generic read mapped", "D:(A;;0x120089;;;S-1-22-2-100)", 0x80000000, true},
      {"generic write refused", "D:(A;;0x120089;;;S-1-22-2-100)", 0x40000000, false},
      {"deny-only group", "D:(A;;0x1;;;BA)", 0x1, false},
  };
  const auto token = TestToken();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto descriptor = CSecurityDescriptor::FromSddl(std::string("O:SYG:SY") + c.dacl);
    EXPECT_EQ(descriptor->AccessCheckToken(token, c.desired, file), c.granted);
  }
  auto descriptor = CSecurityDescriptor::FromSddl("O:SYG:SYD:(D;;0x2;;;WD)(A;;0x7;;;S-1-22-1-1000)");
  EXPECT_EQ(descriptor->GetMaximumAccessToken(token), 0x5u);
  // Without an owner and a group the check refuses the descriptor.
  ExpectSecurityError([&] { CSecurityDescriptor::FromSddl("D:")->AccessCheckToken(token, 1, file); }, 1338);
}

TEST(SecurityAttributes, CarryACopyOfTheDescriptorOrNone) {
  auto attributes = CSecurityAttributes::NewAttributes();
  EXPECT_EQ(attributes->GetRawAttributes().length, 12u);
  EXPECT_EQ(attributes->GetRawAttributes().descriptor, nullptr);
  EXPECT_EQ(attributes->GetRawAttributes().inheritHandle, 0u);
  auto descriptor = CSecurityDescriptor::FromRawDescriptor(kKnown);
  attributes->SetDescriptor(descriptor);
  attributes->SetInheritHandle(true);
  EXPECT_EQ(attributes->GetRawAttributes().inheritHandle, 0xFFFFFFFFu);
  ASSERT_NE(attributes->GetRawAttributes().descriptor, nullptr);
  EXPECT_EQ(win::EncodeSelfRelative(*attributes->GetRawAttributes().descriptor), kKnown);
  auto copy = attributes->GetDescriptor();
  EXPECT_NE(copy.get(), descriptor.get());
  EXPECT_EQ(copy->GetRaw(true), kKnown);
  attributes->SetRawDescriptor({});
  EXPECT_EQ(attributes->GetDescriptor(), nullptr);
}

}  // namespace
}  // namespace korvane
