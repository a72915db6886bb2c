// The base table: columns, exclusions, value literals, selects, and creating,
// emptying and dropping the table and its indexes.
#include "database/base_table.h"

#include <algorithm>

#include "database/base_entry.h"
#include "database/base_list.h"
#include "database/db_connection_intf.h"
#include "database/field_kinds.h"
#include "database/result_set.h"
#include "database/schema_indexes.h"
#include "database/sql_dialect.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/collections/str_arrays.h"

namespace korvane {

namespace {

// The first value of the first row; Empty when there is none.
Variant FirstValue(IQelDBResultSet& resultSet) {
  if (resultSet.RecordCount() == 0) return {};
  auto record = resultSet.GetRecord(0);
  if (record->FieldCount() == 0) return {};
  return record->GetField(0)->GetValue();
}

bool IsBinaryKind(std::int32_t kind) { return kind == field_kind::Binary || kind == field_kind::LongBinary; }

}  // namespace

IQelNameNumberList::~IQelNameNumberList() = default;
IQelDBTable::~IQelDBTable() = default;

TQelDBTable::TQelDBTable() : TQelDBTable("UNKNOWN", "UNKNOWN.DTA", {}, {}) {}

TQelDBTable::TQelDBTable(std::string_view tableName, std::string_view btrieveFileName,
                         std::span<const TQelDBFieldDefRec> fieldDefs,
                         std::span<const TQelDBIndexSegmentDefRec> indexDefs, TQelEntryFactory entryFactory)
    : fieldProperties_(std::make_shared<TQelDBFieldPropertiesList>()),
      btrieveFileName_(btrieveFileName),
      tableName_(tableName),
      entryFactory_(std::move(entryFactory)) {
  for (const TQelDBFieldDefRec& definition : fieldDefs)
    fieldProperties_->Add(TQelDBFieldProperties::FromFieldDef(definition));
  for (const TQelDBIndexSegmentDefRec& segment : indexDefs)
    indexSegments_.push_back(std::make_shared<TQelDBIndexProperties>(segment));
}

TQelDBTable::TQelDBTable(const TQelDBTableDefinition& definition, TQelEntryFactory entryFactory)
    : TQelDBTable(definition.TableName, definition.BtrieveFileName, definition.FieldDefs, definition.IndexDefs,
                  std::move(entryFactory)) {}

TQelDBTable::~TQelDBTable() = default;

std::shared_ptr<IQelDBConnection> TQelDBTable::Connection() {
  auto connection = connection_.lock();
  if (!connection) throw Exception(Format("Table %s has no connection", tableName_.c_str()));
  return connection;
}

// ---- Columns ----

std::shared_ptr<IQelDBFieldPropertiesList> TQelDBTable::GetFieldPropertiesList() { return fieldProperties_; }
std::shared_ptr<IQelDBConnection> TQelDBTable::GetConnection() { return connection_.lock(); }

void TQelDBTable::SetConnection(const std::shared_ptr<IQelDBConnection>& connection) { connection_ = connection; }

std::int32_t TQelDBTable::FieldCount() { return fieldProperties_->Count(); }

void TQelDBTable::AddFieldProperties(const std::shared_ptr<IQelDBFieldProperties>& properties) {
  fieldProperties_->Add(properties);
}

std::shared_ptr<IQelDBFieldProperties> TQelDBTable::GetFieldProperties(std::int32_t index) {
  return fieldProperties_->GetItem(index);
}

std::shared_ptr<IQelBaseList> TQelDBTable::NewList() { return std::make_shared<TQelBaseList>(); }
std::string TQelDBTable::GetTableName() { return tableName_; }

std::int32_t TQelDBTable::CheckedIndex(std::int32_t index) {
  if (index < 0 || index >= FieldCount()) throw Exception(Format("Index %d out Of Range", index));
  return index;
}

std::string TQelDBTable::FieldName(std::int32_t index) {
  try {
    return fieldProperties_->GetItem(CheckedIndex(index))->GetName();
  } catch (...) {
    RaiseChained(Format("FieldName Index %d;", index));
  }
}

std::int32_t TQelDBTable::FieldDataType(std::int32_t index) {
  try {
    return fieldProperties_->GetItem(CheckedIndex(index))->GetFieldType();
  } catch (...) {
    RaiseChained(Format("FieldDataType Index %d;", index));
  }
}

std::int32_t TQelDBTable::FieldIndexByName(std::string_view name) {
  try {
    return fieldProperties_->IndexOfName(name);
  } catch (...) {
    RaiseChained(Format("FieldIndexByName %.*s;", static_cast<int>(name.size()), name.data()));
  }
}

std::int32_t TQelDBTable::IndexOfField(std::string_view name) { return fieldProperties_->IndexOfName(name); }

bool TQelDBTable::FindFieldProperties(std::string_view name, std::shared_ptr<IQelDBFieldProperties>& properties) {
  properties.reset();
  const std::int32_t index = IndexOfField(name);
  if (index < 0) return false;
  properties = fieldProperties_->GetItem(index);
  return true;
}

std::int32_t TQelDBTable::AutoIncFieldIndex() {
  for (std::int32_t i = 0; i < FieldCount(); ++i)
    if (field_kind::IsAutoInc(fieldProperties_->GetItem(i)->GetFieldType())) return i;
  return -1;
}

bool TQelDBTable::HasBinaryField() {
  for (std::int32_t i = 0; i < FieldCount(); ++i)
    if (IsBinaryKind(fieldProperties_->GetItem(i)->GetFieldType())) return true;
  return false;
}

// ---- Exclusions ----

void TQelDBTable::ExcludeField(std::string_view name) { excludedFields_.push_back(IndexOfField(name)); }

void TQelDBTable::IncludeField(std::string_view name) {
  const auto at = std::find(excludedFields_.begin(), excludedFields_.end(), IndexOfField(name));
  if (at != excludedFields_.end()) excludedFields_.erase(at);
}

bool TQelDBTable::IsFieldExcluded(std::int32_t index) {
  return std::find(excludedFields_.begin(), excludedFields_.end(), index) != excludedFields_.end();
}

// ---- Values as SQL text ----

// A text or a date in a column whose kind has no delimiters is quoted all the
// same, so that no text reaches the statement as SQL. Binary columns and long
// text take their literal from the dialect as it is.
std::string TQelDBTable::Literal(std::int32_t kind, const Variant& value, IQelDBConnection& connection) {
  std::string text = connection.FormatSQLValue(value, kind);
  if (value.IsNull()) return text;
  const std::string prefix = connection.GetLiteralPrefix(kind);
  const bool textOrDate = value.Type() == VarType::String || value.Type() == VarType::Date;
  const bool quotedByDialect =
      IsBinaryKind(kind) || (kind == field_kind::LongText && connection.GetProviderType() != kProviderBtrieve);
  if (prefix.empty() && textOrDate && !quotedByDialect) return "'" + text + "'";
  return prefix + text + connection.GetLiteralSuffix(kind);
}

std::string TQelDBTable::DataItemForField(std::int32_t index, const Variant& value, bool withDelimiters) {
  try {
    const std::int32_t kind = FieldDataType(index);
    auto connection = Connection();
    if (!withDelimiters) return connection->FormatSQLValue(value, kind);
    return Literal(kind, value, *connection);
  } catch (...) {
    RaiseChained(Format("DataItemForField Index %d;", index));
  }
}

std::string TQelDBTable::FormatValueByName(std::string_view name, const Variant& value) {
  auto properties = fieldProperties_->GetByName(name);
  return Literal(properties->GetFieldType(), value, *Connection());
}

// ---- Selects ----

std::string TQelDBTable::BuildSelectSQL(std::string_view fields, std::string_view where, std::string_view groupBy,
                                        std::string_view orderBy) {
  std::string sql = "SELECT";
  sql += fields.empty() ? std::string(" *") : " " + std::string(fields);
  sql += " FROM " + tableName_ + " " + tableName_.substr(0, 1);
  if (!where.empty()) sql += " WHERE " + std::string(where);
  if (!groupBy.empty()) sql += " GROUP BY " + std::string(groupBy);
  if (!orderBy.empty()) sql += " ORDER BY " + std::string(orderBy);
  return sql;
}

std::string TQelDBTable::BuildSelectNoLockSQL(std::string_view fields, std::string_view where,
                                              std::string_view groupBy, std::string_view orderBy) {
  std::string sql = "SELECT";
  sql += fields.empty() ? std::string(" *") : " " + std::string(fields);
  sql += " FROM " + tableName_ + " with (NOLOCK)";
  if (!where.empty()) sql += " WHERE " + std::string(where);
  if (!groupBy.empty()) sql += " GROUP BY " + std::string(groupBy);
  if (!orderBy.empty()) sql += " ORDER BY " + std::string(orderBy);
  return sql;
}

bool TQelDBTable::Select(std::string_view fields, std::string_view where, std::shared_ptr<IQelDBResultSet>& resultSet,
                         std::string_view orderBy) {
  resultSet.reset();
  return Connection()->ExecuteAndGetResultSet(BuildSelectSQL(fields, where, {}, orderBy), 0, resultSet);
}

bool TQelDBTable::SelectUpdatable(std::string_view fields, std::string_view where,
                                  std::shared_ptr<IQelDBResultSet>& resultSet, std::string_view orderBy) {
  resultSet.reset();
  return Connection()->ExecuteAndGetResultSet(BuildSelectSQL(fields, where, {}, orderBy), 1, resultSet);
}

bool TQelDBTable::SelectGrouped(std::string_view fields, std::string_view where,
                                std::shared_ptr<IQelDBResultSet>& resultSet, std::string_view groupBy,
                                std::string_view orderBy) {
  resultSet.reset();
  return Connection()->ExecuteAndGetResultSet(BuildSelectSQL(fields, where, groupBy, orderBy), 0, resultSet);
}

bool TQelDBTable::SelectNoLock(std::string_view fields, std::string_view where,
                               std::shared_ptr<IQelDBResultSet>& resultSet, std::string_view orderBy) {
  resultSet.reset();
  return Connection()->ExecuteAndGetResultSet(BuildSelectNoLockSQL(fields, where, {}, orderBy), 0, resultSet);
}

bool TQelDBTable::ExecuteAndGetResultSet(std::string_view sql, std::shared_ptr<IQelDBResultSet>& resultSet) {
  resultSet.reset();
  return Connection()->ExecuteAndGetResultSet(sql, 0, resultSet);
}

bool TQelDBTable::ExecuteAndGetUpdatableResultSet(std::string_view sql, std::shared_ptr<IQelDBResultSet>& resultSet) {
  resultSet.reset();
  return Connection()->ExecuteAndGetResultSet(sql, 1, resultSet);
}

bool TQelDBTable::UpdateWhere(std::string_view setClause, std::string_view where) {
  return Connection()->UpdateRecords(tableName_, setClause, where);
}

bool TQelDBTable::DeleteWhere(std::string_view where) { return Connection()->DeleteRecords(tableName_, where); }

std::int32_t TQelDBTable::RecordCount() {
  try {
    std::shared_ptr<IQelDBResultSet> rows;
    if (!Connection()->ExecuteAndGetResultSet("SELECT COUNT(*) FROM " + tableName_, 0, rows)) return 0;
    const Variant count = FirstValue(*rows);
    return count.IsEmptyOrNull() ? 0 : count.AsInteger();
  } catch (...) {
    return 0;
  }
}

bool TQelDBTable::LoadNameList(std::string_view textColumn, std::string_view numberColumn,
                               IQelNameNumberList* target, std::string_view where, std::string_view orderBy) {
  if (target == nullptr) return false;
  target->Clear();
  std::shared_ptr<IQelDBResultSet> rows;
  if (!Select(std::string(textColumn) + "," + std::string(numberColumn), where, rows, orderBy)) return false;
  for (std::int32_t i = 0; i < rows->RecordCount(); ++i) {
    auto record = rows->GetRecord(i);
    const Variant number = record->GetField(1)->GetValue();
    target->Add(VarToStr(record->GetField(0)->GetValue()), number.IsEmptyOrNull() ? 0 : number.AsInteger());
  }
  return rows->RecordCount() > 0;
}

bool TQelDBTable::UpdateRecord(IQelDBResultSet& resultSet, IQelDBRecord& record) {
  return Connection()->UpdateRecordFromResultSet(tableName_, resultSet, record);
}

bool TQelDBTable::TableExists() { return Connection()->TableExists(tableName_); }

bool TQelDBTable::ColumnExists(std::string_view columnName) {
  auto connection = Connection();
  const std::string table = Literal(field_kind::ZString, Variant(tableName_), *connection);
  const std::string column = Literal(field_kind::ZString, Variant(columnName), *connection);
  std::shared_ptr<IQelDBResultSet> rows;
  const std::string sql = Format(
      "select count(*) from sysobjects t, syscolumns f where (t.xtype='U') and (t.id=f.id) and (t.name=%s) and "
      "(f.name=%s)",
      table.c_str(), column.c_str());
  if (!connection->ExecuteAndGetResultSet(sql, 0, rows)) return false;
  const Variant count = FirstValue(*rows);
  return !count.IsEmptyOrNull() && count.AsInteger() > 0;
}

bool TQelDBTable::BeginTransaction() { return Connection()->BeginTransaction(); }
bool TQelDBTable::EndTransaction() { return Connection()->EndTransaction(); }
bool TQelDBTable::AbortTransaction() { return Connection()->AbortTransaction(); }

// ---- Creating, emptying and dropping ----

std::string TQelDBTable::FieldDefinitionsSQL() {
  auto connection = Connection();
  std::string sql;
  for (std::int32_t i = 0; i < FieldCount(); ++i) {
    if (IsFieldExcluded(i)) continue;
    auto column = fieldProperties_->GetItem(i);
    if (!sql.empty()) sql += ", ";
    sql += "\"" + column->GetName() + "\" " + connection->GetFieldTypeSQL(*column, true);
  }
  return sql;
}

bool TQelDBTable::CreateTable() {
  auto connection = Connection();
  if (!connection->CreateTable(tableName_, "(" + FieldDefinitionsSQL() + ")", btrieveFileName_)) {
    connection->LogADOErrors();
    return false;
  }
  const bool indexed = CreateIndexes();
  if (!indexed) connection->LogADOErrors();
  return indexed;
}

// A segment whose number is not above the one before starts a new index;
// every index counts for the ordinal of a generated name.
std::vector<TQelIndexDefinition> TQelDBTable::GroupIndexes() {
  std::vector<TQelIndexDefinition> indexes;
  std::uint32_t previous = 0;
  for (const auto& segment : indexSegments_) {
    const std::uint32_t number = segment->GetSegment();
    if (indexes.empty() || number <= previous) {
      TQelIndexDefinition& index = indexes.emplace_back();
      const std::string name = segment->GetName();
      index.Name = name.empty() ? GeneratedIndexName(static_cast<int>(indexes.size()), tableName_) : name;
      index.Unique = segment->IsUnique();
    }
    previous = number;
    const std::uint32_t position = segment->GetFieldIndex();
    if (position >= static_cast<std::uint32_t>(FieldCount())) continue;
    if (IsFieldExcluded(static_cast<std::int32_t>(position))) continue;
    indexes.back().Columns.push_back(FieldName(static_cast<std::int32_t>(position)));
    indexes.back().FieldIndexes.push_back(position);
  }
  return indexes;
}

// An index whose columns are all excluded is left out: it has nothing to index.
bool TQelDBTable::CreateIndex(const TQelIndexDefinition& index) {
  if (index.Columns.empty()) return true;
  auto connection = Connection();
  if (connection->GetProviderType() == kProviderBtrieve) return false;
  connection->Execute("CREATE" + std::string(index.Unique ? " UNIQUE" : "") + " INDEX " + index.Name + " ON " +
                      tableName_ + "(" + JoinStrings(index.Columns, ", ") + ")");
  return true;
}

bool TQelDBTable::CreateIndexes() {
  bool created = true;
  for (const TQelIndexDefinition& index : GroupIndexes()) {
    created = CreateIndex(index);
    if (!created) break;
  }
  return created;
}

void TQelDBTable::DropIndexes() {
  auto connection = Connection();
  for (const TQelIndexDefinition& index : GroupIndexes())
    connection->ExecuteQuiet(Format("DROP INDEX %s.%s", tableName_.c_str(), index.Name.c_str()));
}

bool TQelDBTable::EmptyTable() {
  auto connection = Connection();
  if (connection->ObjectExists(tableName_)) return connection->Execute("DELETE FROM " + tableName_);
  return CreateTable();
}

bool TQelDBTable::ClearTable() { return EmptyTable(); }

bool TQelDBTable::DropTable() {
  auto connection = Connection();
  insertProcPrepared_ = false;
  return connection->DropTable(tableName_) && DropInsertProcedure();
}

// ---- Rows for derived tables ----

std::shared_ptr<IQelBaseEntry> TQelDBTable::MakeEntry() {
  auto self = weak_from_this().lock();
  if (!self) throw Exception(Format("Table %s is not held by a shared pointer", tableName_.c_str()));
  std::shared_ptr<IQelBaseEntry> entry = entryFactory_ ? entryFactory_() : std::make_shared<TQelBaseEntry>();
  if (!entry) throw Exception(Format("Table %s made no row", tableName_.c_str()));
  entry->SetTable(self);
  return entry;
}

std::shared_ptr<IQelBaseEntry> TQelDBTable::MakeEntryFromResultSet(std::int32_t index, IQelDBResultSet& resultSet) {
  auto entry = MakeEntry();
  entry->SetRecord(resultSet.GetRecord(index));
  return entry;
}

std::shared_ptr<IInterface> TQelDBTable::GetEntryExtension(IQelBaseEntry&) { return nullptr; }
void TQelDBTable::EntryNotify(IQelBaseEntry&, const Variant&) {}

}  // namespace korvane
