#include "system/security/security_privileges.h"

#include <algorithm>

#include "platform/security/byte_order.h"
#include "platform/security/sid.h"
#include "system/security/security_sid.h"

namespace korvane {
namespace {

using win::GetLe32;
using win::PutLe32;

PrivilegeEntry EntryOf(std::uint64_t luid, std::uint32_t attributes) {
  return {static_cast<std::uint32_t>(luid), static_cast<std::int32_t>(luid >> 32), attributes};
}

std::uint32_t ModeAttributes(std::uint32_t attributes, int mode) {
  if (mode == 0) return attributes;
  return mode == 1 ? static_cast<std::uint32_t>(win::kPrivilegeEnabled) : 0u;
}

void WriteEntries(std::uint8_t* out, const std::vector<PrivilegeEntry>& entries, int mode) {
  for (const auto& entry : entries) {
    PutLe32(out, entry.lowPart);
    PutLe32(out + 4, static_cast<std::uint32_t>(entry.highPart));
    PutLe32(out + 8, ModeAttributes(entry.attributes, mode));
    out += 12;
  }
}

}  // namespace

// ---- one privilege

CSecurityPrivilege::~CSecurityPrivilege() = default;

void CSecurityPrivilege::SetRawPrivilege(const PrivilegeEntry& entry) {
  entry_ = entry;
  name_.clear();
  displayName_.clear();
}

void CSecurityPrivilege::Assign(const PrivilegePtr& privilege) {
  auto other = GetInstance<CSecurityPrivilege>(privilege);
  if (other.get() == this) return;
  entry_ = other->entry_;
  name_ = other->name_;
  displayName_ = other->displayName_;
}

void CSecurityPrivilege::LookupNames() {
  const auto name = win::LookupPrivilegeName(entry_.Luid());
  if (!name) RaiseSecurityError(win::kErrorNoSuchPrivilege);
  name_ = *name;
  displayName_ = win::LookupPrivilegeDisplayName(*name).value_or(std::string());
}

std::string CSecurityPrivilege::GetName() {
  if (name_.empty()) LookupNames();
  return name_;
}

std::string CSecurityPrivilege::GetDisplayName() {
  if (displayName_.empty()) LookupNames();
  return displayName_;
}

std::shared_ptr<CSecurityPrivilege> CSecurityPrivilege::FromRawPrivilege(const PrivilegeEntry& entry) {
  auto privilege = std::make_shared<CSecurityPrivilege>();
  privilege->entry_ = entry;
  return privilege;
}

std::shared_ptr<CSecurityPrivilege> CSecurityPrivilege::CopyPrivilege(const PrivilegePtr& privilege) {
  auto copy = std::make_shared<CSecurityPrivilege>();
  copy->Assign(privilege);
  return copy;
}

std::shared_ptr<CSecurityPrivilege> CSecurityPrivilege::FromLuid(std::uint32_t lowPart, std::int32_t highPart,
                                                                 std::uint32_t attributes) {
  return FromRawPrivilege({lowPart, highPart, attributes});
}

std::shared_ptr<CSecurityPrivilege> CSecurityPrivilege::FromPrivilegeName(const std::string& name,
                                                                          std::uint32_t attributes) {
  return FromRawPrivilege(EntryOf(PrivilegeLuid(name), attributes));
}

std::uint64_t PrivilegeLuid(const std::string& name) {
  if (name.empty()) RaiseSecurityError(win::kErrorInvalidParameter);
  const auto luid = win::LookupPrivilegeValue(name);
  if (!luid) RaiseSecurityError(win::kErrorNoSuchPrivilege);
  return *luid;
}

// ---- privilege lists

CSecurityPrivileges::~CSecurityPrivileges() = default;

std::vector<PrivilegeEntry> CSecurityPrivileges::DecodeRaw(SecurityByteView raw) {
  if (raw.size() < 4) RaiseSecurityError(win::kErrorInvalidParameter);
  const std::size_t count = GetLe32(raw.data());
  if (count > (raw.size() - 4) / 12) RaiseSecurityError(win::kErrorInvalidParameter);
  std::vector<PrivilegeEntry> entries;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* at = raw.data() + 4 + 12 * i;
    entries.push_back({GetLe32(at), static_cast<std::int32_t>(GetLe32(at + 4)), GetLe32(at + 8)});
  }
  return entries;
}

