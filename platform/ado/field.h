#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"
#include "foundation/core/variant.h"
#include "platform/ado/ado_types.h"

namespace korvane::ado {

namespace detail {
struct ColumnInfo;
struct Cursor;
}  // namespace detail

/// One column of a recordset; Value reads the recordset's current row. Valid
/// while its recordset lives.
class KORVANE_API Field {
 public:
  Field(const detail::Cursor* cursor, long index);
  ~Field();

  const std::string& Name() const;
  DataTypeEnum Type() const;
  /// Declared width: characters for text columns, bytes otherwise.
  long DefinedSize() const;
  /// Bytes of the current value (text and binary), else the defined size.
  long ActualSize() const;
  long Attributes() const;
  /// The current row's value; raises EOleException at BOF or EOF.
  const Variant& Value() const;

 private:
  const detail::ColumnInfo& Column() const;
  const detail::Cursor* cursor_;
  long index_;
};

/// The columns of a recordset in select order.
class KORVANE_API Fields {
 public:
  explicit Fields(const detail::Cursor* cursor);
  ~Fields();
  Fields(const Fields&) = delete;
  Fields& operator=(const Fields&) = delete;

  long Count() const { return static_cast<long>(items_.size()); }
  /// Raises EOleException (item not found) for an index outside 0..Count-1.
  Field& Item(long index);
  /// The first column of that name, compared without case; raises when absent.
  Field& Item(std::string_view name);
  /// The column's position, or -1.
  long IndexOf(std::string_view name) const;

 private:
  const detail::Cursor* cursor_;
  std::vector<Field> items_;
};

}  // namespace korvane::ado
