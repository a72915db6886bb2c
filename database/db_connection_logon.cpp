// The log-on and the application role: the procedure that verifies an
// operator and hands out the role's password, and the calls that take on or
// leave a role. No password, digest or role password is ever traced or put
// into an error text.
#include <string>

#include "database/application_role.h"
#include "database/database_procedures.h"
#include "database/database_procedures_internal.h"
#include "database/procedure_command.h"
#include "database/db_connection.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/text/text.h"
#include "foundation/core/trace.h"
#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/field.h"
#include "platform/ado/parameter.h"
#include "platform/ado/recordset.h"

namespace korvane {

namespace {

using procedure_command::AddReturnValue;
using procedure_command::AddText;
using procedure_command::kNoValue;
using procedure_command::ReturnValueOf;

// The size of a null text parameter, and of the role cookie.
constexpr long kNullTextSize = 16;
constexpr long kCookieSize = 8193;

// As AddText, but a null of size 16 for an empty text.
void AddTextOrNull(ado::Command& command, const char* name, std::string_view text) {
  if (text.empty())
    command.Parameters().Append(
        command.CreateParameter(name, ado::adVarChar, ado::adParamInput, kNullTextSize, Variant::Null()));
  else
    AddText(command, name, text);
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

bool TQelDBConnection::BuildLogin() {
  DebugOut("BuildLogin Entry");
  // The routine must be known before its text is installed.
  RegisterDatabaseProcedures();
  ExecuteQuiet("DROP PROCEDURE vq_login");
  const bool created = ExecuteQuiet(detail::LoginProcedureText());
  DebugOut("BuildLogin Exit");
  return created;
}

bool TQelDBConnection::VQAppRoleValidation(std::string_view userName, std::string_view password) {
  const std::string user(userName);
  DebugOut(Format("VQAppRoleValidation Stage 1 \"%s\"", user.c_str()));
  try {
    RegisterDatabaseProcedures();
    auto connection = ADO();
    auto command = procedure_command::New(connection, "vq_login");
    AddReturnValue(*command, GetReturnValueName());
    AddTextOrNull(*command, "UserName", AsciiUpperCase(user));
    // The procedure verifies the password against the stored salted digest.
    AddTextOrNull(*command, "Password", AsciiUpperCase(password));
    auto rows = command->Execute();
    const std::int32_t answer = ReturnValueOf(*command);
    DebugOut(Format("VQAppRoleValidation Stage 2 \"%d\" on \"%s\"", answer, command->CommandText().c_str()));
    if (answer == 1) RaiseFormat("Err1 User:%s", user.c_str());
    if (answer != 0) return false;
    if (!rows || rows->State() != ado::adStateOpen || rows->Eof()) return false;
    const Variant& rolePassword = rows->Fields().Item(0L).Value();
    if (rolePassword.IsEmptyOrNull()) return false;
    const bool active = SetAppRole(connection, GetReturnValueName(), kKorvaneRole, rolePassword.AsString());
    if (active) appRoleActive_ = true;
    return active;
  } catch (...) {
    RaiseChained("VQAppRoleValidation");
  }
}

bool TQelDBConnection::RoleExists(std::string_view roleName) {
  try {
    auto records = std::make_shared<ado::Recordset>();
    records->SetCursorLocation(ado::adUseClient);
    records->Open(
        Format("select name,isapprole from sysusers where (name=%s) and (isapprole=1)",
               Dialect().QuotedText(roleName).c_str()),
        ADO(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    if (records->Eof()) return false;
    const Variant& name = records->Fields().Item(0L).Value();
    return !name.IsEmptyOrNull() && AsciiUpperCase(Trimmed(name.AsString())) == AsciiUpperCase(roleName);
  } catch (...) {
    RaiseChained("RoleExists");
  }
}

bool TQelDBConnection::AddRoleMember(std::string_view roleName, std::string_view memberName) {
  try {
    auto command = procedure_command::New(ADO(), "sp_addrolemember");
    AddReturnValue(*command, GetReturnValueName());
    AddText(*command, "rolename", roleName);
    AddText(*command, "membername", memberName);
    command->Execute(nullptr, ado::adExecuteNoRecords);
    return ReturnValueOf(*command) == 0;
  } catch (...) {
    RaiseChained("AddRoleMember");
  }
}

void TQelDBConnection::ExtractClientRoleAndPassword(std::string_view uri, std::string& roleName,
                                                    std::string& rolePassword) {
  roleName.clear();
  rolePassword.clear();
  try {
    DebugOut(Format("GetClientSchemaAndRolePassword on %s", traceTag_.c_str()));
    auto connection = ADO();
    if (!connection) throw Exception("AdoConnection returned nil");
    auto command = procedure_command::New(connection, "GetClientSchemaAndRolePassword");
    AddText(*command, "URI", uri);
    auto rows = command->Execute();
    if (!rows || rows->State() != ado::adStateOpen) throw Exception("ADORecordSet returned nil");
    if (rows->Eof()) throw Exception("ADORecordSet returned no results");
    roleName = Format("%sRole", rows->Fields().Item(0L).Value().AsString().c_str());
    rolePassword = rows->Fields().Item(1L).Value().AsString();
    DebugOut(Format("ExtractClientRoleAndPassword Role=%s", roleName.c_str()));
  } catch (...) {
    roleName.clear();
    rolePassword.clear();
    RaiseChained("ExtractClientRoleAndPassword");
  }
}

void TQelDBConnection::SetAppRoleSQL2008(std::string_view roleName, std::string_view rolePassword) {
  try {
    DebugOut(Format("sp_setapprole on %s", traceTag_.c_str()));
    auto command = procedure_command::New(ADO(), "sp_setapprole");
    AddReturnValue(*command, "@RETURN_VALUE");
    AddText(*command, "applicationrole", roleName);
    AddText(*command, "rolepassword", rolePassword);
    command->Parameters().Append(
        command->CreateParameter("encrypt", ado::adVarChar, ado::adParamInput, 5, Variant("none")));
    command->Parameters().Append(
        command->CreateParameter("fCreateCookie", ado::adInteger, ado::adParamInput, 4, Variant(1)));
    auto cookie = command->CreateParameter("cookie", ado::adVarBinary, ado::adParamOutput, kCookieSize);
    command->Parameters().Append(cookie);
    command->Execute(nullptr, ado::adExecuteNoRecords);
    const std::int32_t answer = ReturnValueOf(*command);
    // A role that is not taken on leaves the connection without its rights:
    // the caller must know.
    if (answer != 0)
      throw Exception(
          Format("sp_setapprole answered %d for %.*s", answer, static_cast<int>(roleName.size()), roleName.data()));
    appRoleCookie_ = cookie->Value();
  } catch (...) {
    RaiseChained("SetAppRoleSQL2008");
  }
}

void TQelDBConnection::UnsetAppRoleSQL2008() {
  if (appRoleCookie_.IsEmptyOrNull()) return;
  try {
    DebugOut(Format("sp_unsetapprole on %s", traceTag_.c_str()));
    auto command = procedure_command::New(ADO(), "sp_unsetapprole");
    AddReturnValue(*command, "@RETURN_VALUE");
    command->Parameters().Append(
        command->CreateParameter("cookie", ado::adVarBinary, ado::adParamInput, kCookieSize, appRoleCookie_));
    command->Execute(nullptr, ado::adExecuteNoRecords);
    if (ReturnValueOf(*command) == 0) appRoleCookie_ = Variant();
  } catch (...) {
    RaiseChained("UnsetAppRoleSQL2008");
  }
}

}  // namespace korvane
