#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane {

class Variant;

/// The value that stands for a column of the given field kind when a row to
/// be inserted holds none: Null for kind 0, an empty string for the string
/// kinds 30 to 33, the clock's current local date and time for 40 to 43,
/// false for 50, four bytes of 255 for the binary kinds 51 and 52, and the
/// integer 0 for every other kind (the stamp kind 58 included). Never throws.
KORVANE_API Variant DefaultValueForKind(std::int32_t kind);

/// The date column a table's workgroup columns are tied to: true with the
/// column for the first workgroup table of that name (compared without regard
/// to ASCII case) that has one; otherwise false with dateColumn emptied.
KORVANE_API bool FindWGDateColumn(std::string_view tableName, std::string& dateColumn);

}  // namespace korvane
