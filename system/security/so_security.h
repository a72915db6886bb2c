#pragma once
#include <string>

#include "system/security/security_creator.h"

namespace korvane {

/// The process-wide security service: the factories through which the system
/// makes every member of the security family, the security of named and
/// handle-based objects, and a per-thread stack of suspended impersonations.
/// Objects of the operating system carry no descriptors of ours here, so the
/// named-object and handle operations check their arguments and then raise
/// ESecurityNotSupported (50).
class KORVANE_API CSoSecurity {
 public:
  virtual ~CSoSecurity();

  std::shared_ptr<ISecurityCreator> Creator;
  std::shared_ptr<ISecuritySidsCreator> Sids;
  std::shared_ptr<ISecurityAclsCreator> Acls;
  std::shared_ptr<ISecurityDescriptorsCreator> Descriptors;
  std::shared_ptr<ISecurityAttributesCreator> Attributes;
  std::shared_ptr<ISecurityPrivilegesCreator> Privileges;
  std::shared_ptr<ISecurityGroupsCreator> Groups;
  std::shared_ptr<ISecurityTokensCreator> Tokens;
  std::shared_ptr<ISecurityPolicyCreator> Policy;
  std::shared_ptr<ISecurityCredentialUi> CredentialUi;
  std::shared_ptr<ISecurityGenericMappingsCreator> GenericMappings;

  virtual DescriptorPtr GetNamedSecurity(const std::string& objectName, std::uint8_t objectType,
                                         std::uint32_t securityInformation) = 0;
  virtual DescriptorPtr GetNamedSecurityEx(const std::string& objectName, std::uint8_t objectType,
                                           std::uint32_t securityInformation, bool enablePrivilege) = 0;
  virtual DescriptorPtr GetSecurity(std::uint64_t handle, std::uint8_t objectType,
                                    std::uint32_t securityInformation) = 0;
  virtual DescriptorPtr GetSecurityEx(std::uint64_t handle, std::uint8_t objectType, std::uint32_t securityInformation,
                                      bool enablePrivilege) = 0;
  virtual SidPtr GetOwner(std::uint64_t handle, std::uint8_t objectType) = 0;
  virtual void SetOwner(std::uint64_t handle, std::uint8_t objectType, const SidPtr& sid) = 0;
  virtual SidPtr GetNamedOwner(const std::string& objectName, std::uint8_t objectType) = 0;
  virtual void SetNamedOwner(const std::string& objectName, std::uint8_t objectType, const SidPtr& sid) = 0;
  virtual SidPtr GetGroup(std::uint64_t handle, std::uint8_t objectType) = 0;
  virtual void SetGroup(std::uint64_t handle, std::uint8_t objectType, const SidPtr& sid) = 0;
  virtual SidPtr GetNamedGroup(const std::string& objectName, std::uint8_t objectType) = 0;
  virtual void SetNamedGroup(const std::string& objectName, std::uint8_t objectType, const SidPtr& sid) = 0;
  virtual DaclPtr GetDacl(std::uint64_t handle, std::uint8_t objectType) = 0;
  virtual DaclPtr GetNamedDacl(const std::string& objectName, std::uint8_t objectType) = 0;
  virtual void SetDacl(std::uint64_t handle, std::uint8_t objectType, std::uint32_t inheritance,
                       const DaclPtr& dacl) = 0;
  virtual void SetNamedDacl(const std::string& objectName, std::uint8_t objectType, std::uint32_t inheritance,
                            const DaclPtr& dacl) = 0;
  virtual SaclPtr GetSacl(std::uint64_t handle, std::uint8_t objectType, bool enablePrivilege) = 0;
  virtual SaclPtr GetNamedSacl(const std::string& objectName, std::uint8_t objectType, bool enablePrivilege) = 0;
  virtual void SetSacl(std::uint64_t handle, std::uint8_t objectType, const SaclPtr& sacl, std::uint32_t inheritance,
                       bool enablePrivilege) = 0;
  virtual void SetNamedSacl(const std::string& objectName, std::uint8_t objectType, const SaclPtr& sacl,
                            std::uint32_t inheritance, bool enablePrivilege) = 0;
  /// Sets the calling thread's impersonation aside on its stack; the thread runs
  /// as itself until the matching resume.
  virtual void SuspendImpersonation() = 0;
  /// Gives back the impersonation last set aside; an empty stack raises code 2.
  virtual void ResumeImpersonation() = 0;
};

/// The service of this library, made on first use and kept until the library
/// is unloaded.
KORVANE_API CSoSecurity& SoSecurity();

}  // namespace korvane
