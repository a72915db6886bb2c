#include "database/application_role.h"

#include <cstdlib>
#include <string>

#include "database/base_table.h"
#include "database/db_connection_intf.h"
#include "database/procedure_command.h"
#include "database/schema_data.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "platform/ado/application_roles.h"
#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/parameter.h"

namespace korvane {

namespace {

constexpr std::size_t kMaxRolePasswordBytes = 128;

std::string RolePasswordSetting() {
  const char* setting = std::getenv(kRolePasswordSetting);
  if (!setting || !*setting) throw Exception(Format("the setting %s holds no role password", kRolePasswordSetting));
  const std::string password(setting);
  if (password.size() > kMaxRolePasswordBytes)
    throw Exception(
        Format("the role password of %s is longer than %zu bytes", kRolePasswordSetting, kMaxRolePasswordBytes));
  return password;
}

// The row goes in through a bound parameter, so the password is in no
// statement text and no trace line.
void WriteRolePasswordRow(const std::shared_ptr<ado::Connection>& connection, const std::string& password) {
  connection->Execute("DELETE FROM VQINFORMATION WHERE NAME = N'RolePassword'", nullptr,
                      ado::adCmdText | ado::adExecuteNoRecords);
  auto insert = std::make_shared<ado::Command>();
  insert->SetActiveConnection(connection);
  insert->SetCommandType(ado::adCmdText);
  insert->SetCommandText("INSERT INTO VQINFORMATION (NAME, VALUE) VALUES (N'RolePassword', ?)");
  insert->Parameters().Append(insert->CreateParameter("", ado::adVarChar, ado::adParamInput,
                                                      static_cast<long>(password.size()) + 1, Variant(password)));
  insert->Execute(nullptr, ado::adExecuteNoRecords);
}

}  // namespace

bool SetAppRole(const std::shared_ptr<ado::Connection>& connection, std::string_view returnValueName,
                std::string_view roleName, std::string_view password) {
  try {
    auto command = procedure_command::New(connection, "sp_setapprole");
    procedure_command::AddReturnValue(*command, returnValueName);
    procedure_command::AddText(*command, "rolename", roleName);
    procedure_command::AddText(*command, "password", password);
    command->Parameters().Append(
        command->CreateParameter("encrypt_style", ado::adVarChar, ado::adParamInput, 5, Variant("none")));
    command->Execute(nullptr, ado::adExecuteNoRecords);
    return procedure_command::ReturnValueOf(*command) == 0;
  } catch (...) {
    RaiseChained(Format("SetAppRole of %.*s", static_cast<int>(roleName.size()), roleName.data()));
  }
}

void InstallApplicationRole(const std::shared_ptr<IQelDBConnection>& connection) {
  bool began = false;
  try {
    if (!connection) throw Exception("no connection");
    const std::string password = RolePasswordSetting();
    auto ado = connection->GetADOConnection();
    began = connection->BeginTransaction();
    ado::DefineApplicationRole(*ado, kKorvaneRole, password);
    if (!connection->TableExists("VQINFORMATION")) {
      auto table = std::make_shared<TQelDBTable>(schema::VQINFORMATION());
      table->SetConnection(connection);
      if (!table->CreateTable()) throw Exception("VQINFORMATION could not be created");
    }
    WriteRolePasswordRow(ado, password);
    began = false;
    connection->EndTransaction();
  } catch (...) {
    const std::string message = CurrentExceptionMessage();
    if (began) {
      try {
        connection->AbortTransaction();
      } catch (...) {
      }
    }
    RaiseChained("InstallApplicationRole", message);
  }
}

}  // namespace korvane
