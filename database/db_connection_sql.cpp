// The connection's provider-specific statements and existence tests.
#include "database/db_connection.h"
#include "database/result_set_intf.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "platform/ado/connection.h"
#include "platform/ado/field.h"
#include "platform/ado/recordset.h"

namespace korvane {

std::string TQelDBConnection::GetFieldTypeSQL(IQelDBFieldProperties& properties, bool withConstraints) {
  return Dialect().FieldTypeSQL(properties, withConstraints);
}

std::string TQelDBConnection::FormatSQLValue(const Variant& value, std::int32_t fieldType) {
  return Dialect().FormatSQLValue(value, fieldType);
}

std::string TQelDBConnection::GetLiteralPrefix(std::int32_t fieldType) { return TSQLDialect::LiteralPrefix(fieldType); }
std::string TQelDBConnection::GetLiteralSuffix(std::int32_t fieldType) { return TSQLDialect::LiteralSuffix(fieldType); }
std::string TQelDBConnection::GetADOLiteralPrefix(std::int32_t adoType) {
  return TSQLDialect::ADOLiteralPrefix(adoType);
}
std::string TQelDBConnection::GetADOLiteralSuffix(std::int32_t adoType) {
  return TSQLDialect::ADOLiteralSuffix(adoType);
}

bool TQelDBConnection::CreateTable(std::string_view name, std::string_view definition, std::string_view location) {
  // The catalogue query is SQL Server's; the dictionary products ask their dictionary.
  const bool exists = providerType_ == kProviderSQLServer ? TableExists(name) : DictionaryTableExists(name);
  if (exists) return false;
  return Execute(Dialect().CreateTableSQL(name, definition, location));
}

bool TQelDBConnection::DropTable(std::string_view name) {
  try {
    if (!ObjectExists(name)) return true;
    return Execute(TSQLDialect::DropTableSQL(name));
  } catch (...) {
    return false;
  }
}

bool TQelDBConnection::UpdateRecordFromResultSet(std::string_view table, IQelDBResultSet& resultSet,
                                                 IQelDBRecord& record) {
  return Execute(Dialect().UpdateRecordFromResultSetSQL(table, resultSet, record));
}

bool TQelDBConnection::UpdateRecords(std::string_view table, std::string_view setClause, std::string_view condition) {
  return Execute(TSQLDialect::UpdateRecordsSQL(table, setClause, condition));
}

bool TQelDBConnection::DeleteRecords(std::string_view table, std::string_view condition) {
  return Execute(TSQLDialect::DeleteRecordsSQL(table, condition));
}

bool TQelDBConnection::UpdateRecordFromProperties(std::string_view table, IQelDBFieldPropertiesList& columns,
                                                  IQelDBRecord& record) {
  return Execute(Dialect().UpdateRecordFromPropertiesSQL(table, columns, record));
}

bool TQelDBConnection::InsertRecordClassic(std::string_view table, std::string_view columns, std::string_view values) {
  const std::string sql = Dialect().InsertRecordClassicSQL(table, columns, values);
  if (sql.empty()) return false;
  try {
    return Execute(sql);
  } catch (...) {
    RaiseChained(Format("InsertRecordClassic Table %.*s", static_cast<int>(table.size()), table.data()));
  }
}

bool TQelDBConnection::CreateDatabase(std::string_view name, std::string_view location) {
  return Execute(Dialect().CreateDatabaseSQL(name, location));
}

bool TQelDBConnection::DropDatabase(std::string_view name, std::string_view location) {
  return Execute(Dialect().DropDatabaseSQL(name, location));
}

bool TQelDBConnection::TableExists(std::string_view name) {
  auto rows = ADO()->Execute(TSQLDialect::TableExistsSQL(name));
  bool exists = false;
  if (rows && rows->State() == ado::adStateOpen && !rows->Eof()) {
    const Variant value = rows->Fields().Item(0L).Value();
    exists = !value.IsNull() && value.AsInteger() == 1;
  }
  DebugOut(Format("1 TableExists:%.*s %s", static_cast<int>(name.size()), name.data(), exists ? "Yes" : "No"));
  return exists;
}

bool TQelDBConnection::ObjectExists(std::string_view name) {
  if (providerType_ == kProviderBtrieve || providerType_ == kProviderPervasiveSQL) return DictionaryTableExists(name);
  try {
    return Execute(TSQLDialect::ObjectExistsSQL(name));
  } catch (...) {
    DebugOut(Format("ObjectExists %.*s [%s]", static_cast<int>(name.size()), name.data(),
                    CurrentExceptionMessage().c_str()));
    return false;
  }
}

bool TQelDBConnection::StoredProcExists(std::string_view name) {
  try {
    if (providerType_ != kProviderBtrieve && providerType_ != kProviderPervasiveSQL) return ObjectExists(name);
    std::shared_ptr<IQelDBResultSet> rows;
    return ExecuteAndGetResultSet(TSQLDialect::DictionaryProcSQL(name), 0, rows) && rows->RecordCount() > 0;
  } catch (...) {
    return false;
  }
}

bool TQelDBConnection::DictionaryTableExists(std::string_view name) {
  try {
    std::shared_ptr<IQelDBResultSet> rows;
    return ExecuteAndGetResultSet(TSQLDialect::DictionaryTableSQL(name), 0, rows) && rows->RecordCount() > 0;
  } catch (...) {
    return false;
  }
}

}  // namespace korvane
