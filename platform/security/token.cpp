#include "platform/security/token.h"

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/security/accounts.h"
#include "platform/security/acl.h"
#include "platform/security/authenticator.h"
#include "platform/security/sid.h"

namespace korvane::win {
namespace {

constexpr std::uint64_t kSystemLogonId = 0x3E7;
constexpr std::uint32_t kGenericAll = 0x10000000;
constexpr std::uint32_t kUsersAdministrators[] = {32, 544};

std::atomic<std::uint64_t> gNextLuid{0x10000};
std::uint64_t NewLuid() { return gNextLuid.fetch_add(1); }

struct HandleTable {
  std::mutex mutex;
  std::unordered_map<TokenHandle, std::shared_ptr<TokenData>> tokens;
  TokenHandle next = 4;
};
HandleTable& Handles() {
  static HandleTable* table = new HandleTable;  // outlives every thread's last close
  return *table;
}

thread_local std::shared_ptr<TokenData> tThreadToken;

Bytes WellKnown(const SidAuthority& authority, std::initializer_list<std::uint32_t> subs) {
  return MakeSid(authority, std::vector<std::uint32_t>(subs));
}

void AddGroup(TokenData& token, Bytes sid, std::uint32_t attributes) {
  for (const auto& group : token.groups)
    if (EqualSid(group.sid, sid)) return;
  token.groups.push_back({std::move(sid), attributes});
}

std::shared_ptr<TokenData> MakeToken(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, std::uint32_t type,
                                     std::uint32_t level, std::uint64_t authenticationId) {
  auto token = std::make_shared<TokenData>();
  token->user.sid = UserSid(uid);
  token->primaryGroup = GroupSid(gid);
  AddGroup(*token, GroupSid(gid), kGroupStandard);
  for (gid_t g : groups) AddGroup(*token, GroupSid(g), kGroupStandard);
  AddGroup(*token, WellKnown(kWorldAuthority, {0}), kGroupStandard);
  AddGroup(*token, WellKnown(kNtAuthority, {11}), kGroupStandard);
  if (uid == 0) {
    AddGroup(*token, MakeSid(kNtAuthority, kUsersAdministrators), kGroupStandard | kGroupOwner);
    token->owner = MakeSid(kNtAuthority, kUsersAdministrators);
    for (const auto& row : PrivilegeTable())
      token->privileges.push_back({row.luid, 0, kPrivilegeEnabledByDefault | kPrivilegeEnabled});
  } else {
    token->owner = token->user.sid;
    const auto changeNotify = *LookupPrivilegeValue("SeChangeNotifyPrivilege");
    token->privileges.push_back(
        {static_cast<std::uint32_t>(changeNotify), 0, kPrivilegeEnabledByDefault | kPrivilegeEnabled});
  }
  std::vector<Ace> dacl{{kAccessAllowedAce, 0, kGenericAll, token->user.sid, {}, {}},
                        {kAccessAllowedAce, 0, kGenericAll, WellKnown(kNtAuthority, {18}), {}, {}}};
  token->defaultDacl = EncodeAcl(kAclRevision, dacl);
  token->type = type;
  token->level = level;
  token->tokenId = NewLuid();
  token->modifiedId = NewLuid();
  token->authenticationId = authenticationId ? authenticationId : NewLuid();
  std::memcpy(token->sourceName.data(), "Korvane", 7);
  token->sourceId = NewLuid();
  return token;
}

std::shared_ptr<TokenData> ProcessToken() {
  static std::mutex mutex;
  static std::shared_ptr<TokenData> token;
  std::lock_guard lock(mutex);
  if (!token) {
    const uid_t uid = ::geteuid();
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    groups.resize(static_cast<std::size_t>(std::max(count, 0)));
    token = MakeToken(uid, ::getegid(), groups, kTokenPrimary, kSecurityAnonymous, uid == 0 ? kSystemLogonId : 0);
  }
  return token;
}

}  // namespace

std::shared_ptr<TokenData> TokenOf(TokenHandle handle) {
  auto& table = Handles();
  std::lock_guard lock(table.mutex);
  const auto found = table.tokens.find(handle);
  if (found == table.tokens.end()) ThrowWinError(kErrorInvalidHandle);
  return found->second;
}

TokenHandle NewTokenHandle(std::shared_ptr<TokenData> token) {
  if (!token) ThrowWinError(kErrorInvalidParameter);
  auto& table = Handles();
  std::lock_guard lock(table.mutex);
  const TokenHandle handle = table.next;
  table.next += 4;
  table.tokens.emplace(handle, std::move(token));
  return handle;
}

void CloseToken(TokenHandle handle) {
  if (handle == 0) return;
  std::shared_ptr<TokenData> released;
  auto& table = Handles();
  std::lock_guard lock(table.mutex);
  if (const auto found = table.tokens.find(handle); found != table.tokens.end()) {
    released = std::move(found->second);
    table.tokens.erase(found);
  }
}

TokenHandle OpenProcessToken() { return NewTokenHandle(ProcessToken()); }

TokenHandle OpenThreadToken() { return tThreadToken ? NewTokenHandle(tThreadToken) : 0; }

void SetThreadToken(TokenHandle handle) {
  if (handle == 0) {
    tThreadToken.reset();
    return;
  }
  auto token = TokenOf(handle);
  if (token->type != kTokenImpersonation) ThrowWinError(kErrorBadTokenType);
  if (token->level < kSecurityIdentification) ThrowWinError(kErrorBadImpersonationLevel);
  tThreadToken = std::move(token);
}

void RevertToSelf() { tThreadToken.reset(); }

void ImpersonateSelf(std::uint32_t level) {
  if (level > kSecurityDelegation) ThrowWinError(kErrorInvalidParameter);
  auto copy = std::make_shared<TokenData>(*ProcessToken());
  copy->type = kTokenImpersonation;
  copy->level = level;
  copy->tokenId = NewLuid();
  tThreadToken = std::move(copy);
}

TokenHandle DuplicateToken(TokenHandle handle, std::uint32_t type, std::uint32_t level) {
  if ((type != kTokenPrimary && type != kTokenImpersonation) || level > kSecurityDelegation)
    ThrowWinError(kErrorInvalidParameter);
  auto source = TokenOf(handle);
  if (source->type == kTokenImpersonation && level > source->level) ThrowWinError(kErrorBadImpersonationLevel);
  auto copy = std::make_shared<TokenData>(*source);
  copy->type = type;
  copy->level = type == kTokenPrimary ? kSecurityAnonymous : level;
  copy->tokenId = NewLuid();
  return NewTokenHandle(std::move(copy));
}

std::shared_ptr<TokenData> TokenForUser(uid_t uid, std::uint32_t type, std::uint32_t level) {
  const auto user = FindUser(uid);
  if (!user) return MakeToken(uid, static_cast<gid_t>(-1), {}, type, level, 0);
  return MakeToken(uid, user->gid, user->groups, type, level, 0);
}

TokenHandle TokenForSocketPeer(int socket, std::uint32_t level) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials)
    ThrowWinError(kErrorInvalidHandle);
  return NewTokenHandle(TokenForUser(credentials.uid, kTokenImpersonation, level));
}

