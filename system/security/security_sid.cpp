#include "system/security/security_sid.h"

#include <algorithm>

#include "platform/security/accounts.h"
#include "platform/security/sid.h"
#include "system/security/security_domains.h"

namespace korvane {
namespace {

constexpr std::uint32_t kBuiltinDomain[] = {32};

SecurityBytes CopyOf(SecurityByteView sid) {
  const std::size_t length = win::SidLength(sid);
  if (length == 0) RaiseSecurityError(win::kErrorInvalidParameter);
  return SecurityBytes(sid.begin(), sid.begin() + static_cast<std::ptrdiff_t>(length));
}

bool InDomain(SecurityByteView sid, SecurityByteView domain) {
  if (!win::IsValidSid(domain)) RaiseSecurityError(win::kErrorInvalidParameter);
  if (!win::IsValidSid(sid) || win::SidAuthorityOf(domain) != win::SidAuthorityOf(sid)) return false;
  const std::size_t count = domain[1];
  if (count > sid[1]) return false;
  return std::equal(domain.begin() + 8, domain.begin() + 8 + 4 * static_cast<std::ptrdiff_t>(count), sid.begin() + 8);
}

// The domain SID of the cache; none raises 87 (the cache is empty before any
// factory exists).
SecurityBytes CachedOrInvalid(const SidPtr& domain) {
  if (!domain) RaiseSecurityError(win::kErrorInvalidParameter);
  return domain->GetRawSid();
}

}  // namespace

CSecuritySid::CSecuritySid() = default;
CSecuritySid::~CSecuritySid() = default;

const SecurityBytes& CSecuritySid::Valid() {
  if (sid_.empty()) RaiseSecurityError(win::kErrorInvalidParameter);
  return sid_;
}

void CSecuritySid::Store(SecurityBytes sid, const std::string& systemName) {
  sid_ = std::move(sid);
  systemName_ = systemName;
  domainName_.clear();
  accountName_.clear();
  sidText_.clear();
  nameUse_ = win::kSidTypeUnknown;
}

void CSecuritySid::SetSid(SecurityByteView rawSid, const std::string& systemName) {
  if (readOnly_) RaiseSecurityError(win::kErrorAccessDenied);
  if (rawSid.data() == sid_.data() && !sid_.empty()) return;
  Store(CopyOf(rawSid), systemName);
}

void CSecuritySid::Assign(const SidPtr& sid) {
  if (readOnly_) RaiseSecurityError(win::kErrorAccessDenied);
  auto other = ValidSid(sid);
  if (other.get() == this) return;
  sid_ = other->sid_;
  nameUse_ = other->nameUse_;
  systemName_ = other->systemName_;
  domainName_ = other->domainName_;
  accountName_ = other->accountName_;
  sidText_ = other->sidText_;
}

void CSecuritySid::LookupNames() {
  const auto found = SecurityCall([&] { return win::LookupAccountSid(systemName_, Valid()); });
  if (!found) {  // no mapping: not an error, and looked up again next time
    accountName_.clear();
    domainName_.clear();
    nameUse_ = win::kSidTypeUnknown;
    return;
  }
  accountName_ = found->name;
  domainName_ = found->domain;
  nameUse_ = found->use;
}

std::string CSecuritySid::GetAccountName() {
  if (accountName_.empty()) LookupNames();
  return accountName_;
}

std::string CSecuritySid::GetDomainName() {
  if (domainName_.empty()) LookupNames();
  return domainName_;
}

std::string CSecuritySid::GetDisplayName() {
  if (accountName_.empty() || domainName_.empty()) LookupNames();
  if (nameUse_ == win::kSidTypeUnknown || nameUse_ == win::kSidTypeDeletedAccount) return GetSidText();
  if (!domainName_.empty()) return domainName_ + "\\" + accountName_;
  return accountName_;
}

std::string CSecuritySid::GetSidText() {
  if (sidText_.empty()) sidText_ = SecurityCall([&] { return win::SidToText(Valid()); });
  return sidText_;
}

std::uint32_t CSecuritySid::GetNameUse() { return nameUse_; }
const SecurityBytes& CSecuritySid::GetRawSid() { return sid_; }
std::size_t CSecuritySid::GetLength() { return sid_.size(); }
SidAuthorityBytes CSecuritySid::GetIdentifierAuthority() { return win::SidAuthorityOf(Valid()); }
std::uint8_t CSecuritySid::GetSubAuthorityCount() { return Valid()[1]; }

std::uint32_t CSecuritySid::GetSubAuthority(int index) {
  if (index < 0 || index >= GetSubAuthorityCount()) RaiseSecurityError(win::kErrorInvalidParameter);
  return win::SubAuthority(sid_, static_cast<std::size_t>(index));
}

bool CSecuritySid::IsValid() { return win::IsValidSid(sid_); }

bool CSecuritySid::IsInAccountDomain() { return IsInDomainRaw(CachedOrInvalid(CachedDomainSid(DomainSelector::Account))); }

bool CSecuritySid::IsDomainAccount() {
  if (IsInBuiltinDomain()) return false;
  if (!IsInAccountDomain()) return true;
  const SidPtr primary = CachedDomainSid(DomainSelector::Primary);
  const SidPtr account = CachedDomainSid(DomainSelector::Account);
  return primary && account && primary->Equals(account);
}

bool CSecuritySid::IsInPrimaryDomain() {
  const SidPtr primary = CachedDomainSid(DomainSelector::Primary);
  return primary && IsInDomainRaw(primary->GetRawSid());
}

bool CSecuritySid::IsInBuiltinDomain() {
  return IsInDomainRaw(win::MakeSid(win::kNtAuthority, kBuiltinDomain));
}

bool CSecuritySid::EqualsRaw(SecurityByteView rawSid) {
  if (!win::IsValidSid(rawSid)) RaiseSecurityError(win::kErrorInvalidParameter);
  return rawSid.data() == sid_.data() || win::EqualSid(sid_, rawSid);
}

bool CSecuritySid::Equals(const SidPtr& sid) {
  auto other = ValidSid(sid);
  return other.get() == this || win::EqualSid(sid_, other->sid_);
}

bool CSecuritySid::EqualPrefixRaw(SecurityByteView rawSid) {
  if (!win::IsValidSid(rawSid)) RaiseSecurityError(win::kErrorInvalidParameter);
  return win::EqualPrefixSid(sid_, rawSid);
}

bool CSecuritySid::EqualPrefix(const SidPtr& sid) { return EqualPrefixRaw(ValidSid(sid)->sid_); }

bool CSecuritySid::SameAuthorityRaw(SecurityByteView rawSid) {
  if (!win::IsValidSid(rawSid)) RaiseSecurityError(win::kErrorInvalidParameter);
  return win::IsValidSid(sid_) && win::SidAuthorityOf(sid_) == win::SidAuthorityOf(rawSid);
}

bool CSecuritySid::SameAuthority(const SidPtr& sid) { return SameAuthorityRaw(ValidSid(sid)->sid_); }

bool CSecuritySid::IsInDomainRaw(SecurityByteView domainSid) { return InDomain(sid_, domainSid); }

bool CSecuritySid::IsInDomain(const SidPtr& domainSid) { return IsInDomainRaw(ValidSid(domainSid)->sid_); }

std::shared_ptr<CSecuritySid> CSecuritySid::FromAccountName(const std::string& accountName, const std::string& systemName) {
  if (accountName.empty()) RaiseSecurityError(win::kErrorInvalidParameter);
  const auto found = SecurityCall([&] { return win::LookupAccountName(systemName, accountName); });
  if (!found) RaiseSecurityError(win::kErrorNoneMapped);
  auto sid = std::make_shared<CSecuritySid>();
  sid->Store(found->sid, systemName);
  sid->domainName_ = found->domain;
  sid->nameUse_ = found->use;
  return sid;
}

std::shared_ptr<CSecuritySid> CSecuritySid::FindAccountName(const std::string& accountName, const std::string& systemName) {
  if (accountName.empty()) RaiseSecurityError(win::kErrorInvalidParameter);
  try {
    return FromAccountName(accountName, systemName);
  } catch (const ESecurity&) {
    return nullptr;
  }
}

std::shared_ptr<CSecuritySid> CSecuritySid::FromSidText(const std::string& text) {
  const auto sid = win::SidFromText(text);
  if (!sid) RaiseSecurityError(win::kErrorInvalidSid);
  return FromRawSid(*sid);
}

std::shared_ptr<CSecuritySid> CSecuritySid::FromRawSid(SecurityByteView rawSid, const std::string& systemName) {
  auto sid = std::make_shared<CSecuritySid>();
  sid->Store(CopyOf(rawSid), systemName);
  return sid;
}

std::shared_ptr<CSecuritySid> CSecuritySid::FromAuthority(const SidAuthorityBytes& authority,
                                                          std::span<const std::uint32_t> subAuthorities,
                                                          const std::string& systemName) {
  return FromRawSid(SecurityCall([&] { return win::MakeSid(authority, subAuthorities); }), systemName);
}

std::shared_ptr<CSecuritySid> CSecuritySid::Copy(const SidPtr& sid) {
  auto copy = std::make_shared<CSecuritySid>();
  copy->Assign(sid);
  return copy;
}

std::shared_ptr<CSecuritySid> CSecuritySid::AppendSubAuthorities(SecurityByteView domainRawSid,
                                                                 std::span<const std::uint32_t> values) {
  if (!win::IsValidSid(domainRawSid)) RaiseSecurityError(win::kErrorInvalidParameter);
  std::vector<std::uint32_t> subs;
  for (std::size_t i = 0; i < domainRawSid[1]; ++i) subs.push_back(win::SubAuthority(domainRawSid, i));
  subs.insert(subs.end(), values.begin(), values.end());
  return FromAuthority(win::SidAuthorityOf(domainRawSid), subs);
}

std::shared_ptr<CSecuritySid> CSecuritySid::FromRawSidReadOnly(SecurityByteView rawSid, const std::string& systemName) {
  auto sid = std::make_shared<CSecuritySid>();
  sid->readOnly_ = true;
  sid->Store(CopyOf(rawSid), systemName);
  return sid;
}

std::shared_ptr<CSecuritySid> CSecuritySid::FromAuthorityReadOnly(const SidAuthorityBytes& authority,
                                                                  std::span<const std::uint32_t> subAuthorities) {
  return FromRawSidReadOnly(SecurityCall([&] { return win::MakeSid(authority, subAuthorities); }));
}

std::shared_ptr<CSecuritySid> ValidSid(const SidPtr& sid) {
  auto instance = GetInstance<CSecuritySid>(sid);
  if (!instance->IsValid()) RaiseSecurityError(win::kErrorInvalidParameter);
  return instance;
}

}  // namespace korvane
