#include "settings/settings_procedures.h"

#include <mutex>
#include <utility>

#include "foundation/core/format.h"
#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/error.h"
#include "platform/ado/field.h"
#include "platform/ado/parameter.h"
#include "platform/ado/recordset.h"
#include "settings/settings_procedures_internal.h"

namespace korvane {

namespace hdproc {

int IntArg(const ado::ProcedureCall& call, std::size_t index) {
  const Variant& value = call.Arg(index);
  return value.IsEmptyOrNull() ? -1 : value.AsInteger();
}

std::string TextArg(const ado::ProcedureCall& call, std::size_t index) {
  const Variant& value = call.Arg(index);
  return value.IsEmptyOrNull() ? std::string() : value.AsString();
}

void SelectStatus(ado::ProcedureCall& call, int status) { call.SelectValues({"Status"}, {{Variant(status)}}); }

std::string Markers(std::size_t count) {
  std::string text;
  text.reserve(count * 3);
  for (std::size_t i = 0; i < count; ++i) text += i ? ", ?" : "?";
  return text;
}

namespace {
ado::ProcedureParameter Parameter(std::string name, ado::DataTypeEnum type, long size) {
  ado::ProcedureParameter parameter;
  parameter.Name = std::move(name);
  parameter.Type = type;
  parameter.Size = size;
  return parameter;
}
}  // namespace

ado::ProcedureParameter IntParam(std::string name) { return Parameter(std::move(name), ado::adInteger, 4); }
ado::ProcedureParameter TypeParam(std::string name) { return Parameter(std::move(name), ado::adUnsignedTinyInt, 1); }
ado::ProcedureParameter TextParam(std::string name, long size) {
  return Parameter(std::move(name), ado::adVarChar, size);
}
ado::ProcedureParameter ImageParam(std::string name) {
  return Parameter(std::move(name), ado::adLongVarBinary, 2147483647);
}

ado::ProcedureDefinition MakeProcedure(std::string name, std::vector<ado::ProcedureParameter> parameters,
                                       ado::ProcedureRoutine routine, ado::ProcedureAccess access) {
  ado::ProcedureDefinition definition;
  definition.Name = std::move(name);
  definition.Parameters = std::move(parameters);
  definition.Routine = std::move(routine);
  definition.Access = access;
  return definition;
}

}  // namespace hdproc

namespace {

// The one procedure whose text is plain T-SQL the database runs itself.
constexpr const char* kEnumKeysText =
    "CREATE PROCEDURE hd_enumkeys @OwnerID int AS set nocount on select name from hd_keys where (OwnerID = @OwnerID) "
    "and (ID <> 0)";

// The order a rebuild installs the routines in; hd_readkey comes last.
constexpr const char* kInstallOrder[] = {
    "hd_internal_createkey",  "hd_internal_openkey", "hd_updatekey",      "hd_writekey",
    "hd_createkey",           "hd_deletekey",        "hd_enumvalues",     "hd_existsvalueinfo",
    "hd_findtypeownername",   "hd_openkey",          "hd_queryexistskey", "hd_queryexistsvalue",
    "hd_queryinfokey",        "hd_queryinfovalue",   "hd_updatevalue",    "hd_writevalue",
    "hd_deletevalue",         "hd_exists",           "hd_findtypeid",     "hd_findtypeowner",
    "hd_readvalue",           "hd_updatedata",       "hd_writedata",      "hd_duplicate_key",
    "hd_writevalue_complete", "hd_readkey",
};

// The tables, their indexes and the root key. Foreign keys are declared with
// their tables: the database adds none to an existing table.
constexpr const char* kCreateStore[] = {
    "CREATE TABLE [dbo].[hd_keys] ([ID] int IDENTITY (0, 1) NOT NULL, [OwnerID] int NOT NULL, "
    "[Version] int NOT NULL, [Name] varchar(128) NOT NULL, "
    "CONSTRAINT [PK_hd_keys] PRIMARY KEY NONCLUSTERED ([ID]) ON [PRIMARY], "
    "CONSTRAINT [IX_hd_keys_OwnerID_Name] UNIQUE NONCLUSTERED ([OwnerID], [Name]) ON [PRIMARY], "
    "CONSTRAINT [FK_hd_keys_hd_keys] FOREIGN KEY ([OwnerID]) REFERENCES [dbo].[hd_keys] ([ID])) ON [PRIMARY]",
    "CREATE TABLE [dbo].[hd_values] ([ID] int IDENTITY (1, 1) NOT NULL, [KeyID] int NOT NULL, "
    "[Version] int NOT NULL, [DataType] tinyint NOT NULL, [DataSize] int NOT NULL, [Name] varchar(128) NOT NULL, "
    "CONSTRAINT [PK_hd_values] PRIMARY KEY NONCLUSTERED ([ID]) ON [PRIMARY], "
    "CONSTRAINT [IX_hd_values_KeyID_Name] UNIQUE NONCLUSTERED ([KeyID], [Name]) ON [PRIMARY], "
    "CONSTRAINT [FK_hd_values_hd_keys] FOREIGN KEY ([KeyID]) REFERENCES [dbo].[hd_keys] ([ID])) ON [PRIMARY]",
    "CREATE TABLE [dbo].[hd_data] ([ID] int IDENTITY (1, 1) NOT NULL, [ValueID] int NOT NULL, "
    "[Version] int NOT NULL, [Data] image NULL, "
    "CONSTRAINT [PK_hd_data] PRIMARY KEY NONCLUSTERED ([ID]) ON [PRIMARY], "
    "CONSTRAINT [FK_hd_data_hd_values] FOREIGN KEY ([ValueID]) REFERENCES [dbo].[hd_values] ([ID])) "
    "ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]",
    "CREATE CLUSTERED INDEX [IX_hd_keys_ownerId] ON [dbo].[hd_keys]([OwnerID]) ON [PRIMARY]",
    "CREATE CLUSTERED INDEX [IX_hd_values_KeyID] ON [dbo].[hd_values]([KeyID]) ON [PRIMARY]",
    "CREATE INDEX [hd_values9] ON [dbo].[hd_values]([KeyID], [Name], [ID], [DataType], [DataSize]) ON [PRIMARY]",
    "CREATE INDEX [IX_hd_data_ValueID] ON [dbo].[hd_data]([ValueID]) ON [PRIMARY]",
    "INSERT INTO hd_keys (OwnerID,Version,Name) values (0,0,'HDKEY_ROOT')",
};

std::vector<ado::ProcedureDefinition> AllRoutines() {
  std::vector<ado::ProcedureDefinition> all = hdproc::KeyProcedures();
  for (auto group : {hdproc::ValueProcedures(), hdproc::RowProcedures()})
    for (auto& definition : group) all.push_back(std::move(definition));
  return all;
}

std::string TypeText(const ado::ProcedureParameter& p) {
  switch (p.Type) {
    case ado::adUnsignedTinyInt:
      return "tinyint";
    case ado::adVarChar:
      return Format("varchar(%ld)", p.Size);
    case ado::adLongVarBinary:
      return "image";
    default:
      return "int";
  }
}

// The text that installs a routine: its parameter list, and in place of a
// T-SQL body the routine the library registered under its name.
std::string CreateText(const ado::ProcedureDefinition& definition) {
  std::string text = "CREATE PROCEDURE " + definition.Name;
  for (std::size_t i = 0; i < definition.Parameters.size(); ++i) {
    const auto& p = definition.Parameters[i];
    text += (i ? ", " : " ") + p.Name + " " + TypeText(p);
    if (p.Direction == ado::adParamInputOutput) text += " OUTPUT";
  }
  return text + " AS EXTERNAL NAME Confstore." + definition.Name;
}

bool ObjectExists(const std::shared_ptr<ado::Connection>& connection, const std::string& name) {
  ado::Command command;
  command.SetActiveConnection(connection);
  command.SetCommandText("SELECT count(*) FROM sysobjects WHERE name = ?");
  command.SetCommandType(ado::adCmdText);
  command.Parameters().Append(command.CreateParameter("", ado::adVarChar, ado::adParamInput, 128, Variant(name)));
  return command.Execute()->Fields().Item(0L).Value().AsInteger() > 0;
}

}  // namespace

void RegisterSettingsProcedures() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (auto& definition : AllRoutines()) ado::RegisterProcedure(std::move(definition));
  });
}

