#pragma once
// Interfaces of the security family: identifiers, access entries and lists,
// descriptors and attributes, privileges and groups, tokens, account-name
// parsing, generic mappings, the local policy and the factories that make them.
// Objects are held by std::shared_ptr; a missing interface is a null pointer.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/core/guid.h"
#include "foundation/core/interface.h"
#include "platform/security/privileges.h"
#include "platform/security/win_error.h"

namespace korvane {

namespace win {
struct Descriptor;
struct SidAndAttributes;
struct GenericMapping;
}  // namespace win

using SecurityBytes = win::Bytes;
using SecurityByteView = win::ByteView;
using SidAuthorityBytes = std::array<std::uint8_t, 6>;
/// A token handle of the platform layer; 0 is none.
using SecurityHandle = std::uint64_t;

class ISecuritySid;
class ISecurityAce;
class ISecurityAcl;
class ISecurityDacl;
class ISecuritySacl;
class ISecurityDescriptor;
class ISecurityAttributes;
class ISecurityPrivilege;
class ISecurityPrivileges;
class ISecurityGroup;
class ISecurityGroups;
class ISecurityToken;
class ISecurityGenericMapping;
class ISecurityPolicy;

using SidPtr = std::shared_ptr<ISecuritySid>;
using AcePtr = std::shared_ptr<ISecurityAce>;
using AclPtr = std::shared_ptr<ISecurityAcl>;
using DaclPtr = std::shared_ptr<ISecurityDacl>;
using SaclPtr = std::shared_ptr<ISecuritySacl>;
using DescriptorPtr = std::shared_ptr<ISecurityDescriptor>;
using AttributesPtr = std::shared_ptr<ISecurityAttributes>;
using PrivilegePtr = std::shared_ptr<ISecurityPrivilege>;
using PrivilegesPtr = std::shared_ptr<ISecurityPrivileges>;
using GroupPtr = std::shared_ptr<ISecurityGroup>;
using GroupsPtr = std::shared_ptr<ISecurityGroups>;
using TokenPtr = std::shared_ptr<ISecurityToken>;
using MappingPtr = std::shared_ptr<ISecurityGenericMapping>;
using PolicyPtr = std::shared_ptr<ISecurityPolicy>;

/// Base of every interface of the family. Reaching the object behind an
/// interface (to copy its raw structure) is the checked cast GetInstance of
/// security_errors.h.
class KORVANE_API ISecurity : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{412A3404-2667-485F-8B09-DF8664989480}");
};

class KORVANE_API ISecuritySid : public virtual ISecurity {
 public:
  static constexpr Guid IID = Guid::Parse("{E6E0852F-0460-41E1-970F-08A688886C5A}");
  virtual void SetSid(SecurityByteView rawSid, const std::string& systemName) = 0;
  virtual void Assign(const SidPtr& sid) = 0;
  virtual std::string GetAccountName() = 0;
  virtual std::string GetDomainName() = 0;
  virtual std::string GetDisplayName() = 0;
  virtual std::string GetSidText() = 0;
  virtual std::uint32_t GetNameUse() = 0;
  virtual const SecurityBytes& GetRawSid() = 0;
  virtual std::size_t GetLength() = 0;
  virtual SidAuthorityBytes GetIdentifierAuthority() = 0;
  virtual std::uint8_t GetSubAuthorityCount() = 0;
  virtual std::uint32_t GetSubAuthority(int index) = 0;
  virtual bool IsValid() = 0;
  virtual bool IsInAccountDomain() = 0;
  virtual bool IsDomainAccount() = 0;
  virtual bool IsInPrimaryDomain() = 0;
  virtual bool IsInBuiltinDomain() = 0;
  virtual bool EqualsRaw(SecurityByteView rawSid) = 0;
  virtual bool Equals(const SidPtr& sid) = 0;
  virtual bool EqualPrefixRaw(SecurityByteView rawSid) = 0;
  virtual bool EqualPrefix(const SidPtr& sid) = 0;
  virtual bool SameAuthorityRaw(SecurityByteView rawSid) = 0;
  virtual bool SameAuthority(const SidPtr& sid) = 0;
  virtual bool IsInDomainRaw(SecurityByteView domainSid) = 0;
  virtual bool IsInDomain(const SidPtr& domainSid) = 0;
};

