#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/schema_records.h"
#include "foundation/core/api.h"

namespace korvane {

/// One index of a table, as its segments describe it.
struct TQelIndexDefinition {
  std::string Name;
  bool Unique = false;
  /// The columns that exist and are not excluded, in segment order; may be
  /// empty when every column of the index is excluded.
  std::vector<std::string> Columns;
  std::vector<std::uint32_t> FieldIndexes;  // their positions, parallel to Columns
};

/// "I" + ordinal + "_" + the table name cut to its first 16 bytes: the name of
/// an index whose first segment carries none. Ordinals count from 1.
KORVANE_API std::string GeneratedIndexName(int ordinal, std::string_view tableName);

/// Groups a table's index segments into indexes, in definition order: a
/// segment whose number is not greater than the one before starts a new index.
/// Every index is returned, whatever its columns, so that ordinals and names
/// stay those of the full definition. A segment naming no column of `fields`,
/// or a column for which `isExcluded` answers true, is left out of its index's
/// column list.
KORVANE_API std::vector<TQelIndexDefinition> IndexesFromSegments(
    std::string_view tableName, std::span<const TQelDBFieldDefRec> fields,
    std::span<const TQelDBIndexSegmentDefRec> segments,
    const std::function<bool(std::uint32_t fieldIndex)>& isExcluded = {});

}  // namespace korvane
