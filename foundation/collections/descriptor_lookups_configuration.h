#pragma once
#include <cstdint>
#include <string>

#include "foundation/core/api.h"
#include "foundation/tables/configuration_devices_lookups.h"
#include "foundation/tables/configuration_reports_lookups.h"
#include "foundation/tables/configuration_sheets_lookups.h"

// Lookups over the descriptor tables of the configuration objects (editing
// sheets, queries, reports, imports, vendors, browser profiles, self-service and
// time-recorder settings). Each takes the first row with the value in table
// order and answers "?7" (a question mark and the value) when no row has it,
// unless said otherwise. None of them throws, except for out-of-memory.

namespace korvane {

// Lookups with rules of their own; the others come from the data files.

/// Device code of the default decode mode of technologies 1 (bar code),
/// 2 (magnetic) and 3 (Wiegand); empty for any other technology.
KORVANE_API std::string ReaderDefaultDecodeCode(std::int32_t technology);

}  // namespace korvane
