#include "system/security/security_token.h"

#include <string.h>

#include "platform/security/access_check.h"
#include "platform/security/sid.h"
#include "platform/security/token.h"
#include "system/security/security_acl.h"
#include "system/security/security_descriptor.h"
#include "system/security/security_mapping.h"
#include "system/security/security_privileges.h"
#include "system/security/security_sid.h"

namespace korvane {
namespace {

constexpr std::uint32_t kErrorInvalidOwner = 1307;
constexpr std::uint32_t kErrorInvalidPrimaryGroup = 1308;

void RequireCurrentThread(SecurityThread thread) {
  if (thread != 0) RaiseSecurityError(win::kErrorNotSupported);
}

// Sets the thread's impersonation aside while it lives and gives it back after.
class SuspendedImpersonation {
 public:
  SuspendedImpersonation() : handle_(CSecurityToken::SuspendImpersonation()) {}
  ~SuspendedImpersonation() {
    try {
      CSecurityToken::ResumeImpersonation(handle_);
    } catch (...) {
    }
  }
  SuspendedImpersonation(const SuspendedImpersonation&) = delete;
  SuspendedImpersonation& operator=(const SuspendedImpersonation&) = delete;

 private:
  SecurityHandle handle_;
};

bool HoldsAs(const win::TokenData& token, const SecurityBytes& sid, std::uint32_t groupAttribute) {
  if (win::EqualSid(token.user.sid, sid)) return true;
  for (const auto& group : token.groups)
    if (win::EqualSid(group.sid, sid) && (groupAttribute == 0 || (group.attributes & groupAttribute))) return true;
  return false;
}

}  // namespace

CSecurityToken::CSecurityToken(SecurityHandle handle) : handle_(handle) {}

CSecurityToken::~CSecurityToken() { win::CloseToken(handle_); }

std::shared_ptr<win::TokenData> CSecurityToken::Data() {
  return SecurityCall([&] { return win::TokenOf(handle_); });
}

SidPtr CSecurityToken::GetLogonSid() {
  for (const auto& group : Data()->groups)
    if (group.attributes & win::kGroupLogonId) return CSecuritySid::FromRawSid(group.sid);
  return nullptr;
}

std::uint64_t CSecurityToken::GetAuthenticationId() { return Data()->authenticationId; }
std::uint64_t CSecurityToken::GetTokenId() { return Data()->tokenId; }
std::uint32_t CSecurityToken::GetSessionId() { return Data()->sessionId; }

void CSecurityToken::GetStatistics(TokenStatistics& record) {
  const auto data = Data();
  record = TokenStatistics{data->tokenId,
                           data->authenticationId,
                           0x7FFFFFFFFFFFFFFF,
                           data->type,
                           data->level,
                           0,
                           0,
                           static_cast<std::uint32_t>(data->groups.size()),
                           static_cast<std::uint32_t>(data->privileges.size()),
                           data->modifiedId};
}

DaclPtr CSecurityToken::GetDefaultDacl() {
  const auto data = Data();
  if (!data->defaultDacl) return CSecurityDacl::NewList(true);
  return CSecurityDacl::FromRawAcl(*data->defaultDacl);
}

GroupsPtr CSecurityToken::GetGroups() { return CSecurityGroups::FromRawGroups(Data()->groups); }
std::uint32_t CSecurityToken::GetImpersonationLevel() { return Data()->level; }
SidPtr CSecurityToken::GetOwner() { return CSecuritySid::FromRawSid(Data()->owner); }
SidPtr CSecurityToken::GetPrimaryGroup() { return CSecuritySid::FromRawSid(Data()->primaryGroup); }
PrivilegesPtr CSecurityToken::GetPrivileges() { return CSecurityPrivileges::FromEntries(Data()->privileges); }

void CSecurityToken::GetSource(TokenSource& record) {
  const auto data = Data();
  record.sourceName.assign(data->sourceName.data(), strnlen(data->sourceName.data(), data->sourceName.size()));
  record.lowPart = static_cast<std::uint32_t>(data->sourceId);
  record.highPart = static_cast<std::int32_t>(data->sourceId >> 32);
}

std::uint32_t CSecurityToken::GetTokenType() { return Data()->type; }
SidPtr CSecurityToken::GetUser() { return CSecuritySid::FromRawSid(Data()->user.sid); }
bool CSecurityToken::IsRestricted() { return !Data()->restrictingSids.empty(); }

void CSecurityToken::SetOwner(const SidPtr& sid) {
  auto owner = ValidSid(sid);
  const auto data = Data();
  // Only the user or a group the token may own objects with can be the default owner.
  if (!HoldsAs(*data, owner->GetRawSid(), win::kGroupOwner)) RaiseSecurityError(kErrorInvalidOwner);
  data->owner = owner->GetRawSid();
}

void CSecurityToken::SetPrimaryGroup(const SidPtr& sid) {
  auto group = ValidSid(sid);
  const auto data = Data();
  if (!HoldsAs(*data, group->GetRawSid(), 0)) RaiseSecurityError(kErrorInvalidPrimaryGroup);
  data->primaryGroup = group->GetRawSid();
}

void CSecurityToken::SetDefaultDacl(const DaclPtr& dacl) {
  auto list = GetInstance<CSecurityDacl>(dacl);
  auto raw = list->GetRawAcl();
  Data()->defaultDacl = std::move(raw);
}

void CSecurityToken::Adjust(const std::vector<PrivilegeEntry>& entries, PrivilegesPtr* previous) {
  if (previous) previous->reset();
  if (entries.empty()) return;
  const auto data = Data();
  auto before = win::AdjustTokenPrivileges(*data, entries);
  if (previous) *previous = CSecurityPrivileges::FromEntries(std::move(before));
}

void CSecurityToken::SetPrivilegeAttributes(const PrivilegesPtr& privileges, std::uint32_t attributes,
                                            PrivilegesPtr* previous) {
  auto list = GetInstance<CSecurityPrivileges>(privileges);
  std::vector<PrivilegeEntry> entries = list->Entries();
  for (auto& entry : entries) entry.attributes = attributes;
  Adjust(entries, previous);
}

void CSecurityToken::EnablePrivilegeName(const std::string& name) {
  Adjust({CSecurityPrivilege::FromPrivilegeName(name, win::kPrivilegeEnabled)->Entry()}, nullptr);
}
void CSecurityToken::EnablePrivilegeNameEx(const std::string& name, PrivilegesPtr& previous) {
  Adjust({CSecurityPrivilege::FromPrivilegeName(name, win::kPrivilegeEnabled)->Entry()}, &previous);
}
void CSecurityToken::EnablePrivilege(const PrivilegePtr& privilege) {
  auto entry = GetInstance<CSecurityPrivilege>(privilege)->Entry();
  entry.attributes = win::kPrivilegeEnabled;
  Adjust({entry}, nullptr);
}
void CSecurityToken::EnablePrivilegeEx(const PrivilegePtr& privilege, PrivilegesPtr& previous) {
  auto entry = GetInstance<CSecurityPrivilege>(privilege)->Entry();
  entry.attributes = win::kPrivilegeEnabled;
  Adjust({entry}, &previous);
}
void CSecurityToken::EnablePrivileges(const PrivilegesPtr& privileges) {
  SetPrivilegeAttributes(privileges, win::kPrivilegeEnabled, nullptr);
}
void CSecurityToken::EnablePrivilegesEx(const PrivilegesPtr& privileges, PrivilegesPtr& previous) {
  SetPrivilegeAttributes(privileges, win::kPrivilegeEnabled, &previous);
}
void CSecurityToken::DisablePrivilegeName(const std::string& name) {
  Adjust({CSecurityPrivilege::FromPrivilegeName(name, 0)->Entry()}, nullptr);
}
void CSecurityToken::DisablePrivilegeNameEx(const std::string& name, PrivilegesPtr& previous) {
  Adjust({CSecurityPrivilege::FromPrivilegeName(name, 0)->Entry()}, &previous);
}
void CSecurityToken::DisablePrivilege(const PrivilegePtr& privilege) {
  auto entry = GetInstance<CSecurityPrivilege>(privilege)->Entry();
  entry.attributes = 0;
  Adjust({entry}, nullptr);
}
void CSecurityToken::DisablePrivilegeEx(const PrivilegePtr& privilege, PrivilegesPtr& previous) {
  auto entry = GetInstance<CSecurityPrivilege>(privilege)->Entry();
  entry.attributes = 0;
  Adjust({entry}, &previous);
}
void CSecurityToken::DisablePrivileges(const PrivilegesPtr& privileges) { SetPrivilegeAttributes(privileges, 0, nullptr); }
void CSecurityToken::DisablePrivilegesEx(const PrivilegesPtr& privileges, PrivilegesPtr& previous) {
  SetPrivilegeAttributes(privileges, 0, &previous);
}

void CSecurityToken::AdjustPrivileges(const PrivilegesPtr& privileges) {
  Adjust(GetInstance<CSecurityPrivileges>(privileges)->Entries(), nullptr);
}
void CSecurityToken::AdjustPrivilegesEx(const PrivilegesPtr& privileges, PrivilegesPtr& previous) {
  Adjust(GetInstance<CSecurityPrivileges>(privileges)->Entries(), &previous);
}
void CSecurityToken::AdjustRawPrivileges(SecurityByteView raw) { Adjust(CSecurityPrivileges::DecodeRaw(raw), nullptr); }
void CSecurityToken::AdjustRawPrivilegesEx(SecurityByteView raw, PrivilegesPtr& previous) {
  Adjust(CSecurityPrivileges::DecodeRaw(raw), &previous);
}

bool CSecurityToken::CheckPrivileges(const PrivilegesPtr& privileges, bool requireAll) {
  PrivilegesPtr used;
  return CheckPrivilegesEx(privileges, used, requireAll);
}

bool CSecurityToken::CheckPrivilegesEx(const PrivilegesPtr& privileges, PrivilegesPtr& used, bool requireAll) {
  used.reset();
  auto list = GetInstance<CSecurityPrivileges>(privileges);
  if (list->GetCount() == 0) RaiseSecurityError(win::kErrorInvalidParameter);
  std::vector<PrivilegeEntry> set = list->Entries();
  for (auto& entry : set) entry.attributes = 0;
  const bool result = win::PrivilegeCheck(*Data(), set, requireAll);
  used = CSecurityPrivileges::FromEntries(std::move(set));
  return result;
}

bool CSecurityToken::HasPrivilege(const std::string& name) {
  std::vector<PrivilegeEntry> set{CSecurityPrivilege::FromPrivilegeName(name, 0)->Entry()};
  return win::PrivilegeCheck(*Data(), set, true);
}

bool CSecurityToken::IsMemberOf(const SidPtr& sid) {
  auto member = ValidSid(sid);
  std::shared_ptr<CSecurityToken> subject;
  if (GetTokenType() == win::kTokenImpersonation) {
    subject = std::make_shared<CSecurityToken>(win::NewTokenHandle(Data()));
  } else {
    subject = std::make_shared<CSecurityToken>(
        SecurityCall([&] { return win::DuplicateToken(handle_, win::kTokenImpersonation, win::kSecurityIdentification); }));
  }
  auto descriptor = CSecurityDescriptor::NewDescriptor();
  descriptor->SetOwner(member, false);
  descriptor->SetGroup(member, false);
  auto dacl = CSecurityDacl::NewList(false);
  dacl->AddAccessAce(member, 1, true, 0);
  descriptor->SetDacl(dacl, false);
  return descriptor->AccessCheckToken(subject, 1, CSecurityGenericMapping::MappingFromMasks(0, 0, 0, 1));
}

void CSecurityToken::Impersonate(SecurityThread thread) {
  RequireCurrentThread(thread);
  if (GetTokenType() == win::kTokenImpersonation) {
    SecurityCall([&] { win::SetThreadToken(handle_); });
    return;
  }
  const SecurityHandle duplicate =
      SecurityCall([&] { return win::DuplicateToken(handle_, win::kTokenImpersonation, win::kSecurityImpersonation); });
  try {
    SecurityCall([&] { win::SetThreadToken(duplicate); });
  } catch (...) {
    win::CloseToken(duplicate);
    throw;
  }
  win::CloseToken(duplicate);
}

void CSecurityToken::RevertImpersonation(SecurityThread thread) {
  RequireCurrentThread(thread);
  win::RevertToSelf();
}

void CSecurityToken::LoadProfile() { RaiseSecurityError(win::kErrorNotSupported); }
void CSecurityToken::UnloadProfile() { RaiseSecurityError(win::kErrorNotSupported); }

SecurityHandle CSecurityToken::Detach() {
  const SecurityHandle handle = handle_;
  handle_ = 0;
  return handle;
}

// ---- constructors

std::shared_ptr<CSecurityToken> CSecurityToken::FromHandle(SecurityHandle handle) {
  SecurityCall([&] { return win::TokenOf(handle); });
  return std::make_shared<CSecurityToken>(handle);
}

std::shared_ptr<CSecurityToken> CSecurityToken::OpenProcessToken(std::uint32_t, std::uint64_t process) {
  if (process != 0) RaiseSecurityError(win::kErrorNotSupported);
  return std::make_shared<CSecurityToken>(win::OpenProcessToken());
}

std::shared_ptr<CSecurityToken> CSecurityToken::OpenThreadTokenRequired(std::uint32_t desiredAccess,
                                                                        SecurityThread thread, bool openAsSelf) {
  auto token = OpenThreadToken(desiredAccess, thread, openAsSelf);
  if (!token) RaiseSecurityError(win::kErrorNoToken);
  return token;
}

std::shared_ptr<CSecurityToken> CSecurityToken::OpenThreadToken(std::uint32_t, SecurityThread thread, bool) {
  RequireCurrentThread(thread);
  const SecurityHandle handle = win::OpenThreadToken();
  if (handle == 0) return nullptr;
  return std::make_shared<CSecurityToken>(handle);
}

std::shared_ptr<CSecurityToken> CSecurityToken::OpenEffectiveToken(std::uint32_t desiredAccess) {
  if (auto token = OpenThreadToken(desiredAccess, 0, true)) return token;
  return OpenProcessToken(desiredAccess);
}

std::shared_ptr<CSecurityToken> CSecurityToken::OpenEffectiveImpersonationToken(std::uint32_t desiredAccess,
                                                                                std::uint32_t impersonationLevel) {
  if (auto token = OpenThreadToken(desiredAccess, 0, true)) return token;
  return ImpersonateSelfToken(desiredAccess, impersonationLevel);
}

std::shared_ptr<CSecurityToken> CSecurityToken::ImpersonateSelfToken(std::uint32_t desiredAccess,
                                                                     std::uint32_t impersonationLevel) {
  SuspendedImpersonation suspended;
  SecurityCall([&] { win::ImpersonateSelf(impersonationLevel); });
  std::shared_ptr<CSecurityToken> token;
  try {
    token = OpenThreadToken(desiredAccess, 0, true);
  } catch (...) {
    win::RevertToSelf();
    throw;
  }
  win::RevertToSelf();
  return token;
}

std::shared_ptr<CSecurityToken> CSecurityToken::DuplicateImpersonation(const TokenPtr& token,
                                                                       std::uint32_t impersonationLevel) {
  auto source = GetInstance<CSecurityToken>(token);
  return std::make_shared<CSecurityToken>(SecurityCall(
      [&] { return win::DuplicateToken(source->handle_, win::kTokenImpersonation, impersonationLevel); }));
}

std::shared_ptr<CSecurityToken> CSecurityToken::DuplicatePrimary(const TokenPtr& token, std::uint32_t,
                                                                 const AttributesPtr&) {
  auto source = GetInstance<CSecurityToken>(token);
  return std::make_shared<CSecurityToken>(
      SecurityCall([&] { return win::DuplicateToken(source->handle_, win::kTokenPrimary, win::kSecurityAnonymous); }));
}

std::shared_ptr<CSecurityToken> CSecurityToken::CreateRestricted(const TokenPtr& token, const GroupsPtr&,
                                                                 const PrivilegesPtr&, const GroupsPtr&) {
  GetInstance<CSecurityToken>(token);
  RaiseSecurityError(win::kErrorNotSupported);
}

std::shared_ptr<CSecurityToken> CSecurityToken::LogonUser(const std::string& userName, const std::string& domain,
                                                          std::string password, std::uint32_t, std::uint32_t) {
  struct Wipe {
    std::string& text;
    ~Wipe() { ::explicit_bzero(text.data(), text.size()); }
  } wipe{password};
  return std::make_shared<CSecurityToken>(SecurityCall([&] { return win::LogonUser(userName, domain, password); }));
}

std::shared_ptr<CSecurityToken> CSecurityToken::FromComClient(std::uint32_t, bool) {
  RaiseSecurityError(win::kErrorNotSupported);
}

std::shared_ptr<CSecurityToken> CSecurityToken::FromNamedPipeClient(int pipe, std::uint32_t, bool) {
  return std::make_shared<CSecurityToken>(
      SecurityCall([&] { return win::TokenForSocketPeer(pipe, win::kSecurityImpersonation); }));
}

std::shared_ptr<CSecurityToken> CSecurityToken::FromUnsupportedClient() { RaiseSecurityError(win::kErrorNotSupported); }

std::shared_ptr<CSecurityToken> CSecurityToken::FromDdeClient(std::uint64_t, std::uint32_t, bool) {
  RaiseSecurityError(win::kErrorNotSupported);
}

std::shared_ptr<CSecurityToken> CSecurityToken::FromDdeClientWindow(std::uint64_t, std::uint64_t, bool, std::uint32_t) {
  RaiseSecurityError(win::kErrorNotSupported);
}

SecurityHandle CSecurityToken::SuspendImpersonation() {
  const SecurityHandle handle = win::OpenThreadToken();
  if (handle != 0) win::RevertToSelf();
  return handle;
}

void CSecurityToken::ResumeImpersonation(SecurityHandle handle) {
  struct Close {
    SecurityHandle handle;
    ~Close() { win::CloseToken(handle); }
  } close{handle};
  SecurityCall([&] { win::SetThreadToken(handle); });
}

}  // namespace korvane
