#include "database/tests/procedure_test_support.h"

#include <unistd.h>

#include <atomic>
#include <stdexcept>

#include "database/field_kinds.h"
#include "database/schema_records.h"
#include "foundation/sql/canonical_date.h"
#include "foundation/core/format.h"
#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/field.h"
#include "platform/ado/parameter.h"
#include "platform/ado/recordset.h"

namespace korvane::dbtest {

namespace {

std::string ColumnType(const TQelDBFieldDefRec& field) {
  switch (field.SchemaType) {
    case schema_type::AutoInc:
      return Format("int IDENTITY(%d, %d)", field.IdentitySeed, field.IdentityIncrement);
    case schema_type::Integer:
      return field.Size == 8 ? "bigint" : field.Size == 4 ? "int" : "smallint";
    case schema_type::Float:
      return field.Size == 4 ? "real" : "float";
    case schema_type::Date:
    case schema_type::Time:
    case schema_type::DateTime:
    case schema_type::Stamp:
      return "datetime";
    case schema_type::Logical:
      return "bit";
    case schema_type::ZString:
      return Format("varchar(%d)", field.Size - 1);
    case schema_type::Note:
      return "text";
    case schema_type::LVar:
      return "image";
    default:
      throw std::invalid_argument(Format("no column type for schema type %d", field.SchemaType));
  }
}

std::string Cell(const Variant& value) { return value.IsNull() ? "NULL" : value.AsString(); }

}  // namespace

std::string CreateTableStatement(const TQelDBTableDefinition& table) {
  std::string sql = "CREATE TABLE " + std::string(table.TableName) + " (";
  bool first = true;
  for (const TQelDBFieldDefRec& field : table.FieldDefs) {
    if (!first) sql += ", ";
    first = false;
    sql += std::string(field.Name) + " " + ColumnType(field);
    if (field.SchemaType == schema_type::AutoInc) sql += " PRIMARY KEY";
    if (!field.AllowNull()) sql += " NOT NULL";
  }
  return sql + ")";
}

CallResult CallProcedure(const std::shared_ptr<ado::Connection>& connection, const std::string& name,
                         const std::vector<Variant>& arguments) {
  ado::Command command;
  command.SetActiveConnection(connection);
  command.SetCommandText(name);
  command.SetCommandType(ado::adCmdStoredProc);
  command.Parameters().Refresh();
  for (std::size_t i = 0; i < arguments.size(); ++i)
    command.Parameters().Item(static_cast<long>(i + 1)).SetValue(arguments[i]);
  auto recordset = command.Execute();
  CallResult result;
  result.ReturnValue = command.Parameters().Item(0L).Value().AsInteger();
  if (!recordset || recordset->State() != ado::adStateOpen) return result;
  result.HasResult = true;
  auto& fields = recordset->Fields();
  for (long i = 0; i < fields.Count(); ++i) result.Columns.push_back(fields.Item(i).Name());
  for (; !recordset->Eof(); recordset->MoveNext()) {
    std::string row;
    std::vector<Variant> values;
    for (long i = 0; i < fields.Count(); ++i) {
      values.push_back(fields.Item(i).Value());
      row += (i ? "|" : "") + Cell(values.back());
    }
    result.Rows.push_back(row);
    result.Values.push_back(std::move(values));
  }
  return result;
}

std::string SqlDate(const std::string& text) {
  TDateTime value = 0;
  if (!ParseCanonicalDate(text, value)) throw std::invalid_argument("not a date: " + text);
  return "'" + FormatCanonicalDate(value) + "'";
}

}  // namespace korvane::dbtest