class KORVANE_API ISecurityAce : public virtual ISecurity {
 public:
  static constexpr Guid IID = Guid::Parse("{D4BACE99-24B0-40B7-B594-FBA40ABE76DF}");
  virtual void SetRawAce(SecurityByteView rawAce) = 0;
  virtual void Assign(const AcePtr& ace) = 0;
  virtual SidPtr GetSid() = 0;
  virtual const SecurityBytes& GetRawAce() = 0;
  virtual std::size_t GetSize() = 0;
  virtual std::uint8_t GetAceType() = 0;
  virtual std::uint8_t GetAceFlags() = 0;
  virtual std::uint32_t GetAccessMask() = 0;
  virtual Guid GetObjectType() = 0;
  virtual Guid GetInheritedObjectType() = 0;
  virtual bool IsObjectAce() = 0;
  virtual bool IsAuditAce() = 0;
  virtual bool IsAllowedAce() = 0;
  virtual bool IsDeniedAce() = 0;
  virtual bool IsSuccessAudit() = 0;
  virtual bool IsFailureAudit() = 0;
  virtual bool IsInherited() = 0;
  virtual bool HasObjectType() = 0;
  virtual bool HasInheritedObjectType() = 0;
};

/// An access list. Raw lists are byte spans; an empty span stands for no list
/// (a null list).
class KORVANE_API ISecurityAcl : public virtual ISecurity {
 public:
  static constexpr Guid IID{};
  virtual void SetRawAcl(SecurityByteView rawAcl) = 0;
  virtual void Assign(const AclPtr& acl) = 0;
  virtual void AddRawAce(SecurityByteView rawAce) = 0;
  virtual void AddAce(const AcePtr& ace) = 0;
  virtual void RemoveSid(const SidPtr& sid) = 0;
  virtual void RemoveAceType(const SidPtr& sid, std::uint8_t aceType) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  virtual void MakeEmpty() = 0;
  virtual void MakeNull() = 0;
  /// The binary list; none for a null list.
  virtual std::optional<SecurityBytes> GetRawAcl() = 0;
  virtual std::size_t GetSize() = 0;
  virtual std::uint32_t GetRevision() = 0;
  virtual AcePtr GetAce(int index) = 0;
  virtual int GetCount() = 0;
  virtual bool IsValid() = 0;
  virtual bool IsNull() = 0;
  virtual bool IsEmpty() = 0;
};

class KORVANE_API ISecurityDacl : public virtual ISecurityAcl {
 public:
  static constexpr Guid IID = Guid::Parse("{CBEE228C-54FA-4250-B016-E089CB0BAB12}");
  virtual void AddAccessAce(const SidPtr& sid, std::uint32_t mask, bool allow, std::uint8_t aceFlags) = 0;
  virtual void AddObjectAccessAce(const SidPtr& sid, std::uint32_t mask, const std::optional<Guid>& objectType,
                                  const std::optional<Guid>& inheritedObjectType, bool allow, std::uint8_t aceFlags) = 0;
};

class KORVANE_API ISecuritySacl : public virtual ISecurityAcl {
 public:
  static constexpr Guid IID = Guid::Parse("{76B73DBF-A87B-4812-B556-D1AD465BBC28}");
};

class KORVANE_API ISecurityGenericMapping : public virtual ISecurity {
 public:
  static constexpr Guid IID = Guid::Parse("{49F027A6-D5C0-42D1-830F-AA687A542634}");
  virtual void SetRawMapping(const win::GenericMapping& record) = 0;
  virtual void Assign(const MappingPtr& mapping) = 0;
  virtual std::uint32_t GetGenericRead() = 0;
  virtual std::uint32_t GetGenericWrite() = 0;
  virtual std::uint32_t GetGenericExecute() = 0;
  virtual std::uint32_t GetGenericAll() = 0;
  virtual const win::GenericMapping& GetRawMapping() = 0;
  virtual void SetGenericRead(std::uint32_t value) = 0;
  virtual void SetGenericWrite(std::uint32_t value) = 0;
  virtual void SetGenericExecute(std::uint32_t value) = 0;
  virtual void SetGenericAll(std::uint32_t value) = 0;
};

