#pragma once
// Resources compiled into the library (SQL texts of stored procedures, help
// texts), found by type and name as the platform's resource look-up finds them.
#include <optional>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane {

/// The resource type of the stored procedures' texts, one CREATE PROCEDURE each.
inline constexpr std::string_view kMemoDataResourceType = "MEMODATA";

/// The bytes of the resource of this type and name (both compared without
/// case), or nothing. The bytes live as long as the library; never throws.
KORVANE_API std::optional<std::string_view> FindLibraryResource(std::string_view type, std::string_view name);

/// The SQL text of a MEMODATA resource ("NEXTNE", "SPAGRET" ...), or nothing.
KORVANE_API std::optional<std::string_view> FindMemoDataResource(std::string_view name);

}  // namespace korvane
