#include "database/field_kinds.h"

#include "database/schema_data.h"

namespace korvane {

TFieldKindOfColumn FieldKindForSchemaType(std::int32_t schemaType, std::int32_t size) {
  for (const TSchemaTypeFieldKindRec& row : SchemaTypeFieldKinds) {
    if (row.SchemaType != schemaType || (row.Size != kAnySchemaSize && row.Size != size)) continue;
    switch (row.Length) {
      case TFieldLengthRule::Size:
        return {row.FieldKind, size, size};
      case TFieldLengthRule::SizeLessOne:
        return {row.FieldKind, size, size - 1};
      case TFieldLengthRule::None:
        return {row.FieldKind, 0, 0};
    }
  }
  return {field_kind::None, size, size};
}

}  // namespace korvane
