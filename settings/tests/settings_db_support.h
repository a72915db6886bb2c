#pragma once
// A fresh settings database per test: a temporary SQLite file holding the
// store's tables and procedures, removed afterwards.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/format.h"
#include "foundation/core/variant.h"
#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/field.h"
#include "platform/ado/parameter.h"
#include "platform/ado/recordset.h"
#include "platform/ado/tests/test_database.h"
#include "settings/settings_procedures.h"

namespace korvane::testing {

/// The layer's temporary database with the store's tables and procedures.
class SettingsDatabase : public ado::testing::TempDatabase {
 public:
  SettingsDatabase() { CreateSettingsStore(*Connect()); }
};

/// A cell as text: NULL for null, 0x.. for bytes.
inline std::string CellText(const Variant& value) {
  if (value.IsNull()) return "NULL";
  if (value.Type() != VarType::ByteArray) return value.AsString();
  std::string text = "0x";
  char digits[3];
  for (std::uint8_t b : value.AsBytes()) {
    std::snprintf(digits, sizeof digits, "%02X", b);
    text += digits;
  }
  return text;
}

/// Every row of the first rowset, cells joined by "|".
inline std::vector<std::string> RowsOf(std::shared_ptr<ado::Recordset> rows) {
  while (rows && rows->State() != ado::adStateOpen) rows = rows->NextRecordset();
  std::vector<std::string> out;
  if (!rows) return out;
  for (; !rows->Eof(); rows->MoveNext()) {
    std::string row;
    for (long i = 0; i < rows->Fields().Count(); ++i) row += (i ? "|" : "") + CellText(rows->Fields().Item(i).Value());
    out.push_back(row);
  }
  return out;
}

inline std::vector<std::string> Rows(ado::Connection& connection, const std::string& sql) {
  return RowsOf(connection.Execute(sql));
}

/// Calls a procedure with bound arguments (integers, texts, bytes, nulls).
inline std::vector<std::string> Call(const std::shared_ptr<ado::Connection>& connection, const std::string& name,
                                     const std::vector<Variant>& arguments) {
  ado::Command command;
  command.SetActiveConnection(connection);
  command.SetCommandText(name);
  command.SetCommandType(ado::adCmdStoredProc);
  for (const Variant& argument : arguments) {
    ado::DataTypeEnum type = ado::adInteger;
    if (argument.Type() == VarType::String) type = ado::adVarChar;
    if (argument.Type() == VarType::ByteArray) type = ado::adLongVarBinary;
    command.Parameters().Append(command.CreateParameter("", type, ado::adParamInput, 0, argument));
  }
  return RowsOf(command.Execute());
}

}  // namespace korvane::testing
