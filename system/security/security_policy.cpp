#include "system/security/security_policy.h"

#include <atomic>

#include "platform/security/policy.h"
#include "system/security/security_sid.h"

namespace korvane {
namespace {

std::atomic<SecurityHandle> gNextPolicy{1};

}  // namespace

CSecurityPolicy::CSecurityPolicy(SecurityHandle handle, std::string systemName)
    : handle_(handle), systemName_(std::move(systemName)) {}
CSecurityPolicy::~CSecurityPolicy() { handle_ = 0; }

std::shared_ptr<CSecurityPolicy> CSecurityPolicy::OpenPolicy(std::uint32_t, const std::string& systemName) {
  SecurityCall([&] { return win::QueryServerRole(systemName); });  // refuses another computer
  return std::make_shared<CSecurityPolicy>(gNextPolicy.fetch_add(1), systemName);
}

std::shared_ptr<ISecurityPolicyPrimaryDomain> CSecurityPolicy::GetPrimaryDomain() {
  const auto domain = SecurityCall([&] { return win::QueryPrimaryDomain(systemName_); });
  return std::make_shared<CSecurityPolicyPrimaryDomain>(domain.name, domain.sid ? &*domain.sid : nullptr,
                                                        std::string(), std::string(), Guid{});
}

std::shared_ptr<ISecurityPolicyAccountDomain> CSecurityPolicy::GetAccountDomain() {
  const auto domain = SecurityCall([&] { return win::QueryAccountDomain(systemName_); });
  if (!domain.sid) RaiseSecurityError(win::kErrorNoSuchDomain);
  return std::make_shared<CSecurityPolicyAccountDomain>(domain.name, *domain.sid);
}

std::shared_ptr<ISecurityPolicyDnsDomain> CSecurityPolicy::GetDnsDomain() {
  const auto domain = SecurityCall([&] { return win::QueryPrimaryDomain(systemName_); });
  return std::make_shared<CSecurityPolicyPrimaryDomain>(domain.name, domain.sid ? &*domain.sid : nullptr,
                                                        domain.dnsDomainName, domain.dnsForestName, domain.domainGuid);
}

std::shared_ptr<ISecurityPolicyTrustedDomains> CSecurityPolicy::GetTrustedDomains() {
  auto domains = std::make_shared<CSecurityPolicyTrustedDomains>();
  domains->Enumerate(handle_);
  return domains;
}

void CSecurityPolicy::GetUnsupportedInformation() { RaiseSecurityError(win::kErrorNotSupported); }

std::uint32_t CSecurityPolicy::GetServerRole() {
  return SecurityCall([&] { return win::QueryServerRole(systemName_); }) & 0xFF;
}

CSecurityPolicyPrimaryDomain::CSecurityPolicyPrimaryDomain(std::string name, const SecurityBytes* sid,
                                                           std::string dnsDomainName, std::string dnsForestName,
                                                           const Guid& domainGuid)
    : sid_(sid ? CSecuritySid::FromRawSid(*sid) : nullptr),
      name_(std::move(name)),
      dnsDomainName_(std::move(dnsDomainName)),
      dnsForestName_(std::move(dnsForestName)),
      domainGuid_(domainGuid),
      noSid_(sid == nullptr) {}
CSecurityPolicyPrimaryDomain::~CSecurityPolicyPrimaryDomain() = default;

SidPtr CSecurityPolicyPrimaryDomain::GetSid() { return noSid_ ? nullptr : CSecuritySid::Copy(sid_); }

CSecurityPolicyAccountDomain::CSecurityPolicyAccountDomain(std::string name, const SecurityBytes& sid)
    : sid_(CSecuritySid::FromRawSid(sid)), name_(std::move(name)) {}
CSecurityPolicyAccountDomain::~CSecurityPolicyAccountDomain() = default;

SidPtr CSecurityPolicyAccountDomain::GetSid() { return CSecuritySid::Copy(sid_); }

CSecurityPolicyTrustedDomain::CSecurityPolicyTrustedDomain(const std::string& domainName, const SidPtr& domainSid) {
  if (domainName.empty()) RaiseSecurityError(win::kErrorInvalidParameter);
  sid = CSecuritySid::Copy(ValidSid(domainSid));
  name = domainName;
}
CSecurityPolicyTrustedDomain::~CSecurityPolicyTrustedDomain() = default;

CSecurityPolicyTrustedDomains::~CSecurityPolicyTrustedDomains() = default;

void CSecurityPolicyTrustedDomains::Enumerate(SecurityHandle policy) {
  if (policy == 0) RaiseSecurityError(win::kErrorInvalidParameter);
  items.clear();  // a workgroup member trusts no domain
}

}  // namespace korvane
