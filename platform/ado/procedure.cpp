#include "platform/ado/procedure.h"

#include <map>
#include <mutex>
#include <utility>

#include "foundation/core/format.h"
#include "foundation/text/text.h"
#include "platform/ado/connection.h"
#include "platform/ado/engine.h"
#include "platform/ado/error.h"
#include "platform/ado/recordset.h"
#include "platform/ado/result.h"
#include "platform/ado/system_procedures.h"
#include "platform/ado/tsql.h"

namespace korvane::ado {

namespace {

std::string_view WithoutAt(std::string_view name) {
  if (!name.empty() && name.front() == '@') name.remove_prefix(1);
  return name;
}

std::shared_ptr<Recordset> StaticRecordset(std::shared_ptr<detail::ResultList> results) {
  auto recordset = std::make_shared<Recordset>();
  recordset->SetCursorLocation(adUseClient);
  recordset->Attach(std::move(results), adOpenStatic, adLockReadOnly);
  return recordset;
}

// sp_help [@objname]: the object's name, owner and type; an unknown object is an error.
int SpHelp(ProcedureCall& call) {
  static constexpr const char* kColumns =
      "SELECT name AS Name, 'dbo' AS Owner, CASE xtype WHEN 'U' THEN 'user table' WHEN 'V' THEN 'view' "
      "WHEN 'P' THEN 'stored procedure' ELSE 'trigger' END AS Object_type FROM sysobjects";
  const Variant& object = call.Arg(0);
  if (object.IsEmptyOrNull()) {
    call.Select(std::string(kColumns) + " ORDER BY name");
    return 0;
  }
  const std::string name = object.AsString();
  auto found = call.Query(std::string(kColumns) + " WHERE name = ?", {Variant(detail::tsql::ObjectBaseName(name))});
  if (found->Eof())
    RaiseServerError(
        15009,
        Format("The object '%s' does not exist in database 'korvane' or is invalid for this operation.", name.c_str()));
  call.Results().push_back(found);
  return 0;
}

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const ProcedureDefinition>> procedures;  // by lower-case name

  Registry() {
    ProcedureDefinition help;
    help.Name = "sp_help";
    help.Parameters = {{"@objname", adVarWChar, 776, adParamInput, true, Variant::Null()}};
    help.Routine = SpHelp;
    help.Access = ProcedureAccess::ReadOnly;
    help.System = true;
    procedures["sp_help"] = std::make_shared<const ProcedureDefinition>(std::move(help));
    for (auto& definition : detail::ApplicationRoleProcedures()) {
      const std::string key = AsciiLowerCase(definition.Name);
      procedures[key] = std::make_shared<const ProcedureDefinition>(std::move(definition));
    }
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterProcedure(ProcedureDefinition definition) {
  auto& registry = TheRegistry();
  const std::string key = AsciiLowerCase(detail::tsql::ObjectBaseName(definition.Name));
  std::lock_guard<std::mutex> lock(registry.mutex);
  registry.procedures[key] = std::make_shared<const ProcedureDefinition>(std::move(definition));
}

bool UnregisterProcedure(std::string_view name) {
  auto& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  return registry.procedures.erase(AsciiLowerCase(detail::tsql::ObjectBaseName(name))) > 0;
}

std::shared_ptr<const ProcedureDefinition> FindRegisteredProcedure(std::string_view name) {
  auto& registry = TheRegistry();
  const std::string key = AsciiLowerCase(detail::tsql::ObjectBaseName(name));
  std::lock_guard<std::mutex> lock(registry.mutex);
  auto it = registry.procedures.find(key);
  return it == registry.procedures.end() ? nullptr : it->second;
}

ProcedureCall::ProcedureCall(ado::Connection& connection, const ProcedureDefinition& definition,
                             std::vector<Variant> arguments)
    : connection_(connection), definition_(definition), arguments_(std::move(arguments)) {}

ProcedureCall::~ProcedureCall() = default;

const Variant& ProcedureCall::Arg(std::size_t index) const {
  if (index >= arguments_.size())
    RaiseServerError(8145, Format("Procedure %s has no parameter %zu.", definition_.Name.c_str(), index + 1));
  return arguments_[index];
}

const Variant& ProcedureCall::Arg(std::string_view name) const {
  for (size_t i = 0; i < definition_.Parameters.size(); ++i)
    if (AsciiSameText(WithoutAt(definition_.Parameters[i].Name), WithoutAt(name))) return Arg(i);
  RaiseServerError(
      8145, Format("%s is not a parameter for procedure %s.", std::string(name).c_str(), definition_.Name.c_str()));
}

void ProcedureCall::SetOutput(std::string_view name, Variant value) {
  for (size_t i = 0; i < definition_.Parameters.size(); ++i) {
    const auto& p = definition_.Parameters[i];
    if (!AsciiSameText(WithoutAt(p.Name), WithoutAt(name))) continue;
    if (p.Direction != adParamInputOutput && p.Direction != adParamOutput)
      RaiseServerError(8162,
                       Format("The formal parameter \"%s\" was not declared as an OUTPUT parameter.", p.Name.c_str()));
    arguments_[i] = std::move(value);
    return;
  }
  RaiseServerError(
      8145, Format("%s is not a parameter for procedure %s.", std::string(name).c_str(), definition_.Name.c_str()));
}

std::shared_ptr<Recordset> ProcedureCall::Query(std::string_view sql, std::vector<Variant> params) {
  return StaticRecordset(connection_.Engine().ExecuteText(sql, params));
}

long ProcedureCall::Execute(std::string_view sql, std::vector<Variant> params) {
  return connection_.Engine().ExecuteText(sql, params)->LastRecordsAffected;
}

void ProcedureCall::Select(std::string_view sql, std::vector<Variant> params) {
  results_.push_back(Query(sql, std::move(params)));
}

void ProcedureCall::SelectValues(std::vector<std::string> columnNames, std::vector<std::vector<Variant>> rows) {
  auto list = std::make_shared<detail::ResultList>();
  list->Items.push_back({detail::MakeValueTable(columnNames, rows), -1});
  results_.push_back(StaticRecordset(std::move(list)));
}

ProcedureResult ProcedureCall::Call(std::string_view name, std::vector<Variant> arguments) {
  return connection_.Engine().CallProcedure(name, std::move(arguments));
}

void ProcedureCall::RollbackWork() { connection_.Engine().RollbackProcedureWork(); }

void ProcedureCall::RaiseError(const std::string& message, int severity) {
  Error error;
  error.Number = kErrInCommand;
  error.Source = "Korvane SQL";
  error.SQLState = severity >= 11 ? "42000" : "01000";
  error.NativeError = 50000;
  error.Description = message;
  throw EOleException(std::move(error));
}

}  // namespace korvane::ado
