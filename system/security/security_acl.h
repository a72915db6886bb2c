#pragma once
#include <optional>
#include <vector>

#include "system/security/security_errors.h"

namespace korvane {

class CSecuritySid;

/// One access entry.
class KORVANE_API CSecurityAce final : public CSecurity, public ISecurityAce {
 public:
  CSecurityAce();
  ~CSecurityAce() override;

  void SetRawAce(SecurityByteView rawAce) override;
  void Assign(const AcePtr& ace) override;
  SidPtr GetSid() override;
  const SecurityBytes& GetRawAce() override;
  std::size_t GetSize() override;
  std::uint8_t GetAceType() override { return aceType_; }
  std::uint8_t GetAceFlags() override { return flags_; }
  std::uint32_t GetAccessMask() override { return mask_; }
  Guid GetObjectType() override { return objectType_.value_or(Guid{}); }
  Guid GetInheritedObjectType() override { return inheritedObjectType_.value_or(Guid{}); }
  bool IsObjectAce() override;
  bool IsAuditAce() override;
  bool IsAllowedAce() override;
  bool IsDeniedAce() override;
  bool IsSuccessAudit() override;
  bool IsFailureAudit() override;
  bool IsInherited() override;
  bool HasObjectType() override;
  bool HasInheritedObjectType() override;

  static std::shared_ptr<CSecurityAce> AccessAce(const SidPtr& sid, std::uint32_t mask, std::uint8_t aceFlags, bool allow);
  static std::shared_ptr<CSecurityAce> ObjectAccessAce(const SidPtr& sid, std::uint32_t mask,
                                                       const std::optional<Guid>& objectType,
                                                       const std::optional<Guid>& inheritedObjectType,
                                                       std::uint8_t aceFlags, bool allow);
  static std::shared_ptr<CSecurityAce> AuditAce(const SidPtr& sid, std::uint32_t mask, std::uint8_t aceFlags,
                                                bool auditSuccess, bool auditFailure);
  static std::shared_ptr<CSecurityAce> ObjectAuditAce(const SidPtr& sid, std::uint32_t mask,
                                                      const std::optional<Guid>& objectType,
                                                      const std::optional<Guid>& inheritedObjectType,
                                                      std::uint8_t aceFlags, bool auditSuccess, bool auditFailure);
  static std::shared_ptr<CSecurityAce> CopyAce(const AcePtr& ace);
  static std::shared_ptr<CSecurityAce> FromRawAce(SecurityByteView rawAce);

  const SecurityBytes& RawSid() const;

 private:
  static std::shared_ptr<CSecurityAce> Make(const SidPtr& sid, std::uint32_t mask, std::uint8_t flags, std::uint8_t type);
  void DropCache() { rawAce_.reset(); }

  std::shared_ptr<CSecuritySid> sid_;
  std::uint32_t mask_ = 0;
  std::uint8_t flags_ = 0;
  std::uint8_t aceType_ = 0;
  std::optional<SecurityBytes> rawAce_;
  std::optional<Guid> objectType_;
  std::optional<Guid> inheritedObjectType_;
};

/// An ordered list of entries that builds the binary list on demand.
class KORVANE_API CSecurityAcl : public CSecurity, public virtual ISecurityAcl {
 public:
  ~CSecurityAcl() override;

  void SetRawAcl(SecurityByteView rawAcl) override;
  void Assign(const AclPtr& acl) override;
  void AddRawAce(SecurityByteView rawAce) override;
  void AddAce(const AcePtr& ace) override;
  void RemoveSid(const SidPtr& sid) override;
  void RemoveAceType(const SidPtr& sid, std::uint8_t aceType) override;
  void Delete(int index) override;
  void Clear() override;
  void MakeEmpty() override;
  void MakeNull() override;
  std::optional<SecurityBytes> GetRawAcl() override;
  std::size_t GetSize() override;
  std::uint32_t GetRevision() override { return revision_; }
  AcePtr GetAce(int index) override;
  int GetCount() override { return static_cast<int>(items_.size()); }
  bool IsValid() override { return true; }
  bool IsNull() override { return isNull_; }
  bool IsEmpty() override { return items_.empty() && !isNull_; }

 protected:
  CSecurityAcl();
  /// Whether the list takes the entry type; an object type raises the revision to 4.
  virtual bool AcceptsAceType(std::uint8_t type) = 0;
  virtual void SortEntries() {}
  void Append(std::shared_ptr<CSecurityAce> ace);

  // The list constructors of both kinds.
  template <typename List>
  static std::shared_ptr<List> MakeList(bool null) {
    auto list = std::make_shared<List>();
    if (null) list->MakeNull();
    return list;
  }
  template <typename List>
  static std::shared_ptr<List> CopyListOf(const AclPtr& acl) {
    auto list = std::make_shared<List>();
    list->Assign(acl);
    return list;
  }
  template <typename List>
  static std::shared_ptr<List> ReadList(SecurityByteView raw) {
    auto list = std::make_shared<List>();
    list->SetRawAcl(raw);
    return list;
  }

  std::vector<std::shared_ptr<CSecurityAce>> items_;
  std::optional<SecurityBytes> rawAcl_;
  bool isNull_ = false;
  std::uint32_t revision_ = 2;
};

/// A discretionary list: allow and deny entries, sorted into canonical order
/// before the binary list is built.
class KORVANE_API CSecurityDacl final : public CSecurityAcl, public ISecurityDacl {
 public:
  CSecurityDacl();
  ~CSecurityDacl() override;
  void AddAccessAce(const SidPtr& sid, std::uint32_t mask, bool allow, std::uint8_t aceFlags) override;
  void AddObjectAccessAce(const SidPtr& sid, std::uint32_t mask, const std::optional<Guid>& objectType,
                          const std::optional<Guid>& inheritedObjectType, bool allow, std::uint8_t aceFlags) override;

  static std::shared_ptr<CSecurityDacl> NewList(bool null) { return MakeList<CSecurityDacl>(null); }
  static std::shared_ptr<CSecurityDacl> CopyList(const AclPtr& acl) { return CopyListOf<CSecurityDacl>(acl); }
  static std::shared_ptr<CSecurityDacl> FromRawAcl(SecurityByteView raw) { return ReadList<CSecurityDacl>(raw); }

 protected:
  bool AcceptsAceType(std::uint8_t type) override;
  void SortEntries() override;
};

/// A system list: audit entries, kept in the order given.
class KORVANE_API CSecuritySacl final : public CSecurityAcl, public ISecuritySacl {
 public:
  CSecuritySacl();
  ~CSecuritySacl() override;

  static std::shared_ptr<CSecuritySacl> NewList(bool null) { return MakeList<CSecuritySacl>(null); }
  static std::shared_ptr<CSecuritySacl> CopyList(const AclPtr& acl) { return CopyListOf<CSecuritySacl>(acl); }
  static std::shared_ptr<CSecuritySacl> FromRawAcl(SecurityByteView raw) { return ReadList<CSecuritySacl>(raw); }

 protected:
  bool AcceptsAceType(std::uint8_t type) override;
};

}  // namespace korvane
