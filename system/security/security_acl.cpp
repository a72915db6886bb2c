#include "system/security/security_acl.h"

#include <typeinfo>

#include "platform/security/acl.h"
#include "platform/security/sid.h"
#include "system/security/security_sid.h"

namespace korvane {
namespace {

constexpr std::size_t kGrowth = 16;

std::size_t RoundedCapacity(std::size_t count) { return (count + kGrowth - 1) / kGrowth * kGrowth; }

// Entry A goes after entry B when, of inherited, allowed and object taken in
// this order, the first property they differ in is A's.
bool GoesAfter(CSecurityAce& a, CSecurityAce& b) {
  const bool aProps[] = {a.IsInherited(), a.IsAllowedAce(), a.IsObjectAce()};
  const bool bProps[] = {b.IsInherited(), b.IsAllowedAce(), b.IsObjectAce()};
  for (int i = 0; i < 3; ++i)
    if (aProps[i] != bProps[i]) return aProps[i];
  return false;
}

}  // namespace

// ---- entries

CSecurityAce::CSecurityAce() : sid_(std::make_shared<CSecuritySid>()) {}
CSecurityAce::~CSecurityAce() = default;

const SecurityBytes& CSecurityAce::RawSid() const { return sid_->GetRawSid(); }

void CSecurityAce::SetRawAce(SecurityByteView rawAce) {
  if (rawAce_ && rawAce.data() == rawAce_->data()) return;
  const win::Ace ace = SecurityCall([&] { return win::DecodeAce(rawAce); });
  if (!win::IsKnownAceType(ace.type)) RaiseSecurityError(win::kErrorInvalidParameter);
  sid_->SetSid(ace.sid, {});
  mask_ = ace.mask;
  flags_ = ace.flags;
  aceType_ = ace.type;
  objectType_ = ace.objectType;
  inheritedObjectType_ = ace.inheritedObjectType;
  DropCache();
}

void CSecurityAce::Assign(const AcePtr& ace) {
  auto other = GetInstance<CSecurityAce>(ace);
  if (other.get() == this) return;
  sid_->Assign(other->sid_);
  mask_ = other->mask_;
  flags_ = other->flags_;
  aceType_ = other->aceType_;
  objectType_ = other->objectType_;
  inheritedObjectType_ = other->inheritedObjectType_;
  DropCache();
}

SidPtr CSecurityAce::GetSid() { return CSecuritySid::Copy(sid_); }

const SecurityBytes& CSecurityAce::GetRawAce() {
  if (!rawAce_) {
    win::Ace ace{aceType_, flags_, mask_, sid_->GetRawSid(), objectType_, inheritedObjectType_};
    rawAce_ = SecurityCall([&] { return win::EncodeAce(ace); });
  }
  return *rawAce_;
}

std::size_t CSecurityAce::GetSize() {
  win::Ace ace{aceType_, flags_, mask_, sid_->GetRawSid(), objectType_, inheritedObjectType_};
  return SecurityCall([&] { return win::AceSize(ace); });
}

bool CSecurityAce::IsObjectAce() { return win::IsObjectAceType(aceType_); }
bool CSecurityAce::IsAuditAce() { return aceType_ == win::kSystemAuditAce || aceType_ == win::kSystemAuditObjectAce; }
bool CSecurityAce::IsAllowedAce() { return aceType_ == win::kAccessAllowedAce || aceType_ == win::kAccessAllowedObjectAce; }
bool CSecurityAce::IsDeniedAce() { return aceType_ == win::kAccessDeniedAce || aceType_ == win::kAccessDeniedObjectAce; }
bool CSecurityAce::IsSuccessAudit() { return IsAuditAce() && (flags_ & win::kSuccessfulAccessAce); }
bool CSecurityAce::IsFailureAudit() { return IsAuditAce() && (flags_ & win::kFailedAccessAce); }
bool CSecurityAce::IsInherited() { return flags_ & win::kInheritedAce; }
bool CSecurityAce::HasObjectType() { return IsObjectAce() && objectType_; }
bool CSecurityAce::HasInheritedObjectType() { return IsObjectAce() && inheritedObjectType_; }

std::shared_ptr<CSecurityAce> CSecurityAce::Make(const SidPtr& sid, std::uint32_t mask, std::uint8_t flags,
                                                 std::uint8_t type) {
  auto ace = std::make_shared<CSecurityAce>();
  ace->sid_->Assign(ValidSid(sid));
  ace->mask_ = mask;
  ace->flags_ = flags;
  ace->aceType_ = type;
  return ace;
}

std::shared_ptr<CSecurityAce> CSecurityAce::AccessAce(const SidPtr& sid, std::uint32_t mask, std::uint8_t aceFlags,
                                                      bool allow) {
  return Make(sid, mask, aceFlags, allow ? win::kAccessAllowedAce : win::kAccessDeniedAce);
}

std::shared_ptr<CSecurityAce> CSecurityAce::ObjectAccessAce(const SidPtr& sid, std::uint32_t mask,
                                                            const std::optional<Guid>& objectType,
                                                            const std::optional<Guid>& inheritedObjectType,
                                                            std::uint8_t aceFlags, bool allow) {
  if (!objectType && !inheritedObjectType) return AccessAce(sid, mask, aceFlags, allow);
  auto ace = Make(sid, mask, aceFlags, allow ? win::kAccessAllowedObjectAce : win::kAccessDeniedObjectAce);
  ace->objectType_ = objectType;
  ace->inheritedObjectType_ = inheritedObjectType;
  return ace;
}

std::shared_ptr<CSecurityAce> CSecurityAce::AuditAce(const SidPtr& sid, std::uint32_t mask, std::uint8_t aceFlags,
                                                     bool auditSuccess, bool auditFailure) {
  const auto flags = static_cast<std::uint8_t>((aceFlags & 0x3F) | (auditSuccess ? win::kSuccessfulAccessAce : 0) |
                                               (auditFailure ? win::kFailedAccessAce : 0));
  return Make(sid, mask, flags, win::kSystemAuditAce);
}

std::shared_ptr<CSecurityAce> CSecurityAce::ObjectAuditAce(const SidPtr& sid, std::uint32_t mask,
                                                           const std::optional<Guid>& objectType,
                                                           const std::optional<Guid>& inheritedObjectType,
                                                           std::uint8_t aceFlags, bool auditSuccess, bool auditFailure) {
  auto ace = AuditAce(sid, mask, aceFlags, auditSuccess, auditFailure);
  if (objectType || inheritedObjectType) {
    ace->aceType_ = win::kSystemAuditObjectAce;
    ace->objectType_ = objectType;
    ace->inheritedObjectType_ = inheritedObjectType;
  }
  return ace;
}

std::shared_ptr<CSecurityAce> CSecurityAce::CopyAce(const AcePtr& ace) {
  auto copy = std::make_shared<CSecurityAce>();
  copy->Assign(ace);
  return copy;
}

std::shared_ptr<CSecurityAce> CSecurityAce::FromRawAce(SecurityByteView rawAce) {
  auto ace = std::make_shared<CSecurityAce>();
  ace->SetRawAce(rawAce);
  return ace;
}

// ---- lists

CSecurityAcl::CSecurityAcl() = default;
CSecurityAcl::~CSecurityAcl() = default;

void CSecurityAcl::Append(std::shared_ptr<CSecurityAce> ace) {
  isNull_ = false;
  if (items_.size() == items_.capacity()) items_.reserve(items_.size() + kGrowth);
  items_.push_back(std::move(ace));
  rawAcl_.reset();
}

void CSecurityAcl::SetRawAcl(SecurityByteView rawAcl) {
  if (rawAcl_ && rawAcl.data() == rawAcl_->data()) return;
  if (rawAcl.empty()) {
    MakeNull();
    return;
  }
  std::vector<win::Ace> aces;
  try {
    aces = win::DecodeAcl(rawAcl);
  } catch (const win::WinError&) {
    RaiseSecurityError(win::kErrorInvalidParameter);
  }
  // Every entry is checked before the list changes, so a refused list leaves it as it was.
  const std::uint32_t revision = revision_;
  for (const auto& ace : aces) {
    if (!AcceptsAceType(ace.type)) {
      revision_ = revision;
      RaiseSecurityError(win::kErrorInvalidParameter);
    }
  }
  std::vector<std::shared_ptr<CSecurityAce>> entries;
  const std::size_t size = win::AclSize(rawAcl);
  std::size_t at = 8;
  for (std::size_t i = 0; i < aces.size(); ++i) {
    entries.push_back(CSecurityAce::FromRawAce(rawAcl.subspan(at, size - at)));
    at += rawAcl[at + 2] | static_cast<std::size_t>(rawAcl[at + 3]) << 8;
  }
  MakeEmpty();
  for (auto& entry : entries) Append(std::move(entry));
}

void CSecurityAcl::Assign(const AclPtr& acl) {
  auto other = GetInstance<CSecurityAcl>(acl);
  if (typeid(*other) != typeid(*this)) RaiseSecurityError(win::kErrorInvalidParameter);
  if (other.get() == this) return;
  Clear();
  isNull_ = other->isNull_;
  revision_ = other->revision_;
  for (const auto& item : other->items_) {
    items_.push_back(CSecurityAce::CopyAce(item));
  }
  items_.reserve(RoundedCapacity(items_.size()));
  rawAcl_.reset();
}

void CSecurityAcl::AddRawAce(SecurityByteView rawAce) {
  if (rawAce.empty()) RaiseSecurityError(win::kErrorInvalidParameter);
  const auto ace = SecurityCall([&] { return win::DecodeAce(rawAce); });
  const std::uint32_t revision = revision_;
  if (!win::IsKnownAceType(ace.type) || !AcceptsAceType(ace.type)) {
    revision_ = revision;
    RaiseSecurityError(win::kErrorInvalidParameter);
  }
  Append(CSecurityAce::FromRawAce(rawAce));
}

void CSecurityAcl::AddAce(const AcePtr& ace) {
  if (!ace) RaiseSecurityError(win::kErrorInvalidParameter);
  const std::uint32_t revision = revision_;
  if (!AcceptsAceType(ace->GetAceType())) {
    revision_ = revision;
    RaiseSecurityError(win::kErrorInvalidParameter);
  }
  Append(CSecurityAce::CopyAce(ace));
}

void CSecurityAcl::RemoveSid(const SidPtr& sid) {
  auto target = ValidSid(sid);
  for (int i = GetCount() - 1; i >= 0; --i)
    if (win::EqualSid(items_[static_cast<std::size_t>(i)]->RawSid(), target->GetRawSid())) Delete(i);
}

void CSecurityAcl::RemoveAceType(const SidPtr& sid, std::uint8_t aceType) {
  std::shared_ptr<CSecuritySid> target = sid ? ValidSid(sid) : nullptr;
  for (int i = GetCount() - 1; i >= 0; --i) {
    auto& item = items_[static_cast<std::size_t>(i)];
    if (item->GetAceType() == aceType && (!target || win::EqualSid(item->RawSid(), target->GetRawSid()))) Delete(i);
  }
}

void CSecurityAcl::Delete(int index) {
  if (index < 0 || index >= GetCount()) RaiseSecurityError(win::kErrorInvalidParameter);
  items_.erase(items_.begin() + index);
  rawAcl_.reset();
  if (items_.capacity() > RoundedCapacity(items_.size()) + kGrowth) items_.shrink_to_fit();
}

void CSecurityAcl::Clear() {
  items_.clear();
  rawAcl_.reset();
}

void CSecurityAcl::MakeEmpty() {
  Clear();
  isNull_ = false;
}

void CSecurityAcl::MakeNull() {
  Clear();
  isNull_ = true;
}

std::optional<SecurityBytes> CSecurityAcl::GetRawAcl() {
  if (isNull_) return std::nullopt;
  if (!rawAcl_) {
    SortEntries();
    std::vector<win::Ace> aces;
    for (const auto& item : items_) aces.push_back(SecurityCall([&] { return win::DecodeAce(item->GetRawAce()); }));
    rawAcl_ = SecurityCall([&] { return win::EncodeAcl(static_cast<std::uint8_t>(revision_), aces); });
  }
  return rawAcl_;
}

std::size_t CSecurityAcl::GetSize() {
  if (isNull_) return 0;
  std::size_t size = 8;
  for (const auto& item : items_) size += item->GetSize();
  return size;
}

AcePtr CSecurityAcl::GetAce(int index) {
  if (index < 0 || index >= GetCount()) RaiseSecurityError(win::kErrorInvalidParameter);
  return CSecurityAce::CopyAce(items_[static_cast<std::size_t>(index)]);
}

// ---- discretionary lists

CSecurityDacl::CSecurityDacl() = default;
CSecurityDacl::~CSecurityDacl() = default;

bool CSecurityDacl::AcceptsAceType(std::uint8_t type) {
  if (type == win::kAccessAllowedObjectAce || type == win::kAccessDeniedObjectAce) {
    revision_ = win::kAclRevisionDs;
    return true;
  }
  return type == win::kAccessAllowedAce || type == win::kAccessDeniedAce;
}

void CSecurityDacl::SortEntries() {
  const int count = GetCount();
  int h = 1;
  while (3 * h + 1 < count) h = 3 * h + 1;
  for (; h > 0; h /= 3) {
    for (int i = h - 1; i < count; ++i) {
      auto entry = items_[static_cast<std::size_t>(i)];
      int j = i;
      while (j >= h && GoesAfter(*items_[static_cast<std::size_t>(j - h)], *entry)) {
        items_[static_cast<std::size_t>(j)] = items_[static_cast<std::size_t>(j - h)];
        j -= h;
      }
      items_[static_cast<std::size_t>(j)] = entry;
    }
  }
}

void CSecurityDacl::AddAccessAce(const SidPtr& sid, std::uint32_t mask, bool allow, std::uint8_t aceFlags) {
  Append(CSecurityAce::AccessAce(sid, mask, aceFlags, allow));
}

void CSecurityDacl::AddObjectAccessAce(const SidPtr& sid, std::uint32_t mask, const std::optional<Guid>& objectType,
                                       const std::optional<Guid>& inheritedObjectType, bool allow,
                                       std::uint8_t aceFlags) {
  auto ace = CSecurityAce::ObjectAccessAce(sid, mask, objectType, inheritedObjectType, aceFlags, allow);
  revision_ = win::kAclRevisionDs;
  Append(std::move(ace));
}


// ---- system lists

CSecuritySacl::CSecuritySacl() = default;
CSecuritySacl::~CSecuritySacl() = default;

bool CSecuritySacl::AcceptsAceType(std::uint8_t type) {
  if (type == win::kSystemAuditObjectAce) {
    revision_ = win::kAclRevisionDs;
    return true;
  }
  return type == win::kSystemAuditAce;
}


}  // namespace korvane
