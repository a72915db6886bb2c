#pragma once
// The recurring shapes of the typed tables' own operations, written once:
// conditions on one column, finders, the two kinds of row lists, counts, next
// numbers, deletes by key, inserts with a chosen key, transactions and error
// wrapping. A table's hand-written operations are built from these.
//
// Column positions are those of the table's schema row (the generated
// `Col::<COLUMN>` constants); names come from the table (FieldName), so a
// condition never names a column the schema lacks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "database/base_entry_intf.h"
#include "database/base_list_intf.h"
#include "database/base_table_intf.h"
#include "database/result_set_intf.h"
#include "foundation/core/api.h"
#include "foundation/core/exception.h"
#include "foundation/core/variant.h"

namespace korvane {
namespace ado {
class Recordset;
}  // namespace ado
}  // namespace korvane

namespace korvane::typed {

/// "(" column "=" value ")", the value as DataItemForField renders it with
/// its type's delimiters.
KORVANE_API std::string Equals(IQelDBTable& table, std::int32_t column, const Variant& value);
/// "(<column>=<number>)", the form "(%s=%d)".
KORVANE_API std::string EqualsNumber(IQelDBTable& table, std::int32_t column, std::int32_t value);
/// The day of value (midnight) as the connection writes a date literal for
/// the column, in its delimiters: compares equal to a stored date of that day.
KORVANE_API std::string QuotedDate(IQelDBTable& table, std::int32_t column, TDateTime value);
/// The same to the second: the milliseconds of value are dropped.
KORVANE_API std::string QuotedDateTime(IQelDBTable& table, std::int32_t column, TDateTime value);
/// Text in single quotes, inner quotes doubled.
KORVANE_API std::string QuotedText(std::string_view text);

/// The first value of the first row; false, value untouched, when there is
/// no result set, no row or no field.
KORVANE_API bool FirstValue(const std::shared_ptr<IQelDBResultSet>& rows, Variant& value);
/// Select of the fields and the condition: its first value; false when the
/// select fails or gives no value.
KORVANE_API bool SelectValue(IQelDBTable& table, std::string_view fields, std::string_view where, Variant& value);
/// COUNT(*) of the rows of the condition; false (count 0) when the select
/// fails, gives no row or gives Null.
KORVANE_API bool CountWhere(IQelDBTable& table, std::string_view where, std::int32_t& count);
/// The number of rows holding the value in the column, through "select
/// COUNT(*) from <table> where (<column>=<value>) group by <column>": the
/// grouping gives no row for a value no row holds, which, like a failed
/// statement, answers false with count 0.
KORVANE_API bool CountGroupedBy(IQelDBTable& table, std::int32_t column, std::int32_t value, std::int32_t& count);
/// The highest stored number of the column ("MAX(<column>) AS <column>"):
/// false when the select fails or its value cannot be read as a number (a
/// number that is no number would be handed out again); true with 0 when
/// the table holds none.
KORVANE_API bool HighestNumber(IQelDBTable& table, std::int32_t column, std::int32_t& number,
                               std::string_view where = {});
/// The highest stored number of the column plus 1, through the field list
/// "(IsNull(max(<column>),0)+1) as Next<column>"; 1 when the select fails or
/// gives no value.
KORVANE_API std::int32_t NextNumber(IQelDBTable& table, std::int32_t column);
/// DeleteWhere with "(<column>=<number>)"; its result.
KORVANE_API bool DeleteByNumber(IQelDBTable& table, std::int32_t column, std::int32_t value);

/// Inserts a row with an explicit value of the auto-increment key:
/// IdentityInsertOn (false, no row made, when that fails or raises), then makeRow (the
/// row with its key set), InsertRecordAll of its record, and IdentityInsertOff
/// whatever happened, also when an error passes through to the caller. The
/// result is that of the insert; the inserted row is stored (state 2).
KORVANE_API bool InsertWithIdentity(IQelDBTable& table, const std::function<std::shared_ptr<IQelBaseEntry>()>& makeRow);

/// "(FILEKEY=k) AND (<date>>=from) AND (<date><=to)": an employee's rows of a
/// range, both bounds inclusive, the dates as the connection's literals
/// keeping their time of day.
KORVANE_API std::string EmployeeRange(IQelDBTable& table, std::int32_t fileKeyColumn, std::int32_t dateColumn,
                                      std::int32_t fileKey, TDateTime from, TDateTime to);

/// EmployeeRange over the table's FILEKEY and EVENTDATE columns.
template <class Table>
std::string EventDateRange(Table& table, std::int32_t fileKey, TDateTime from, TDateTime to) {
  return EmployeeRange(table, Table::Col::FILEKEY, Table::Col::EVENTDATE, fileKey, from, to);
}

/// The first and last day of the date column among all rows in a workgroup,
/// looking at levels 1 to levels whose code is not 0 ("(WGn=c)" joined by
/// " AND "): false without a query when no such level is set, false when
/// either select fails or gives Null (firstDate may be set by then).
KORVANE_API bool DateRangeForWorkgroup(IQelDBTable& table, std::int32_t dateColumn, const std::int16_t* workgroup,
                                       std::int32_t levels, TDateTime& firstDate, TDateTime& lastDate);

/// One call of the table's bulk-insert procedure with the rows of the list:
/// each row's values (BulkInsertText, from the row's own table) in one text,
/// valuesPerRow of them a row. The procedure's answer (true for 0).
KORVANE_API bool BulkInsertRows(IQelDBTable& table, std::int32_t fileKey, IQelBaseList& rows, std::int32_t valuesPerRow,
                                TDateTime from, TDateTime to);

/// Brings the stored rows of a period in line with the desired ones in one
/// transaction of the table's connection: a stored row without an equal
/// desired row is deleted (by its key), a desired row without an equal stored
/// row inserted (InsertFast); a stored row matches at most one desired row.
/// Rows whose file key is 0 take no part. The caller's rows are left as they
/// were. An error rolls everything back and goes on to the caller; a write
/// or commit that fails rolls back and answers false.
KORVANE_API bool SynchronizeRows(IQelDBTable& table, IQelBaseList& desired, IQelBaseList& stored,
                                 const std::function<std::int32_t(IQelBaseEntry&)>& fileKey,
                                 const std::function<bool(IQelBaseEntry& stored, IQelBaseEntry& desired)>& same);

/// Writes one trace line (DebugOut).
KORVANE_API void TraceLine(const std::string& message);

/// Runs a queue's claim procedure on the table's connection as the queue
/// tables call it: a stored-procedure command on the ADO connection under the
/// table's connection, its parameters refreshed from the database, the one
/// named parameter set to value, executed with the stored-procedure option.
/// The record set it answered (closed when the procedure selected nothing),
/// whose cache size is set to cacheSize when that is above 0; returnValue,
/// when given, receives the procedure's answer.
KORVANE_API std::shared_ptr<ado::Recordset> RunClaimProcedure(IQelDBTable& table, std::string_view procedure,
                                                              std::string_view parameter, const Variant& value,
                                                              long cacheSize, std::int32_t* returnValue = nullptr);
/// True when the record set is there, open and not at its end.
KORVANE_API bool HoldsRow(const std::shared_ptr<ado::Recordset>& rows);
/// The number of fields of the record set's current record.
KORVANE_API std::int32_t FieldCountOf(ado::Recordset& rows);
/// The value of the field at a position of the current record; Null as Null.
KORVANE_API Variant FieldValueAt(ado::Recordset& rows, std::int32_t position);

/// Holds the table for the transaction open on its connection: no other
/// session changes it, or reads it for change, before that transaction ends.
/// Raises when no transaction is open or the lock cannot be had.
KORVANE_API void LockTableForTransaction(IQelDBTable& table);

/// Runs work (answering bool) inside a transaction of the table's connection:
/// committed when it answers true, rolled back when it answers false or
/// raises (the error goes on to the caller). False at once when the
/// transaction cannot begin; when work succeeded, the answer of the commit,
/// so a commit that fails is never reported as success.
template <class Work>
bool InTransaction(IQelDBTable& table, Work&& work) {
  if (!table.BeginTransaction()) return false;
  bool done = false;
  try {
    done = std::forward<Work>(work)();
  } catch (...) {
    table.AbortTransaction();
    throw;
  }
  if (!done) {
    table.AbortTransaction();
    return false;
  }
  return table.EndTransaction();
}

/// The replace of the typed tables: in one transaction, DeleteWhere of the
/// condition and, when that succeeded, insert (the caller's inserts,
/// answering bool); as InTransaction for the rest.
template <class Insert>
bool ReplaceInTransaction(IQelDBTable& table, std::string_view where, Insert&& insert) {
  return InTransaction(table, [&] { return table.DeleteWhere(where) && std::forward<Insert>(insert)(); });
}

/// ReplaceInTransaction inserting every row of the list with InsertFast in
/// list order, stopping at the first that fails.
KORVANE_API bool ReplaceRowsInTransaction(IQelDBTable& table, std::string_view where, IQelBaseList& rows);

/// Runs work and raises any error of it again as a plain Exception whose
/// message is "<operation> [<caught message>]".
template <class Work>
decltype(auto) Wrapped(std::string_view operation, Work&& work) {
  try {
    return std::forward<Work>(work)();
  } catch (...) {
    throw Exception(ChainMessage(operation, CurrentExceptionMessage()));
  }
}

/// As Wrapped, writing the chained message as a trace line first.
template <class Work>
decltype(auto) TracedWrapped(std::string_view operation, Work&& work) {
  try {
    return std::forward<Work>(work)();
  } catch (...) {
    const std::string message = ChainMessage(operation, CurrentExceptionMessage());
    TraceLine(message);
    throw Exception(message);
  }
}

/// The one-row finder: all columns of the condition (and order); false and no
/// row when the select fails or finds nothing, else the first row wrapped by
/// the table's EntryFromResultSet.
template <class Table, class Entry>
bool FindFirst(Table& table, std::string_view where, std::shared_ptr<Entry>& entry, std::string_view orderBy = {}) {
  entry.reset();
  std::shared_ptr<IQelDBResultSet> rows;
  if (!table.Select("", where, rows, orderBy) || !rows || rows->RecordCount() < 1) return false;
  return table.EntryFromResultSet(0, rows, entry);
}

/// Appends every row of the result set, wrapped by EntryFromResultSet, to
/// the list in result-set order.
template <class Table>
void AppendRows(Table& table, const std::shared_ptr<IQelDBResultSet>& rows, IQelBaseList& list) {
  for (std::int32_t i = 0; i < rows->RecordCount(); ++i) {
    typename std::remove_reference_t<decltype(table.NewEntry())> entry;
    if (table.EntryFromResultSet(i, rows, entry)) list.Add(entry);
  }
}

/// Appends every row of the select, wrapped by EntryFromResultSet, to the
/// list in result-set order; the result is that of the select.
template <class Table>
bool AppendSelected(Table& table, std::string_view where, std::string_view orderBy, IQelBaseList& list) {
  std::shared_ptr<IQelDBResultSet> rows;
  if (!table.Select("", where, rows, orderBy) || !rows) return false;
  AppendRows(table, rows, list);
  return true;
}

/// The list of the first kind over a grouped select of chosen fields: false
/// and no list when the select fails; the rows hold the selected columns only.
template <class List, class Table, class ListInterface>
bool GroupedListWhenSelected(Table& table, std::string_view fields, std::string_view where, std::string_view groupBy,
                             std::string_view orderBy, std::shared_ptr<ListInterface>& list) {
  list.reset();
  std::shared_ptr<IQelDBResultSet> rows;
  if (!table.SelectGrouped(fields, where, rows, groupBy, orderBy) || !rows) return false;
  auto made = std::make_shared<List>();
  AppendRows(table, rows, *made);
  list = std::move(made);
  return true;
}

/// The list of the first kind: the select runs first; when it fails the
/// result is false and no list is handed out, otherwise a new List holds
/// every row.
template <class List, class Table, class ListInterface>
bool ListWhenSelected(Table& table, std::string_view where, std::string_view orderBy,
                      std::shared_ptr<ListInterface>& list) {
  list.reset();
  auto made = std::make_shared<List>();
  if (!AppendSelected(table, where, orderBy, *made)) return false;
  list = std::move(made);
  return true;
}

/// The list of the second kind: the new List is handed out before the
/// select, so a failed select leaves an empty list; the result is that of the
/// select.
template <class List, class Table, class ListInterface>
bool ListAlways(Table& table, std::string_view where, std::string_view orderBy, std::shared_ptr<ListInterface>& list) {
  auto made = std::make_shared<List>();
  list = made;
  return AppendSelected(table, where, orderBy, *made);
}

/// The position of the first item of the list, from 0 up, that is an Entry
/// whose key (read by the getter) equals the value; -1 when none is.
template <class Entry, class Key>
std::int32_t IndexOfKey(IQelBaseList& list, Key (Entry::*getter)(), Key value) {
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    auto item = Supports<Entry>(list.GetItem(i));
    if (item && ((*item).*getter)() == value) return i;
  }
  return -1;
}

/// The item at the position as an Entry; empty for a position outside the
/// list or an item of another kind.
template <class Entry>
void ItemAt(IQelBaseList& list, std::int32_t index, std::shared_ptr<Entry>& entry) {
  entry.reset();
  if (index >= 0 && index < list.Count()) entry = Supports<Entry>(list.GetItem(index));
}

}  // namespace korvane::typed
