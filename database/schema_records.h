#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace korvane {

// The records in which the schema is kept as constant data. They live only in
// memory (the generated arrays of database/schema_data.h); nothing stores or
// exchanges them, so they are plain structs. Names are upper case.

/// Flag bits of a column definition.
inline constexpr std::int16_t kFieldDefUnique = 2;
inline constexpr std::int16_t kFieldDefNotNull = 4;

/// One column of a table, in column order.
struct TQelDBFieldDefRec {
  std::string_view Name;
  std::int16_t SchemaType;     // schema type code, see field_kinds.h
  std::int16_t BtrieveOffset;  // running offset in a Btrieve record; read by nothing
  std::int16_t Size;           // bytes; a string's size counts its terminator
  std::int16_t Reserved;       // 0
  std::int16_t Flags;          // kFieldDefUnique | kFieldDefNotNull
  std::int32_t IdentitySeed;       // identity columns only, else 0
  std::int32_t IdentityIncrement;  // identity columns only, else 0

  constexpr bool IsUnique() const { return (Flags & kFieldDefUnique) != 0; }
  constexpr bool AllowNull() const { return (Flags & kFieldDefNotNull) == 0; }
};

/// One column of an index, in index order. Segment 0 starts an index, 1, 2 ...
/// continue the one begun before; Unique is read from an index's first segment.
struct TQelDBIndexSegmentDefRec {
  std::uint32_t FieldIndex;  // position of the column in the table's definitions
  std::uint8_t Option;       // 0
  std::uint32_t Segment;
  std::uint8_t Unique;
  std::string_view Name;     // empty in the schema: the index gets a generated name
};

/// A table of the table catalogue. IndexCount counts segments, not indexes.
struct TQelMasterTableDefRec {
  std::string_view TableName;
  std::int32_t FieldCount;
  const TQelDBFieldDefRec* FieldDefs;
  std::int32_t IndexCount;
  const TQelDBIndexSegmentDefRec* IndexDefs;

  std::span<const TQelDBFieldDefRec> Fields() const {
    return {FieldDefs, static_cast<std::size_t>(FieldCount)};
  }
  std::span<const TQelDBIndexSegmentDefRec> Segments() const {
    return {IndexDefs, static_cast<std::size_t>(IndexCount)};
  }
};

/// A table of the name catalogue.
struct TQelSQLTableDef {
  std::string_view SQLTableName;
  std::string_view BtrieveFileName;
};

/// Kinds of an upgrade step.
inline constexpr std::int32_t kModificationColumnAdded = 2;
inline constexpr std::int32_t kModificationTableAdded = 3;

/// One step by which the database grew. ColumnName and DefaultValue (an SQL
/// literal) are empty for a table that was added.
struct TQelDBModificationDefinitionRec {
  std::int32_t Kind;
  std::string_view TableName;
  std::string_view ColumnName;
  std::string_view DefaultValue;
  std::uint8_t LastOfGroup;  // 1 on the last column step of a run for one table
  std::int32_t Reserved;     // 0
};

/// A complete SQL statement of a manual upgrade.
struct TQelDBManualDBQueryDefRec {
  std::string_view SQL;
};

/// A stored procedure a database of this schema carries besides the insert
/// procedures of its tables.
struct TQelDBAdditionalStoredProcsDefRec {
  std::string_view Name;
};

/// A table with workgroup columns; DateColumn is empty unless HasDateColumn.
struct TTableHavingWGFieldsRec {
  std::string_view TableName;
  std::uint8_t HasDateColumn;
  std::string_view DateColumn;
};

/// Everything a table class hands to its base table: both names and the
/// column and index definitions (shared by the tables of one layout).
struct TQelDBTableDefinition {
  std::string_view TableName;
  std::string_view BtrieveFileName;
  std::span<const TQelDBFieldDefRec> FieldDefs;
  std::span<const TQelDBIndexSegmentDefRec> IndexDefs;
};

/// How a column's Length follows from its schema size.
enum class TFieldLengthRule : std::uint8_t {
  Size,         // Length = Size
  SizeLessOne,  // strings with a terminator or a length byte
  None,         // Size and Length both 0
};

/// A row of the mapping from schema type code and size to field kind.
struct TSchemaTypeFieldKindRec {
  std::int16_t SchemaType;
  std::int16_t Size;  // kAnySchemaSize: every size
  std::int32_t FieldKind;
  TFieldLengthRule Length;
};
inline constexpr std::int16_t kAnySchemaSize = -1;

}  // namespace korvane