void CSecurityPrivileges::SetRawPrivileges(SecurityByteView raw) { entries_ = DecodeRaw(raw); }

void CSecurityPrivileges::Assign(const PrivilegesPtr& privileges) {
  if (!privileges) RaiseSecurityError(win::kErrorInvalidParameter);
  auto other = GetInstance<CSecurityPrivileges>(privileges);
  if (other.get() != this) entries_ = other->entries_;
}

void CSecurityPrivileges::AddRawPrivileges(SecurityByteView raw) {
  for (const auto& entry : DecodeRaw(raw)) AddRawPrivilege(entry);
}

void CSecurityPrivileges::AddPrivileges(const PrivilegesPtr& privileges) {
  auto other = GetInstance<CSecurityPrivileges>(privileges);
  if (other.get() == this) return;
  for (const auto& entry : other->entries_) AddRawPrivilege(entry);
}

void CSecurityPrivileges::AddRawPrivilege(const PrivilegeEntry& entry) { SetPrivilege(entry.Luid(), entry.attributes); }

void CSecurityPrivileges::SetPrivilege(std::uint64_t luid, std::uint32_t attributes) {
  for (auto& entry : entries_) {
    if (entry.Luid() == luid) {
      entry.attributes = attributes;
      return;
    }
  }
  if (entries_.size() == entries_.capacity()) entries_.reserve(entries_.size() + 16);
  entries_.push_back(EntryOf(luid, attributes));
}

void CSecurityPrivileges::AddPrivilegeName(const std::string& name, std::uint32_t attributes) {
  SetPrivilege(PrivilegeLuid(name), attributes);
}

void CSecurityPrivileges::RemoveRawPrivileges(SecurityByteView raw) {
  for (const auto& entry : DecodeRaw(raw)) RemoveRawPrivilege(entry.Luid());
}

void CSecurityPrivileges::RemovePrivileges(const PrivilegesPtr& privileges) {
  auto other = GetInstance<CSecurityPrivileges>(privileges);
  if (other.get() == this) {
    Clear();
    return;
  }
  for (const auto& entry : other->entries_) RemoveRawPrivilege(entry.Luid());
}

void CSecurityPrivileges::RemoveRawPrivilege(std::uint64_t luid) {
  std::erase_if(entries_, [luid](const PrivilegeEntry& entry) { return entry.Luid() == luid; });
}

void CSecurityPrivileges::RemovePrivilege(std::uint32_t lowPart, std::int32_t highPart) {
  RemoveRawPrivilege(PrivilegeEntry{lowPart, highPart, 0}.Luid());
}

void CSecurityPrivileges::RemovePrivilegeName(const std::string& name) { RemoveRawPrivilege(PrivilegeLuid(name)); }

SecurityBytes CSecurityPrivileges::GetRaw() {
  SecurityBytes raw(GetSize());
  PutLe32(raw.data(), static_cast<std::uint32_t>(entries_.size()));
  WriteEntries(raw.data() + 4, entries_, 0);
  return raw;
}

void CSecurityPrivileges::CopyTo(std::span<std::uint8_t> buffer, int attributeMode) {
  if (buffer.size() < GetSize()) RaiseSecurityError(win::kErrorInsufficientBuffer);
  PutLe32(buffer.data(), static_cast<std::uint32_t>(entries_.size()));
  WriteEntries(buffer.data() + 4, entries_, attributeMode);
}

void CSecurityPrivileges::CopyEntriesTo(std::span<std::uint8_t> buffer, int attributeMode) {
  if (buffer.size() < 12 * entries_.size()) RaiseSecurityError(win::kErrorInsufficientBuffer);
  WriteEntries(buffer.data(), entries_, attributeMode);
}

PrivilegePtr CSecurityPrivileges::FindPrivilegeName(const std::string& name) {
  if (name.empty()) RaiseSecurityError(win::kErrorInvalidParameter);
  if (entries_.empty()) return nullptr;
  const std::uint64_t luid = PrivilegeLuid(name);
  for (const auto& entry : entries_)
    if (entry.Luid() == luid) return CSecurityPrivilege::FromRawPrivilege(entry);
  return nullptr;
}

PrivilegePtr CSecurityPrivileges::GetItem(int index) {
  if (index < 0 || index >= GetCount()) RaiseSecurityError(win::kErrorInvalidParameter);
  return CSecurityPrivilege::FromRawPrivilege(entries_[static_cast<std::size_t>(index)]);
}

