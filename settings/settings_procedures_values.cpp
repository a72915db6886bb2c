// The value procedures of the settings store: writing a value with its data
// row in one call, reading, testing, deleting and listing values.
#include <string>
#include <utility>
#include <vector>

#include "platform/ado/error.h"
#include "platform/ado/field.h"
#include "platform/ado/procedure.h"
#include "platform/ado/recordset.h"
#include "settings/registry_errors.h"
#include "settings/settings_procedures_internal.h"

namespace korvane::hdproc {

using ado::ProcedureCall;
using ado::ProcedureDefinition;

namespace {


int FindValue(ProcedureCall& call, int key, const std::string& name) {
  auto row = call.Query("SELECT ID FROM hd_values WHERE KeyID = ? AND Name = ?", {Variant(key), Variant(name)});
  return row->Eof() ? -1 : row->Fields().Item(0L).Value().AsInteger();
}

// hd_writevalue_complete (owner key, type, size, name, data): creates or
// replaces the value and its one data row, all or nothing.
int WriteValueComplete(ProcedureCall& call) {
  int status = 0;
  try {
    status = StoreValue(call, IntArg(call, 0), IntArg(call, 1), IntArg(call, 2), TextArg(call, 3), call.Arg(4));
  } catch (const ado::EOleException& e) {
    if (IsDeadlock(e)) throw;
    status = Status(HDERR_UNEXPECTED);
  }
  if (status != 0) call.RollbackWork();
  SelectStatus(call, status);
  return status;
}

int ReadValue(ProcedureCall& call) {
  call.Select(
      "SELECT v.DataType, v.DataSize, d.Data FROM hd_values v INNER JOIN hd_data d ON d.ValueID = v.ID "
      "WHERE v.KeyID = ? AND v.Name = ?",
      {Variant(IntArg(call, 0)), Variant(TextArg(call, 1))});
  return 0;
}

int QueryInfoValue(ProcedureCall& call) {
  call.Select("SELECT DataType, DataSize FROM hd_values WHERE KeyID = ? AND Name = ?",
              {Variant(IntArg(call, 0)), Variant(TextArg(call, 1))});
  return 0;
}

int QueryExistsValue(ProcedureCall& call) {
  auto count = call.Query("SELECT count(*) FROM hd_values WHERE KeyID = ? AND Name = ?",
                          {Variant(IntArg(call, 0)), Variant(TextArg(call, 1))});
  const int status = count->Fields().Item(0L).Value().AsInteger() == 1 ? 0 : Status(HDERR_VALUE_NOT_FOUND);
  SelectStatus(call, status);
  return status;
}

int DeleteValue(ProcedureCall& call) {
  int status = 0;
  const int value = FindValue(call, IntArg(call, 0), TextArg(call, 1));
  if (value < 0) {
    status = Status(HDERR_VALUE_NOT_FOUND);
  } else {
    try {
      if (call.Execute("DELETE FROM hd_data WHERE ValueID = ?", {Variant(value)}) != 1)
        status = Status(HDERR_DATA_INCONSISTENT);
      else if (call.Execute("DELETE FROM hd_values WHERE ID = ?", {Variant(value)}) != 1)
        status = Status(HDERR_UNEXPECTED);
    } catch (const ado::EOleException& e) {
      if (IsDeadlock(e)) throw;
      status = Status(HDERR_UNEXPECTED);
    }
    if (status != 0) call.RollbackWork();
  }
  SelectStatus(call, status);
  return status;
}

int EnumValues(ProcedureCall& call) {
  call.Select("SELECT Name AS name FROM hd_values WHERE KeyID = ?", {Variant(IntArg(call, 0))});
  return 0;
}

int ExistsValueInfo(ProcedureCall& call) {
  call.Select("SELECT ID, DataType, DataSize FROM hd_values WHERE KeyID = ? AND Name = ?",
              {Variant(IntArg(call, 0)), Variant(TextArg(call, 1))});
  return 0;
}

ado::ProcedureParameter Name(std::string name) { return TextParam(std::move(name), kMaxNameLength); }

}  // namespace

int StoreValue(ProcedureCall& call, int key, int type, int size, const std::string& name, const Variant& data) {
  if (name.size() > kMaxNameLength) return Status(HDERR_KEY_TOO_LONG);
  if (!KeyExists(call, key)) return Status(HDERR_KEY_NOT_FOUND);
  const Variant bytes = data.IsEmptyOrNull() ? Variant::Null() : Variant::FromBytes(data.AsBytes());
  int value = FindValue(call, key, name);
  if (value < 0) {
    call.Execute("INSERT INTO hd_values (KeyID, Version, DataType, DataSize, Name) VALUES (?, 0, ?, ?, ?)",
                 {Variant(key), Variant(type), Variant(size), Variant(name)});
    value = call.Query("SELECT @@IDENTITY")->Fields().Item(0L).Value().AsInteger();
  } else {
    call.Execute("UPDATE hd_values SET DataType = ?, DataSize = ?, Version = Version + 1 WHERE ID = ?",
                 {Variant(type), Variant(size), Variant(value)});
    // One data row per value: a damaged value with several loses the extras.
    if (call.Execute("UPDATE hd_data SET Data = ?, Version = Version + 1 WHERE ValueID = ?", {bytes, Variant(value)}) ==
        1)
      return 0;
    call.Execute("DELETE FROM hd_data WHERE ValueID = ?", {Variant(value)});
  }
  call.Execute("INSERT INTO hd_data (ValueID, Version, Data) VALUES (?, 0, ?)", {Variant(value), bytes});
  return 0;
}

std::vector<ProcedureDefinition> ValueProcedures() {
  using ado::ProcedureAccess;
  std::vector<ProcedureDefinition> list;
  list.push_back(
      MakeProcedure("hd_writevalue_complete",
                    {Int("@OwnerID"), TypeParam("@DataType"), Int("@DataSize"), Name("@Name"), ImageParam("@Data")},
                    WriteValueComplete, ProcedureAccess::ReadWrite));
  list.push_back(MakeProcedure("hd_readvalue", {Int("@KeyID"), Name("@Name")}, ReadValue, ProcedureAccess::ReadOnly));
  list.push_back(
      MakeProcedure("hd_queryinfovalue", {Int("@idKey"), Name("@Name")}, QueryInfoValue, ProcedureAccess::ReadOnly));
  list.push_back(MakeProcedure("hd_queryexistsvalue", {Int("@idKey"), Name("@szName")}, QueryExistsValue,
                               ProcedureAccess::ReadOnly));
  list.push_back(
      MakeProcedure("hd_deletevalue", {Int("@idKey"), Name("@strValue")}, DeleteValue, ProcedureAccess::ReadWrite));
  list.push_back(MakeProcedure("hd_enumvalues", {Int("@OwnerID")}, EnumValues, ProcedureAccess::ReadOnly));
  list.push_back(MakeProcedure("hd_existsvalueinfo", {Int("@OwnerID"), Name("@Name")}, ExistsValueInfo,
                               ProcedureAccess::ReadOnly));
  return list;
}

}  // namespace korvane::hdproc