class KORVANE_API ISecurityCredentialUi : public virtual ISecurity {
 public:
  static constexpr Guid IID = Guid::Parse("{94692F27-F301-4569-B63F-A829461DBBFD}");
  virtual void ParseUserName(const std::string& userName, std::string& user, std::string& domain) = 0;
};

/// A descriptor. The platform's absolute form holds pointers and is the
/// in-memory structure win::Descriptor here; the self-relative form is bytes.
class KORVANE_API ISecurityDescriptor : public virtual ISecurity {
 public:
  static constexpr Guid IID = Guid::Parse("{AC45DA1D-E0E9-4E2E-BFE6-A0CA23B11F04}");
  virtual void Assign(const DescriptorPtr& descriptor) = 0;
  virtual void SetRawDescriptor(SecurityByteView raw) = 0;
  virtual void SetSddl(const std::string& text) = 0;
  virtual void SetOwner(const SidPtr& sid, bool defaulted) = 0;
  virtual void SetGroup(const SidPtr& sid, bool defaulted) = 0;
  virtual void SetDaclState(bool present, bool defaulted) = 0;
  virtual void SetDacl(const DaclPtr& dacl, bool defaulted) = 0;
  virtual void SetSacl(const SaclPtr& sacl, bool defaulted) = 0;
  virtual SidPtr GetOwner() = 0;
  virtual SidPtr GetOwnerEx(bool& defaulted) = 0;
  virtual SidPtr GetGroup() = 0;
  virtual SidPtr GetGroupEx(bool& defaulted) = 0;
  virtual DaclPtr GetDacl() = 0;
  virtual DaclPtr GetDaclEx(bool& defaulted) = 0;
  virtual SaclPtr GetSacl() = 0;
  virtual SaclPtr GetSaclEx(bool& defaulted) = 0;
  virtual std::string GetSddlFor(std::uint32_t securityInformation) = 0;
  virtual std::string GetSddl() = 0;
  virtual std::uint16_t GetControl() = 0;
  virtual void SetControl(std::uint16_t mask, std::uint16_t bits) = 0;
  virtual const win::Descriptor& GetAbsolute() = 0;
  /// Converts to the form asked for; answers the bytes of the self-relative
  /// form, and nothing for the absolute form (read it through GetAbsolute).
  virtual SecurityBytes GetRaw(bool selfRelative) = 0;
  virtual void CopyTo(std::span<std::uint8_t> buffer) = 0;
  virtual std::size_t GetLength() = 0;
  virtual bool AccessCheck(std::uint32_t desiredAccess, const MappingPtr& mapping) = 0;
  virtual bool AccessCheckToken(const TokenPtr& token, std::uint32_t desiredAccess, const MappingPtr& mapping) = 0;
  virtual std::uint32_t GetMaximumAccess() = 0;
  virtual std::uint32_t GetMaximumAccessToken(const TokenPtr& token) = 0;
  virtual bool IsOwnerDefaulted() = 0;
  virtual bool IsGroupDefaulted() = 0;
  virtual bool IsDaclDefaulted() = 0;
  virtual bool IsSaclDefaulted() = 0;
  virtual bool IsSelfRelative() = 0;
  virtual bool IsDaclAutoInherited() = 0;
  virtual bool IsDaclProtected() = 0;
  virtual bool IsSaclAutoInherited() = 0;
  virtual bool IsSaclProtected() = 0;
  virtual bool HasOwner() = 0;
  virtual bool HasGroup() = 0;
  virtual bool IsDaclPresent() = 0;
  virtual bool IsSaclPresent() = 0;
};

/// The security-attributes record object-creating calls take. The platform's
/// record holds a pointer to an absolute descriptor, so it is this in-memory
/// structure here, not a 12-byte image.
struct SecurityAttributesRecord {
  std::uint32_t length = 12;
  const win::Descriptor* descriptor = nullptr;
  std::uint32_t inheritHandle = 0;
};

