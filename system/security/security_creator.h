#pragma once
#include <span>
#include <string>

#include "system/security/security_intf.h"

namespace korvane {

/// The well-known identifiers the identifier factory makes, numbered as the
/// factory's operations that make them.
enum class WellKnownSid : int {
  Null = 8, World, Local, CreatorOwner, CreatorGroup, CreatorOwnerServer, CreatorGroupServer,
  NtAuthority, Dialup, Network, Batch, Interactive, Service, Anonymous, Proxy, EnterpriseControllers,
  PrincipalSelf, AuthenticatedUsers, RestrictedCode, TerminalServerUsers, RemoteInteractiveLogon,
  LocalSystem, LocalService, NetworkService, BuiltinDomain, Administrators, Users, Guests, PowerUsers,
  AccountOperators, ServerOperators, PrintOperators, BackupOperators, Replicator, RemoteAccessServers,
  CompatibleAccess, RemoteDesktopUsers, NetworkConfigurationOperators,
};

/// Relative identifiers of domain accounts, in the order of the factory's
/// domain-account operations.
enum class DomainRid : std::uint32_t {
  Administrator = 500, Guest = 501, KeyDistributionService = 502, DomainAdmins = 512, DomainUsers = 513,
  DomainGuests = 514, DomainComputers = 515, DomainControllers = 516, CertificatePublishers = 517,
  SchemaAdmins = 518, EnterpriseAdmins = 519, GroupPolicyCreatorOwners = 520, RemoteAccessServers = 553,
};

class KORVANE_API ISecurityCreator : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{7400E5AB-6638-430E-8EB0-68BFCBDDD3F7}");
};

class KORVANE_API ISecuritySidsCreator : public virtual ISecurityCreator {
 public:
  static constexpr Guid IID = Guid::Parse("{203FF3CE-27A5-43EE-B69E-85C2DC8F211A}");
  virtual SidPtr CreateSidFromAccountName(const std::string& accountName, const std::string& systemName) = 0;
  virtual SidPtr FindSidByAccountName(const std::string& accountName, const std::string& systemName) = 0;
  virtual SidPtr CreateSidFromText(const std::string& text) = 0;
  virtual SidPtr CreateSidFromRaw(SecurityByteView rawSid, const std::string& systemName) = 0;
  virtual SidPtr CreateSid(const SidAuthorityBytes& authority, std::span<const std::uint32_t> subAuthorities) = 0;
  virtual SidPtr CreateSidOn(const SidAuthorityBytes& authority, std::span<const std::uint32_t> subAuthorities,
                             const std::string& systemName) = 0;
  virtual SidPtr CopySid(const SidPtr& sid) = 0;
  virtual SidPtr CreateWellKnownSid(WellKnownSid which) = 0;
  /// The account of the domain; without a domain, of the account domain.
  virtual SidPtr CreateDomainAccountSid(DomainRid rid, const SidPtr& domainSid) = 0;
  /// Selector 0 the account domain, 1 the primary domain, 2 the built-in
  /// domain; another raises 87, a domain not in the cache 50.
  virtual SidPtr CreateDomainAccountSidOf(DomainRid rid, int domainSelector) = 0;
};

