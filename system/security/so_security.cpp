#include "system/security/so_security.h"

#include <vector>

#include "system/security/security_errors.h"
#include "system/security/security_mapping.h"
#include "system/security/security_sid.h"
#include "system/security/security_token.h"

namespace korvane {
namespace {

constexpr std::uint32_t kProtectedDacl = 0x80000000;
constexpr std::uint32_t kUnprotectedDacl = 0x20000000;
constexpr std::uint32_t kProtectedSacl = 0x40000000;
constexpr std::uint32_t kUnprotectedSacl = 0x10000000;

thread_local std::vector<SecurityHandle> tSuspended;

void RequireName(const std::string& objectName) {
  if (objectName.empty()) RaiseSecurityError(win::kErrorInvalidParameter);
}

[[noreturn]] void Unsupported() { RaiseSecurityError(win::kErrorNotSupported); }

class CSoSecurityClass final : public CSoSecurity {
 public:
  CSoSecurityClass() {
    auto creator = NewSecurityCreator();
    Creator = creator;
    Sids = std::dynamic_pointer_cast<ISecuritySidsCreator>(creator);
    Acls = std::dynamic_pointer_cast<ISecurityAclsCreator>(creator);
    Descriptors = std::dynamic_pointer_cast<ISecurityDescriptorsCreator>(creator);
    Attributes = std::dynamic_pointer_cast<ISecurityAttributesCreator>(creator);
    Privileges = std::dynamic_pointer_cast<ISecurityPrivilegesCreator>(creator);
    Groups = std::dynamic_pointer_cast<ISecurityGroupsCreator>(creator);
    Tokens = std::dynamic_pointer_cast<ISecurityTokensCreator>(creator);
    Policy = std::dynamic_pointer_cast<ISecurityPolicyCreator>(creator);
    CredentialUi = std::make_shared<CSecurityCredentialUi>();
    GenericMappings = std::dynamic_pointer_cast<ISecurityGenericMappingsCreator>(creator);
  }

  DescriptorPtr GetNamedSecurity(const std::string& name, std::uint8_t, std::uint32_t) override {
    RequireName(name);
    Unsupported();
  }
  DescriptorPtr GetNamedSecurityEx(const std::string& name, std::uint8_t type, std::uint32_t information,
                                   bool) override {
    return GetNamedSecurity(name, type, information);
  }
  DescriptorPtr GetSecurity(std::uint64_t, std::uint8_t, std::uint32_t) override { Unsupported(); }
  DescriptorPtr GetSecurityEx(std::uint64_t handle, std::uint8_t type, std::uint32_t information, bool) override {
    return GetSecurity(handle, type, information);
  }
  SidPtr GetOwner(std::uint64_t, std::uint8_t) override { Unsupported(); }
  void SetOwner(std::uint64_t, std::uint8_t, const SidPtr& sid) override {
    ValidSid(sid);
    Unsupported();
  }
  SidPtr GetNamedOwner(const std::string& name, std::uint8_t) override {
    RequireName(name);
    Unsupported();
  }
  void SetNamedOwner(const std::string& name, std::uint8_t, const SidPtr& sid) override {
    RequireName(name);
    ValidSid(sid);
    Unsupported();
  }
  SidPtr GetGroup(std::uint64_t, std::uint8_t) override { Unsupported(); }
  void SetGroup(std::uint64_t, std::uint8_t, const SidPtr& sid) override {
    ValidSid(sid);
    Unsupported();
  }
  SidPtr GetNamedGroup(const std::string& name, std::uint8_t) override {
    RequireName(name);
    Unsupported();
  }
  void SetNamedGroup(const std::string& name, std::uint8_t, const SidPtr& sid) override {
    RequireName(name);
    ValidSid(sid);
    Unsupported();
  }
  DaclPtr GetDacl(std::uint64_t, std::uint8_t) override { Unsupported(); }
  DaclPtr GetNamedDacl(const std::string& name, std::uint8_t) override {
    RequireName(name);
    Unsupported();
  }
  void SetDacl(std::uint64_t, std::uint8_t, std::uint32_t inheritance, const DaclPtr& dacl) override {
    CheckDacl(inheritance, dacl);
    Unsupported();
  }
  void SetNamedDacl(const std::string& name, std::uint8_t, std::uint32_t inheritance, const DaclPtr& dacl) override {
    RequireName(name);
    CheckDacl(inheritance, dacl);
    Unsupported();
  }
  SaclPtr GetSacl(std::uint64_t, std::uint8_t, bool) override { Unsupported(); }
  SaclPtr GetNamedSacl(const std::string& name, std::uint8_t, bool) override {
    RequireName(name);
    Unsupported();
  }
  void SetSacl(std::uint64_t, std::uint8_t, const SaclPtr& sacl, std::uint32_t inheritance, bool) override {
    CheckSacl(inheritance, sacl);
    Unsupported();
  }
  void SetNamedSacl(const std::string& name, std::uint8_t, const SaclPtr& sacl, std::uint32_t inheritance,
                    bool) override {
    RequireName(name);
    CheckSacl(inheritance, sacl);
    Unsupported();
  }

  void SuspendImpersonation() override {
    tSuspended.reserve(tSuspended.size() + 1);  // no allocation can fail once the token is set aside
    tSuspended.push_back(CSecurityToken::SuspendImpersonation());
  }

  void ResumeImpersonation() override {
    if (tSuspended.empty()) RaiseSecurityError(win::kErrorFileNotFound);
    const SecurityHandle handle = tSuspended.back();
    tSuspended.pop_back();
    CSecurityToken::ResumeImpersonation(handle);
  }

 private:
  static void CheckDacl(std::uint32_t inheritance, const DaclPtr& dacl) {
    if (!dacl || (inheritance != 0 && inheritance != kUnprotectedDacl && inheritance != kProtectedDacl))
      RaiseSecurityError(win::kErrorInvalidParameter);
  }
  static void CheckSacl(std::uint32_t inheritance, const SaclPtr& sacl) {
    if (!sacl || (inheritance != 0 && inheritance != kUnprotectedSacl && inheritance != kProtectedSacl))
      RaiseSecurityError(win::kErrorInvalidParameter);
  }
};

}  // namespace

CSoSecurity::~CSoSecurity() = default;

CSoSecurity& SoSecurity() {
  static CSoSecurityClass service;
  return service;
}

}  // namespace korvane
