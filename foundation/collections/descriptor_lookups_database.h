#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/tables/database_interface_lookups.h"
#include "foundation/tables/system_data_fields_lookups.h"

// Lookups over the descriptor tables of the database's enumerated columns and
// the default column layout of the system data fields. Each takes the first row
// with the value in table order and answers "?7" (a question mark and the value)
// when no row has it, unless said otherwise. None of them throws, except for
// out-of-memory.

namespace korvane {

// Lookups with rules of their own; the others come from the data files.

/// The threshold whose device text equals the text (case-sensitive); 0 when none.
KORVANE_API std::int32_t MSeriesThresholdFromText(std::string_view deviceText);

}  // namespace korvane
