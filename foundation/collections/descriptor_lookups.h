#pragma once
#include <cstdint>
#include <string>

#include "foundation/core/api.h"

// Lookups over the shared value-descriptor tables (foundation/tables/). Each
// searches its table in table order, takes the first row with the value, and
// answers the table's not-found text ("?7" unless said otherwise) when no row
// has it. None of them throws, except for out-of-memory.

namespace korvane {

/// Date-format pattern of a user date preference; "mm/dd/yyyy" for 1 and for
/// every preference without a pattern of its own; "c" is the short date form.
KORVANE_API std::string DateFormatPattern(std::int32_t preference);

/// Name of a supervisor-edit type.
KORVANE_API std::string SupEditTypeName(std::int32_t type);
/// Class of a supervisor-edit type (0 to 11); 0 for an unknown type.
KORVANE_API std::int32_t SupEditTypeClass(std::int32_t type);
/// How an edit's pay-designation number field is matched.
KORVANE_API std::string SupEditMatchModeName(std::int32_t mode);

/// Name of a transaction sub-class value (code or shift-position flag).
KORVANE_API std::string SubClassName(std::int32_t value);
/// Abbreviation of a transaction sub-class code; empty for a code without one.
KORVANE_API std::string SubClassAbbrev(std::int32_t code);

/// Caption, description and icon name of a self-service information panel.
KORVANE_API std::string EmployeeInfoPanelCaption(std::int32_t panel);
KORVANE_API std::string EmployeeInfoPanelDescription(std::int32_t panel);
KORVANE_API std::string EmployeeInfoPanelIcon(std::int32_t panel);

/// Name of a calculation step of the time-card engine.
KORVANE_API std::string EngParamTypeName(std::int32_t step);

/// Name of a standard or employee-specific date range. 999 is "Use Containing
/// Period"; an unknown value answers the value followed by "?" ("80?").
KORVANE_API std::string StdDateRangeName(std::int32_t value);

/// Name of a to-do operation.
KORVANE_API std::string ToDoOperationName(std::int32_t value);
/// Status text of a to-do item (empty for 0 and 1).
KORVANE_API std::string ToDoOperationStatusName(std::int32_t value);

/// Name of a time-recorder (terminal) type.
KORVANE_API std::string TerminalTypeName(std::int32_t value);

}  // namespace korvane
