#pragma once
#include <string>
#include <vector>

#include "system/security/security_errors.h"

namespace korvane {

class CSecuritySid;

/// The local security policy of this computer (platform/security/policy.h): a
/// workgroup member without trusted domains. Another computer raises 50.
class KORVANE_API CSecurityPolicy final : public CSecurity, public ISecurityPolicy {
 public:
  CSecurityPolicy(SecurityHandle handle, std::string systemName);
  ~CSecurityPolicy() override;

  std::shared_ptr<ISecurityPolicyPrimaryDomain> GetPrimaryDomain() override;
  std::shared_ptr<ISecurityPolicyAccountDomain> GetAccountDomain() override;
  std::shared_ptr<ISecurityPolicyDnsDomain> GetDnsDomain() override;
  std::shared_ptr<ISecurityPolicyTrustedDomains> GetTrustedDomains() override;
  void GetUnsupportedInformation() override;
  std::uint32_t GetServerRole() override;
  SecurityHandle GetHandle() override { return handle_; }

  static std::shared_ptr<CSecurityPolicy> OpenPolicy(std::uint32_t desiredAccess, const std::string& systemName);

 private:
  SecurityHandle handle_;
  std::string systemName_;
};

/// The primary or DNS domain of the policy: a name and a SID, or no SID.
class KORVANE_API CSecurityPolicyPrimaryDomain final : public CSecurity,
                                                       public ISecurityPolicyPrimaryDomain,
                                                       public ISecurityPolicyDnsDomain {
 public:
  CSecurityPolicyPrimaryDomain(std::string name, const SecurityBytes* sid, std::string dnsDomainName,
                               std::string dnsForestName, const Guid& domainGuid);
  ~CSecurityPolicyPrimaryDomain() override;
  std::string GetName() override { return name_; }
  SidPtr GetSid() override;
  std::string GetDnsDomainName() override { return dnsDomainName_; }
  std::string GetDnsForestName() override { return dnsForestName_; }
  void GetDomainGuid(Guid& guid) override { guid = domainGuid_; }

 private:
  std::shared_ptr<CSecuritySid> sid_;
  std::string name_;
  std::string dnsDomainName_;
  std::string dnsForestName_;
  Guid domainGuid_;
  bool noSid_;
};

/// The computer's own account domain.
class KORVANE_API CSecurityPolicyAccountDomain final : public CSecurity, public ISecurityPolicyAccountDomain {
 public:
  CSecurityPolicyAccountDomain(std::string name, const SecurityBytes& sid);
  ~CSecurityPolicyAccountDomain() override;
  std::string GetName() override { return name_; }
  SidPtr GetSid() override;

 private:
  std::shared_ptr<CSecuritySid> sid_;
  std::string name_;
};

/// One trusted domain: a name and a SID.
class KORVANE_API CSecurityPolicyTrustedDomain final : public CSecurity {
 public:
  CSecurityPolicyTrustedDomain(const std::string& name, const SidPtr& sid);
  ~CSecurityPolicyTrustedDomain() override;
  std::string name;
  std::shared_ptr<CSecuritySid> sid;
};

/// The trusted domains; always empty here, as the computer is in a workgroup.
class KORVANE_API CSecurityPolicyTrustedDomains final : public CSecurity, public ISecurityPolicyTrustedDomains {
 public:
  ~CSecurityPolicyTrustedDomains() override;
  /// Fills the list from the policy: 87 for a closed policy.
  void Enumerate(SecurityHandle policy);
  std::vector<std::shared_ptr<CSecurityPolicyTrustedDomain>> items;
};

}  // namespace korvane
