#pragma once
#include <cstdint>
#include <string>

#include "foundation/core/api.h"

// Lookups over the descriptor tables of the configuration objects (editing
// sheets, queries, reports, imports, vendors, browser profiles, self-service and
// time-recorder settings). Each takes the first row with the value in table
// order and answers "?7" (a question mark and the value) when no row has it,
// unless said otherwise. None of them throws, except for out-of-memory.

namespace korvane {

/// Which part of a shift a workgroup style looks at; "?" when unknown.
KORVANE_API std::string ShiftPortionRuleName(std::int32_t value);
/// Home-workgroup condition of a workgroup style; "?" when unknown.
KORVANE_API std::string HomeWorkgroupConditionName(std::int32_t value);
KORVANE_API std::string ScheduledTimePointName(std::int32_t value);
KORVANE_API std::string AuthorityScopeName(std::int32_t value);
KORVANE_API std::string ItemThresholdTestName(std::int32_t value);
KORVANE_API std::string SupEditPresenceTestName(std::int32_t value);
KORVANE_API std::string AmountThresholdTypeName(std::int32_t value);
KORVANE_API std::string CommandParamKindName(std::int32_t value);
/// Request field name of a tool-command parameter; empty for the workgroup-level
/// kinds; "VQ_Param7" for a kind without a row.
KORVANE_API std::string CommandParamKindKey(std::int32_t value);
KORVANE_API std::string PayDesAmountKindName(std::int32_t value);
KORVANE_API std::string PersonalInfoFieldName(std::int32_t value);
KORVANE_API std::string TimeCardSectionTypeName(std::int32_t value);
KORVANE_API std::string BenefitBankUsageName(std::int32_t value);
KORVANE_API std::string AddressedFilterName(std::int32_t value);
KORVANE_API std::string TriggerMatchFormulaName(std::int32_t value);
KORVANE_API std::string PISGroupCalcItemName(std::int32_t value);
/// Description and category of a browser menu command.
KORVANE_API std::string BrowserCommandDescription(std::int32_t value);
KORVANE_API std::string BrowserCommandCategory(std::int32_t value);
KORVANE_API std::string EmployeeDataFieldName(std::int32_t value);
KORVANE_API std::string CoverageDataColumnName(std::int32_t value);
KORVANE_API std::string EmployeeQualifierTypeName(std::int32_t value);
KORVANE_API std::string EqualityOperatorName(std::int32_t value);
/// "Supervisor" / "Employee", and the short forms "Sup" / "Emp".
KORVANE_API std::string SupervisorEmployeeName(std::int32_t value);
KORVANE_API std::string SupervisorEmployeeAbbrev(std::int32_t value);
KORVANE_API std::string MobileAppPurposeName(std::int32_t value);
/// "Global", "Private", "Browser Profile" for 0, 1, 2.
KORVANE_API std::string ProfileScopeName(std::int32_t value);
KORVANE_API std::string HGUFKeyOperationName(std::int32_t value);
KORVANE_API std::string HGUFKeyIndexName(std::int32_t value);
KORVANE_API std::string LUAAPPFKeyOperationName(std::int32_t value);
KORVANE_API std::string FunctionKeyOrPromptSetName(std::int32_t value);
KORVANE_API std::string PunchDirectionFilterName(std::int32_t value);
/// Operation name, icon name and button caption of a clock-application function key.
KORVANE_API std::string WinAppFKeyOperationName(std::int32_t value);
KORVANE_API std::string WinAppFKeyIconName(std::int32_t value);
KORVANE_API std::string WinAppFKeyCaption(std::int32_t value);
KORVANE_API std::string ProcessStageName(std::int32_t value);
KORVANE_API std::string PunchRejectReasonName(std::int32_t value);
/// Name, device text ("barcode") and default decode value of a reader technology;
/// the default decode value is -1 for an unknown technology.
KORVANE_API std::string ReaderTechnologyName(std::int32_t value);
KORVANE_API std::string ReaderTechnologyDeviceText(std::int32_t value);
KORVANE_API std::int32_t ReaderTechnologyDefaultDecode(std::int32_t value);
/// Device code text of a reader decode mode ("300"); empty when unknown.
KORVANE_API std::string BarcodeDecodeCode(std::int32_t value);
KORVANE_API std::string MagneticDecodeCode(std::int32_t value);
KORVANE_API std::string WiegandDecodeCode(std::int32_t value);
/// Device code of the default decode mode of technologies 1 (bar code),
/// 2 (magnetic) and 3 (Wiegand); empty for any other technology.
KORVANE_API std::string ReaderDefaultDecodeCode(std::int32_t technology);
/// The value the clock device uses for a reader type; -1 when unknown.
KORVANE_API std::int32_t ReaderTypeDeviceValue(std::int32_t value);
/// Name of a browser interface profile; "Manual/Custom" when unknown.
KORVANE_API std::string UserRoleName(std::int32_t value);
KORVANE_API std::string LUAAPPStringResourceName(std::int32_t value);
KORVANE_API std::string SimpleLookupModeName(std::int32_t value);
KORVANE_API std::string ImportFilterTypeName(std::int32_t value);

}  // namespace korvane
