// The base table's inserts: the stored insert procedure and its shared
// command, plain INSERT statements, inserts from name and value pairs,
// identity insert and the bulk-insert procedures.
#include <typeindex>

#include "database/base_entry_intf.h"
#include "database/base_table.h"
#include "database/db_connection_intf.h"
#include "database/field_kinds.h"
#include "database/result_set_intf.h"
#include "database/schema_defs.h"
#include "database/sql_dialect.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/text/text.h"
#include "platform/ado/command.h"
#include "platform/ado/parameter.h"

namespace korvane {

namespace {

constexpr std::size_t kProcedureNameBytes = 20;
constexpr std::size_t kPervasiveMaxBytes = 4097;  // a byte array's upper bound of 4096
constexpr std::int32_t kNoIdentity = -1;

// The values of an insert as a trace and an error show them.
std::string ValueDump(const std::vector<Variant>& values) {
  std::string dump = "Fields: ";
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Variant& value = values[i];
    const std::string text =
        value.IsArray() ? Format("(%zu bytes)", value.Type() == VarType::ByteArray ? value.AsBytes().size() : 0)
                        : VarToStr(value);
    dump += Format(",%zu) %s", i, text.c_str());
  }
  return dump;
}

// Runs one stage of an insert through the procedure; a failure traces the
// ADO errors and is raised with the stage's own text.
template <typename Body, typename Message>
void Stage(IQelDBConnection& connection, Body&& body, Message&& message) {
  try {
    body();
  } catch (...) {
    const std::string inner = CurrentExceptionMessage();
    connection.LogADOErrors();
    throw Exception(message(inner));
  }
}

// A key per table class: every object of one class on one thread connection
// shares the command.
std::intptr_t CommandKey(const std::type_info& type) {
  const auto key = static_cast<std::intptr_t>(std::type_index(type).hash_code());
  return key == 0 ? 1 : key;
}

}  // namespace

std::string TQelDBTable::InsertProcedureName() { return std::string(Utf8Cut("SPI" + tableName_, kProcedureNameBytes)); }

bool TQelDBTable::IsInsertColumn(std::int32_t position) {
  return !IsFieldExcluded(position) && !fieldProperties_->GetItem(position)->IsAutoIncrement();
}

std::shared_ptr<ado::Command> TQelDBTable::GetCommand() {
  return Connection()->GetThreadConnectionObj()->GetCommand(CommandKey(typeid(*this)));
}

// ---- The stored insert procedure ----

std::string TQelDBTable::InsertProcedureSQL() {
  auto connection = Connection();
  const std::int32_t provider = connection->GetProviderType();
  const bool sqlServer = provider == kProviderSQLServer;
  const bool pervasive = provider == kProviderPervasiveSQL;
  const std::string parameterPrefix = sqlServer ? "@" : pervasive ? "IN :" : "";
  const std::string valuePrefix = sqlServer ? "@" : pervasive ? ":" : "";

  std::string parameters = pervasive ? "OUT :RETURN_VALUE INTEGER" : "";
  std::string columns;
  std::string values;
  for (std::int32_t i = 0; i < FieldCount(); ++i) {
    if (!IsInsertColumn(i)) continue;
    auto column = fieldProperties_->GetItem(i);
    const std::string name = column->GetName();
    if (!parameters.empty()) parameters += ",";
    parameters += " " + parameterPrefix + "V_" + name + " " + connection->GetFieldTypeSQL(*column, false);
    if (!columns.empty()) columns += ",";
    columns += "\"" + name + "\"";
    if (!values.empty()) values += ",";
    values += " " + valuePrefix + "V_" + name;
  }

  std::string sql = "CREATE PROCEDURE [dbo]." + InsertProcedureName();
  if (pervasive) sql += "(";
  sql += parameters;
  sql += sqlServer ? " AS" : pervasive ? ");" : "";
  if (pervasive) sql += " BEGIN";
  sql += " INSERT INTO " + tableName_;
  if ((sqlServer || pervasive) && !columns.empty()) sql += " (" + columns + ")";
  sql += " VALUES (" + values + ")";
  if (pervasive) {
    sql += ";";
    sql += " SELECT MAX(\"UNIQUEID\") INTO :RETURN_VALUE FROM \"" + tableName_ + "\";";
  }
  if (sqlServer && AutoIncFieldIndex() >= 0) sql += " RETURN @@IDENTITY";
  if (pervasive) sql += " END;";
  return sql;
}