const std::vector<SettingsProcedureText>& SettingsProcedureTexts() {
  RegisterSettingsProcedures();
  static const std::vector<SettingsProcedureText> texts = [] {
    std::vector<SettingsProcedureText> list{{"hd_enumkeys", kEnumKeysText}};
    const auto routines = AllRoutines();
    for (const char* name : kInstallOrder)
      for (const auto& definition : routines)
        if (definition.Name == name) list.push_back({definition.Name, CreateText(definition)});
    return list;
  }();
  return texts;
}

void CreateSettingsStore(ado::Connection& connection) {
  const auto& procedures = SettingsProcedureTexts();
  // Commands hold their connection shared; this one is the caller's.
  const std::shared_ptr<ado::Connection> shared(&connection, [](ado::Connection*) {});
  for (const char* table : {"hd_data", "hd_values", "hd_keys"})
    if (ObjectExists(shared, table)) connection.Execute(Format("DROP TABLE [dbo].[%s]", table));
  for (const char* statement : kCreateStore) connection.Execute(statement);
  for (const auto& procedure : procedures) {
    if (ObjectExists(shared, procedure.Name)) connection.Execute("DROP PROCEDURE " + procedure.Name);
    connection.Execute(procedure.CreateText);
    connection.Execute("GRANT EXECUTE ON " + procedure.Name + " TO KorvaneRole");
  }
}

}  // namespace korvane
