#include "database/live_record_set.h"

#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "database/application_role.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/variant.h"
#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/field.h"
#include "platform/ado/parameter.h"
#include "platform/ado/recordset.h"

namespace korvane {

IQelDBLiveRecordSet::~IQelDBLiveRecordSet() = default;

namespace {

constexpr const char* kApplicationName = ";Application Name=TQelDBLiveRecordSet.Create";
constexpr long kCountCacheSize = 2500;
/// A row count that asks for every row left, as the platform's GetRows takes it.
constexpr std::int32_t kRowsRest = -1;

std::string AppRolePassword() {
  const char* setting = std::getenv(kRolePasswordSetting);
  return setting ? setting : "";
}

}  // namespace

TQelDBLiveRecordSet::TQelDBLiveRecordSet(std::string_view connectionString)
    : connectionString_(std::string(connectionString) + kApplicationName),
      connection_(std::make_shared<ado::Connection>()) {}

TQelDBLiveRecordSet::TQelDBLiveRecordSet(std::shared_ptr<ado::Connection> connection)
    : connection_(connection ? std::move(connection) : std::make_shared<ado::Connection>()) {}

TQelDBLiveRecordSet::~TQelDBLiveRecordSet() = default;

// ---- The connection ----

bool TQelDBLiveRecordSet::ValidateConnection() {
  try {
    if (connection_->State() != ado::adStateClosed) return true;
    if (connectionString_.empty()) throw Exception("Improper Use of TQelDBLiveRecordSet");
    OpenAndActivateRole();
    return true;
  } catch (...) {
    RaiseChained("ValidateConnection");
  }
}

void TQelDBLiveRecordSet::OpenAndActivateRole() {
  connection_->Open(connectionString_, "", "", ado::adOptionUnspecified);
  try {
    connection_->SetIsolationLevel(ado::adXactReadCommitted);
    DetectProvider();
    if (!SetAppRole(connection_, GetReturnValueName(), kKorvaneRole, AppRolePassword()))
      throw Exception("Cannot Set Application Role");
  } catch (...) {
    // Left open, the next call would find it open and read without the role.
    if (connection_->State() == ado::adStateOpen) connection_->Close();
    throw;
  }
}

void TQelDBLiveRecordSet::DetectProvider() {
  const std::string name = connection_->Property("DBMS Name").AsString();
  const std::string version = connection_->Property("DBMS Version").AsString();
  if (name == "MSSQL" || name == "Microsoft SQL Server") {
    providerType_ = 0;
    if (!version.starts_with("06.") && !version.starts_with("07.")) sqlServer2000_ = 1;
  } else if (name == "SQLite" || name == "PostgreSQL") {
    // The layer's backends speak SQL Server's dialect, as a current server.
    providerType_ = 0;
    sqlServer2000_ = 1;
  }
}

std::string TQelDBLiveRecordSet::GetReturnValueName() { return sqlServer2000_ == 1 ? "@RETURN_VALUE" : "RETURN_VALUE"; }

// ---- Statements ----

std::string TQelDBLiveRecordSet::GetCountSQL() {
  std::string sql = "SELECT COUNT(*) FROM " + table_;
  if (!where_.empty()) sql += " WHERE " + where_;
  return sql;
}

std::string TQelDBLiveRecordSet::GetSelectSQL() {
  std::string sql = "SELECT " + columns_ + " FROM " + table_;
  if (!where_.empty()) sql += " WHERE " + where_;
  if (!groupBy_.empty()) sql += " GROUP BY " + groupBy_;
  if (!orderBy_.empty()) sql += " ORDER BY " + orderBy_;
  return sql;
}

std::string TQelDBLiveRecordSet::GetWhere() { return where_; }
void TQelDBLiveRecordSet::SetWhere(std::string_view where) { where_ = std::string(where); }
std::string TQelDBLiveRecordSet::GetColumns() { return columns_; }
void TQelDBLiveRecordSet::SetColumns(std::string_view columns) { columns_ = std::string(columns); }
std::string TQelDBLiveRecordSet::GetTable() { return table_; }
void TQelDBLiveRecordSet::SetTable(std::string_view table) { table_ = std::string(table); }
std::string TQelDBLiveRecordSet::GetOrderBy() { return orderBy_; }
void TQelDBLiveRecordSet::SetOrderBy(std::string_view orderBy) { orderBy_ = std::string(orderBy); }
std::string TQelDBLiveRecordSet::GetGroupBy() { return groupBy_; }
void TQelDBLiveRecordSet::SetGroupBy(std::string_view groupBy) { groupBy_ = std::string(groupBy); }

// ---- Counting and reading ----

std::int32_t TQelDBLiveRecordSet::LoadCountOfItems() {
  try {
    if (!ValidateConnection()) return -1;
    ado::Recordset recordset;
    recordset.SetCacheSize(kCountCacheSize);
    recordset.Open(GetCountSQL(), connection_, ado::adOpenStatic, ado::adLockReadOnly, ado::adCmdText);
    if (recordset.Eof()) return -1;
    const Variant& value = recordset.Fields().Item(0).Value();
    return value.IsNull() ? -1 : value.AsInteger();
  } catch (...) {
    RaiseChained("LoadCountOfItems");
  }
}

std::int32_t TQelDBLiveRecordSet::GetCount() {
  try {
    if (count_ < 0) count_ = LoadCountOfItems();
    return count_;
  } catch (...) {
    RaiseChained("TQelDBLiveRecordSet.GetCount");
  }
}

void TQelDBLiveRecordSet::Reset() {
  try {
    if (!ValidateConnection()) return;
    recordset_ = std::make_shared<ado::Recordset>();
    lastSQL_ = GetSelectSQL();
    recordset_->Open(lastSQL_, connection_, ado::adOpenStatic, ado::adLockReadOnly, ado::adCmdText);
    canMoveBack_ = recordset_->Supports(ado::adMovePrevious);
    position_ = 0;
  } catch (...) {
    RaiseChained("TQelDBLiveRecordSet.Reset");
  }
}

void TQelDBLiveRecordSet::MoveTo(std::int32_t start) {
  while (position_ < start && !recordset_->Eof()) {
    recordset_->MoveNext();
    ++position_;
  }
  while (position_ > start && !recordset_->Bof()) {
    recordset_->MovePrevious();
    --position_;
  }
}

bool TQelDBLiveRecordSet::GetRows(std::int32_t start, std::int32_t count, Variant& data) {
  data = Variant::Null();
  try {
    if (!recordset_ || recordset_->State() != ado::adStateOpen) return false;
    if (count < 1 && count != kRowsRest) return false;
    if (start <= position_ && !canMoveBack_) Reset();
    MoveTo(start);
    // As the platform's GetRows, which fails without a current row.
    if (recordset_->Eof() || recordset_->Bof()) return false;
    ado::Fields& fields = recordset_->Fields();
    std::vector<std::vector<Variant>> columns(static_cast<std::size_t>(fields.Count()));
    std::int32_t fetched = 0;
    while ((count == kRowsRest || fetched < count) && !recordset_->Eof()) {
      for (long c = 0; c < fields.Count(); ++c) columns[static_cast<std::size_t>(c)].push_back(fields.Item(c).Value());
      recordset_->MoveNext();
      ++fetched;
    }
    // Counts the rows actually read, so that the position stays that of the
    // cursor when fewer rows were left than asked for.
    position_ += fetched;
    std::vector<Variant> elements;
    elements.reserve(columns.size());
    for (auto& column : columns) elements.push_back(Variant::FromArray(std::move(column)));
    data = Variant::FromArray(std::move(elements));
    return true;
  } catch (...) {
    data = Variant::Null();
    return false;
  }
}

bool TQelDBLiveRecordSet::GetRowRange(std::int32_t first, std::int32_t last, Variant& data) {
  data = Variant::Null();
  if (last < first) return false;
  if (!recordset_) Reset();
  const std::int64_t count = std::int64_t{last} - first + 1;
  if (count > std::numeric_limits<std::int32_t>::max()) return false;
  return GetRows(first, static_cast<std::int32_t>(count), data);
}

}  // namespace korvane