std::shared_ptr<CSecurityPrivileges> CSecurityPrivileges::NewPrivileges() {
  return std::make_shared<CSecurityPrivileges>();
}

std::shared_ptr<CSecurityPrivileges> CSecurityPrivileges::FromRawPrivileges(SecurityByteView raw) {
  auto list = NewPrivileges();
  list->SetRawPrivileges(raw);
  return list;
}

std::shared_ptr<CSecurityPrivileges> CSecurityPrivileges::CopyPrivileges(const PrivilegesPtr& privileges) {
  auto list = NewPrivileges();
  list->Assign(privileges);
  return list;
}

std::shared_ptr<CSecurityPrivileges> CSecurityPrivileges::FromEntries(std::vector<PrivilegeEntry> entries) {
  auto list = NewPrivileges();
  list->entries_ = std::move(entries);
  return list;
}

// ---- one group

CSecurityGroup::CSecurityGroup() : sid_(std::make_shared<CSecuritySid>()) {}
CSecurityGroup::~CSecurityGroup() = default;

const SecurityBytes& CSecurityGroup::RawSid() const { return sid_->GetRawSid(); }

void CSecurityGroup::SetRawGroup(const win::SidAndAttributes& entry) {
  if (!win::IsValidSid(entry.sid)) RaiseSecurityError(win::kErrorInvalidParameter);
  sid_->SetSid(entry.sid, {});
  attributes_ = entry.attributes;
}

void CSecurityGroup::Assign(const GroupPtr& group) {
  if (!group) RaiseSecurityError(win::kErrorInvalidParameter);
  auto other = GetInstance<CSecurityGroup>(group);
  if (other.get() == this) return;
  sid_->Assign(other->sid_);
  attributes_ = other->attributes_;
}

std::string CSecurityGroup::GetAccountName() { return sid_->GetAccountName(); }
std::string CSecurityGroup::GetDomainName() { return sid_->GetDomainName(); }
SidPtr CSecurityGroup::GetSid() { return CSecuritySid::Copy(sid_); }
win::SidAndAttributes CSecurityGroup::GetRawGroup() { return {sid_->GetRawSid(), attributes_}; }

std::shared_ptr<CSecurityGroup> CSecurityGroup::CopyGroup(const GroupPtr& group) {
  auto copy = std::make_shared<CSecurityGroup>();
  copy->Assign(group);
  return copy;
}

std::shared_ptr<CSecurityGroup> CSecurityGroup::FromRawGroup(const win::SidAndAttributes& entry) {
  auto group = std::make_shared<CSecurityGroup>();
  group->SetRawGroup(entry);
  return group;
}

std::shared_ptr<CSecurityGroup> CSecurityGroup::FromSid(const SidPtr& sid, std::uint32_t attributes) {
  return FromRawGroup({ValidSid(sid)->GetRawSid(), attributes});
}

// ---- group lists

CSecurityGroups::~CSecurityGroups() = default;

void CSecurityGroups::Assign(const GroupsPtr& groups) {
  auto other = GetInstance<CSecurityGroups>(groups);
  if (other.get() == this) return;
  Clear();
  for (const auto& item : other->items_) items_.push_back(CSecurityGroup::CopyGroup(item));
}

void CSecurityGroups::SetRawGroups(const RawGroups& raw) {
  if (raw_ && &raw == &*raw_) return;
  const RawGroups copy = raw;  // the entries may be this list's own
  Clear();
  AddRawGroups(copy);
}

void CSecurityGroups::AddRawGroups(const RawGroups& raw) {
  if (raw_ && &raw == &*raw_) return;
  for (const auto& entry : raw) AddSid(entry.sid, entry.attributes);
}

void CSecurityGroups::AddGroups(const GroupsPtr& groups) {
  auto other = GetInstance<CSecurityGroups>(groups);
  if (other.get() == this) return;
  for (const auto& item : other->items_) AddSid(item->RawSid(), item->GetAttributes());
}

void CSecurityGroups::AddRawGroup(const win::SidAndAttributes& entry) { AddSid(entry.sid, entry.attributes); }

void CSecurityGroups::AddGroup(const GroupPtr& group) {
  auto other = GetInstance<CSecurityGroup>(group);
  AddSid(other->RawSid(), other->GetAttributes());
}