bool TQelDBTable::CreateInsertProcedure() {
  auto connection = Connection();
  // Inside a transaction the procedure (or its creation) may still be rolled
  // back: it is taken as made for good only when no transaction is open.
  const bool lasting = connection->GetTransactionDepth() == 0;
  if (connection->StoredProcExists(InsertProcedureName())) {
    insertProcPrepared_ = lasting;
    return true;
  }
  if (connection->IsAppRoleActive())
    throw Exception(Format("Stored Procedure Cannot be Created while Using Application Roles %s on %s",
                           "InsertViaTableCommandObj", tableName_.c_str()));
  try {
    connection->Execute(InsertProcedureSQL());
  } catch (...) {
    // Another connection may have made it between the check and here.
    if (!connection->StoredProcExists(InsertProcedureName())) throw;
  }
  insertProcPrepared_ = lasting;
  return true;
}

bool TQelDBTable::DropInsertProcedure() {
  auto connection = Connection();
  const std::string name = InsertProcedureName();
  if (!connection->StoredProcExists(name)) return true;
  return connection->Execute("DROP PROCEDURE " + name);
}

// One value per column that is not excluded and not an identity column; the
// kind's default stands for a column the record does not hold.
std::vector<Variant> TQelDBTable::InsertValues(IQelDBRecord* record) {
  const bool pervasive = Connection()->GetProviderType() == kProviderPervasiveSQL;
  std::vector<Variant> values;
  for (std::int32_t i = 0; i < FieldCount(); ++i) {
    if (!IsInsertColumn(i)) continue;
    const std::int32_t kind = fieldProperties_->GetItem(i)->GetFieldType();
    std::shared_ptr<IQelDBField> field;
    Variant value;
    if (record != nullptr && record->GetFieldByIndexProperty(i, field)) {
      try {
        value = field->GetValue();
      } catch (...) {
        value = Variant::Null();
      }
    } else {
      value = DefaultValueForKind(kind);
    }
    if (pervasive && value.Type() == VarType::ByteArray && value.AsBytes().size() > kPervasiveMaxBytes)
      value = DefaultValueForKind(kind);
    values.push_back(std::move(value));
  }
  return values;
}

bool TQelDBTable::InsertViaTableCommandObj(IQelDBRecord* record, std::int32_t& newId) {
  newId = kNoIdentity;
  try {
    if (!insertProcPrepared_) CreateInsertProcedure();
    auto connection = Connection();
    const std::string procedure = InsertProcedureName();
    const std::vector<Variant> values = InsertValues(record);
    const long wanted = static_cast<long>(values.size()) + 1;
    std::shared_ptr<ado::Command> command;
    try {
      // The command is shared by the table class: another table of the class,
      // or a bulk insert, may have left its own procedure in it.
      Stage(
          *connection,
          [&] {
            command = GetCommand();
            if (command->CommandText() != procedure) {
              command->SetCommandText(procedure);
              command->SetCommandType(ado::adCmdStoredProc);
              command->Parameters().Clear();
            }
          },
          [&](const std::string& inner) { return Format("[3 AutoID] [%s on %s]", inner.c_str(), procedure.c_str()); });
      Stage(
          *connection,
          [&] {
            ado::Parameters& parameters = command->Parameters();
            if (parameters.Count() != wanted) parameters.Refresh();
            if (parameters.Count() < wanted)
              throw Exception(Format("Table \"%s\" [ADO Refresh on Params Failed Incorrect Fields %ld of %ld]",
                                     tableName_.c_str(), parameters.Count(), wanted));
          },
          [&](const std::string& inner) { return Format("[4 AutoID] [%s on %s]", inner.c_str(), procedure.c_str()); });
      for (std::size_t i = 0; i < values.size(); ++i) {
        Stage(
            *connection,
            [&] {
              ado::Parameter& parameter = command->Parameters().Item(static_cast<long>(i) + 1);
              const Variant& value = values[i];
              if (value.Type() == VarType::ByteArray) {
                std::vector<std::uint8_t> bytes = value.AsBytes();
                if (bytes.empty()) bytes.assign(4, 0xFF);
                parameter.SetSize(static_cast<long>(bytes.size()));
                parameter.SetValue(Variant::FromBytes(std::move(bytes)));
              } else {
                parameter.SetValue(value);
              }
            },
            [&](const std::string& inner) {
              return Format("[%s on %s index %zu (%s)]", inner.c_str(), procedure.c_str(), i,
                            ValueDump(values).c_str());
            });
      }
      Stage(
          *connection,
          [&] {
            command->Execute(nullptr, ado::adExecuteNoRecords);
            const Variant answer = connection->GetProviderType() == kProviderPervasiveSQL
                                       ? command->Parameters().Item(0L).Value()
                                       : command->Parameters().Item(connection->GetReturnValueName()).Value();
            newId = answer.IsEmptyOrNull() ? kNoIdentity : answer.AsInteger();
          },
          [&](const std::string& inner) {
            return Format("[1 AutoID] [%s with \"%s\"]", inner.c_str(), ValueDump(values).c_str());
          });
    } catch (...) {
      throw Exception(Format("[2 AutoID] [%s on %s]", CurrentExceptionMessage().c_str(), procedure.c_str()));
    }
    return newId != kNoIdentity;
  } catch (...) {
    throw Exception(ChainMessage("InsertViaTableCommandObj", CurrentExceptionMessage()));
  }
}

