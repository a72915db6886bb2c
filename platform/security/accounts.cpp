#include "platform/security/accounts.h"

#include <grp.h>
#include <pwd.h>
#include <strings.h>
#include <unistd.h>

#include <vector>

#include "foundation/core/host_identity.h"
#include "platform/security/sid.h"

namespace korvane::win {
namespace {

struct WellKnownRow {
  const char* sid;
  const char* domain;
  const char* name;
  std::uint32_t use;
};

// Names of the well-known identifiers; S-1-5-18 is root and comes from NSS.
constexpr WellKnownRow kWellKnown[] = {
    {"S-1-0-0", "", "NULL SID", kSidTypeWellKnownGroup},
    {"S-1-1-0", "", "Everyone", kSidTypeWellKnownGroup},
    {"S-1-2-0", "", "LOCAL", kSidTypeWellKnownGroup},
    {"S-1-3-0", "", "CREATOR OWNER", kSidTypeWellKnownGroup},
    {"S-1-3-1", "", "CREATOR GROUP", kSidTypeWellKnownGroup},
    {"S-1-3-2", "", "CREATOR OWNER SERVER", kSidTypeWellKnownGroup},
    {"S-1-3-3", "", "CREATOR GROUP SERVER", kSidTypeWellKnownGroup},
    {"S-1-5", "", "NT Pseudo Domain", kSidTypeDomain},
    {"S-1-5-1", "NT AUTHORITY", "DIALUP", kSidTypeWellKnownGroup},
    {"S-1-5-2", "NT AUTHORITY", "NETWORK", kSidTypeWellKnownGroup},
    {"S-1-5-3", "NT AUTHORITY", "BATCH", kSidTypeWellKnownGroup},
    {"S-1-5-4", "NT AUTHORITY", "INTERACTIVE", kSidTypeWellKnownGroup},
    {"S-1-5-6", "NT AUTHORITY", "SERVICE", kSidTypeWellKnownGroup},
    {"S-1-5-7", "NT AUTHORITY", "ANONYMOUS LOGON", kSidTypeWellKnownGroup},
    {"S-1-5-8", "NT AUTHORITY", "PROXY", kSidTypeWellKnownGroup},
    {"S-1-5-9", "NT AUTHORITY", "ENTERPRISE DOMAIN CONTROLLERS", kSidTypeWellKnownGroup},
    {"S-1-5-10", "NT AUTHORITY", "SELF", kSidTypeWellKnownGroup},
    {"S-1-5-11", "NT AUTHORITY", "Authenticated Users", kSidTypeWellKnownGroup},
    {"S-1-5-12", "NT AUTHORITY", "RESTRICTED", kSidTypeWellKnownGroup},
    {"S-1-5-13", "NT AUTHORITY", "TERMINAL SERVER USER", kSidTypeWellKnownGroup},
    {"S-1-5-14", "NT AUTHORITY", "REMOTE INTERACTIVE LOGON", kSidTypeWellKnownGroup},
    {"S-1-5-19", "NT AUTHORITY", "LOCAL SERVICE", kSidTypeWellKnownGroup},
    {"S-1-5-20", "NT AUTHORITY", "NETWORK SERVICE", kSidTypeWellKnownGroup},
    {"S-1-5-32", "BUILTIN", "BUILTIN", kSidTypeDomain},
    {"S-1-5-32-544", "BUILTIN", "Administrators", kSidTypeAlias},
    {"S-1-5-32-545", "BUILTIN", "Users", kSidTypeAlias},
    {"S-1-5-32-546", "BUILTIN", "Guests", kSidTypeAlias},
    {"S-1-5-32-547", "BUILTIN", "Power Users", kSidTypeAlias},
    {"S-1-5-32-548", "BUILTIN", "Account Operators", kSidTypeAlias},
    {"S-1-5-32-549", "BUILTIN", "Server Operators", kSidTypeAlias},
    {"S-1-5-32-550", "BUILTIN", "Print Operators", kSidTypeAlias},
    {"S-1-5-32-551", "BUILTIN", "Backup Operators", kSidTypeAlias},
    {"S-1-5-32-552", "BUILTIN", "Replicator", kSidTypeAlias},
    {"S-1-5-32-553", "BUILTIN", "RAS Servers", kSidTypeAlias},
    {"S-1-5-32-554", "BUILTIN", "Pre-Windows 2000 Compatible Access", kSidTypeAlias},
    {"S-1-5-32-555", "BUILTIN", "Remote Desktop Users", kSidTypeAlias},
    {"S-1-5-32-556", "BUILTIN", "Network Configuration Operators", kSidTypeAlias},
};

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

void RequireLocal(std::string_view systemName) {
  if (!IsLocalSystem(systemName)) ThrowWinError(kErrorNotSupported);
}

// NSS calls with buffers that grow until the entry fits.
template <typename Entry, typename Call>
std::optional<Entry> NssLookup(Call call) {
  std::vector<char> buffer(1024);
  while (true) {
    Entry entry{};
    Entry* result = nullptr;
    const int error = call(&entry, buffer.data(), buffer.size(), &result);
    if (error == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (error != 0 || !result) return std::nullopt;
    return entry;
  }
}

std::optional<std::string> UserName(uid_t uid) {
  std::optional<std::string> name;
  NssLookup<passwd>([&](passwd* e, char* b, size_t n, passwd** r) {
    const int error = ::getpwuid_r(uid, e, b, n, r);
    if (error == 0 && *r) name = (*r)->pw_name;
    return error;
  });
  return name;
}

std::optional<std::string> GroupName(gid_t gid) {
  std::optional<std::string> name;
  NssLookup<group>([&](group* e, char* b, size_t n, group** r) {
    const int error = ::getgrgid_r(gid, e, b, n, r);
    if (error == 0 && *r) name = (*r)->gr_name;
    return error;
  });
  return name;
}

std::optional<gid_t> GroupIdByName(const std::string& name) {
  std::optional<gid_t> id;
  NssLookup<group>([&](group* e, char* b, size_t n, group** r) {
    const int error = ::getgrnam_r(name.c_str(), e, b, n, r);
    if (error == 0 && *r) id = (*r)->gr_gid;
    return error;
  });
  return id;
}

std::optional<UserEntry> EntryFrom(const passwd& entry) {
  UserEntry user{entry.pw_uid, entry.pw_gid, entry.pw_name, {}};
  int count = 32;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  while (::getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) < 0 && count < 65536)
    groups.resize(static_cast<std::size_t>(count));
  groups.resize(static_cast<std::size_t>(std::max(count, 0)));
  user.groups.push_back(entry.pw_gid);
  for (gid_t gid : groups)
    if (gid != entry.pw_gid) user.groups.push_back(gid);
  return user;
}

}  // namespace

std::string LocalHostName() {
  std::string host = korvane::HostName();
  if (host.empty()) return "localhost";
  if (const auto dot = host.find('.'); dot != std::string::npos) host.resize(dot);
  return host;
}

bool IsLocalSystem(std::string_view systemName) {
  while (!systemName.empty() && systemName.front() == '\\') systemName.remove_prefix(1);
  return systemName.empty() || systemName == "." || SameText(systemName, "localhost") ||
         SameText(systemName, LocalHostName());
}

Bytes UserSid(uid_t uid) {
  if (uid == 0) return MakeSid(kNtAuthority, std::vector<std::uint32_t>{18});
  return MakeSid(kUnixAuthority, std::vector<std::uint32_t>{1, static_cast<std::uint32_t>(uid)});
}

Bytes GroupSid(gid_t gid) { return MakeSid(kUnixAuthority, std::vector<std::uint32_t>{2, static_cast<std::uint32_t>(gid)}); }

std::optional<uid_t> UidOfSid(ByteView sid) {
  if (!IsValidSid(sid)) return std::nullopt;
  if (SidToText(sid) == "S-1-5-18") return 0;
  if (SidAuthorityOf(sid) == kUnixAuthority && sid[1] == 2 && SubAuthority(sid, 0) == 1) return SubAuthority(sid, 1);
  return std::nullopt;
}

std::optional<gid_t> GidOfSid(ByteView sid) {
  if (IsValidSid(sid) && SidAuthorityOf(sid) == kUnixAuthority && sid[1] == 2 && SubAuthority(sid, 0) == 2)
    return SubAuthority(sid, 1);
  return std::nullopt;
}

std::optional<UserEntry> FindUser(uid_t uid) {
  std::optional<UserEntry> user;
  NssLookup<passwd>([&](passwd* e, char* b, size_t n, passwd** r) {
    const int error = ::getpwuid_r(uid, e, b, n, r);
    if (error == 0 && *r) user = EntryFrom(**r);
    return error;
  });
  return user;
}

std::optional<UserEntry> FindUserByName(std::string_view name) {
  const std::string text(name);
  std::optional<UserEntry> user;
  NssLookup<passwd>([&](passwd* e, char* b, size_t n, passwd** r) {
    const int error = ::getpwnam_r(text.c_str(), e, b, n, r);
    if (error == 0 && *r) user = EntryFrom(**r);
    return error;
  });
  return user;
}

std::optional<AccountInfo> LookupAccountName(std::string_view systemName, std::string_view name) {
  RequireLocal(systemName);
  std::string_view domain;
  if (const auto slash = name.find('\\'); slash != std::string_view::npos) {
    domain = name.substr(0, slash);
    name = name.substr(slash + 1);
  }
  if (name.empty()) return std::nullopt;
  for (const auto& row : kWellKnown) {
    if (SameText(name, row.name) && (domain.empty() || SameText(domain, row.domain)))
      return AccountInfo{*SidFromText(row.sid), row.name, row.domain, row.use};
  }
  const std::string host = LocalHostName();
  if (!domain.empty() && !SameText(domain, host)) return std::nullopt;
  if (const auto user = FindUserByName(name)) return AccountInfo{UserSid(user->uid), user->name, host, kSidTypeUser};
  if (const auto gid = GroupIdByName(std::string(name))) return AccountInfo{GroupSid(*gid), std::string(name), host, kSidTypeGroup};
  return std::nullopt;
}

std::optional<AccountInfo> LookupAccountSid(std::string_view systemName, ByteView sid) {
  RequireLocal(systemName);
  if (!IsValidSid(sid)) ThrowWinError(kErrorInvalidSid);
  const Bytes copy(sid.begin(), sid.begin() + static_cast<std::ptrdiff_t>(SidLength(sid)));
  if (const auto uid = UidOfSid(copy)) {
    if (auto name = UserName(*uid)) return AccountInfo{copy, *name, LocalHostName(), kSidTypeUser};
    return std::nullopt;
  }
  if (const auto gid = GidOfSid(copy)) {
    if (auto name = GroupName(*gid)) return AccountInfo{copy, *name, LocalHostName(), kSidTypeGroup};
    return std::nullopt;
  }
  const std::string text = SidToText(copy);
  for (const auto& row : kWellKnown)
    if (text == row.sid) return AccountInfo{copy, row.name, row.domain, row.use};
  return std::nullopt;
}

}  // namespace korvane::win