void CSecurityGroups::AddSidInterface(const SidPtr& sid, std::uint32_t attributes) {
  AddSid(ValidSid(sid)->GetRawSid(), attributes);
}

void CSecurityGroups::AddSid(SecurityByteView rawSid, std::uint32_t attributes) {
  if (!win::IsValidSid(rawSid)) RaiseSecurityError(win::kErrorInvalidParameter);
  raw_.reset();
  const SecurityBytes sid(rawSid.begin(), rawSid.begin() + static_cast<std::ptrdiff_t>(win::SidLength(rawSid)));
  for (auto& item : items_) {
    if (win::EqualSid(item->RawSid(), sid)) {
      item->SetRawGroup({sid, attributes});
      return;
    }
  }
  if (items_.size() == items_.capacity()) items_.reserve(items_.size() + 16);
  items_.push_back(CSecurityGroup::FromRawGroup({sid, attributes}));
}

void CSecurityGroups::RemoveRaw(SecurityByteView sid) {
  raw_.reset();
  std::erase_if(items_, [sid](const auto& item) { return win::EqualSid(item->RawSid(), sid); });
}

void CSecurityGroups::RemoveRawGroups(const RawGroups& raw) {
  if (raw_ && &raw == &*raw_) {
    Clear();
    return;
  }
  for (const auto& entry : raw)
    if (win::IsValidSid(entry.sid)) RemoveRaw(entry.sid);
}

void CSecurityGroups::RemoveGroups(const GroupsPtr& groups) {
  auto other = GetInstance<CSecurityGroups>(groups);
  if (other.get() == this) {
    Clear();
    return;
  }
  const auto entries = other->items_;
  for (const auto& item : entries) RemoveRaw(item->RawSid());
}

void CSecurityGroups::RemoveRawGroup(const win::SidAndAttributes& entry) {
  if (!win::IsValidSid(entry.sid)) RaiseSecurityError(win::kErrorInvalidParameter);
  RemoveRaw(entry.sid);
}

void CSecurityGroups::RemoveGroup(const GroupPtr& group) { RemoveRaw(GetInstance<CSecurityGroup>(group)->RawSid()); }

void CSecurityGroups::RemoveSidInterface(const SidPtr& sid) { RemoveRaw(ValidSid(sid)->GetRawSid()); }

void CSecurityGroups::Delete(int index) {
  if (index < 0 || index >= GetCount()) RaiseSecurityError(win::kErrorInvalidParameter);
  items_.erase(items_.begin() + index);
  raw_.reset();
}

void CSecurityGroups::Clear() {
  items_.clear();
  raw_.reset();
}

const ISecurityGroups::RawGroups& CSecurityGroups::GetRawGroups() {
  if (!raw_) {
    raw_.emplace();
    for (const auto& item : items_) raw_->push_back(item->GetRawGroup());
  }
  return *raw_;
}

void CSecurityGroups::CopyTo(RawGroups& target) { target = GetRawGroups(); }

GroupPtr CSecurityGroups::FindSid(const SidPtr& sid) {
  auto target = ValidSid(sid);
  for (const auto& item : items_)
    if (win::EqualSid(item->RawSid(), target->GetRawSid())) return CSecurityGroup::CopyGroup(item);
  return nullptr;
}

GroupPtr CSecurityGroups::GetItem(int index) {
  if (index < 0 || index >= GetCount()) RaiseSecurityError(win::kErrorInvalidParameter);
  return CSecurityGroup::CopyGroup(items_[static_cast<std::size_t>(index)]);
}

std::size_t CSecurityGroups::GetSize() {
  std::size_t size = 4 + 8 * items_.size();
  for (const auto& item : items_) size += item->RawSid().size();
  return size;
}

std::shared_ptr<CSecurityGroups> CSecurityGroups::NewGroups() { return std::make_shared<CSecurityGroups>(); }

std::shared_ptr<CSecurityGroups> CSecurityGroups::FromRawGroups(const RawGroups& raw) {
  auto list = NewGroups();
  list->SetRawGroups(raw);
  return list;
}

std::shared_ptr<CSecurityGroups> CSecurityGroups::CopyGroups(const GroupsPtr& groups) {
  auto list = NewGroups();
  list->Assign(groups);
  return list;
}

}  // namespace korvane