class KORVANE_API ISecurityAttributes : public virtual ISecurity {
 public:
  static constexpr Guid IID = Guid::Parse("{C70F8AB7-6505-4133-A159-713E66E93C73}");
  virtual void Assign(const AttributesPtr& attributes) = 0;
  virtual void SetRawAttributes(const SecurityAttributesRecord& raw) = 0;
  virtual const SecurityAttributesRecord& GetRawAttributes() = 0;
  virtual std::size_t GetRawSize() = 0;
  virtual bool GetInheritHandle() = 0;
  virtual DescriptorPtr GetDescriptor() = 0;
  virtual void SetInheritHandle(bool value) = 0;
  virtual void SetRawDescriptor(SecurityByteView raw) = 0;
  virtual void SetDescriptor(const DescriptorPtr& descriptor) = 0;
  virtual void SetDescriptorValue(const DescriptorPtr& descriptor) = 0;
};

/// One privilege entry: 32-bit low part, 32-bit high part, 32-bit attributes.
using PrivilegeEntry = win::LuidAndAttributes;

class KORVANE_API ISecurityPrivilege : public virtual ISecurity {
 public:
  static constexpr Guid IID = Guid::Parse("{9C48B68A-C27B-49CA-AEF6-992B59482E26}");
  virtual void SetRawPrivilege(const PrivilegeEntry& entry) = 0;
  virtual void Assign(const PrivilegePtr& privilege) = 0;
  virtual std::string GetName() = 0;
  virtual std::string GetDisplayName() = 0;
  virtual std::uint64_t GetLuid() = 0;
  virtual std::uint32_t GetAttributes() = 0;
  virtual void SetAttributes(std::uint32_t value) = 0;
};

/// A privilege list kept in the token-privileges layout: a 32-bit count and
/// 12-byte entries (no pointers, so the raw forms are exact bytes).
class KORVANE_API ISecurityPrivileges : public virtual ISecurity {
 public:
  static constexpr Guid IID = Guid::Parse("{975783DB-303D-44B3-8688-66E092932CDB}");
  virtual void SetRawPrivileges(SecurityByteView raw) = 0;
  virtual void Assign(const PrivilegesPtr& privileges) = 0;
  virtual void AddRawPrivileges(SecurityByteView raw) = 0;
  virtual void AddPrivileges(const PrivilegesPtr& privileges) = 0;
  virtual void AddRawPrivilege(const PrivilegeEntry& entry) = 0;
  virtual void SetPrivilege(std::uint64_t luid, std::uint32_t attributes) = 0;
  virtual void AddPrivilegeName(const std::string& name, std::uint32_t attributes) = 0;
  virtual void RemoveRawPrivileges(SecurityByteView raw) = 0;
  virtual void RemovePrivileges(const PrivilegesPtr& privileges) = 0;
  virtual void RemoveRawPrivilege(std::uint64_t luid) = 0;
  virtual void RemovePrivilege(std::uint32_t lowPart, std::int32_t highPart) = 0;
  virtual void RemovePrivilegeName(const std::string& name) = 0;
  virtual void Clear() = 0;
  virtual SecurityBytes GetRaw() = 0;
  virtual void CopyTo(std::span<std::uint8_t> buffer, int attributeMode) = 0;
  virtual void CopyEntriesTo(std::span<std::uint8_t> buffer, int attributeMode) = 0;
  virtual PrivilegePtr FindPrivilegeName(const std::string& name) = 0;
  virtual PrivilegePtr GetItem(int index) = 0;
  virtual int GetCount() = 0;
  virtual std::size_t GetSize() = 0;
};

class KORVANE_API ISecurityGroup : public virtual ISecurity {
 public:
  static constexpr Guid IID = Guid::Parse("{5A5A63F8-CEA2-4185-931B-78C609DC5388}");
  virtual void SetRawGroup(const win::SidAndAttributes& entry) = 0;
  virtual void Assign(const GroupPtr& group) = 0;
  virtual std::string GetAccountName() = 0;
  virtual std::string GetDomainName() = 0;
  virtual SidPtr GetSid() = 0;
  virtual std::uint32_t GetAttributes() = 0;
  virtual win::SidAndAttributes GetRawGroup() = 0;
};

