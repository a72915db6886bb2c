#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

// Lookups over the descriptor tables of the database's enumerated columns and
// the default column layout of the system data fields. Each takes the first row
// with the value in table order and answers "?7" (a question mark and the value)
// when no row has it, unless said otherwise. None of them throws, except for
// out-of-memory.

namespace korvane {

/// Default column alignment of a system data field (0 left, 1 center, 2 right);
/// -1 for a field without a default layout.
KORVANE_API std::int32_t DataFieldPrefAlignment(std::int32_t fieldId);
/// Default column width of a system data field in pixels; 0 when it has none.
KORVANE_API std::int32_t DataFieldPrefWidth(std::int32_t fieldId);
/// "Left", "Center", "Right" for 0, 1, 2; "Undefined" otherwise.
KORVANE_API std::string AlignmentName(std::int32_t alignment);

KORVANE_API std::string PPACAPeriodTypeName(std::int32_t value);
KORVANE_API std::string ACARelativePeriodTypeName(std::int32_t value);
KORVANE_API std::string PPACAAutoApplyName(std::int32_t value);
KORVANE_API std::string ACAControlGroupName(std::int32_t value);
KORVANE_API std::string AutoSchRptLogName(std::int32_t value);
KORVANE_API std::string FullTimeStatusName(std::int32_t value);
KORVANE_API std::string MeasurementPeriodTypeName(std::int32_t value);

/// The flags of a message-dialog state: an employee state, a start message, a
/// closing state. False for an unknown state.
KORVANE_API bool DialogStateIsEmployee(std::int32_t state);
KORVANE_API bool DialogStateIsStart(std::int32_t state);
KORVANE_API bool DialogStateIsClosed(std::int32_t state);

KORVANE_API std::string LeaveRequestTypeName(std::int32_t value);
KORVANE_API std::string ActivityTypeName(std::int32_t value);
/// Short text of a message priority: empty for Normal, "Med", "High".
KORVANE_API std::string PriorityName(std::int32_t value);
KORVANE_API std::string ActivityOriginName(std::int32_t value);
/// Long text of a leave-request history event.
KORVANE_API std::string LeaveRequestActionName(std::int32_t value);
/// Short text of a leave-request history event, 19 characters padded with blanks.
KORVANE_API std::string LeaveRequestHistoryActionName(std::int32_t value);
KORVANE_API std::string PPACAEligibilityFlagName(std::int32_t value);
KORVANE_API std::string AddressedStatusName(std::int32_t value);
KORVANE_API std::string ReviewCancelStateName(std::int32_t value);
KORVANE_API std::string QERTransSourceName(std::int32_t value);

/// The value a finger reader uses for a verification threshold; -1 when absent.
KORVANE_API std::int32_t SupremaThresholdDeviceValue(std::int32_t value);
/// The value a hand reader uses for a verification threshold; -1 when absent.
KORVANE_API std::int32_t MSeriesThresholdDeviceValue(std::int32_t value);
/// The threshold whose device text equals the text (case-sensitive); 0 when none.
KORVANE_API std::int32_t MSeriesThresholdFromText(std::string_view deviceText);

}  // namespace korvane
