#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/security/accounts.h"
#include "platform/security/acl.h"
#include "platform/security/sid.h"
#include "system/security/security_acl.h"
#include "system/security/security_sid.h"
#include "system/security/so_security.h"
#include "system/security/tests/security_test_support.h"

namespace korvane {
namespace {

using testing::ExpectSecurityError;

SidPtr Sid(const char* text) { return CSecuritySid::FromSidText(text); }

TEST(SecuritySid, TextFormsRoundTripThroughTheBinarySid) {
  struct Case {
    const char* text;
    std::size_t length;
    int count;
    bool builtin;
  };
  const Case cases[] = {
      {"S-1-5-32-544", 16, 2, true},
      {"S-1-0x1234567890AB-21-7", 16, 2, false},
      {"S-1-5", 8, 0, false},
      {"S-1-5-32", 12, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const SidPtr sid = Sid(c.text);
    EXPECT_EQ(sid->GetSidText(), c.text);
    EXPECT_EQ(sid->GetLength(), c.length);
    EXPECT_EQ(sid->GetSubAuthorityCount(), c.count);
    EXPECT_EQ(sid->IsInBuiltinDomain(), c.builtin);
    EXPECT_EQ(CSecuritySid::FromRawSid(sid->GetRawSid())->GetSidText(), c.text);
  }
  EXPECT_EQ(Sid("S-1-0x1234567890AB-21-7")->GetIdentifierAuthority(),
            (SidAuthorityBytes{0x12, 0x34, 0x56, 0x78, 0x90, 0xAB}));
  ExpectSecurityError([] { Sid("S-1-5-x"); }, 1337);
}

TEST(SecuritySid, OutOfRangeSubAuthoritiesAndReadOnlyIdentifiersAreRefused) {
  const std::vector<std::uint32_t> sixteen(16, 7);
  ExpectSecurityError<ESecurityInvalidArg>([&] { CSecuritySid::FromAuthority(win::kNtAuthority, sixteen); }, 87);
  const std::vector<std::uint32_t> fifteen(15, 7);
  EXPECT_EQ(CSecuritySid::FromAuthority(win::kNtAuthority, fifteen)->GetSubAuthorityCount(), 15);
  const auto domain = CSecuritySid::FromAuthority(win::kNtAuthority, fifteen);
  const std::uint32_t one = 1;
  ExpectSecurityError<ESecurityInvalidArg>(
      [&] { CSecuritySid::AppendSubAuthorities(domain->GetRawSid(), std::span(&one, 1)); }, 87);
  const SidPtr admins = Sid("S-1-5-32-544");
  EXPECT_EQ(admins->GetSubAuthority(1), 544u);
  ExpectSecurityError<ESecurityInvalidArg>([&] { admins->GetSubAuthority(2); }, 87);
  ExpectSecurityError<ESecurityInvalidArg>([&] { admins->GetSubAuthority(-1); }, 87);
  const auto locked = CSecuritySid::FromRawSidReadOnly(admins->GetRawSid());
  ExpectSecurityError<ESecurityAccess>([&] { locked->SetSid(Sid("S-1-1-0")->GetRawSid(), {}); }, 5);
  ExpectSecurityError<ESecurityAccess>([&] { locked->Assign(Sid("S-1-1-0")); }, 5);
  EXPECT_EQ(locked->GetSidText(), "S-1-5-32-544");
  EXPECT_FALSE(Sid("S-1-5-32")->IsInDomainRaw(admins->GetRawSid()));
  EXPECT_TRUE(admins->IsInDomain(Sid("S-1-5-32")));
  EXPECT_TRUE(admins->IsInDomain(admins));
}

TEST(SecuritySid, AccountNamesLookUpThroughTheSystemsAccounts) {
  const uid_t uid = ::geteuid();
  const std::string me = ::getpwuid(uid)->pw_name;
  const std::string host = win::LocalHostName();
  struct Case {
    std::string name;
    std::string sidText;
    std::uint32_t use;
    std::string display;
  };
  const std::string mySid = win::SidToText(win::UserSid(uid));
  const Case cases[] = {
      {me, mySid, 1, host + "\\" + me},
      {"root", "S-1-5-18", 1, host + "\\root"},
      {host + "\\root", "S-1-5-18", 1, host + "\\root"},
      {"BUILTIN\\Administrators", "S-1-5-32-544", 4, "BUILTIN\\Administrators"},
      {"Everyone", "S-1-1-0", 5, "Everyone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto sid = CSecuritySid::FromAccountName(c.name, "");
    EXPECT_EQ(sid->GetSidText(), c.sidText);
    EXPECT_EQ(sid->GetNameUse(), c.use);
    EXPECT_EQ(sid->GetDisplayName(), c.display);
    EXPECT_EQ(CSecuritySid::FromSidText(c.sidText)->GetDisplayName(), c.display);
  }
  ExpectSecurityError([] { CSecuritySid::FromAccountName("korvane-no-such-account", ""); }, 1332);
  EXPECT_EQ(CSecuritySid::FindAccountName("korvane-no-such-account", ""), nullptr);
  EXPECT_EQ(CSecuritySid::FindAccountName("OTHERHOST\\root", ""), nullptr);
  ExpectSecurityError<ESecurityNotSupported>([] { CSecuritySid::FromAccountName("root", "other-computer"); }, 50);
  // A SID nobody owns shows its text and stays unknown.
  const SidPtr nobody = Sid("S-1-22-1-4000000001");
  EXPECT_EQ(nobody->GetDisplayName(), "S-1-22-1-4000000001");
  EXPECT_EQ(nobody->GetNameUse(), 8u);
}

std::vector<std::string> EntryOrder(CSecurityDacl& dacl) {
  const auto raw = dacl.GetRawAcl();
  std::vector<std::string> order;
  for (const auto& ace : win::DecodeAcl(*raw))
    order.push_back(std::string(ace.type == 0 ? "allow " : "deny ") + win::SidToText(ace.sid) +
                    (ace.flags & win::kInheritedAce ? " inherited" : ""));
  return order;
}

TEST(SecurityAcl, TheBinaryListComesOutInCanonicalOrder) {
  const SidPtr x = Sid("S-1-22-1-1000");
  const SidPtr y = Sid("S-1-22-1-2000");
  struct Step {
    const SidPtr* sid;
    bool allow;
    std::uint8_t flags;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"allow X then deny Y", {{&x, true, 0}, {&y, false, 0}}, {"deny S-1-22-1-2000", "allow S-1-22-1-1000"}},
      {"an inherited deny stays after an explicit allow",
       {{&y, false, win::kInheritedAce}, {&x, true, 0}},
       {"allow S-1-22-1-1000", "deny S-1-22-1-2000 inherited"}},
      {"inherited allow, explicit allow, inherited deny, explicit deny",
       {{&x, true, win::kInheritedAce}, {&x, true, 0}, {&y, false, win::kInheritedAce}, {&y, false, 0}},
       {"deny S-1-22-1-2000", "allow S-1-22-1-1000", "deny S-1-22-1-2000 inherited",
        "allow S-1-22-1-1000 inherited"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto dacl = CSecurityDacl::NewList(false);
    for (const auto& step : c.steps) dacl->AddAccessAce(*step.sid, 0x1, step.allow, step.flags);
    EXPECT_EQ(EntryOrder(*dacl), c.order);
  }
}

TEST(SecurityAcl, ListsAcceptTheirOwnEntryTypesOnly) {
  const SidPtr world = Sid("S-1-1-0");
  auto dacl = CSecurityDacl::NewList(false);
  EXPECT_TRUE(dacl->IsEmpty());
  EXPECT_EQ(dacl->GetSize(), 8u);
  EXPECT_EQ(*dacl->GetRawAcl(), (SecurityBytes{2, 0, 8, 0, 0, 0, 0, 0}));
  dacl->MakeNull();
  EXPECT_FALSE(dacl->GetRawAcl());
  EXPECT_EQ(dacl->GetSize(), 0u);
  dacl->AddAccessAce(world, 1, true, 0);
  EXPECT_FALSE(dacl->IsNull());
  EXPECT_EQ(dacl->GetCount(), 1);
  const Guid type = Guid::Parse("{00112233-4455-6677-8899-AABBCCDDEEFF}");
  dacl->AddObjectAccessAce(world, 2, type, std::nullopt, false, 0);
  EXPECT_EQ(dacl->GetRevision(), 4u);
  EXPECT_EQ((*dacl->GetRawAcl())[0], 4);
  EXPECT_TRUE(CSecurityAce::ObjectAccessAce(world, 1, std::nullopt, std::nullopt, 0, true)->GetAceType() == 0);

  auto sacl = CSecuritySacl::NewList(false);
  sacl->AddAce(CSecurityAce::AuditAce(world, 1, 0xFF, true, false));
  EXPECT_EQ(sacl->GetAce(0)->GetAceFlags(), 0x3F | 0x40);
  ExpectSecurityError<ESecurityInvalidArg>([&] { sacl->AddAce(CSecurityAce::AccessAce(world, 1, 0, true)); }, 87);
  ExpectSecurityError<ESecurityInvalidArg>([&] { dacl->AddAce(CSecurityAce::AuditAce(world, 1, 0, true, true)); }, 87);
  ExpectSecurityError<ESecurityInvalidArg>([&] { dacl->Assign(sacl); }, 87);
}

TEST(SecurityAcl, ARawListHoldingAnUnknownTypeIsRefusedAndTheListKeepsItsEntries) {
  auto dacl = CSecurityDacl::NewList(false);
  dacl->AddAccessAce(Sid("S-1-1-0"), 1, true, 0);
  const SecurityBytes before = *dacl->GetRawAcl();
  win::Ace alarm{win::kAccessAllowedAce, 0, 1, *win::SidFromText("S-1-5-18"), {}, {}};
  SecurityBytes raw = win::EncodeAcl(2, {alarm, alarm});
  raw[8 + 20] = win::kSystemAlarmAce;  // the second entry becomes type 3
  ExpectSecurityError<ESecurityInvalidArg>([&] { dacl->SetRawAcl(raw); }, 87);
  EXPECT_EQ(*dacl->GetRawAcl(), before);
  EXPECT_EQ(dacl->GetRevision(), 2u);
  raw[8 + 20] = win::kAccessDeniedAce;
  dacl->SetRawAcl(raw);
  EXPECT_EQ(dacl->GetCount(), 2);
  raw[2] = 0xFF;  // size above the buffer
  ExpectSecurityError<ESecurityInvalidArg>([&] { dacl->SetRawAcl(raw); }, 87);
  dacl->RemoveSid(Sid("S-1-5-18"));
  EXPECT_EQ(dacl->GetCount(), 0);
}

}  // namespace
}  // namespace korvane
