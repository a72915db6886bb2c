#pragma once
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/security/win_error.h"

namespace korvane::win {

/// Account kinds a lookup reports.
enum SidNameUse : std::uint32_t {
  kSidTypeUser = 1,
  kSidTypeGroup = 2,
  kSidTypeDomain = 3,
  kSidTypeAlias = 4,
  kSidTypeWellKnownGroup = 5,
  kSidTypeDeletedAccount = 6,
  kSidTypeInvalid = 7,
  kSidTypeUnknown = 8,
  kSidTypeComputer = 9,
};

struct AccountInfo {
  Bytes sid;
  std::string name;
  std::string domain;
  std::uint32_t use = kSidTypeUnknown;
};

/// The local computer's name, the domain of its Linux accounts.
KORVANE_API std::string LocalHostName();
/// Whether a system name stands for this computer: empty, ".", "localhost" or
/// the host name (any case, with or without leading backslashes).
KORVANE_API bool IsLocalSystem(std::string_view systemName);

/// Linux identities: user uid is S-1-22-1-<uid>, group gid S-1-22-2-<gid>;
/// root is the local system account S-1-5-18.
KORVANE_API Bytes UserSid(uid_t uid);
KORVANE_API Bytes GroupSid(gid_t gid);
/// The uid or gid behind such a SID, or none.
KORVANE_API std::optional<uid_t> UidOfSid(ByteView sid);
KORVANE_API std::optional<gid_t> GidOfSid(ByteView sid);

/// Looks an account name up: the well-known names ("Everyone",
/// "BUILTIN\Administrators", ...), then the users and groups of NSS. A name may
/// carry a domain before a backslash, which must be the host name for NSS
/// accounts. None when nothing matches; another computer raises 50.
KORVANE_API std::optional<AccountInfo> LookupAccountName(std::string_view systemName, std::string_view name);
/// The account behind a SID, or none; another computer raises 50.
KORVANE_API std::optional<AccountInfo> LookupAccountSid(std::string_view systemName, ByteView sid);

/// The user name and groups of a uid: its primary group first, then the
/// supplementary groups NSS lists for it. None for a uid without an entry.
struct UserEntry {
  uid_t uid = 0;
  gid_t gid = 0;
  std::string name;
  std::vector<gid_t> groups;
};
KORVANE_API std::optional<UserEntry> FindUser(uid_t uid);
KORVANE_API std::optional<UserEntry> FindUserByName(std::string_view name);

}  // namespace korvane::win
