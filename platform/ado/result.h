#pragma once
// Results as the layer holds them: every command's rows are copied into
// memory when it runs, and recordsets read these copies.
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/variant.h"
#include "platform/ado/ado_types.h"

namespace korvane::ado::detail {

struct ColumnInfo {
  std::string Name;
  DataTypeEnum Type = adEmpty;
  long DefinedSize = 0;
  long Attributes = 0;
};

using ColumnSet = std::vector<ColumnInfo>;

/// Rows of one result; cells row after row.
struct ResultTable {
  std::shared_ptr<const ColumnSet> Columns;
  std::vector<Variant> Cells;

  long ColumnCount() const { return static_cast<long>(Columns->size()); }
  long RowCount() const { return Columns->empty() ? 0 : static_cast<long>(Cells.size() / Columns->size()); }
  const Variant& Cell(long row, long column) const {
    return Cells[static_cast<size_t>(row) * Columns->size() + static_cast<size_t>(column)];
  }
};

/// One result of a call: rows, or the count of rows a statement affected.
struct ResultItem {
  std::shared_ptr<const ResultTable> Table;
  long RecordsAffected = -1;
};

struct ResultList {
  std::vector<ResultItem> Items;
  /// Rows affected by the last INSERT, UPDATE or DELETE, also under SET NOCOUNT ON.
  long LastRecordsAffected = -1;
};

/// A recordset's position over one result table.
struct Cursor {
  std::shared_ptr<const ResultTable> Table;
  long Position = 0;  ///< row index; -1 before the first row, RowCount() after the last
  bool Open = false;
};

/// Builds a table of literal values; column types follow the first non-null value.
std::shared_ptr<ResultTable> MakeValueTable(const std::vector<std::string>& names,
                                            const std::vector<std::vector<Variant>>& rows);

/// The ADO type that stands for a value's kind, and its defined size.
DataTypeEnum AdoTypeOf(const Variant& value);
long DefinedSizeOf(DataTypeEnum type);

}  // namespace korvane::ado::detail
