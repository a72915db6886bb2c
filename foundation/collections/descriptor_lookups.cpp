#include "foundation/collections/descriptor_lookups.h"

#include "foundation/tables/date_ranges.h"
#include "foundation/tables/setup_todo.h"
#include "foundation/tables/time_recorders.h"
#include "foundation/tables/value_descriptors.h"

namespace korvane {

using namespace tables;

std::string DateFormatPattern(std::int32_t preference) { return DateFormatPatterns.Text(preference); }

std::string SupEditTypeName(std::int32_t type) { return TQelSupEditDescrRec.Text(type); }

std::int32_t SupEditTypeClass(std::int32_t type) {
  return TQelSupEditDescrRec.NumberOf(type, &TQelSupEditDescrRecRow::editClass);
}

std::string SupEditMatchModeName(std::int32_t mode) { return TSupEditPayDesNumMatchModeDefRec.Text(mode); }

std::string SubClassName(std::int32_t value) { return SubClassNames.Text(value); }

std::string SubClassAbbrev(std::int32_t code) { return SubClassAbbrevs.Text(code); }

std::string EmployeeInfoPanelCaption(std::int32_t panel) { return TVQEmployeeInfoPanelDefRec.Text(panel); }

std::string EmployeeInfoPanelDescription(std::int32_t panel) {
  return TVQEmployeeInfoPanelDefRec.TextOf(panel, &TVQEmployeeInfoPanelDefRecRow::description);
}

std::string EmployeeInfoPanelIcon(std::int32_t panel) {
  return TVQEmployeeInfoPanelDefRec.TextOf(panel, &TVQEmployeeInfoPanelDefRecRow::icon);
}

std::string EngParamTypeName(std::int32_t step) { return TVQTCEngParamTypesRec.Text(step); }

std::string StdDateRangeName(std::int32_t value) {
  if (value == 999) return "Use Containing Period";
  if (const auto* row = StdDateRangeNames.Find(value)) return std::string(row->text);
  return EmployeeDateRangeNames.Text(value);
}

std::string ToDoOperationName(std::int32_t value) { return TToDoOperationDefRec.Text(value); }

std::string ToDoOperationStatusName(std::int32_t value) { return TToDoOperationStatusRec.Text(value); }

std::string TerminalTypeName(std::int32_t value) { return TQelTerminalTypeInfoDefRec.Text(value); }

}  // namespace korvane