/// A group list. The platform's token-groups layout holds pointers to SIDs, so
/// its raw form is the in-memory list of win::SidAndAttributes here; GetSize
/// still answers the size that layout would have (4 + 8 x count + the SIDs).
class KORVANE_API ISecurityGroups : public virtual ISecurity {
 public:
  static constexpr Guid IID = Guid::Parse("{2379E695-1FA4-47B5-8972-FAD41E3DD8CE}");
  using RawGroups = std::vector<win::SidAndAttributes>;
  virtual void Assign(const GroupsPtr& groups) = 0;
  virtual void SetRawGroups(const RawGroups& raw) = 0;
  virtual void AddRawGroups(const RawGroups& raw) = 0;
  virtual void AddGroups(const GroupsPtr& groups) = 0;
  virtual void AddRawGroup(const win::SidAndAttributes& entry) = 0;
  virtual void AddGroup(const GroupPtr& group) = 0;
  virtual void AddSidInterface(const SidPtr& sid, std::uint32_t attributes) = 0;
  virtual void AddSid(SecurityByteView rawSid, std::uint32_t attributes) = 0;
  virtual void RemoveRawGroups(const RawGroups& raw) = 0;
  virtual void RemoveGroups(const GroupsPtr& groups) = 0;
  virtual void RemoveRawGroup(const win::SidAndAttributes& entry) = 0;
  virtual void RemoveGroup(const GroupPtr& group) = 0;
  virtual void RemoveSidInterface(const SidPtr& sid) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  virtual const RawGroups& GetRawGroups() = 0;
  virtual void CopyTo(RawGroups& target) = 0;
  virtual GroupPtr FindSid(const SidPtr& sid) = 0;
  virtual GroupPtr GetItem(int index) = 0;
  virtual int GetCount() = 0;
  virtual std::size_t GetSize() = 0;
};

/// The token statistics record (56 bytes in the platform's layout).
struct TokenStatistics {
  std::uint64_t tokenId = 0;
  std::uint64_t authenticationId = 0;
  std::int64_t expirationTime = 0;
  std::uint32_t tokenType = 0;
  std::uint32_t impersonationLevel = 0;
  std::uint32_t dynamicCharged = 0;
  std::uint32_t dynamicAvailable = 0;
  std::uint32_t groupCount = 0;
  std::uint32_t privilegeCount = 0;
  std::uint64_t modifiedId = 0;
};
static_assert(sizeof(TokenStatistics) == 56);

struct TokenSource {
  std::string sourceName;  // up to 8 characters
  std::uint32_t lowPart = 0;
  std::int32_t highPart = 0;
};

/// A thread handle argument: 0 is the calling thread, the only one served here.
using SecurityThread = std::uint64_t;

/// An access token of the platform layer. Tokens and impersonation are this
/// system's own principals: impersonating never changes the process's
/// operating-system identity, and every rights decision is made by our own
/// access check.
class KORVANE_API ISecurityToken : public virtual ISecurity {
 public:
  static constexpr Guid IID = Guid::Parse("{C317AA6E-D964-45C6-A228-3EDA49BB6D5B}");
  virtual SidPtr GetLogonSid() = 0;
  virtual std::uint64_t GetAuthenticationId() = 0;
  virtual std::uint64_t GetTokenId() = 0;
  virtual std::uint32_t GetSessionId() = 0;
  virtual void GetStatistics(TokenStatistics& record) = 0;
  virtual DaclPtr GetDefaultDacl() = 0;
  virtual GroupsPtr GetGroups() = 0;
  virtual std::uint32_t GetImpersonationLevel() = 0;
  virtual SidPtr GetOwner() = 0;
  virtual SidPtr GetPrimaryGroup() = 0;
  virtual PrivilegesPtr GetPrivileges() = 0;
  virtual void GetSource(TokenSource& record) = 0;
  virtual std::uint32_t GetTokenType() = 0;
  virtual SidPtr GetUser() = 0;
  virtual SecurityHandle GetHandle() = 0;
  virtual bool IsRestricted() = 0;
  virtual SecurityHandle GetProfileHandle() = 0;
  virtual void SetOwner(const SidPtr& sid) = 0;
  virtual void SetPrimaryGroup(const SidPtr& sid) = 0;
  virtual void SetDefaultDacl(const DaclPtr& dacl) = 0;
  virtual void EnablePrivilegeName(const std::string& name) = 0;
  virtual void EnablePrivilegeNameEx(const std::string& name, PrivilegesPtr& previous) = 0;
  virtual void EnablePrivilege(const PrivilegePtr& privilege) = 0;
  virtual void EnablePrivilegeEx(const PrivilegePtr& privilege, PrivilegesPtr& previous) = 0;
  virtual void EnablePrivileges(const PrivilegesPtr& privileges) = 0;
  virtual void EnablePrivilegesEx(const PrivilegesPtr& privileges, PrivilegesPtr& previous) = 0;
  virtual void DisablePrivilegeName(const std::string& name) = 0;
  virtual void DisablePrivilegeNameEx(const std::string& name, PrivilegesPtr& previous) = 0;
  virtual void DisablePrivilege(const PrivilegePtr& privilege) = 0;
  virtual void DisablePrivilegeEx(const PrivilegePtr& privilege, PrivilegesPtr& previous) = 0;
  virtual void DisablePrivileges(const PrivilegesPtr& privileges) = 0;
  virtual void DisablePrivilegesEx(const PrivilegesPtr& privileges, PrivilegesPtr& previous) = 0;
  virtual void AdjustPrivileges(const PrivilegesPtr& privileges) = 0;
  virtual void AdjustPrivilegesEx(const PrivilegesPtr& privileges, PrivilegesPtr& previous) = 0;
  virtual void AdjustRawPrivileges(SecurityByteView raw) = 0;
  virtual void AdjustRawPrivilegesEx(SecurityByteView raw, PrivilegesPtr& previous) = 0;
  virtual bool CheckPrivileges(const PrivilegesPtr& privileges, bool requireAll) = 0;
  virtual bool CheckPrivilegesEx(const PrivilegesPtr& privileges, PrivilegesPtr& used, bool requireAll) = 0;
  virtual bool HasPrivilege(const std::string& name) = 0;
  virtual bool IsMemberOf(const SidPtr& sid) = 0;
  virtual void Impersonate(SecurityThread thread = 0) = 0;
  virtual void RevertImpersonation(SecurityThread thread = 0) = 0;
  virtual void LoadProfile() = 0;
  virtual void UnloadProfile() = 0;
  virtual SecurityHandle Detach() = 0;
};

