// The log-on procedure vq_login: verifies an operator against USERS, logs the
// attempt in EVENTS and, when accepted, hands out the application role's
// password.
//
// @Password is the password typed, in upper case; it is verified against the
// salted digest kept in USERS.PASSWORD (database/operator_password.h). A null
// @Password asks for the operating system's word instead: the session's login
// (the layer's LoginName, on the embedded database the process's Linux user
// name, which has no domain part) must equal @UserName, compared without case,
// and USERS must hold that name. A @UserName with a domain part therefore
// never matches such a login.
#include <string>
#include <vector>

#include "database/database_procedures_internal.h"
#include "database/operator_password.h"
#include "foundation/text/text.h"
#include "platform/ado/connection.h"
#include "platform/ado/field.h"
#include "platform/ado/procedure.h"
#include "platform/ado/recordset.h"

namespace korvane::detail {

namespace {

constexpr const char* kLogonEvent =
    "INSERT INTO EVENTS (DTTMSTAMP, CLASS, EVNTACTION, EVNTTYPE, EVNTCODE, SEVERITY, COMPUTER, USERACCOUNT, "
    "USERPROFILE, MESSAGE, MESSAGEDATA) VALUES (GETDATE(), 0, 0, 0, 0, ?, '(Unknown)', ?, '', ?, 0x00)";

bool Accepted(ado::ProcedureCall& call, const Variant& userName, const Variant& password) {
  if (userName.IsEmptyOrNull()) return false;
  auto users = call.Query("SELECT PASSWORD FROM USERS WHERE NAME = ?", {userName});
  if (password.IsEmptyOrNull()) {
    const ado::Connection& session = call.ActiveConnection();
    return session.OsAuthenticated() && AsciiSameText(session.LoginName(), userName.AsString()) && !users->Eof();
  }
  const std::string typed = password.AsString();
  for (; !users->Eof(); users->MoveNext()) {
    const Variant& stored = users->Fields().Item(0L).Value();
    if (!stored.IsEmptyOrNull() && VerifyOperatorPassword(typed, stored.AsString())) return true;
  }
  return false;
}

int VqLogin(ado::ProcedureCall& call) {
  const Variant& userName = call.Arg("@UserName");
  const bool accepted = Accepted(call, userName, call.Arg("@Password"));
  call.Execute(kLogonEvent, {Variant(accepted ? 0 : 1), userName.IsEmpty() ? Variant::Null() : userName,
                             Variant(accepted ? "Logon success" : "Logon failure")});
  if (!accepted) return 1;
  call.Select("SELECT Value FROM vqinformation WHERE Name = N'RolePassword'");
  return 0;
}

}  // namespace

const char* LoginProcedureText() {
  // The routine above is the procedure; without it the body answers no row,
  // which no caller takes for a log-on.
  return "CREATE PROCEDURE [dbo].[vq_login] @UserName varchar(29), @Password varchar(128) AS\r\n"
         "SET NOCOUNT ON\r\n";
}

void RegisterLogonProcedure() {
  ado::ProcedureDefinition definition;
  definition.Name = "vq_login";
  definition.Parameters = {{"@UserName", ado::adVarChar, 29, ado::adParamInput, false, {}},
                           {"@Password", ado::adVarChar, 128, ado::adParamInput, false, {}}};
  definition.Routine = VqLogin;
  definition.Access = ado::ProcedureAccess::ReadWrite;
  ado::RegisterProcedure(std::move(definition));
}

}  // namespace korvane::detail