// ---- Plain inserts ----

bool TQelDBTable::InsertFields(IQelDBRecord& record, bool withIdentity) {
  auto connection = Connection();
  std::string columns;
  std::string values;
  for (std::int32_t i = 0; i < record.FieldCount(); ++i) {
    auto field = record.GetField(i);
    const std::int32_t position = field->GetIndex();
    if (position < 0 || position >= FieldCount() || IsFieldExcluded(position)) continue;
    auto column = fieldProperties_->GetItem(position);
    if (!withIdentity && column->IsAutoIncrement()) continue;
    if (!columns.empty()) {
      columns += ",";
      values += ",";
    }
    columns += "\"" + column->GetName() + "\"";
    values += Literal(column->GetFieldType(), field->GetValue(), *connection);
  }
  return connection->InsertRecordClassic(tableName_, columns, values);
}

bool TQelDBTable::InsertRecord(IQelDBRecord& record) { return InsertFields(record, identityInsert_); }
bool TQelDBTable::InsertRecordAll(IQelDBRecord& record) { return InsertFields(record, true); }

bool TQelDBTable::InsertFast(IQelDBRecord& record) {
  try {
    return InsertRecord(record);
  } catch (...) {
    throw Exception(ChainMessage("InsertFast", CurrentExceptionMessage()));
  }
}

bool TQelDBTable::InsertViaTableResultSet(IQelDBRecord&) {
  std::shared_ptr<IQelDBResultSet> rows;
  Connection()->TableResultSet(tableName_, rows);
  return false;
}

bool TQelDBTable::AddRecordToTableResultSet(const std::shared_ptr<IQelDBResultSet>&,
                                            const std::shared_ptr<IQelDBRecord>&) {
  return false;
}

std::string TQelDBTable::BuildInsertSQL(IQelDBRecord& record) {
  auto connection = Connection();
  std::string columns;
  std::string values;
  for (std::int32_t i = 0; i < record.FieldCount(); ++i) {
    auto field = record.GetField(i);
    const std::int32_t position = field->GetIndex();
    if (position < 0 || position >= FieldCount() || !IsInsertColumn(position)) continue;
    auto column = fieldProperties_->GetItem(position);
    if (!columns.empty()) {
      columns += ",";
      values += ",";
    }
    columns += column->GetName();
    values += Literal(column->GetFieldType(), field->GetValue(), *connection);
  }
  return "INSERT INTO " + tableName_ + " (" + columns + ") VALUES (" + values + ")";
}

std::string TQelDBTable::BuildWhereSQL(IQelDBRecord& record) {
  auto connection = Connection();
  std::string terms;
  for (std::int32_t i = 0; i < record.FieldCount(); ++i) {
    auto field = record.GetField(i);
    const std::int32_t position = field->GetIndex();
    if (position < 0 || position >= FieldCount() || !IsInsertColumn(position)) continue;
    auto column = fieldProperties_->GetItem(position);
    if (!terms.empty()) terms += " and ";
    terms += "(" + column->GetName() + "=" + Literal(column->GetFieldType(), field->GetValue(), *connection) + ")";
  }
  return "WHERE (" + terms + ")";
}

std::string TQelDBTable::BuildValueSignature(IQelDBRecord& record) {
  static const std::string kMarker = "!@#$%^&*";
  auto connection = Connection();
  std::vector<std::string> slots(static_cast<std::size_t>(FieldCount()));
  if (!slots.empty()) slots[0] = kMarker;
  for (std::int32_t i = 0; i < record.FieldCount(); ++i) {
    auto field = record.GetField(i);
    const std::int32_t position = field->GetIndex();
    if (position < 0 || position >= FieldCount()) continue;
    auto column = fieldProperties_->GetItem(position);
    const std::string name = column->GetName();
    std::string& slot = slots[static_cast<std::size_t>(position)];
    if (IsFieldExcluded(position) || AsciiSameText(name, "FILEKEY") || AsciiSameText(name, "OWNERID")) {
      slot = kMarker;
    } else if (!column->IsAutoIncrement()) {
      slot = Literal(column->GetFieldType(), field->GetValue(), *connection);
    }
  }
  std::string signature;
  bool first = true;
  for (const std::string& slot : slots) {
    if (slot == kMarker) continue;
    if (!first) signature += "|";
    signature += slot;
    first = false;
  }
  return signature;
}

// ---- Inserts from names and values ----

namespace {

void CheckPairs(std::span<const std::string_view> names, std::span<const Variant> values) {
  if (names.size() != values.size())
    throw Exception(Format("%zu column names for %zu values", names.size(), values.size()));
}

}  // namespace