class KORVANE_API ISecurityAclsCreator : public virtual ISecurityCreator {
 public:
  static constexpr Guid IID = Guid::Parse("{6CF1A725-4B85-4580-AAE8-903AC6069383}");
  virtual AcePtr CreateAccessAce(const SidPtr& sid, std::uint32_t mask, std::uint8_t aceFlags, bool allow) = 0;
  virtual AcePtr CreateObjectAccessAce(const SidPtr& sid, std::uint32_t mask, const std::optional<Guid>& objectType,
                                       const std::optional<Guid>& inheritedObjectType, std::uint8_t aceFlags,
                                       bool allow) = 0;
  virtual AcePtr CreateAuditAce(const SidPtr& sid, std::uint32_t mask, std::uint8_t aceFlags, bool auditSuccess,
                                bool auditFailure) = 0;
  virtual AcePtr CreateObjectAuditAce(const SidPtr& sid, std::uint32_t mask, const std::optional<Guid>& objectType,
                                      const std::optional<Guid>& inheritedObjectType, std::uint8_t aceFlags,
                                      bool auditSuccess, bool auditFailure) = 0;
  virtual AcePtr CopyAce(const AcePtr& ace) = 0;
  virtual AcePtr CreateAceFromRaw(SecurityByteView rawAce) = 0;
  virtual DaclPtr CreateDacl(bool null) = 0;
  virtual DaclPtr CreateDaclFromRaw(SecurityByteView rawAcl) = 0;
  virtual DaclPtr CopyDacl(const DaclPtr& dacl) = 0;
  virtual SaclPtr CreateSacl(bool null) = 0;
  virtual SaclPtr CreateSaclFromRaw(SecurityByteView rawAcl) = 0;
  virtual SaclPtr CopySacl(const SaclPtr& sacl) = 0;
};

class KORVANE_API ISecurityDescriptorsCreator : public virtual ISecurityCreator {
 public:
  static constexpr Guid IID = Guid::Parse("{FC7950A3-7EC6-480E-B52D-46C436428C8F}");
  virtual DescriptorPtr CreateDescriptor() = 0;
  virtual DescriptorPtr CopyDescriptor(const DescriptorPtr& descriptor) = 0;
  virtual DescriptorPtr CreateDescriptorFromRaw(SecurityByteView raw) = 0;
  virtual DescriptorPtr CreateDescriptorFromSddl(const std::string& text) = 0;
};

class KORVANE_API ISecurityAttributesCreator : public virtual ISecurityCreator {
 public:
  static constexpr Guid IID = Guid::Parse("{4FD5E65C-D926-4D36-B02C-CBF401532A1E}");
  virtual AttributesPtr CreateAttributes() = 0;
  virtual AttributesPtr CopyAttributes(const AttributesPtr& attributes) = 0;
  virtual AttributesPtr CreateAttributesFromRaw(const SecurityAttributesRecord& raw) = 0;
  virtual AttributesPtr CreateAttributesFor(const DescriptorPtr& descriptor, bool inheritHandle) = 0;
};

class KORVANE_API ISecurityPrivilegesCreator : public virtual ISecurityCreator {
 public:
  static constexpr Guid IID = Guid::Parse("{F011D79E-807E-4953-99CA-79A868631FA4}");
  virtual PrivilegePtr CreatePrivilegeFromRaw(const PrivilegeEntry& entry) = 0;
  virtual PrivilegePtr CopyPrivilege(const PrivilegePtr& privilege) = 0;
  virtual PrivilegePtr CreatePrivilege(std::uint32_t lowPart, std::int32_t highPart, std::uint32_t attributes) = 0;
  virtual PrivilegePtr CreatePrivilegeFromName(const std::string& name, std::uint32_t attributes) = 0;
  virtual PrivilegesPtr CreatePrivileges() = 0;
  virtual PrivilegesPtr CreatePrivilegesFromRaw(SecurityByteView raw) = 0;
  virtual PrivilegesPtr CopyPrivileges(const PrivilegesPtr& privileges) = 0;
};

class KORVANE_API ISecurityGroupsCreator : public virtual ISecurityCreator {
 public:
  static constexpr Guid IID = Guid::Parse("{B325558C-85AA-4A0B-8656-A70495A9B494}");
  virtual GroupPtr CreateGroupFromRaw(const win::SidAndAttributes& entry) = 0;
  virtual GroupPtr CreateGroup(const SidPtr& sid, std::uint32_t attributes) = 0;
  virtual GroupPtr CopyGroup(const GroupPtr& group) = 0;
  virtual GroupsPtr CreateGroups() = 0;
  virtual GroupsPtr CreateGroupsFromRaw(const std::vector<win::SidAndAttributes>& raw) = 0;
  virtual GroupsPtr CopyGroups(const GroupsPtr& groups) = 0;
};

