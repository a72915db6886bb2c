#include "database/tables/condition_terms.h"

#include <algorithm>

#include "database/base_table_intf.h"
#include "foundation/core/format.h"

namespace korvane::typed {

std::string Compared(IQelDBTable& table, std::int32_t column, std::string_view op, const Variant& value) {
  return "(" + table.FieldName(column) + std::string(op) + table.DataItemForField(column, value, true) + ")";
}

std::string WildcardWorkgroupTerms(const TWorkgroupLevels& workgroup, std::int32_t levels, std::string_view joiner) {
  std::string terms;
  const std::int32_t last = std::clamp<std::int32_t>(levels, 0, static_cast<std::int32_t>(workgroup.size()));
  for (std::int32_t level = 1; level <= last; ++level) {
    const std::int32_t code = workgroup[static_cast<std::size_t>(level - 1)];
    if (code == 0) continue;
    if (!terms.empty()) terms += joiner;
    terms += Format("((WG%d=%d) or (WG%d=0))", level, code, level);
  }
  return terms;
}

}  // namespace korvane::typed