TokenHandle LogonUser(std::string_view user, std::string_view domain, std::string_view password) {
  if (user.empty()) ThrowWinError(kErrorInvalidParameter);
  if (!domain.empty() && domain != "." && !IsLocalSystem(domain)) ThrowWinError(kErrorNoSuchDomain);
  const auto entry = FindUserByName(user);
  const std::uint32_t result = CurrentAuthenticator()->Authenticate(user, password);
  if (result != 0) ThrowWinError(result);
  if (!entry) ThrowWinError(kErrorLogonFailure);
  return NewTokenHandle(MakeToken(entry->uid, entry->gid, entry->groups, kTokenPrimary, kSecurityAnonymous, 0));
}

std::vector<LuidAndAttributes> AdjustTokenPrivileges(TokenData& token, const std::vector<LuidAndAttributes>& privileges) {
  std::vector<LuidAndAttributes> previous;
  for (const auto& wanted : privileges) {
    for (auto& held : token.privileges) {
      if (held.Luid() != wanted.Luid()) continue;
      previous.push_back(held);
      held.attributes = (held.attributes & ~kPrivilegeEnabled) | (wanted.attributes & kPrivilegeEnabled);
    }
  }
  token.modifiedId = NewLuid();
  return previous;
}

bool PrivilegeCheck(const TokenData& token, std::vector<LuidAndAttributes>& privileges, bool requireAll) {
  std::size_t enabled = 0;
  for (auto& wanted : privileges) {
    for (const auto& held : token.privileges) {
      if (held.Luid() == wanted.Luid() && (held.attributes & kPrivilegeEnabled)) {
        wanted.attributes |= kPrivilegeUsedForAccess;
        ++enabled;
      }
    }
  }
  return requireAll ? enabled == privileges.size() : enabled > 0;
}

}  // namespace korvane::win
