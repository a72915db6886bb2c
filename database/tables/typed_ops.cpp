#include "database/tables/typed_ops.h"

#include "foundation/sql/sql_literals.h"
#include "foundation/time/datetime.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"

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

}  // namespace korvane::typed
