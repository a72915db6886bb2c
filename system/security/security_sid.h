#pragma once
#include <span>
#include <string>

#include "system/security/security_errors.h"

namespace korvane {

/// One security identifier with its names looked up on demand.
class KORVANE_API CSecuritySid final : public CSecurity, public ISecuritySid {
 public:
  CSecuritySid();
  ~CSecuritySid() override;

  void SetSid(SecurityByteView rawSid, const std::string& systemName) override;
  void Assign(const SidPtr& sid) override;
  std::string GetAccountName() override;
  std::string GetDomainName() override;
  std::string GetDisplayName() override;
  std::string GetSidText() override;
  std::uint32_t GetNameUse() override;
  const SecurityBytes& GetRawSid() override;
  std::size_t GetLength() override;
  SidAuthorityBytes GetIdentifierAuthority() override;
  std::uint8_t GetSubAuthorityCount() override;
  std::uint32_t GetSubAuthority(int index) override;
  bool IsValid() override;
  bool IsInAccountDomain() override;
  bool IsDomainAccount() override;
  bool IsInPrimaryDomain() override;
  bool IsInBuiltinDomain() override;
  bool EqualsRaw(SecurityByteView rawSid) override;
  bool Equals(const SidPtr& sid) override;
  bool EqualPrefixRaw(SecurityByteView rawSid) override;
  bool EqualPrefix(const SidPtr& sid) override;
  bool SameAuthorityRaw(SecurityByteView rawSid) override;
  bool SameAuthority(const SidPtr& sid) override;
  bool IsInDomainRaw(SecurityByteView domainSid) override;
  bool IsInDomain(const SidPtr& domainSid) override;

  // Class-level constructors.
  static std::shared_ptr<CSecuritySid> FromAccountName(const std::string& accountName, const std::string& systemName);
  static std::shared_ptr<CSecuritySid> FindAccountName(const std::string& accountName, const std::string& systemName);
  static std::shared_ptr<CSecuritySid> FromSidText(const std::string& text);
  static std::shared_ptr<CSecuritySid> FromRawSid(SecurityByteView rawSid, const std::string& systemName = {});
  /// A SID of the authority and sub-authorities; more than 15 raise 87.
  static std::shared_ptr<CSecuritySid> FromAuthority(const SidAuthorityBytes& authority,
                                                     std::span<const std::uint32_t> subAuthorities,
                                                     const std::string& systemName = {});
  static std::shared_ptr<CSecuritySid> Copy(const SidPtr& sid);
  static std::shared_ptr<CSecuritySid> AppendSubAuthorities(SecurityByteView domainRawSid,
                                                            std::span<const std::uint32_t> values);
  static std::shared_ptr<CSecuritySid> FromRawSidReadOnly(SecurityByteView rawSid, const std::string& systemName = {});
  static std::shared_ptr<CSecuritySid> FromAuthorityReadOnly(const SidAuthorityBytes& authority,
                                                             std::span<const std::uint32_t> subAuthorities);

 private:
  void LookupNames();
  void Store(SecurityBytes sid, const std::string& systemName);
  const SecurityBytes& Valid();  // the SID, or 87 when none is held

  SecurityBytes sid_;
  std::uint32_t nameUse_ = 8;
  bool readOnly_ = false;
  std::string systemName_;
  std::string domainName_;
  std::string accountName_;
  std::string sidText_;
};

/// The identifier behind an interface, holding a valid SID (87 otherwise).
KORVANE_API std::shared_ptr<CSecuritySid> ValidSid(const SidPtr& sid);

}  // namespace korvane
