#pragma once
#include <optional>
#include <vector>

#include "platform/security/token.h"
#include "system/security/security_errors.h"

namespace korvane {

class CSecuritySid;

/// One privilege: LUID and attributes, with its names looked up on demand.
class KORVANE_API CSecurityPrivilege final : public CSecurity, public ISecurityPrivilege {
 public:
  ~CSecurityPrivilege() override;
  void SetRawPrivilege(const PrivilegeEntry& entry) override;
  void Assign(const PrivilegePtr& privilege) override;
  std::string GetName() override;
  std::string GetDisplayName() override;
  std::uint64_t GetLuid() override { return entry_.Luid(); }
  std::uint32_t GetAttributes() override { return entry_.attributes; }
  void SetAttributes(std::uint32_t value) override { entry_.attributes = value; }

  const PrivilegeEntry& Entry() const { return entry_; }

  static std::shared_ptr<CSecurityPrivilege> FromRawPrivilege(const PrivilegeEntry& entry);
  static std::shared_ptr<CSecurityPrivilege> CopyPrivilege(const PrivilegePtr& privilege);
  static std::shared_ptr<CSecurityPrivilege> FromLuid(std::uint32_t lowPart, std::int32_t highPart,
                                                      std::uint32_t attributes);
  /// The local LUID of the name; an unknown name raises 1313.
  static std::shared_ptr<CSecurityPrivilege> FromPrivilegeName(const std::string& name, std::uint32_t attributes);

 private:
  void LookupNames();
  PrivilegeEntry entry_;
  std::string name_;
  std::string displayName_;
};

/// The local LUID of a privilege name: 87 for no name, 1313 for an unknown one.
KORVANE_API std::uint64_t PrivilegeLuid(const std::string& name);

/// A privilege list, unique by LUID, in the token-privileges layout.
class KORVANE_API CSecurityPrivileges final : public CSecurity, public ISecurityPrivileges {
 public:
  ~CSecurityPrivileges() override;
  void SetRawPrivileges(SecurityByteView raw) override;
  void Assign(const PrivilegesPtr& privileges) override;
  void AddRawPrivileges(SecurityByteView raw) override;
  void AddPrivileges(const PrivilegesPtr& privileges) override;
  void AddRawPrivilege(const PrivilegeEntry& entry) override;
  void SetPrivilege(std::uint64_t luid, std::uint32_t attributes) override;
  void AddPrivilegeName(const std::string& name, std::uint32_t attributes) override;
  void RemoveRawPrivileges(SecurityByteView raw) override;
  void RemovePrivileges(const PrivilegesPtr& privileges) override;
  void RemoveRawPrivilege(std::uint64_t luid) override;
  void RemovePrivilege(std::uint32_t lowPart, std::int32_t highPart) override;
  void RemovePrivilegeName(const std::string& name) override;
  void Clear() override { entries_.clear(); }
  SecurityBytes GetRaw() override;
  void CopyTo(std::span<std::uint8_t> buffer, int attributeMode) override;
  void CopyEntriesTo(std::span<std::uint8_t> buffer, int attributeMode) override;
  PrivilegePtr FindPrivilegeName(const std::string& name) override;
  PrivilegePtr GetItem(int index) override;
  int GetCount() override { return static_cast<int>(entries_.size()); }
  std::size_t GetSize() override { return 4 + 12 * entries_.size(); }

  const std::vector<PrivilegeEntry>& Entries() const { return entries_; }

  static std::shared_ptr<CSecurityPrivileges> NewPrivileges();
  /// Reads the token-privileges layout; a count the buffer cannot hold raises 87.
  static std::shared_ptr<CSecurityPrivileges> FromRawPrivileges(SecurityByteView raw);
  static std::shared_ptr<CSecurityPrivileges> CopyPrivileges(const PrivilegesPtr& privileges);
  static std::shared_ptr<CSecurityPrivileges> FromEntries(std::vector<PrivilegeEntry> entries);
  static std::vector<PrivilegeEntry> DecodeRaw(SecurityByteView raw);

 private:
  std::vector<PrivilegeEntry> entries_;
};

/// One SID with group attributes.
class KORVANE_API CSecurityGroup final : public CSecurity, public ISecurityGroup {
 public:
  CSecurityGroup();
  ~CSecurityGroup() override;
  void SetRawGroup(const win::SidAndAttributes& entry) override;
  void Assign(const GroupPtr& group) override;
  std::string GetAccountName() override;
  std::string GetDomainName() override;
  SidPtr GetSid() override;
  std::uint32_t GetAttributes() override { return attributes_; }
  win::SidAndAttributes GetRawGroup() override;

  const SecurityBytes& RawSid() const;

  static std::shared_ptr<CSecurityGroup> CopyGroup(const GroupPtr& group);
  static std::shared_ptr<CSecurityGroup> FromRawGroup(const win::SidAndAttributes& entry);
  static std::shared_ptr<CSecurityGroup> FromSid(const SidPtr& sid, std::uint32_t attributes);

 private:
  std::shared_ptr<CSecuritySid> sid_;
  std::uint32_t attributes_ = 0;
};

/// A group list, unique by SID.
class KORVANE_API CSecurityGroups final : public CSecurity, public ISecurityGroups {
 public:
  ~CSecurityGroups() override;
  void Assign(const GroupsPtr& groups) override;
  void SetRawGroups(const RawGroups& raw) override;
  void AddRawGroups(const RawGroups& raw) override;
  void AddGroups(const GroupsPtr& groups) override;
  void AddRawGroup(const win::SidAndAttributes& entry) override;
  void AddGroup(const GroupPtr& group) override;
  void AddSidInterface(const SidPtr& sid, std::uint32_t attributes) override;
  void AddSid(SecurityByteView rawSid, std::uint32_t attributes) override;
  void RemoveRawGroups(const RawGroups& raw) override;
  void RemoveGroups(const GroupsPtr& groups) override;
  void RemoveRawGroup(const win::SidAndAttributes& entry) override;
  void RemoveGroup(const GroupPtr& group) override;
  void RemoveSidInterface(const SidPtr& sid) override;
  void Delete(int index) override;
  void Clear() override;
  const RawGroups& GetRawGroups() override;
  void CopyTo(RawGroups& target) override;
  GroupPtr FindSid(const SidPtr& sid) override;
  GroupPtr GetItem(int index) override;
  int GetCount() override { return static_cast<int>(items_.size()); }
  std::size_t GetSize() override;

  static std::shared_ptr<CSecurityGroups> NewGroups();
  static std::shared_ptr<CSecurityGroups> FromRawGroups(const RawGroups& raw);
  static std::shared_ptr<CSecurityGroups> CopyGroups(const GroupsPtr& groups);

 private:
  void RemoveRaw(SecurityByteView sid);
  std::vector<std::shared_ptr<CSecurityGroup>> items_;
  std::optional<RawGroups> raw_;
};

}  // namespace korvane
