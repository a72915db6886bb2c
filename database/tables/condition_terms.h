#pragma once
// Terms of conditions beyond typed_ops.h: a column compared with a value as
// the table renders it, and workgroup conditions in which a stored 0 at a
// level stands for every code of that level.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/core/variant.h"
#include "foundation/workgroups/workgroup.h"

namespace korvane {
class IQelDBTable;
}  // namespace korvane

namespace korvane::typed {

/// "(<column><op><value>)", the value as DataItemForField renders it with
/// its type's delimiters (a date-time keeps its time of day).
KORVANE_API std::string Compared(IQelDBTable& table, std::int32_t column, std::string_view op, const Variant& value);

/// "((WG<n>=<code>) or (WG<n>=0))" for each level n from 1 to levels whose
/// code in the workgroup is not 0, joined by joiner; "" when every such code
/// is 0. Codes are written with their sign.
KORVANE_API std::string WildcardWorkgroupTerms(const TWorkgroupLevels& workgroup, std::int32_t levels,
                                               std::string_view joiner);

}  // namespace korvane::typed
