#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/security/accounts.h"
#include "platform/security/authenticator.h"
#include "platform/security/sid.h"
#include "platform/security/token.h"
#include "system/security/security_privileges.h"
#include "system/security/security_sid.h"
#include "system/security/security_token.h"
#include "system/security/so_security.h"
#include "system/security/tests/security_test_support.h"

namespace korvane {
namespace {

using testing::ExpectSecurityError;

SidPtr Sid(const char* text) { return CSecuritySid::FromSidText(text); }

TEST(SecurityToken, TheProcessTokenListsTheProcessUserAndGroups) {
  auto token = SoSecurity().Tokens->OpenProcessToken(0x2000A, 0);
  EXPECT_EQ(token->GetUser()->GetRawSid(), win::UserSid(::geteuid()));
  EXPECT_EQ(token->GetTokenType(), 1u);
  auto groups = token->GetGroups();
  for (const auto& sid : {win::GroupSid(::getegid()), *win::SidFromText("S-1-1-0"), *win::SidFromText("S-1-5-11")}) {
    SCOPED_TRACE(win::SidToText(sid));
    EXPECT_NE(groups->FindSid(CSecuritySid::FromRawSid(sid)), nullptr);
  }
  EXPECT_TRUE(token->IsMemberOf(Sid("S-1-1-0")));
  EXPECT_EQ(token->IsMemberOf(Sid("S-1-5-32-544")), ::geteuid() == 0);
  EXPECT_FALSE(token->IsMemberOf(Sid("S-1-22-2-4000000001")));
  EXPECT_EQ(token->GetLogonSid(), nullptr);
  EXPECT_TRUE(token->HasPrivilege("SeChangeNotifyPrivilege"));
  token->EnablePrivilegeName("SeCreateGlobalPrivilege");  // held or not, no error
  ExpectSecurityError<ESecurityInvalidArg>([&] { token->CheckPrivileges(CSecurityPrivileges::NewPrivileges(), true); }, 87);
  ExpectSecurityError<ESecurityNotSupported>([&] { token->LoadProfile(); }, 50);
}

TEST(SecurityToken, ADenyOnlyGroupIsNoMembership) {
  auto data = std::make_shared<win::TokenData>();
  data->user.sid = *win::SidFromText("S-1-22-1-1000");
  data->groups = {{*win::SidFromText("S-1-5-32-544"), win::kGroupUseForDenyOnly},
                  {*win::SidFromText("S-1-5-32-545"), win::kGroupStandard}};
  data->type = win::kTokenPrimary;
  auto token = CSecurityToken::FromHandle(win::NewTokenHandle(data));
  EXPECT_FALSE(token->IsMemberOf(Sid("S-1-5-32-544")));
  EXPECT_TRUE(token->IsMemberOf(Sid("S-1-5-32-545")));
  EXPECT_TRUE(token->IsMemberOf(Sid("S-1-22-1-1000")));
}

TEST(SecurityToken, ThreadTokensAndTheSuspendStack) {
  auto& service = SoSecurity();
  EXPECT_EQ(service.Tokens->OpenThreadToken(0xA, 0, true), nullptr);
  ExpectSecurityError([&] { service.Tokens->OpenThreadTokenRequired(0xA, 0, true); }, 1008);
  EXPECT_EQ(service.Tokens->OpenEffectiveToken(0xA)->GetTokenType(), 1u);
  ExpectSecurityError([&] { service.ResumeImpersonation(); }, 2);

  // Impersonate a peer, then suspend twice and resume twice.
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  auto peer = service.Tokens->FromNamedPipeClient(pair[1], 0xA, true);
  ::close(pair[0]);
  ::close(pair[1]);
  EXPECT_EQ(win::UidOfSid(peer->GetUser()->GetRawSid()), ::geteuid());
  peer->Impersonate();
  const auto first = service.Tokens->OpenThreadTokenRequired(0xA, 0, true)->GetTokenId();
  service.SuspendImpersonation();
  EXPECT_EQ(service.Tokens->OpenThreadToken(0xA, 0, true), nullptr);
  service.Tokens->ImpersonateSelfToken(0xA, 2)->Impersonate();
  const auto second = service.Tokens->OpenThreadTokenRequired(0xA, 0, true)->GetTokenId();
  EXPECT_NE(second, first);
  service.SuspendImpersonation();
  EXPECT_EQ(service.Tokens->OpenThreadToken(0xA, 0, true), nullptr);
  service.ResumeImpersonation();
  EXPECT_EQ(service.Tokens->OpenThreadTokenRequired(0xA, 0, true)->GetTokenId(), second);
  service.ResumeImpersonation();
  EXPECT_EQ(service.Tokens->OpenThreadTokenRequired(0xA, 0, true)->GetTokenId(), first);
  peer->RevertImpersonation();
  EXPECT_EQ(service.Tokens->OpenThreadToken(0xA, 0, true), nullptr);
  ExpectSecurityError([&] { service.ResumeImpersonation(); }, 2);
}

// Refuses every password but one; remembers nothing.
class FakeAuthenticator : public win::IAuthenticator {
 public:
  std::uint32_t Authenticate(std::string_view, std::string_view password) override {
    return password == "right" ? 0u : static_cast<std::uint32_t>(win::kErrorLogonFailure);
  }
};

TEST(SecurityToken, LogOnsGoThroughTheAuthenticator) {
  win::SetAuthenticator(std::make_shared<FakeAuthenticator>());
  const std::string me = ::getpwuid(::geteuid())->pw_name;
  ExpectSecurityError([&] { SoSecurity().Tokens->LogonUser(me, "", "wrong", 2, 0); }, 1326);
  auto token = SoSecurity().Tokens->LogonUser(me, ".", "right", 2, 0);
  EXPECT_EQ(token->GetUser()->GetRawSid(), win::UserSid(::geteuid()));
  win::SetAuthenticator(nullptr);
}

TEST(SecurityToken, ClientKindsThatDoNotExistHereRaise50) {
  auto& tokens = *SoSecurity().Tokens;
  const std::function<void()> calls[] = {
      [&] { tokens.FromComClient(0xA, true); },
      [&] { tokens.FromDdeClient(1, 0xA, true); },
      [&] { tokens.FromDdeClientWindow(1, 2, true, 0xA); },
      [&] { tokens.FromUnsupportedClient(); },
      [&] { SoSecurity().Policy->OpenUnsupportedPolicy(); },
      [&] { SoSecurity().GetNamedSecurity("file", 1, 4); },
      [&] { SoSecurity().Policy->OpenPolicy(1, "")->GetUnsupportedInformation(); },
  };
  for (const auto& call : calls) ExpectSecurityError<ESecurityNotSupported>(call, 50);
  ExpectSecurityError<ESecurityInvalidArg>([] { SoSecurity().GetNamedSecurity("", 1, 4); }, 87);
  ExpectSecurityError<ESecurityInvalidArg>(
      [] { SoSecurity().SetDacl(1, 1, 1, SoSecurity().Acls->CreateDacl(false)); }, 87);
}

TEST(SecurityPrivileges, ListsKeepOneEntryPerLuidAndCopyWithTheAttributeMode) {
  auto list = CSecurityPrivileges::NewPrivileges();
  EXPECT_EQ(list->FindPrivilegeName("SeNoSuchPrivilege"), nullptr);  // empty: no lookup made
  list->SetPrivilege(8, 0);
  list->SetPrivilege(8, 2);
  list->AddPrivilegeName("SeBackupPrivilege", 0);
  EXPECT_EQ(list->GetCount(), 2);
  EXPECT_EQ(list->GetItem(0)->GetAttributes(), 2u);
  EXPECT_EQ(list->GetItem(0)->GetName(), "SeSecurityPrivilege");
  EXPECT_EQ(list->FindPrivilegeName("SeBackupPrivilege")->GetLuid(), 17u);
  ExpectSecurityError([&] { list->FindPrivilegeName("SeNoSuchPrivilege"); }, 1313);
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    std::vector<std::uint8_t> buffer(list->GetSize());
    list->CopyTo(buffer, mode);
    const std::uint32_t expected[3][2] = {{2, 0}, {2, 2}, {0, 0}};
    EXPECT_EQ(buffer[0], 2);
    EXPECT_EQ(buffer[4 + 8], expected[mode][0]);
    EXPECT_EQ(buffer[16 + 8], expected[mode][1]);
  }
  EXPECT_EQ(list->GetItem(1)->GetAttributes(), 0u);
  std::vector<std::uint8_t> small(list->GetSize() - 1);
  ExpectSecurityError([&] { list->CopyTo(small, 0); }, 122);
  SecurityBytes lying = list->GetRaw();
  lying[0] = 3;  // a count the block cannot hold
  ExpectSecurityError<ESecurityInvalidArg>([&] { CSecurityPrivileges::FromRawPrivileges(lying); }, 87);
}

TEST(SecurityGroups, ListsKeepOneEntryPerSid) {
  auto groups = CSecurityGroups::NewGroups();
  groups->AddSidInterface(Sid("S-1-1-0"), 7);
  groups->AddSidInterface(Sid("S-1-5-11"), 7);
  groups->AddSidInterface(Sid("S-1-5-32-545"), 7);
  groups->AddSidInterface(Sid("S-1-1-0"), 0x10);
  EXPECT_EQ(groups->GetCount(), 3);
  EXPECT_EQ(groups->FindSid(Sid("S-1-1-0"))->GetAttributes(), 0x10u);
  EXPECT_EQ(groups->GetSize(), 4u + 8 * 3 + 12 + 12 + 16);
  auto other = CSecurityGroups::NewGroups();
  other->AddGroups(groups);
  EXPECT_EQ(other->GetCount(), 3);
  groups->Clear();
  EXPECT_EQ(groups->GetCount(), 0);
  groups->AddSidInterface(Sid("S-1-5-18"), 7);
  EXPECT_EQ(groups->GetRawGroups().size(), 1u);
}

}  // namespace
}  // namespace korvane
