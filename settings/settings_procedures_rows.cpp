// Row-level procedures of the settings store: single rows of hd_keys,
// hd_values and hd_data found, tested, inserted and updated by identifier.
// Updates and inserts answer the statement's error number (0 for none) in
// their first column, as @@ERROR would.
#include <string>
#include <utility>
#include <vector>

#include "platform/ado/error.h"
#include "platform/ado/field.h"
#include "platform/ado/procedure.h"
#include "platform/ado/recordset.h"
#include "settings/settings_procedures_internal.h"

namespace korvane::hdproc {

using ado::ProcedureCall;
using ado::ProcedureDefinition;

namespace {

constexpr const char* kKeyColumns = "SELECT ID, OwnerID, Version, Name FROM hd_keys";
constexpr const char* kValueColumns = "SELECT ID, KeyID, Version, DataType, DataSize, Name FROM hd_values";
constexpr const char* kDataColumns = "SELECT ID, ValueID, Version, Data FROM hd_data";

[[noreturn]] void InvalidType(ProcedureCall& call, const char* message) { call.RaiseError(message, 18); }

// The error number a failed statement leaves in @@ERROR.
int ErrorNumber(const ado::EOleException& e) { return e.NativeError() != 0 ? e.NativeError() : 50000; }

// Runs an UPDATE of one row by identifier and answers (error number, new
// version); the version is null when no row matched. The root key is never
// updated.
int UpdateRow(ProcedureCall& call, const char* table, const std::string& assignments, std::vector<Variant> params,
              int id, bool tooLong) {
  int error = 0;
  Variant version = Variant::Null();
  if (tooLong) {
    error = kErrorTruncated;
  } else {
    try {
      params.emplace_back(id);
      const bool keys = std::string_view(table) == "hd_keys";
      if (call.Execute(std::string("UPDATE ") + table + " SET " + assignments + ", Version = Version + 1 WHERE ID = ?" +
                           (keys ? " AND ID <> 0" : ""),
                       std::move(params)) == 1) {
        auto row = call.Query(std::string("SELECT Version FROM ") + table + " WHERE ID = ?", {Variant(id)});
        if (!row->Eof()) version = row->Fields().Item(0L).Value();
      }
    } catch (const ado::EOleException& e) {
      if (IsDeadlock(e)) throw;
      error = ErrorNumber(e);
    }
  }
  call.SelectValues({"Error", "Version"}, {{Variant(error), version}});
  return 0;
}

// Runs an INSERT and answers (error number, new identity).
int InsertRow(ProcedureCall& call, const std::string& insert, std::vector<Variant> params, bool tooLong) {
  int error = 0;
  Variant identity = Variant::Null();
  if (tooLong) {
    error = kErrorTruncated;
  } else {
    try {
      call.Execute(insert, std::move(params));
      identity = call.Query("SELECT @@IDENTITY")->Fields().Item(0L).Value();
    } catch (const ado::EOleException& e) {
      if (IsDeadlock(e)) throw;
      error = ErrorNumber(e);
    }
  }
  call.SelectValues({"Error", "ID"}, {{Variant(error), identity}});
  return 0;
}

int FindTypeOwnerName(ProcedureCall& call) {
  const Variant owner(IntArg(call, 1));
  const Variant name(TextArg(call, 2));
  switch (IntArg(call, 0)) {
    case 0:
      call.Select(std::string(kKeyColumns) + " WHERE OwnerID = ? AND Name = ?", {owner, name});
      return 0;
    case 1:
      call.Select(std::string(kValueColumns) + " WHERE KeyID = ? AND Name = ?", {owner, name});
      return 0;
    default:
      InvalidType(call, "Invalid \"TypeId\" argument");
  }
}

const char* TableOfType(int type) {
  switch (type) {
    case 0:
      return "hd_keys";
    case 1:
      return "hd_values";
    case 2:
      return "hd_data";
    default:
      return nullptr;
  }
}

int Exists(ProcedureCall& call) {
  const char* table = TableOfType(IntArg(call, 0));
  if (!table) {
    call.SelectValues({"Count"}, {{Variant(0)}});
    return 0;
  }
  call.Select(std::string("SELECT count(*) AS Count FROM ") + table + " WHERE ID = ?", {Variant(IntArg(call, 1))});
  return 0;
}

int FindTypeOwner(ProcedureCall& call) {
  const Variant owner(IntArg(call, 1));
  switch (IntArg(call, 0)) {
    case 0:
      call.Select(std::string(kKeyColumns) + " WHERE OwnerID = ? AND ID <> 0", {owner});
      return 0;
    case 1:
      call.Select(std::string(kValueColumns) + " WHERE KeyID = ?", {owner});
      return 0;
    case 2:
      call.Select(std::string(kDataColumns) + " WHERE ValueID = ?", {owner});
      return 0;
    default:
      InvalidType(call, "Invalid @TypeId argument");
  }
}

int FindTypeId(ProcedureCall& call) {
  const Variant id(IntArg(call, 1));
  switch (IntArg(call, 0)) {
    case 0:
      call.Select(std::string(kKeyColumns) + " WHERE ID = ?", {id});
      return 0;
    case 1:
      call.Select(std::string(kValueColumns) + " WHERE ID = ?", {id});
      return 0;
    case 2:
      call.Select(std::string(kDataColumns) + " WHERE ID = ?", {id});
      return 0;
    default:
      InvalidType(call, "Invalid @TypeId argument");
  }
}

int UpdateKey(ProcedureCall& call) {
  const std::string name = TextArg(call, 1);
  return UpdateRow(call, "hd_keys", "Name = ?", {Variant(name)}, IntArg(call, 0), name.size() > kMaxNameLength);
}

int UpdateValue(ProcedureCall& call) {
  const std::string name = TextArg(call, 3);
  return UpdateRow(call, "hd_values", "DataType = ?, DataSize = ?, Name = ?",
                   {Variant(IntArg(call, 1)), Variant(IntArg(call, 2)), Variant(name)}, IntArg(call, 0),
                   name.size() > kMaxNameLength);
}

Variant DataArg(const ProcedureCall& call, std::size_t index) {
  const Variant& data = call.Arg(index);
  return data.IsEmptyOrNull() ? Variant::Null() : Variant::FromBytes(data.AsBytes());
}

int UpdateData(ProcedureCall& call) {
  return UpdateRow(call, "hd_data", "Data = ?", {DataArg(call, 1)}, IntArg(call, 0), false);
}

int WriteKey(ProcedureCall& call) {
  const std::string name = TextArg(call, 1);
  return InsertRow(call, "INSERT INTO hd_keys (OwnerID, Version, Name) VALUES (?, 0, ?)",
                   {Variant(IntArg(call, 0)), Variant(name)}, name.size() > kMaxNameLength);
}

int WriteValue(ProcedureCall& call) {
  const std::string name = TextArg(call, 3);
  return InsertRow(call, "INSERT INTO hd_values (KeyID, Version, DataType, DataSize, Name) VALUES (?, 0, ?, ?, ?)",
                   {Variant(IntArg(call, 0)), Variant(IntArg(call, 1)), Variant(IntArg(call, 2)), Variant(name)},
                   name.size() > kMaxNameLength);
}

int WriteData(ProcedureCall& call) {
  return InsertRow(call, "INSERT INTO hd_data (ValueID, Version, Data) VALUES (?, 0, ?)",
                   {Variant(IntArg(call, 0)), DataArg(call, 1)}, false);
}

}  // namespace

std::vector<ProcedureDefinition> RowProcedures() {
  using ado::ProcedureAccess;
  const auto name = [](std::string n) { return TextParam(std::move(n), kMaxNameLength); };
  std::vector<ProcedureDefinition> list;
  list.push_back(MakeProcedure("hd_findtypeownername", {IntParam("@TypeId"), IntParam("@OwnerID"), name("@Name")},
                               FindTypeOwnerName, ProcedureAccess::ReadOnly));
  list.push_back(MakeProcedure("hd_exists", {IntParam("@TypeId"), IntParam("@ID")}, Exists, ProcedureAccess::ReadOnly));
  list.push_back(
      MakeProcedure("hd_updatekey", {IntParam("@KeyID"), name("@Name")}, UpdateKey, ProcedureAccess::ReadWrite));
  list.push_back(MakeProcedure("hd_updatevalue",
                               {IntParam("@KeyID"), TypeParam("@DataType"), IntParam("@DataSize"), name("@Name")},
                               UpdateValue, ProcedureAccess::ReadWrite));
  list.push_back(MakeProcedure("hd_updatedata", {IntParam("@KeyID"), ImageParam("@Data")}, UpdateData,
                               ProcedureAccess::ReadWrite));
  list.push_back(MakeProcedure("hd_findtypeowner", {IntParam("@TypeId"), IntParam("@OwnerID")}, FindTypeOwner,
                               ProcedureAccess::ReadOnly));
  list.push_back(
      MakeProcedure("hd_findtypeid", {IntParam("@TypeId"), IntParam("@ID")}, FindTypeId, ProcedureAccess::ReadOnly));
  list.push_back(
      MakeProcedure("hd_writekey", {IntParam("@OwnerID"), name("@Name")}, WriteKey, ProcedureAccess::ReadWrite));
  list.push_back(MakeProcedure("hd_writevalue",
                               {IntParam("@OwnerID"), TypeParam("@DataType"), IntParam("@DataSize"), name("@Name")},
                               WriteValue, ProcedureAccess::ReadWrite));
  list.push_back(MakeProcedure("hd_writedata", {IntParam("@OwnerID"), ImageParam("@Data")}, WriteData,
                               ProcedureAccess::ReadWrite));
  return list;
}

}  // namespace korvane::hdproc
