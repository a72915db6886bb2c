#pragma once
#include "platform/security/access_check.h"
#include "system/security/security_errors.h"

namespace korvane {

/// Splits an account name as a user types it into user and domain.
class KORVANE_API CSecurityCredentialUi final : public CSecurity, public ISecurityCredentialUi {
 public:
  ~CSecurityCredentialUi() override;
  /// "domain\user" gives both, trimmed; any other text is the user alone.
  void ParseUserName(const std::string& userName, std::string& user, std::string& domain) override;
};

/// What the generic rights stand for.
class KORVANE_API CSecurityGenericMapping final : public CSecurity, public ISecurityGenericMapping {
 public:
  ~CSecurityGenericMapping() override;

  void SetRawMapping(const win::GenericMapping& record) override { mapping_ = record; }
  void Assign(const MappingPtr& mapping) override;
  std::uint32_t GetGenericRead() override { return mapping_.genericRead; }
  std::uint32_t GetGenericWrite() override { return mapping_.genericWrite; }
  std::uint32_t GetGenericExecute() override { return mapping_.genericExecute; }
  std::uint32_t GetGenericAll() override { return mapping_.genericAll; }
  const win::GenericMapping& GetRawMapping() override { return mapping_; }
  void SetGenericRead(std::uint32_t value) override { mapping_.genericRead = value; }
  void SetGenericWrite(std::uint32_t value) override { mapping_.genericWrite = value; }
  void SetGenericExecute(std::uint32_t value) override { mapping_.genericExecute = value; }
  void SetGenericAll(std::uint32_t value) override { mapping_.genericAll = value; }

  static std::shared_ptr<CSecurityGenericMapping> NewMapping();
  /// The mapping of one of sixteen object kinds; another kind raises 87.
  static std::shared_ptr<CSecurityGenericMapping> MappingForObjectKind(int kind);
  static std::shared_ptr<CSecurityGenericMapping> MappingFromMasks(std::uint32_t read, std::uint32_t write,
                                                                   std::uint32_t execute, std::uint32_t all);
  static std::shared_ptr<CSecurityGenericMapping> MappingFromRaw(const win::GenericMapping& record);
  static std::shared_ptr<CSecurityGenericMapping> CopyMapping(const MappingPtr& mapping);

 private:
  win::GenericMapping mapping_;
};

}  // namespace korvane
