#pragma once
// What the log and self-service tables share beyond typed_ops.h: lists over a
// chosen field list, the appended clauses of their conditions and the short
// date of their messages.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "database/base_list.h"
#include "database/base_table_intf.h"
#include "database/tables/typed_ops.h"
#include "foundation/core/api.h"
#include "foundation/time/datetime.h"

namespace korvane::typed {

/// The date of value in the locale's short date order with fixed separators
/// ("/"), as the flush messages write it: never the regional separators, so
/// a message reads the same everywhere.
KORVANE_API std::string FixedShortDate(TDateTime value);
/// The form "%s and (%s=%d)": the condition so far, a column and a number.
KORVANE_API std::string AndEquals(IQelDBTable& table, std::string_view where, std::int32_t column, std::int32_t value);
/// "(<column>>=<from>) and (<column><=<to>)", both bounds as the
/// connection's literals to the second.
KORVANE_API std::string Between(IQelDBTable& table, std::int32_t column, TDateTime from, TDateTime to);
/// "(UniqueID>%d) and (<column>>=<since>)": the rows added after a known one.
KORVANE_API std::string AddedSince(IQelDBTable& table, std::int32_t afterUniqueId, std::int32_t column,
                                   TDateTime since);
/// A time stamp of 0 means now.
KORVANE_API TDateTime StampOrNow(TDateTime timeStamp);
/// DeleteWhere of the rows stamped strictly before a moment (the moment as
/// DataItemForField renders it); a failed delete raises message, "%s"
/// replaced by FixedShortDate of the moment.
KORVANE_API void FlushRowsBefore(IQelDBTable& table, std::int32_t column, TDateTime before, const char* message);

/// The first value of a select of the field list as an integer; 0 when the
/// select fails or raises, gives no row or Null, or the value cannot be read.
KORVANE_API std::int32_t NumberOrZero(IQelDBTable& table, std::string_view fields);

enum class ListKind : std::uint8_t {
  WhenSelected,  // no list when the select fails
  Always,        // the list is handed out before the select: empty when it fails
};

/// The rows of a select of the field list (all columns when empty), wrapped
/// by the table's EntryFromResultSet, in result-set order; the result is that
/// of the select.
template <class Table>
bool SelectedList(Table& table, std::string_view fields, std::string_view where, std::string_view orderBy,
                  std::shared_ptr<IQelBaseList>& list, ListKind kind) {
  auto made = std::make_shared<TQelBaseList>();
  list.reset();
  if (kind == ListKind::Always) list = made;
  std::shared_ptr<IQelDBResultSet> rows;
  if (!table.Select(fields, where, rows, orderBy) || !rows) return false;
  AppendRows(table, rows, *made);
  list = made;
  return true;
}

/// The one-row finder over a field list: false and no row when the select
/// fails, finds nothing or gives Null in the first column of the first row.
template <class Table, class Entry>
bool FindFirstNotNull(Table& table, std::string_view fields, std::string_view where, std::shared_ptr<Entry>& entry,
                      std::string_view orderBy = {}) {
  entry.reset();
  std::shared_ptr<IQelDBResultSet> rows;
  Variant first;
  if (!table.Select(fields, where, rows, orderBy) || !FirstValue(rows, first) || first.IsNull()) return false;
  return table.EntryFromResultSet(0, rows, entry);
}

/// The row of a key (column 0, UNIQUEID, as DataItemForField renders it),
/// as FindFirstNotNull finds it.
template <class Table, class Entry>
bool FindByUniqueID(Table& table, std::int32_t uniqueId, std::shared_ptr<Entry>& entry) {
  return FindFirstNotNull(table, "", Equals(table, 0, Variant(uniqueId)), entry);
}

/// Replaces every row of the table by default rows, all or nothing: in one
/// transaction EmptyTable, then for each row in order NewEntry, fill(entry,
/// row) and InsertFast (the database assigns UNIQUEID). False, with the
/// table as it was, when a step fails; an error rolls back and goes on.
template <class Table, class Rows, class Fill>
bool RefillInTransaction(Table& table, const Rows& rows, Fill fill) {
  return InTransaction(table, [&] {
    if (!table.EmptyTable()) return false;
    for (const auto& row : rows) {
      auto entry = table.NewEntry();
      fill(*entry, row);
      if (!entry->InsertFast()) return false;
    }
    return true;
  });
}

}  // namespace korvane::typed