class KORVANE_API ISecurityPolicyDomain : public virtual ISecurity {
 public:
  static constexpr Guid IID = Guid::Parse("{FD816E36-A913-4279-A286-0AEA493AF316}");
  virtual std::string GetName() = 0;
  virtual SidPtr GetSid() = 0;
};
class KORVANE_API ISecurityPolicyPrimaryDomain : public virtual ISecurityPolicyDomain {
 public:
  static constexpr Guid IID = Guid::Parse("{BE4D2F1D-877C-4286-94E5-92CDF5E4ADD1}");
};
class KORVANE_API ISecurityPolicyAccountDomain : public virtual ISecurityPolicyDomain {
 public:
  static constexpr Guid IID = Guid::Parse("{3612414C-5B44-4F35-B429-039B5423C70B}");
};
class KORVANE_API ISecurityPolicyDnsDomain : public virtual ISecurityPolicyDomain {
 public:
  static constexpr Guid IID = Guid::Parse("{A9F47FF9-493E-4129-A883-2E05A9DB7F54}");
  virtual std::string GetDnsDomainName() = 0;
  virtual std::string GetDnsForestName() = 0;
  virtual void GetDomainGuid(Guid& guid) = 0;
};
class KORVANE_API ISecurityPolicyTrustedDomains : public virtual ISecurity {
 public:
  static constexpr Guid IID = Guid::Parse("{9C6CCC00-8496-420E-B0AF-A97AE053AE23}");
};

class KORVANE_API ISecurityPolicy : public virtual ISecurity {
 public:
  static constexpr Guid IID = Guid::Parse("{536A10F8-C1FD-4815-A798-47683EB89B82}");
  virtual std::shared_ptr<ISecurityPolicyPrimaryDomain> GetPrimaryDomain() = 0;
  virtual std::shared_ptr<ISecurityPolicyAccountDomain> GetAccountDomain() = 0;
  virtual std::shared_ptr<ISecurityPolicyDnsDomain> GetDnsDomain() = 0;
  virtual std::shared_ptr<ISecurityPolicyTrustedDomains> GetTrustedDomains() = 0;
  virtual void GetUnsupportedInformation() = 0;
  virtual std::uint32_t GetServerRole() = 0;
  virtual SecurityHandle GetHandle() = 0;
};

}  // namespace korvane