class KORVANE_API ISecurityTokensCreator : public virtual ISecurityCreator {
 public:
  static constexpr Guid IID = Guid::Parse("{E93B20A6-7692-41BF-A29E-B3CDE67C14FE}");
  virtual TokenPtr CreateTokenFromHandle(SecurityHandle handle) = 0;
  virtual TokenPtr OpenProcessToken(std::uint32_t desiredAccess, std::uint64_t process) = 0;
  virtual TokenPtr OpenThreadTokenRequired(std::uint32_t desiredAccess, SecurityThread thread, bool openAsSelf) = 0;
  virtual TokenPtr OpenThreadToken(std::uint32_t desiredAccess, SecurityThread thread, bool openAsSelf) = 0;
  virtual TokenPtr OpenEffectiveToken(std::uint32_t desiredAccess) = 0;
  virtual TokenPtr OpenEffectiveImpersonationToken(std::uint32_t desiredAccess, std::uint32_t impersonationLevel) = 0;
  virtual TokenPtr ImpersonateSelfToken(std::uint32_t desiredAccess, std::uint32_t impersonationLevel) = 0;
  virtual TokenPtr DuplicateImpersonation(const TokenPtr& token, std::uint32_t impersonationLevel) = 0;
  virtual TokenPtr DuplicatePrimary(const TokenPtr& token, std::uint32_t desiredAccess,
                                    const AttributesPtr& attributes) = 0;
  virtual TokenPtr CreateRestricted(const TokenPtr& token, const GroupsPtr& sidsToDisable,
                                    const PrivilegesPtr& privilegesToDelete, const GroupsPtr& restrictingSids) = 0;
  /// Takes the password by value and wipes that copy once used.
  virtual TokenPtr LogonUser(const std::string& userName, const std::string& domain, std::string password,
                             std::uint32_t logonType, std::uint32_t logonProvider) = 0;
  virtual TokenPtr FromComClient(std::uint32_t desiredAccess, bool openAsSelf) = 0;
  virtual TokenPtr FromNamedPipeClient(int pipe, std::uint32_t desiredAccess, bool openAsSelf) = 0;
  virtual TokenPtr FromUnsupportedClient() = 0;
  virtual TokenPtr FromDdeClient(std::uint64_t conversation, std::uint32_t desiredAccess, bool openAsSelf) = 0;
  virtual TokenPtr FromDdeClientWindow(std::uint64_t clientWindow, std::uint64_t serverWindow, bool openAsSelf,
                                       std::uint32_t desiredAccess) = 0;
  virtual SecurityHandle SuspendImpersonation() = 0;
  virtual void ResumeImpersonation(SecurityHandle handle) = 0;
};

class KORVANE_API ISecurityPolicyCreator : public virtual ISecurityCreator {
 public:
  static constexpr Guid IID = Guid::Parse("{586BEAF3-1F28-41BD-B1F3-0D36F3525AAF}");
  virtual PolicyPtr OpenPolicy(std::uint32_t desiredAccess, const std::string& systemName) = 0;
  virtual PolicyPtr OpenUnsupportedPolicy() = 0;
};

class KORVANE_API ISecurityGenericMappingsCreator : public virtual ISecurityCreator {
 public:
  static constexpr Guid IID = Guid::Parse("{5797D21E-942C-4390-86D8-F20158545FD6}");
  virtual MappingPtr CreateMapping() = 0;
  /// Ignores its argument: a new all-zero mapping.
  virtual MappingPtr CreateMappingWith(std::uint32_t value) = 0;
  virtual MappingPtr CreateMappingForObjectKind(int kind) = 0;
  virtual MappingPtr CreateMappingFromMasks(std::uint32_t read, std::uint32_t write, std::uint32_t execute,
                                            std::uint32_t all) = 0;
  virtual MappingPtr CreateMappingFromRaw(const win::GenericMapping& record) = 0;
  virtual MappingPtr CopyMapping(const MappingPtr& mapping) = 0;
};

/// A new factory; while any factory lives, the domain-SID cache is filled.
KORVANE_API std::shared_ptr<ISecurityCreator> NewSecurityCreator();

}  // namespace korvane
