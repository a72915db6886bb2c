#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane::win {

/// One privilege entry of the token-privileges layout: LUID low part, high part
/// and attributes, 12 bytes each.
struct LuidAndAttributes {
  std::uint32_t lowPart = 0;
  std::int32_t highPart = 0;
  std::uint32_t attributes = 0;
  std::uint64_t Luid() const { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(highPart)) << 32 | lowPart; }
};
static_assert(sizeof(LuidAndAttributes) == 12);

enum PrivilegeAttribute : std::uint32_t {
  kPrivilegeEnabledByDefault = 0x1,
  kPrivilegeEnabled = 0x2,
  kPrivilegeUsedForAccess = 0x80000000,
};

struct PrivilegeRow {
  const char* name;
  std::uint32_t luid;
  const char* displayName;
};

/// The constant table of privileges, in LUID order.
KORVANE_API std::span<const PrivilegeRow> PrivilegeTable();
/// The LUID of a privilege name (case-insensitive), or none.
KORVANE_API std::optional<std::uint64_t> LookupPrivilegeValue(std::string_view name);
KORVANE_API std::optional<std::string> LookupPrivilegeName(std::uint64_t luid);
KORVANE_API std::optional<std::string> LookupPrivilegeDisplayName(std::string_view name);

}  // namespace korvane::win
