#pragma once
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/security/privileges.h"
#include "platform/security/win_error.h"

namespace korvane::win {

/// Access tokens of our own. A token is an in-memory principal (user, groups,
/// privileges, defaults) reached through a handle of this layer. Thread tokens
/// and impersonation are a per-thread principal of this layer: impersonating
/// NEVER changes the process's operating-system identity (uid, gid, groups), so
/// every rights decision of the system is made by our own access check
/// (access_check.h) and the rights arrays, never by the kernel.

/// Group attributes.
enum GroupAttribute : std::uint32_t {
  kGroupMandatory = 0x1,
  kGroupEnabledByDefault = 0x2,
  kGroupEnabled = 0x4,
  kGroupOwner = 0x8,
  kGroupUseForDenyOnly = 0x10,
  kGroupLogonId = 0xC0000000,
};
inline constexpr std::uint32_t kGroupStandard = kGroupMandatory | kGroupEnabledByDefault | kGroupEnabled;

enum TokenType : std::uint32_t { kTokenPrimary = 1, kTokenImpersonation = 2 };
enum ImpersonationLevel : std::uint32_t {
  kSecurityAnonymous = 0,
  kSecurityIdentification = 1,
  kSecurityImpersonation = 2,
  kSecurityDelegation = 3,
};

/// One SID with group attributes. The platform's SID-and-attributes entry holds
/// a pointer to the SID; here the entry owns its SID.
struct SidAndAttributes {
  Bytes sid;
  std::uint32_t attributes = 0;
};

/// The principal a token stands for.
struct TokenData {
  SidAndAttributes user;
  std::vector<SidAndAttributes> groups;
  std::vector<LuidAndAttributes> privileges;
  std::vector<SidAndAttributes> restrictingSids;
  Bytes owner;
  Bytes primaryGroup;
  std::optional<Bytes> defaultDacl;  // none: no default DACL
  std::uint32_t type = kTokenPrimary;
  std::uint32_t level = kSecurityAnonymous;
  std::uint64_t tokenId = 0;
  std::uint64_t authenticationId = 0;
  std::uint64_t modifiedId = 0;
  std::uint32_t sessionId = 0;
  std::array<char, 8> sourceName{};
  std::uint64_t sourceId = 0;
};

/// A handle of this layer; 0 is no handle. Every handle must be closed.
using TokenHandle = std::uint64_t;

/// The token behind a handle (the same object for every handle to it); 6 for an
/// unknown handle.
KORVANE_API std::shared_ptr<TokenData> TokenOf(TokenHandle handle);
KORVANE_API TokenHandle NewTokenHandle(std::shared_ptr<TokenData> token);
/// Closes a handle; closing 0 or an unknown handle does nothing.
KORVANE_API void CloseToken(TokenHandle handle);

/// A new handle to the process token, made from the process's credentials on
/// first use: root is S-1-5-18 and a member of S-1-5-32-544; every token holds
/// Everyone and Authenticated Users.
KORVANE_API TokenHandle OpenProcessToken();
/// A new handle to the calling thread's token, or 0 when the thread has none.
KORVANE_API TokenHandle OpenThreadToken();
/// The calling thread takes the token as its own (0: reverts to itself); the
/// token must be an impersonation token (1349) of at least identification level.
KORVANE_API void SetThreadToken(TokenHandle handle);
KORVANE_API void RevertToSelf();
/// The calling thread impersonates a copy of the process token at the level.
KORVANE_API void ImpersonateSelf(std::uint32_t level);
/// A new token copied from the handle's with the type and level.
KORVANE_API TokenHandle DuplicateToken(TokenHandle handle, std::uint32_t type, std::uint32_t level);

/// A token for a Linux user of the given type and level: user S-1-22-1-<uid>
/// (root S-1-5-18), its groups, Everyone and Authenticated Users.
KORVANE_API std::shared_ptr<TokenData> TokenForUser(uid_t uid, std::uint32_t type, std::uint32_t level);
/// An impersonation token for the peer of a connected Unix-domain socket, from
/// its SO_PEERCRED credentials. A failed read raises 6.
KORVANE_API TokenHandle TokenForSocketPeer(int socket, std::uint32_t level);
/// A primary token for the user after the authenticator (authenticator.h)
/// accepted the password. Domain must be empty, "." or the host name (1355).
/// A refused password raises 1326. The password is neither kept nor traced.
KORVANE_API TokenHandle LogonUser(std::string_view user, std::string_view domain, std::string_view password);

/// Sets the privileges' attributes (enabled bit only) for those the token holds,
/// and answers the previous state of each entry it changed.
KORVANE_API std::vector<LuidAndAttributes> AdjustTokenPrivileges(TokenData& token,
                                                                 const std::vector<LuidAndAttributes>& privileges);
/// Whether the token holds the privileges enabled (all when requireAll, else
/// any); each enabled one gets kPrivilegeUsedForAccess.
KORVANE_API bool PrivilegeCheck(const TokenData& token, std::vector<LuidAndAttributes>& privileges, bool requireAll);

}  // namespace korvane::win
