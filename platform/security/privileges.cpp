#include "platform/security/privileges.h"

#include <strings.h>

namespace korvane::win {
namespace {

constexpr PrivilegeRow kPrivileges[] = {
#define KORVANE_PRIVILEGE(name, luid, display) {name, luid, display},
#include "platform/security/privileges.def"
#undef KORVANE_PRIVILEGE
};

const PrivilegeRow* FindByName(std::string_view name) {
  for (const auto& row : kPrivileges)
    if (name.size() == std::char_traits<char>::length(row.name) && ::strncasecmp(row.name, name.data(), name.size()) == 0)
      return &row;
  return nullptr;
}

}  // namespace

std::span<const PrivilegeRow> PrivilegeTable() { return kPrivileges; }

std::optional<std::uint64_t> LookupPrivilegeValue(std::string_view name) {
  if (const auto* row = FindByName(name)) return row->luid;
  return std::nullopt;
}

std::optional<std::string> LookupPrivilegeName(std::uint64_t luid) {
  for (const auto& row : kPrivileges)
    if (row.luid == luid) return std::string(row.name);
  return std::nullopt;
}

std::optional<std::string> LookupPrivilegeDisplayName(std::string_view name) {
  if (const auto* row = FindByName(name)) return std::string(row->displayName);
  return std::nullopt;
}

}  // namespace korvane::win
