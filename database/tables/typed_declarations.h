#pragma once
// The typed table declarations as data, for the checks that hold them against
// the schema. Generated from database/tables/*.tbl with the classes.
#include <cstdint>
#include <span>
#include <string_view>

#include "database/tables/typed_values.h"
#include "foundation/core/api.h"

namespace korvane {

/// WGWithoutColumns: the workgroup table base (made with the level count)
/// over a table that has no workgroup columns, with the plain row.
enum class TTypedBase : std::uint8_t { Plain, WG, PrevWG, WGWithoutColumns };

/// One typed table class and the schema table it stands for.
struct TTypedTableDecl {
  std::string_view TableClass;
  std::string_view SQLTable;
  std::string_view EntryClass;
  TTypedBase Base;
};

/// One property of a row class (the inherited workgroup properties left out).
struct TTypedPropertyDecl {
  std::string_view TableClass;
  std::string_view Property;
  std::string_view Column;
  std::int32_t Position;  // in the table's schema row
  typed::ValueType Type;
  bool OnTextColumn;  // an integer property kept in a text column
  bool NamedApart = false;  // named otherwise than its column, clear of a base row's names
};

extern KORVANE_API const std::span<const TTypedTableDecl> TypedTableDecls;
extern KORVANE_API const std::span<const TTypedPropertyDecl> TypedPropertyDecls;

}  // namespace korvane
