#include "system/security/security_creator.h"

#include "platform/security/sid.h"
#include "system/security/security_acl.h"
#include "system/security/security_descriptor.h"
#include "system/security/security_domains.h"
#include "system/security/security_mapping.h"
#include "system/security/security_policy.h"
#include "system/security/security_privileges.h"
#include "system/security/security_sid.h"
#include "system/security/security_token.h"

namespace korvane {
namespace {

struct WellKnownRow {
  WellKnownSid which;
  std::uint8_t authority;
  std::vector<std::uint32_t> subAuthorities;
};

const std::vector<WellKnownRow>& WellKnownRows() {
  using W = WellKnownSid;
  static const std::vector<WellKnownRow> rows = {
      {W::Null, 0, {0}},           {W::World, 1, {0}},           {W::Local, 2, {0}},
      {W::CreatorOwner, 3, {0}},   {W::CreatorGroup, 3, {1}},    {W::CreatorOwnerServer, 3, {2}},
      {W::CreatorGroupServer, 3, {3}}, {W::NtAuthority, 5, {}},  {W::Dialup, 5, {1}},
      {W::Network, 5, {2}},        {W::Batch, 5, {3}},           {W::Interactive, 5, {4}},
      {W::Service, 5, {6}},        {W::Anonymous, 5, {7}},       {W::Proxy, 5, {8}},
      {W::EnterpriseControllers, 5, {9}}, {W::PrincipalSelf, 5, {10}}, {W::AuthenticatedUsers, 5, {11}},
      {W::RestrictedCode, 5, {12}}, {W::TerminalServerUsers, 5, {13}}, {W::RemoteInteractiveLogon, 5, {14}},
      {W::LocalSystem, 5, {18}},   {W::LocalService, 5, {19}},   {W::NetworkService, 5, {20}},
      {W::BuiltinDomain, 5, {32}}, {W::Administrators, 5, {32, 544}}, {W::Users, 5, {32, 545}},
      {W::Guests, 5, {32, 546}},   {W::PowerUsers, 5, {32, 547}}, {W::AccountOperators, 5, {32, 548}},
      {W::ServerOperators, 5, {32, 549}}, {W::PrintOperators, 5, {32, 550}}, {W::BackupOperators, 5, {32, 551}},
      {W::Replicator, 5, {32, 552}}, {W::RemoteAccessServers, 5, {32, 553}}, {W::CompatibleAccess, 5, {32, 554}},
      {W::RemoteDesktopUsers, 5, {32, 555}}, {W::NetworkConfigurationOperators, 5, {32, 556}},
  };
  return rows;
}

class CSecurityCreator final : public ISecuritySidsCreator,
                               public ISecurityAclsCreator,
                               public ISecurityDescriptorsCreator,
                               public ISecurityAttributesCreator,
                               public ISecurityPrivilegesCreator,
                               public ISecurityGroupsCreator,
                               public ISecurityTokensCreator,
                               public ISecurityPolicyCreator,
                               public ISecurityGenericMappingsCreator {
 public:
  CSecurityCreator() { AcquireDomainCache(); }
  ~CSecurityCreator() override { ReleaseDomainCache(); }

  // identifiers
  SidPtr CreateSidFromAccountName(const std::string& name, const std::string& system) override {
    return CSecuritySid::FromAccountName(name, system);
  }
  SidPtr FindSidByAccountName(const std::string& name, const std::string& system) override {
    return CSecuritySid::FindAccountName(name, system);
  }
  SidPtr CreateSidFromText(const std::string& text) override { return CSecuritySid::FromSidText(text); }
  SidPtr CreateSidFromRaw(SecurityByteView raw, const std::string& system) override {
    return CSecuritySid::FromRawSid(raw, system);
  }
  SidPtr CreateSid(const SidAuthorityBytes& authority, std::span<const std::uint32_t> subs) override {
    return CSecuritySid::FromAuthority(authority, subs);
  }
  SidPtr CreateSidOn(const SidAuthorityBytes& authority, std::span<const std::uint32_t> subs,
                     const std::string& system) override {
    return CSecuritySid::FromAuthority(authority, subs, system);
  }
  SidPtr CopySid(const SidPtr& sid) override { return CSecuritySid::Copy(sid); }
  SidPtr CreateWellKnownSid(WellKnownSid which) override {
    for (const auto& row : WellKnownRows())
      if (row.which == which) return CSecuritySid::FromAuthority({0, 0, 0, 0, 0, row.authority}, row.subAuthorities);
    RaiseSecurityError(win::kErrorInvalidParameter);
  }
  SidPtr CreateDomainAccountSid(DomainRid rid, const SidPtr& domainSid) override {
    if (!domainSid) return CreateDomainAccountSidOf(rid, static_cast<int>(DomainSelector::Account));
    return Append(ValidSid(domainSid)->GetRawSid(), rid);
  }
  SidPtr CreateDomainAccountSidOf(DomainRid rid, int selector) override {
    if (selector < 0 || selector > 2) RaiseSecurityError(win::kErrorInvalidParameter);
    const SidPtr domain = CachedDomainSid(static_cast<DomainSelector>(selector));
    if (!domain) RaiseSecurityError(win::kErrorNotSupported);
    return Append(domain->GetRawSid(), rid);
  }

  // entries and lists
  AcePtr CreateAccessAce(const SidPtr& sid, std::uint32_t mask, std::uint8_t flags, bool allow) override {
    return CSecurityAce::AccessAce(sid, mask, flags, allow);
  }
  AcePtr CreateObjectAccessAce(const SidPtr& sid, std::uint32_t mask, const std::optional<Guid>& type,
                               const std::optional<Guid>& inherited, std::uint8_t flags, bool allow) override {
    return CSecurityAce::ObjectAccessAce(sid, mask, type, inherited, flags, allow);
  }
  AcePtr CreateAuditAce(const SidPtr& sid, std::uint32_t mask, std::uint8_t flags, bool success, bool failure) override {
    return CSecurityAce::AuditAce(sid, mask, flags, success, failure);
  }
  AcePtr CreateObjectAuditAce(const SidPtr& sid, std::uint32_t mask, const std::optional<Guid>& type,
                              const std::optional<Guid>& inherited, std::uint8_t flags, bool success,
                              bool failure) override {
    return CSecurityAce::ObjectAuditAce(sid, mask, type, inherited, flags, success, failure);
  }
  AcePtr CopyAce(const AcePtr& ace) override { return CSecurityAce::CopyAce(ace); }
  AcePtr CreateAceFromRaw(SecurityByteView raw) override { return CSecurityAce::FromRawAce(raw); }
  DaclPtr CreateDacl(bool null) override { return CSecurityDacl::NewList(null); }
  DaclPtr CreateDaclFromRaw(SecurityByteView raw) override { return CSecurityDacl::FromRawAcl(raw); }
  DaclPtr CopyDacl(const DaclPtr& dacl) override { return CSecurityDacl::CopyList(dacl); }
  SaclPtr CreateSacl(bool null) override { return CSecuritySacl::NewList(null); }
  SaclPtr CreateSaclFromRaw(SecurityByteView raw) override { return CSecuritySacl::FromRawAcl(raw); }
  SaclPtr CopySacl(const SaclPtr& sacl) override { return CSecuritySacl::CopyList(sacl); }

  // descriptors and attributes
  DescriptorPtr CreateDescriptor() override { return CSecurityDescriptor::NewDescriptor(); }
  DescriptorPtr CopyDescriptor(const DescriptorPtr& d) override { return CSecurityDescriptor::CopyDescriptor(d); }
  DescriptorPtr CreateDescriptorFromRaw(SecurityByteView raw) override {
    return CSecurityDescriptor::FromRawDescriptor(raw);
  }
  DescriptorPtr CreateDescriptorFromSddl(const std::string& text) override { return CSecurityDescriptor::FromSddl(text); }
  AttributesPtr CreateAttributes() override { return CSecurityAttributes::NewAttributes(); }
  AttributesPtr CopyAttributes(const AttributesPtr& a) override { return CSecurityAttributes::CopyAttributes(a); }
  AttributesPtr CreateAttributesFromRaw(const SecurityAttributesRecord& raw) override {
    return CSecurityAttributes::FromRawAttributes(raw);
  }
  AttributesPtr CreateAttributesFor(const DescriptorPtr& d, bool inherit) override {
    return CSecurityAttributes::FromDescriptor(d, inherit);
  }

  // privileges and groups
  PrivilegePtr CreatePrivilegeFromRaw(const PrivilegeEntry& entry) override {
    return CSecurityPrivilege::FromRawPrivilege(entry);
  }
  PrivilegePtr CopyPrivilege(const PrivilegePtr& p) override { return CSecurityPrivilege::CopyPrivilege(p); }
  PrivilegePtr CreatePrivilege(std::uint32_t low, std::int32_t high, std::uint32_t attributes) override {
    return CSecurityPrivilege::FromLuid(low, high, attributes);
  }
  PrivilegePtr CreatePrivilegeFromName(const std::string& name, std::uint32_t attributes) override {
    return CSecurityPrivilege::FromPrivilegeName(name, attributes);
  }
  PrivilegesPtr CreatePrivileges() override { return CSecurityPrivileges::NewPrivileges(); }
  PrivilegesPtr CreatePrivilegesFromRaw(SecurityByteView raw) override {
    return CSecurityPrivileges::FromRawPrivileges(raw);
  }
  PrivilegesPtr CopyPrivileges(const PrivilegesPtr& p) override { return CSecurityPrivileges::CopyPrivileges(p); }
  GroupPtr CreateGroupFromRaw(const win::SidAndAttributes& entry) override { return CSecurityGroup::FromRawGroup(entry); }
  GroupPtr CreateGroup(const SidPtr& sid, std::uint32_t attributes) override {
    return CSecurityGroup::FromSid(sid, attributes);
  }
  GroupPtr CopyGroup(const GroupPtr& group) override { return CSecurityGroup::CopyGroup(group); }
  GroupsPtr CreateGroups() override { return CSecurityGroups::NewGroups(); }
  GroupsPtr CreateGroupsFromRaw(const std::vector<win::SidAndAttributes>& raw) override {
    return CSecurityGroups::FromRawGroups(raw);
  }
  GroupsPtr CopyGroups(const GroupsPtr& groups) override { return CSecurityGroups::CopyGroups(groups); }

  // tokens
  TokenPtr CreateTokenFromHandle(SecurityHandle handle) override { return CSecurityToken::FromHandle(handle); }
  TokenPtr OpenProcessToken(std::uint32_t access, std::uint64_t process) override {
    return CSecurityToken::OpenProcessToken(access, process);
  }
  TokenPtr OpenThreadTokenRequired(std::uint32_t access, SecurityThread thread, bool asSelf) override {
    return CSecurityToken::OpenThreadTokenRequired(access, thread, asSelf);
  }
  TokenPtr OpenThreadToken(std::uint32_t access, SecurityThread thread, bool asSelf) override {
    return CSecurityToken::OpenThreadToken(access, thread, asSelf);
  }
  TokenPtr OpenEffectiveToken(std::uint32_t access) override { return CSecurityToken::OpenEffectiveToken(access); }
  TokenPtr OpenEffectiveImpersonationToken(std::uint32_t access, std::uint32_t level) override {
    return CSecurityToken::OpenEffectiveImpersonationToken(access, level);
  }
  TokenPtr ImpersonateSelfToken(std::uint32_t access, std::uint32_t level) override {
    return CSecurityToken::ImpersonateSelfToken(access, level);
  }
  TokenPtr DuplicateImpersonation(const TokenPtr& token, std::uint32_t level) override {
    return CSecurityToken::DuplicateImpersonation(token, level);
  }
  TokenPtr DuplicatePrimary(const TokenPtr& token, std::uint32_t access, const AttributesPtr& attributes) override {
    return CSecurityToken::DuplicatePrimary(token, access, attributes);
  }
  TokenPtr CreateRestricted(const TokenPtr& token, const GroupsPtr& disable, const PrivilegesPtr& remove,
                            const GroupsPtr& restricting) override {
    return CSecurityToken::CreateRestricted(token, disable, remove, restricting);
  }
  TokenPtr LogonUser(const std::string& user, const std::string& domain, std::string password, std::uint32_t type,
                     std::uint32_t provider) override {
    return CSecurityToken::LogonUser(user, domain, std::move(password), type, provider);
  }
  TokenPtr FromComClient(std::uint32_t access, bool asSelf) override {
    return CSecurityToken::FromComClient(access, asSelf);
  }
  TokenPtr FromNamedPipeClient(int pipe, std::uint32_t access, bool asSelf) override {
    return CSecurityToken::FromNamedPipeClient(pipe, access, asSelf);
  }
  TokenPtr FromUnsupportedClient() override { return CSecurityToken::FromUnsupportedClient(); }
  TokenPtr FromDdeClient(std::uint64_t conversation, std::uint32_t access, bool asSelf) override {
    return CSecurityToken::FromDdeClient(conversation, access, asSelf);
  }
  TokenPtr FromDdeClientWindow(std::uint64_t client, std::uint64_t server, bool asSelf, std::uint32_t access) override {
    return CSecurityToken::FromDdeClientWindow(client, server, asSelf, access);
  }
  SecurityHandle SuspendImpersonation() override { return CSecurityToken::SuspendImpersonation(); }
  void ResumeImpersonation(SecurityHandle handle) override { CSecurityToken::ResumeImpersonation(handle); }

  // policy and mappings
  PolicyPtr OpenPolicy(std::uint32_t access, const std::string& system) override {
    return CSecurityPolicy::OpenPolicy(access, system);
  }
  PolicyPtr OpenUnsupportedPolicy() override { RaiseSecurityError(win::kErrorNotSupported); }
  MappingPtr CreateMapping() override { return CSecurityGenericMapping::NewMapping(); }
  MappingPtr CreateMappingWith(std::uint32_t) override { return CSecurityGenericMapping::NewMapping(); }
  MappingPtr CreateMappingForObjectKind(int kind) override {
    return CSecurityGenericMapping::MappingForObjectKind(kind);
  }
  MappingPtr CreateMappingFromMasks(std::uint32_t r, std::uint32_t w, std::uint32_t x, std::uint32_t a) override {
    return CSecurityGenericMapping::MappingFromMasks(r, w, x, a);
  }
  MappingPtr CreateMappingFromRaw(const win::GenericMapping& record) override {
    return CSecurityGenericMapping::MappingFromRaw(record);
  }
  MappingPtr CopyMapping(const MappingPtr& mapping) override { return CSecurityGenericMapping::CopyMapping(mapping); }

 private:
  static SidPtr Append(const SecurityBytes& domain, DomainRid rid) {
    const std::uint32_t value = static_cast<std::uint32_t>(rid);
    return CSecuritySid::AppendSubAuthorities(domain, std::span<const std::uint32_t>(&value, 1));
  }
};

}  // namespace

std::shared_ptr<ISecurityCreator> NewSecurityCreator() {
  return std::static_pointer_cast<ISecuritySidsCreator>(std::make_shared<CSecurityCreator>());
}

}  // namespace korvane