bool TQelDBTable::InsertFromArgs(std::span<const std::string_view> names, std::span<const Variant> values) {
  CheckPairs(names, values);
  auto connection = Connection();
  std::string columns;
  std::string texts;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string name(names[i]);
    const std::int32_t position = FieldIndexByName(name);
    if (position < 0) RaiseFormat("Field %s not part of table %s", name.c_str(), tableName_.c_str());
    if (values[i].Type() == VarType::Array)
      RaiseFormat("Field %s passed as pointer not value for insert into %s", name.c_str(), tableName_.c_str());
    auto column = fieldProperties_->GetItem(position);
    if (column->IsAutoIncrement()) continue;
    if (!columns.empty()) {
      columns += ",";
      texts += ",";
    }
    columns += "\"" + column->GetName() + "\"";
    texts += Literal(column->GetFieldType(), values[i], *connection);
  }
  return connection->InsertRecordClassic(tableName_, columns, texts);
}

bool TQelDBTable::BuildEntryRecordFromArgs(std::span<const std::string_view> names, std::span<const Variant> values,
                                           std::shared_ptr<IQelBaseEntry>& entry) {
  entry.reset();
  try {
    CheckPairs(names, values);
    auto row = MakeEntry();
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string name(names[i]);
      const std::int32_t position = FieldIndexByName(name);
      if (position < 0) RaiseFormat("Field %s not part of table %s", name.c_str(), tableName_.c_str());
      if (values[i].Type() == VarType::Array)
        RaiseFormat("Field %s passed as pointer not value for insert into %s", name.c_str(), tableName_.c_str());
      if (fieldProperties_->GetItem(position)->IsAutoIncrement()) continue;
      row->AssignFieldValueByName(name, values[i]);
    }
    entry = std::move(row);
    return true;
  } catch (...) {
    throw Exception(ChainMessage("BuildEntryRecordFromArgs", CurrentExceptionMessage()));
  }
}

bool TQelDBTable::InsertFromArgsViaTableResultSet(std::span<const std::string_view> names,
                                                  std::span<const Variant> values) {
  std::shared_ptr<IQelDBResultSet> rows;
  Connection()->TableResultSet(tableName_, rows);
  std::shared_ptr<IQelBaseEntry> entry;
  BuildEntryRecordFromArgs(names, values, entry);
  return false;
}

// ---- Identity insert ----

bool TQelDBTable::IdentityInsertOn() {
  auto connection = Connection();
  connection->Execute("set nocount on");
  const bool on = connection->Execute(Format("set identity_insert [dbo].[%s] on", tableName_.c_str()));
  if (on) identityInsert_ = true;
  return on;
}

bool TQelDBTable::IdentityInsertOff() {
  auto connection = Connection();
  connection->Execute("set nocount off");
  const bool off = connection->Execute(Format("set identity_insert [dbo].[%s] off", tableName_.c_str()));
  if (off) identityInsert_ = false;
  return off;
}

// ---- Bulk-insert procedures ----

bool TQelDBTable::RunBulkInsertProc(const char* operation, std::span<const Variant> values) {
  try {
    auto connection = Connection();
    auto command = GetCommand();
    command->SetCommandText("SPI" + tableName_ + "_BULKINSERT");
    command->SetCommandType(ado::adCmdStoredProc);
    ado::Parameters& parameters = command->Parameters();
    parameters.Refresh();
    for (std::size_t i = 0; i < values.size(); ++i) parameters.Item(static_cast<long>(i) + 1).SetValue(values[i]);
    command->Execute(nullptr, ado::adExecuteNoRecords);
    const Variant answer = parameters.Item(connection->GetReturnValueName()).Value();
    return !answer.IsEmptyOrNull() && answer.AsInteger() == 0;
  } catch (...) {
    throw Exception(ChainMessage(operation, CurrentExceptionMessage()));
  }
}

bool TQelDBTable::ExecuteBulkInsertProc(std::int32_t value1, std::int32_t value4, TDateTime date2, TDateTime date3,
                                        std::string_view text5) {
  const Variant values[] = {Variant(value1), Variant::FromDate(date2), Variant::FromDate(date3), Variant(value4),
                            Variant(text5)};
  return RunBulkInsertProc("ExecuteBulkInsertProc", values);
}

bool TQelDBTable::ExecuteBulkInsertProcEx(std::int32_t value1, std::int32_t value4, std::int32_t value5,
                                          TDateTime date2, TDateTime date3, std::string_view text6) {
  const Variant values[] = {Variant(value1), Variant::FromDate(date2), Variant::FromDate(date3),
                            Variant(value4), Variant(value5),          Variant(text6)};
  return RunBulkInsertProc("ExecuteBulkInsertProcEx", values);
}

}  // namespace korvane
