#include "database/tables/typed_ops.h"

#include <vector>

#include "database/bulk_insert.h"
#include "database/db_connection_intf.h"
#include "database/procedure_command.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "foundation/sql/sql_literals.h"
#include "foundation/time/datetime.h"
#include "platform/ado/connection.h"
#include "platform/ado/field.h"
#include "platform/ado/recordset.h"

namespace korvane::typed {

namespace {

// Sets the identity column off again after an error, keeping that error.
void IdentityInsertOffQuietly(IQelDBTable& table) {
  try {
    table.IdentityInsertOff();
  } catch (...) {
  }
}

// Identity insert that cannot be switched on is a refusal, not an error: the
// connection raises when the statement fails.
bool IdentityInsertOnQuietly(IQelDBTable& table) {
  try {
    return table.IdentityInsertOn();
  } catch (...) {
    DebugOut(ChainMessage("IdentityInsertOn " + table.GetTableName(), CurrentExceptionMessage()));
    return false;
  }
}

}  // namespace

std::string Equals(IQelDBTable& table, std::int32_t column, const Variant& value) {
  return "(" + table.FieldName(column) + "=" + table.DataItemForField(column, value, true) + ")";
}

std::string EqualsNumber(IQelDBTable& table, std::int32_t column, std::int32_t value) {
  return Format("(%s=%d)", table.FieldName(column).c_str(), value);
}

std::string QuotedDate(IQelDBTable& table, std::int32_t column, TDateTime value) {
  return table.DataItemForField(column, Variant::FromDate(DateOf(value)), true);
}

std::string QuotedDateTime(IQelDBTable& table, std::int32_t column, TDateTime value) {
  constexpr std::int64_t kMSecsPerSecond = 1000;
  const std::int64_t seconds = DateTimeToMSecs(value) / kMSecsPerSecond;
  return table.DataItemForField(column, Variant::FromDate(MSecsToDateTime(seconds * kMSecsPerSecond)), true);
}

std::string QuotedText(std::string_view text) { return ConnectedSQLLiterals()->Quoted(text); }

bool FirstValue(const std::shared_ptr<IQelDBResultSet>& rows, Variant& value) {
  if (!rows || rows->RecordCount() < 1) return false;
  auto record = rows->GetRecord(0);
  if (!record || record->FieldCount() < 1) return false;
  value = record->GetField(0)->GetValue();
  return true;
}

bool SelectValue(IQelDBTable& table, std::string_view fields, std::string_view where, Variant& value) {
  std::shared_ptr<IQelDBResultSet> rows;
  return table.Select(fields, where, rows) && FirstValue(rows, value);
}

bool CountWhere(IQelDBTable& table, std::string_view where, std::int32_t& count) {
  count = 0;
  Variant value;
  if (!SelectValue(table, "COUNT(*)", where, value) || value.IsEmptyOrNull()) return false;
  count = value.AsInteger();
  return true;
}

bool CountGroupedBy(IQelDBTable& table, std::int32_t column, std::int32_t value, std::int32_t& count) {
  count = 0;
  const std::string name = table.FieldName(column);
  std::shared_ptr<IQelDBResultSet> rows;
  Variant counted;
  if (!table.ExecuteAndGetResultSet(Format("select COUNT(*) from %s where (%s=%d) group by %s",
                                           table.GetTableName().c_str(), name.c_str(), value, name.c_str()),
                                    rows) ||
      !FirstValue(rows, counted) || counted.IsEmptyOrNull())
    return false;
  count = counted.AsInteger();
  return true;
}

std::int32_t NextNumber(IQelDBTable& table, std::int32_t column) {
  const std::string name = table.FieldName(column);
  Variant value;
  if (!SelectValue(table, Format("(IsNull(max(%s),0)+1) as Next%s", name.c_str(), name.c_str()), "", value) ||
      value.IsEmptyOrNull())
    return 1;
  return value.AsInteger();
}

bool DeleteByNumber(IQelDBTable& table, std::int32_t column, std::int32_t value) {
  return table.DeleteWhere(EqualsNumber(table, column, value));
}

bool ReplaceRowsInTransaction(IQelDBTable& table, std::string_view where, IQelBaseList& rows) {
  return ReplaceInTransaction(table, where, [&] { return rows.InsertAllFast(); });
}

std::string EmployeeRange(IQelDBTable& table, std::int32_t fileKeyColumn, std::int32_t dateColumn, std::int32_t fileKey,
                          TDateTime from, TDateTime to) {
  const std::string date = table.FieldName(dateColumn);
  return Equals(table, fileKeyColumn, Variant(fileKey)) + " AND (" + date +
         ">=" + table.DataItemForField(dateColumn, Variant::FromDate(from), true) + ") AND (" + date +
         "<=" + table.DataItemForField(dateColumn, Variant::FromDate(to), true) + ")";
}

bool BulkInsertRows(IQelDBTable& table, std::int32_t fileKey, IQelBaseList& rows, std::int32_t valuesPerRow,
                    TDateTime from, TDateTime to) {
  TBulkInsertText text;
  for (std::int32_t i = 0; i < rows.Count(); ++i) {
    auto row = rows.GetItem(i);
    auto owner = row->GetTable();
    auto record = row->GetRecord();
    if (!owner) throw Exception("BulkInsert [a row has no table]");
    if (record) text.Append(*owner, *record);
  }
  return table.ExecuteBulkInsertProc(fileKey, valuesPerRow, from, to, text.Text());
}

bool HighestNumber(IQelDBTable& table, std::int32_t column, std::int32_t& number, std::string_view where) {
  number = 0;
  const std::string name = table.FieldName(column);
  std::shared_ptr<IQelDBResultSet> rows;
  if (!table.Select("MAX(" + name + ") AS " + name, where, rows) || !rows) return false;
  Variant value;
  if (!FirstValue(rows, value) || value.IsEmptyOrNull()) return true;
  try {
    number = value.AsInteger();
    return true;
  } catch (...) {
    return false;
  }
}

bool DateRangeForWorkgroup(IQelDBTable& table, std::int32_t dateColumn, const std::int16_t* workgroup,
                           std::int32_t levels, TDateTime& firstDate, TDateTime& lastDate) {
  std::string where;
  for (std::int32_t level = 1; level <= levels; ++level) {
    const std::int32_t code = workgroup[level - 1];
    if (code == 0) continue;
    if (!where.empty()) where += " AND ";
    where += Format("(WG%d=%s)", level,
                    table.DataItemForField(table.IndexOfField(Format("WG%d", level)), Variant(code), true).c_str());
  }
  if (where.empty()) return false;
  const std::string date = table.FieldName(dateColumn);
  Variant value;
  if (!SelectValue(table, "MIN(" + date + ")", where, value) || value.IsEmptyOrNull()) return false;
  firstDate = value.AsDate();
  if (!SelectValue(table, "MAX(" + date + ")", where, value) || value.IsEmptyOrNull()) return false;
  lastDate = value.AsDate();
  return true;
}

bool SynchronizeRows(IQelDBTable& table, IQelBaseList& desired, IQelBaseList& stored,
                     const std::function<std::int32_t(IQelBaseEntry&)>& fileKey,
                     const std::function<bool(IQelBaseEntry& stored, IQelBaseEntry& desired)>& same) {
  // The matches are kept here, not marked in the rows.
  std::vector<bool> storedMatched(static_cast<std::size_t>(stored.Count()), false);
  std::vector<bool> desiredMatched(static_cast<std::size_t>(desired.Count()), false);
  for (std::int32_t d = 0; d < desired.Count(); ++d) {
    auto wanted = desired.GetItem(d);
    if (fileKey(*wanted) == 0) {
      desiredMatched[static_cast<std::size_t>(d)] = true;  // takes no part
      continue;
    }
    for (std::int32_t s = 0; s < stored.Count(); ++s) {
      auto have = stored.GetItem(s);
      if (storedMatched[static_cast<std::size_t>(s)] || fileKey(*have) == 0 || !same(*have, *wanted)) continue;
      storedMatched[static_cast<std::size_t>(s)] = desiredMatched[static_cast<std::size_t>(d)] = true;
      break;
    }
  }
  return InTransaction(table, [&] {
    for (std::int32_t s = 0; s < stored.Count(); ++s) {
      auto have = stored.GetItem(s);
      if (!storedMatched[static_cast<std::size_t>(s)] && fileKey(*have) != 0 && !have->DeleteFromDB()) return false;
    }
    for (std::int32_t d = 0; d < desired.Count(); ++d)
      if (!desiredMatched[static_cast<std::size_t>(d)] && !desired.GetItem(d)->InsertFast()) return false;
    return true;
  });
}

void TraceLine(const std::string& message) { DebugOut(message); }

std::shared_ptr<ado::Recordset> RunClaimProcedure(IQelDBTable& table, std::string_view procedure,
                                                  std::string_view parameter, const Variant& value, long cacheSize,
                                                  std::int32_t* returnValue) {
  auto connection = table.GetConnection();
  if (!connection) throw Exception("Table " + table.GetTableName() + " has no connection");
  auto command = procedure_command::New(connection->GetADOConnection(), procedure);
  command->Parameters().Refresh();
  command->Parameters().Item(parameter).SetValue(value);
  auto rows = command->Execute(nullptr, ado::adCmdStoredProc);
  if (rows && cacheSize > 0) rows->SetCacheSize(cacheSize);
  if (returnValue) *returnValue = procedure_command::ReturnValueOf(*command);
  return rows;
}

bool HoldsRow(const std::shared_ptr<ado::Recordset>& rows) {
  return rows && rows->State() != ado::adStateClosed && !rows->Eof();
}

std::int32_t FieldCountOf(ado::Recordset& rows) { return static_cast<std::int32_t>(rows.Fields().Count()); }

Variant FieldValueAt(ado::Recordset& rows, std::int32_t position) {
  return rows.Fields().Item(static_cast<long>(position)).Value();
}

bool InsertWithIdentity(IQelDBTable& table, const std::function<std::shared_ptr<IQelBaseEntry>()>& makeRow) {
  if (!IdentityInsertOnQuietly(table)) return false;
  bool inserted = false;
  try {
    auto row = makeRow();
    auto record = row ? row->GetRecord() : nullptr;
    inserted = record && table.InsertRecordAll(*record);
    if (inserted) row->SetState(entry_state::Stored);
  } catch (...) {
    IdentityInsertOffQuietly(table);
    throw;
  }
  table.IdentityInsertOff();
  return inserted;
}

void LockTableForTransaction(IQelDBTable& table) {
  const std::string name = table.GetTableName();
  Wrapped("LockTableForTransaction " + name,
          [&] { table.GetConnection()->GetADOConnection()->LockTableForTransaction(name); });
}

}  // namespace korvane::typed
