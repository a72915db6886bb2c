#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "foundation/tests/temp_directory.h"
#include "platform/security/accounts.h"
#include "platform/security/policy.h"
#include "platform/security/sid.h"
#include "system/security/security_domains.h"
#include "system/security/security_mapping.h"
#include "system/security/security_sid.h"
#include "system/security/so_security.h"
#include "system/security/tests/security_test_support.h"

namespace korvane {
namespace {

using testing::ExpectSecurityError;

std::shared_ptr<ISecuritySidsCreator> NewSids() {
  return std::dynamic_pointer_cast<ISecuritySidsCreator>(NewSecurityCreator());
}

TEST(SecurityFactory, MakesTheWellKnownAndDomainIdentifiers) {
  auto sids = NewSids();
  struct Case {
    WellKnownSid which;
    int operation;
    const char* text;
  };
  const Case cases[] = {
      {WellKnownSid::Null, 8, "S-1-0-0"},
      {WellKnownSid::World, 9, "S-1-1-0"},
      {WellKnownSid::NtAuthority, 15, "S-1-5"},
      {WellKnownSid::AuthenticatedUsers, 25, "S-1-5-11"},
      {WellKnownSid::LocalSystem, 29, "S-1-5-18"},
      {WellKnownSid::BuiltinDomain, 32, "S-1-5-32"},
      {WellKnownSid::Administrators, 33, "S-1-5-32-544"},
      {WellKnownSid::NetworkConfigurationOperators, 45, "S-1-5-32-556"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(static_cast<int>(c.which), c.operation);
    EXPECT_EQ(sids->CreateWellKnownSid(c.which)->GetSidText(), c.text);
  }
  EXPECT_EQ(sids->CreateWellKnownSid(WellKnownSid::Administrators)->GetSubAuthorityCount(), 2);
  EXPECT_EQ(sids->CreateWellKnownSid(WellKnownSid::NtAuthority)->GetSubAuthorityCount(), 0);

  // A workgroup computer has no primary domain.
  ExpectSecurityError<ESecurityNotSupported>([&] { sids->CreateDomainAccountSidOf(DomainRid::Administrator, 1); }, 50);
  ExpectSecurityError<ESecurityInvalidArg>([&] { sids->CreateDomainAccountSidOf(DomainRid::Administrator, 3); }, 87);
  EXPECT_EQ(sids->CreateDomainAccountSidOf(DomainRid::Administrator, 2)->GetSidText(), "S-1-5-32-500");
  const SidPtr administrator = sids->CreateDomainAccountSid(DomainRid::Administrator, nullptr);
  const std::string domain = win::SidToText(win::AccountDomainSid());
  EXPECT_EQ(administrator->GetSidText(), domain + "-500");
  EXPECT_EQ(domain.rfind("S-1-5-21-", 0), 0u);
  EXPECT_TRUE(administrator->IsInAccountDomain());
  EXPECT_FALSE(administrator->IsDomainAccount());
  EXPECT_FALSE(administrator->IsInPrimaryDomain());
  EXPECT_EQ(sids->CreateDomainAccountSid(DomainRid::DomainUsers, CSecuritySid::FromSidText("S-1-5-21-1-2-3"))
                ->GetSidText(),
            "S-1-5-21-1-2-3-513");
}

TEST(SecurityFactory, TheDomainCacheLivesWhileAnyFactoryDoes) {
  auto first = NewSids();
  auto second = NewSids();
  const SidPtr account = first->CreateDomainAccountSid(DomainRid::Guest, nullptr);
  second.reset();  // a factory ending must not take the cache from the other
  EXPECT_TRUE(account->IsInAccountDomain());
  EXPECT_EQ(first->CreateDomainAccountSid(DomainRid::Guest, nullptr)->GetSidText(), account->GetSidText());
  EXPECT_TRUE(CachedDomainSid(DomainSelector::Builtin));
}

TEST(SecurityFactory, TheAccountDomainIsTheSameInProcessesSharingTheirHome) {
  const testing::ScopedHome home("korvane-domain");
  int pipes[2][2];
  for (auto& p : pipes) {
    ASSERT_EQ(::pipe(p), 0);
    if (::fork() == 0) {
      std::string text;
      try {
        text = SoSecurity().Policy->OpenPolicy(1, "")->GetAccountDomain()->GetSid()->GetSidText();
      } catch (...) {
      }
      (void)!::write(p[1], text.data(), text.size());
      ::_exit(0);
    }
    ::close(p[1]);
  }
  std::string texts[2];
  for (int i = 0; i < 2; ++i) {
    char buffer[128] = {};
    (void)!::read(pipes[i][0], buffer, sizeof buffer - 1);
    ::close(pipes[i][0]);
    texts[i] = buffer;
  }
  while (::wait(nullptr) > 0) {
  }
  const std::string mine = win::SidToText(win::AccountDomainSid());
  EXPECT_EQ(texts[0].rfind("S-1-5-21-", 0), 0u);
  EXPECT_EQ(texts[0], texts[1]);
  EXPECT_EQ(texts[0], mine);
}

TEST(SecurityFactory, PolicyOfAWorkgroupComputer) {
  auto policy = SoSecurity().Policy->OpenPolicy(1, "");
  auto primary = policy->GetPrimaryDomain();
  EXPECT_EQ(primary->GetName(), "WORKGROUP");
  EXPECT_EQ(primary->GetSid(), nullptr);
  EXPECT_EQ(policy->GetDnsDomain()->GetDnsDomainName(), "");
  EXPECT_EQ(policy->GetAccountDomain()->GetName(), win::LocalHostName());
  EXPECT_EQ(policy->GetServerRole(), 3u);
  EXPECT_NE(policy->GetTrustedDomains(), nullptr);
  ExpectSecurityError<ESecurityNotSupported>([] { SoSecurity().Policy->OpenPolicy(1, "other-computer"); }, 50);
}

TEST(SecurityFactory, GenericMappingsAndNameParsing) {
  auto mapping = CSecurityGenericMapping::MappingForObjectKind(0);
  const auto& raw = mapping->GetRawMapping();
  EXPECT_EQ(raw.genericRead, 0x120089u);
  EXPECT_EQ(raw.genericWrite, 0x120116u);
  EXPECT_EQ(raw.genericExecute, 0x1200A0u);
  EXPECT_EQ(raw.genericAll, 0x1F01FFu);
  EXPECT_EQ(CSecurityGenericMapping::MappingForObjectKind(6)->GetGenericRead(), 0xF0019u);
  ExpectSecurityError<ESecurityInvalidArg>([] { CSecurityGenericMapping::MappingForObjectKind(16); }, 87);
  EXPECT_EQ(SoSecurity().GenericMappings->CreateMappingWith(5)->GetGenericAll(), 0u);
  struct Case {
    const char* text;
    const char* user;
    const char* domain;
  };
  const Case cases[] = {{"HOST\\alice", "alice", "HOST"}, {" HOST \\ alice ", "alice", "HOST"},
                        {"alice@example.org", "alice@example.org", ""}, {"alice", "alice", ""}};
  for (const auto& c : cases) {
    std::string user = "x", domain = "x";
    SoSecurity().CredentialUi->ParseUserName(c.text, user, domain);
    EXPECT_EQ(user, c.user) << c.text;
    EXPECT_EQ(domain, c.domain) << c.text;
  }
}

TEST(SecurityErrors, CodesRaiseTheirOwnExceptions) {
  ExpectSecurityError<ESecurityAccess>([] { RaiseSecurityError(5); }, 5);
  ExpectSecurityError<ESecurityAccess>([] { RaiseSecurityError(0x80070005); }, 0x80070005);
  ExpectSecurityError<ESecurityInvalidFunction>([] { RaiseSecurityError(1); }, 1);
  ExpectSecurityError<ESecurityBufferOverflow>([] { RaiseSecurityError(111); }, 111);
  EXPECT_THROW(RaiseSecurityError(14), std::bad_alloc);
  try {
    RaiseSecurityError(1326);
  } catch (const ESecurity& e) {
    EXPECT_EQ(e.ErrorCode(), 1326u);
    EXPECT_STREQ(e.what(), "The user name or password is incorrect.");
  }
}

}  // namespace
}  // namespace korvane
