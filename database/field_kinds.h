#pragma once
#include <cstdint>

#include "foundation/core/api.h"

namespace korvane {

/// Schema type codes of a column definition, with the notation the schema's
/// data file writes for those in use.
namespace schema_type {
inline constexpr std::int16_t FixedString = 0;
inline constexpr std::int16_t Integer = 1;    // int(n)
inline constexpr std::int16_t Float = 2;      // float(n)
inline constexpr std::int16_t Date = 3;       // date(n)
inline constexpr std::int16_t Time = 4;       // time(n)
inline constexpr std::int16_t Logical = 7;    // logical(n)
inline constexpr std::int16_t Double = 9;
inline constexpr std::int16_t LString = 10;   // leading length byte
inline constexpr std::int16_t ZString = 11;   // zstring(n)
inline constexpr std::int16_t Note = 12;      // note(n)
inline constexpr std::int16_t LVar = 13;      // lvar(n)
inline constexpr std::int16_t Unsigned = 14;
inline constexpr std::int16_t AutoInc = 15;   // autoinc(n)
inline constexpr std::int16_t VarString = 50;
inline constexpr std::int16_t Binary = 98;
inline constexpr std::int16_t DateTime = 99;  // datetime(n)
inline constexpr std::int16_t Stamp = 100;    // stamp(n)
}  // namespace schema_type

/// Field kinds: the type of a column independent of the database product.
namespace field_kind {
inline constexpr std::int32_t None = 0;
inline constexpr std::int32_t Integer1 = 1;  // signed integers of 1, 2, 4, 8 bytes
inline constexpr std::int32_t Integer2 = 2;
inline constexpr std::int32_t Integer4 = 3;
inline constexpr std::int32_t Integer8 = 4;
inline constexpr std::int32_t Unsigned1 = 10;  // unsigned integers of 1, 2, 4, 8 bytes
inline constexpr std::int32_t Unsigned2 = 11;
inline constexpr std::int32_t Unsigned4 = 12;
inline constexpr std::int32_t Unsigned8 = 13;
inline constexpr std::int32_t Float4 = 20;
inline constexpr std::int32_t Float8 = 21;
inline constexpr std::int32_t FixedString = 30;
inline constexpr std::int32_t ZString = 31;    // null-terminated
inline constexpr std::int32_t LString = 32;    // leading length byte
inline constexpr std::int32_t VarString = 33;
inline constexpr std::int32_t Date = 40;
inline constexpr std::int32_t Time = 41;
inline constexpr std::int32_t DateTime = 42;
inline constexpr std::int32_t TimeStamp = 43;  // known to the SQL texts; no schema type gives it
inline constexpr std::int32_t Logical = 50;
inline constexpr std::int32_t Binary = 51;
inline constexpr std::int32_t LongBinary = 52;
inline constexpr std::int32_t AutoInc1 = 53;   // identity columns of 1, 2, 4, 8 bytes
inline constexpr std::int32_t AutoInc2 = 54;
inline constexpr std::int32_t AutoInc4 = 55;
inline constexpr std::int32_t AutoInc8 = 56;
inline constexpr std::int32_t LongText = 57;
inline constexpr std::int32_t Stamp = 58;      // a date and time, for record stamps

constexpr bool IsAutoInc(std::int32_t kind) { return kind >= AutoInc1 && kind <= AutoInc8; }
}  // namespace field_kind

/// What a column of the schema becomes: its field kind, its storage size and
/// its usable length (characters for strings).
struct TFieldKindOfColumn {
  std::int32_t FieldKind;
  std::int32_t Size;
  std::int32_t Length;
};

/// The field kind, size and length of a column of the given schema type code
/// and size. A code without a mapping, or an integer, unsigned or identity
/// code of another size than 1, 2, 4 or 8, gives kind 0 with Size and Length
/// the schema size. Never throws.
KORVANE_API TFieldKindOfColumn FieldKindForSchemaType(std::int32_t schemaType, std::int32_t size);

}  // namespace korvane
