#include "system/security/security_descriptor.h"

#include <algorithm>

#include "platform/security/access_check.h"
#include "platform/security/token.h"
#include "system/security/security_acl.h"
#include "system/security/security_mapping.h"
#include "system/security/security_sid.h"
#include "system/security/security_token.h"

namespace korvane {
namespace {

constexpr std::uint16_t kSettableControl = 0x0100 | 0x0200 | win::kDaclAutoInherited | win::kSaclAutoInherited |
                                           win::kDaclProtected | win::kSaclProtected;
constexpr std::uint32_t kImpersonateAndQuery = 12;

void SetBit(std::uint16_t& control, std::uint16_t bit, bool on) {
  control = static_cast<std::uint16_t>(on ? control | bit : control & ~bit);
}

}  // namespace

CSecurityDescriptor::CSecurityDescriptor() = default;
CSecurityDescriptor::~CSecurityDescriptor() = default;

win::Descriptor& CSecurityDescriptor::Absolute() {
  if (!descriptor_) descriptor_.emplace();
  selfRelative_.reset();
  return *descriptor_;
}

const SecurityBytes& CSecurityDescriptor::SelfRelativeBytes() {
  if (!descriptor_) descriptor_.emplace();
  if (!selfRelative_) selfRelative_ = win::EncodeSelfRelative(*descriptor_);
  return *selfRelative_;
}

void CSecurityDescriptor::Assign(const DescriptorPtr& descriptor) {
  auto other = GetInstance<CSecurityDescriptor>(descriptor);
  if (other.get() == this) return;
  descriptor_ = other->descriptor_;
  selfRelative_ = other->selfRelative_;
}

void CSecurityDescriptor::SetRawDescriptor(SecurityByteView raw) {
  if (selfRelative_ && raw.data() == selfRelative_->data()) return;
  win::Descriptor parsed;
  std::size_t length = 0;
  try {
    parsed = win::DecodeSelfRelative(raw);
    length = win::SelfRelativeLength(raw);
  } catch (const win::WinError&) {
    RaiseSecurityError(win::kErrorInvalidParameter);
  }
  descriptor_ = std::move(parsed);
  selfRelative_ = SecurityBytes(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(length));
}

void CSecurityDescriptor::SetSddl(const std::string& text) {
  win::Descriptor parsed = SecurityCall([&] { return win::DescriptorFromSddl(text); });
  descriptor_ = std::move(parsed);
  selfRelative_ = win::EncodeSelfRelative(*descriptor_);
}

void CSecurityDescriptor::SetOwner(const SidPtr& sid, bool defaulted) {
  std::optional<SecurityBytes> owner;
  if (sid) owner = ValidSid(sid)->GetRawSid();
  win::Descriptor& d = Absolute();
  d.owner = std::move(owner);
  SetBit(d.control, win::kOwnerDefaulted, defaulted);
}

void CSecurityDescriptor::SetGroup(const SidPtr& sid, bool defaulted) {
  std::optional<SecurityBytes> group;
  if (sid) group = ValidSid(sid)->GetRawSid();
  win::Descriptor& d = Absolute();
  d.group = std::move(group);
  SetBit(d.control, win::kGroupDefaulted, defaulted);
}

void CSecurityDescriptor::SetDaclState(bool present, bool defaulted) {
  win::Descriptor& d = Absolute();
  d.dacl.reset();
  SetBit(d.control, win::kDaclPresent, present);
  SetBit(d.control, win::kDaclDefaulted, defaulted);
}

void CSecurityDescriptor::SetDacl(const DaclPtr& dacl, bool defaulted) {
  auto list = GetInstance<CSecurityDacl>(dacl);
  auto raw = list->GetRawAcl();  // none for a null list
  win::Descriptor& d = Absolute();
  d.dacl = std::move(raw);
  SetBit(d.control, win::kDaclPresent, true);
  SetBit(d.control, win::kDaclDefaulted, defaulted);
}

void CSecurityDescriptor::SetSacl(const SaclPtr&, bool) { RaiseSecurityError(win::kErrorNotSupported); }

SidPtr CSecurityDescriptor::GetOwner() {
  bool defaulted = false;
  return GetOwnerEx(defaulted);
}

SidPtr CSecurityDescriptor::GetOwnerEx(bool& defaulted) {
  defaulted = Control(win::kOwnerDefaulted);
  if (!descriptor_ || !descriptor_->owner) return nullptr;
  return CSecuritySid::FromRawSid(*descriptor_->owner);
}

SidPtr CSecurityDescriptor::GetGroup() {
  bool defaulted = false;
  return GetGroupEx(defaulted);
}

SidPtr CSecurityDescriptor::GetGroupEx(bool& defaulted) {
  defaulted = Control(win::kGroupDefaulted);
  if (!descriptor_ || !descriptor_->group) return nullptr;
  return CSecuritySid::FromRawSid(*descriptor_->group);
}

DaclPtr CSecurityDescriptor::GetDacl() {
  bool defaulted = false;
  return GetDaclEx(defaulted);
}

DaclPtr CSecurityDescriptor::GetDaclEx(bool& defaulted) {
  defaulted = Control(win::kDaclDefaulted);
  if (!Control(win::kDaclPresent)) return nullptr;
  if (!descriptor_->dacl) return CSecurityDacl::NewList(true);
  return CSecurityDacl::FromRawAcl(*descriptor_->dacl);
}

SaclPtr CSecurityDescriptor::GetSacl() {
  bool defaulted = false;
  return GetSaclEx(defaulted);
}

SaclPtr CSecurityDescriptor::GetSaclEx(bool& defaulted) {
  defaulted = Control(win::kSaclDefaulted);
  if (!Control(win::kSaclPresent)) return nullptr;
  RaiseSecurityError(win::kErrorNotSupported);
}

std::string CSecurityDescriptor::GetSddlFor(std::uint32_t securityInformation) {
  if (!descriptor_) return {};
  return SecurityCall([&] { return win::DescriptorToSddl(*descriptor_, securityInformation); });
}

std::string CSecurityDescriptor::GetSddl() { return GetSddlFor(15); }

std::uint16_t CSecurityDescriptor::GetControl() {
  if (!descriptor_) return 0;
  return static_cast<std::uint16_t>(descriptor_->control | (selfRelative_ ? win::kSelfRelative : 0));
}

void CSecurityDescriptor::SetControl(std::uint16_t mask, std::uint16_t bits) {
  if ((mask & ~kSettableControl) || (bits & ~mask)) RaiseSecurityError(win::kErrorInvalidParameter);
  if (!descriptor_) descriptor_.emplace();
  descriptor_->control = static_cast<std::uint16_t>((descriptor_->control & ~mask) | bits);
  if (selfRelative_) selfRelative_ = win::EncodeSelfRelative(*descriptor_);
}

const win::Descriptor& CSecurityDescriptor::GetAbsolute() { return Absolute(); }

SecurityBytes CSecurityDescriptor::GetRaw(bool selfRelative) {
  if (selfRelative) return SelfRelativeBytes();
  Absolute();
  return {};
}

void CSecurityDescriptor::CopyTo(std::span<std::uint8_t> buffer) {
  const SecurityBytes& raw = SelfRelativeBytes();
  if (buffer.size() < raw.size()) RaiseSecurityError(win::kErrorInsufficientBuffer);
  std::copy(raw.begin(), raw.end(), buffer.begin());
}

std::size_t CSecurityDescriptor::GetLength() {
  if (!descriptor_) return 20;
  return SelfRelativeBytes().size();
}

win::AccessResult CSecurityDescriptor::Check(const TokenPtr& token, std::uint32_t desired,
                                             const win::GenericMapping& mapping) {
  auto instance = GetInstance<CSecurityToken>(token);
  // As the platform's check does, a descriptor without owner or group is refused.
  if (!descriptor_ || !descriptor_->owner || !descriptor_->group)
    RaiseSecurityError(win::kErrorInvalidSecurityDescriptor);
  const auto data = SecurityCall([&] { return win::TokenOf(instance->GetHandle()); });
  return win::AccessCheck(*descriptor_, *data, desired, mapping);
}

bool CSecurityDescriptor::AccessCheck(std::uint32_t desiredAccess, const MappingPtr& mapping) {
  return AccessCheckToken(CSecurityToken::OpenEffectiveImpersonationToken(kImpersonateAndQuery, 2), desiredAccess,
                          mapping);
}

bool CSecurityDescriptor::AccessCheckToken(const TokenPtr& token, std::uint32_t desiredAccess,
                                           const MappingPtr& mapping) {
  const auto map = GetInstance<CSecurityGenericMapping>(mapping);
  return Check(token, desiredAccess, map->GetRawMapping()).status;
}

std::uint32_t CSecurityDescriptor::GetMaximumAccess() {
  return GetMaximumAccessToken(CSecurityToken::OpenEffectiveImpersonationToken(kImpersonateAndQuery, 2));
}

std::uint32_t CSecurityDescriptor::GetMaximumAccessToken(const TokenPtr& token) {
  return Check(token, win::kMaximumAllowed, win::GenericMapping{}).granted;
}

bool CSecurityDescriptor::IsOwnerDefaulted() { return HasOwner() && Control(win::kOwnerDefaulted); }
bool CSecurityDescriptor::IsGroupDefaulted() { return HasGroup() && Control(win::kGroupDefaulted); }
bool CSecurityDescriptor::IsDaclDefaulted() { return Control(win::kDaclPresent | win::kDaclDefaulted); }
bool CSecurityDescriptor::IsSaclDefaulted() { return Control(win::kSaclPresent | win::kSaclDefaulted); }
bool CSecurityDescriptor::IsSelfRelative() { return descriptor_ && selfRelative_; }
bool CSecurityDescriptor::IsDaclAutoInherited() { return Control(win::kDaclAutoInherited); }
bool CSecurityDescriptor::IsDaclProtected() { return Control(win::kDaclProtected); }
bool CSecurityDescriptor::IsSaclAutoInherited() { return Control(win::kSaclAutoInherited); }
bool CSecurityDescriptor::IsSaclProtected() { return Control(win::kSaclProtected); }
bool CSecurityDescriptor::HasOwner() { return descriptor_ && descriptor_->owner; }
bool CSecurityDescriptor::HasGroup() { return descriptor_ && descriptor_->group; }
bool CSecurityDescriptor::IsDaclPresent() { return Control(win::kDaclPresent); }
bool CSecurityDescriptor::IsSaclPresent() { return Control(win::kSaclPresent); }

std::shared_ptr<CSecurityDescriptor> CSecurityDescriptor::NewDescriptor() { return std::make_shared<CSecurityDescriptor>(); }

std::shared_ptr<CSecurityDescriptor> CSecurityDescriptor::CopyDescriptor(const DescriptorPtr& descriptor) {
  auto copy = NewDescriptor();
  copy->Assign(descriptor);
  return copy;
}

std::shared_ptr<CSecurityDescriptor> CSecurityDescriptor::FromRawDescriptor(SecurityByteView raw) {
  auto descriptor = NewDescriptor();
  descriptor->SetRawDescriptor(raw);
  return descriptor;
}

std::shared_ptr<CSecurityDescriptor> CSecurityDescriptor::FromSddl(const std::string& text) {
  auto descriptor = NewDescriptor();
  descriptor->SetSddl(text);
  return descriptor;
}

// ---- attributes

CSecurityAttributes::CSecurityAttributes() : descriptor_(CSecurityDescriptor::NewDescriptor()) {}
CSecurityAttributes::~CSecurityAttributes() = default;

void CSecurityAttributes::Assign(const AttributesPtr& attributes) {
  auto other = GetInstance<CSecurityAttributes>(attributes);
  if (other.get() == this) return;
  inheritHandle_ = other->inheritHandle_;
  noDescriptor_ = other->noDescriptor_;
  descriptor_->Assign(other->descriptor_);
  record_.reset();
}

void CSecurityAttributes::SetRawAttributes(const SecurityAttributesRecord& raw) {
  if (record_ && &raw == &*record_) return;
  inheritHandle_ = raw.inheritHandle != 0;
  if (!raw.descriptor) {
    noDescriptor_ = true;
  } else {
    descriptor_->SetRawDescriptor(win::EncodeSelfRelative(*raw.descriptor));
    noDescriptor_ = false;
  }
  record_.reset();
}

const SecurityAttributesRecord& CSecurityAttributes::GetRawAttributes() {
  if (!record_)
    record_ = SecurityAttributesRecord{12, noDescriptor_ ? nullptr : &descriptor_->GetAbsolute(),
                                       inheritHandle_ ? 0xFFFFFFFFu : 0u};
  return *record_;
}

DescriptorPtr CSecurityAttributes::GetDescriptor() {
  if (noDescriptor_) return nullptr;
  return CSecurityDescriptor::CopyDescriptor(descriptor_);
}

void CSecurityAttributes::SetInheritHandle(bool value) {
  if (value == inheritHandle_) return;
  inheritHandle_ = value;
  record_.reset();
}

void CSecurityAttributes::SetRawDescriptor(SecurityByteView raw) {
  if (raw.empty()) {
    noDescriptor_ = true;
  } else {
    descriptor_->SetRawDescriptor(raw);
    noDescriptor_ = false;
  }
  record_.reset();
}

void CSecurityAttributes::SetDescriptor(const DescriptorPtr& descriptor) {
  if (!descriptor) {
    noDescriptor_ = true;
  } else {
    descriptor_->Assign(descriptor);
    noDescriptor_ = false;
  }
  record_.reset();
}

void CSecurityAttributes::SetDescriptorValue(const DescriptorPtr& descriptor) { SetDescriptor(descriptor); }

std::shared_ptr<CSecurityAttributes> CSecurityAttributes::NewAttributes() { return std::make_shared<CSecurityAttributes>(); }

std::shared_ptr<CSecurityAttributes> CSecurityAttributes::CopyAttributes(const AttributesPtr& attributes) {
  auto copy = NewAttributes();
  copy->Assign(attributes);
  return copy;
}

std::shared_ptr<CSecurityAttributes> CSecurityAttributes::FromRawAttributes(const SecurityAttributesRecord& raw) {
  auto attributes = NewAttributes();
  attributes->SetRawAttributes(raw);
  return attributes;
}

std::shared_ptr<CSecurityAttributes> CSecurityAttributes::FromDescriptor(const DescriptorPtr& descriptor,
                                                                         bool inheritHandle) {
  auto attributes = NewAttributes();
  attributes->SetDescriptor(descriptor);
  attributes->inheritHandle_ = inheritHandle;
  return attributes;
}

}  // namespace korvane
