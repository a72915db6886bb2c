#include "foundation/collections/descriptor_lookups.h"

#include "foundation/tables/date_ranges.h"

namespace korvane {

using namespace tables;

std::string StdDateRangeName(std::int32_t value) {
  if (value == 999) return "Use Containing Period";
  if (const auto* row = StdDateRangeNames.Find(value)) return std::string(row->text);
  return EmployeeDateRangeNames.Text(value);
}

}  // namespace korvane
