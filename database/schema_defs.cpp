#include "database/schema_defs.h"

#include <vector>

#include "database/field_kinds.h"
#include "database/schema_data.h"
#include "foundation/time/datetime.h"
#include "foundation/text/text.h"
#include "foundation/core/variant.h"

namespace korvane {

Variant DefaultValueForKind(std::int32_t kind) {
  if (kind == field_kind::None) return Variant::Null();
  if (kind >= field_kind::FixedString && kind <= field_kind::VarString) return Variant(std::string());
  if (kind >= field_kind::Date && kind <= field_kind::TimeStamp) return Variant::FromDate(Now());
  if (kind == field_kind::Logical) return Variant(false);
  if (kind == field_kind::Binary || kind == field_kind::LongBinary) {
    return Variant::FromBytes(std::vector<std::uint8_t>(4, 0xFF));
  }
  return Variant(std::int32_t{0});
}

bool FindWGDateColumn(std::string_view tableName, std::string& dateColumn) {
  dateColumn.clear();
  for (const TTableHavingWGFieldsRec& entry : TablesHavingWGFields) {
    if (entry.HasDateColumn == 1 && AsciiSameText(entry.TableName, tableName)) {
      dateColumn = entry.DateColumn;
      return true;
    }
  }
  return false;
}

}  // namespace korvane
