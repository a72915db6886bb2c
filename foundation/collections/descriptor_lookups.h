#pragma once
#include <cstdint>
#include <string>

#include "foundation/core/api.h"
#include "foundation/tables/setup_todo_lookups.h"
#include "foundation/tables/time_recorders_lookups.h"
#include "foundation/tables/value_descriptors_lookups.h"

// Lookups over the shared value-descriptor tables (foundation/tables/). Each
// searches its table in table order, takes the first row with the value, and
// answers the table's not-found text ("?7" unless said otherwise) when no row
// has it. None of them throws, except for out-of-memory.

namespace korvane {

// Lookups with rules of their own; the others come from the data files.

/// Name of a standard or employee-specific date range. 999 is "Use Containing
/// Period"; an unknown value answers the value followed by "?" ("80?").
KORVANE_API std::string StdDateRangeName(std::int32_t value);

}  // namespace korvane
