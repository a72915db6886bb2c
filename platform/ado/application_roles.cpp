#include "platform/ado/application_roles.h"

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/format.h"
#include "foundation/codecs/password_digest.h"
#include "foundation/text/text.h"
#include "platform/ado/connection.h"
#include "platform/ado/engine.h"
#include "platform/ado/error.h"
#include "platform/ado/guard.h"
#include "platform/ado/system_procedures.h"

namespace korvane::ado {

namespace {

constexpr std::size_t kSysnameBytes = 128;
constexpr std::size_t kCookieBytes = 36;
constexpr long kCookieSize = 8000;
// Misuse of a role on a session: activating a second one, leaving one with
// the wrong cookie.
constexpr std::int32_t kNativeRoleMisuse = 15422;
constexpr std::int32_t kNativeInvalidOption = 15600;
constexpr std::int32_t kNativeNoSuchRole = 15014;

[[noreturn]] void InvalidOption(const char* procedure) {
  RaiseServerError(kNativeInvalidOption,
                   Format("An invalid parameter or option was specified for procedure 'sys.%s'.", procedure));
}

std::vector<std::uint8_t> NewCookie() {
  std::random_device source;
  std::vector<std::uint8_t> cookie(kCookieBytes);
  for (auto& byte : cookie) byte = static_cast<std::uint8_t>(source() & 0xFF);
  return cookie;
}

// sp_setapprole @rolename, @password [, @encrypt = 'none'] [, @fCreateCookie = 0] [, @cookie OUTPUT]:
// 0 when the role is taken on; 1 for an unknown role or a wrong password,
// which are told apart for no one.
int SpSetAppRole(ProcedureCall& call) {
  auto& engine = call.ActiveConnection().Engine();
  auto& state = engine.State();
  const Variant& role = call.Arg(0);
  const Variant& password = call.Arg(1);
  const Variant& encrypt = call.Arg(2);
  const bool createCookie = !call.Arg(3).IsEmptyOrNull() && call.Arg(3).AsBoolean();
  if (!encrypt.IsEmptyOrNull() && !AsciiSameText(encrypt.AsString(), "none")) InvalidOption("sp_setapprole");
  if (!state.ApplicationRole.empty())
    RaiseServerError(kNativeRoleMisuse, Format("The application role '%s' is already active on this session.",
                                               state.ApplicationRole.c_str()));
  if (role.IsEmptyOrNull() || password.IsEmptyOrNull()) return 1;
  const std::string name = role.AsString();
  const auto digest = engine.Driver().ApplicationRoleDigest(name);
  if (!digest || !VerifyPasswordDigest(password.AsString(), *digest)) return 1;
  std::vector<std::uint8_t> cookie;
  if (createCookie) {
    cookie = NewCookie();
    call.SetOutput("@cookie", Variant::FromBytes(cookie));
  }
  state.ApplicationRole = name;
  state.ApplicationRoleCookie = std::move(cookie);
  return 0;
}

// sp_unsetapprole @cookie: leaves the role taken on with that cookie.
int SpUnsetAppRole(ProcedureCall& call) {
  auto& state = call.ActiveConnection().Engine().State();
  if (state.ApplicationRole.empty())
    RaiseServerError(kNativeRoleMisuse, "No application role is active on this session.");
  const Variant& cookie = call.Arg(0);
  if (state.ApplicationRoleCookie.empty() || cookie.IsEmptyOrNull() || cookie.AsBytes() != state.ApplicationRoleCookie)
    RaiseServerError(kNativeRoleMisuse, "The cookie does not match the application role active on this session.");
  state.ApplicationRole.clear();
  state.ApplicationRoleCookie.clear();
  return 0;
}

// sp_addrolemember @rolename, @membername. The roles the embedded database
// knows are its application roles.
int SpAddRoleMember(ProcedureCall& call) {
  const Variant& role = call.Arg(0);
  const Variant& member = call.Arg(1);
  if (role.IsEmptyOrNull() || member.IsEmptyOrNull()) InvalidOption("sp_addrolemember");
  const std::string roleName = role.AsString();
  const std::string memberName = member.AsString();
  if (roleName.empty() || memberName.empty() || roleName.size() > kSysnameBytes || memberName.size() > kSysnameBytes)
    InvalidOption("sp_addrolemember");
  auto& driver = call.ActiveConnection().Engine().Driver();
  if (!driver.ApplicationRoleDigest(roleName))
    RaiseServerError(kNativeNoSuchRole, Format("Role '%s' does not exist in the current database.", roleName.c_str()));
  driver.AddRoleMember(roleName, memberName);
  return 0;
}

ProcedureParameter Sysname(const char* name) { return {name, adVarWChar, kSysnameBytes, adParamInput, false, {}}; }

ProcedureDefinition SystemProcedure(const char* name, std::vector<ProcedureParameter> parameters,
                                    ProcedureRoutine routine, ProcedureAccess access) {
  ProcedureDefinition definition;
  definition.Name = name;
  definition.Parameters = std::move(parameters);
  definition.Routine = std::move(routine);
  definition.Access = access;
  definition.System = true;
  return definition;
}

}  // namespace

void DefineApplicationRole(Connection& connection, std::string_view name, std::string_view password) {
  detail::Guarded(&connection.Errors(), [&] {
    if (name.empty() || name.size() > kSysnameBytes)
      RaiseServerError(kNativeInvalidOption, "An application role's name has 1 to 128 characters.");
    if (password.empty() || password.size() > kSysnameBytes)
      RaiseServerError(kNativeInvalidOption, "An application role's password has 1 to 128 characters.");
    auto& driver = connection.Engine().Driver();
    driver.DefineApplicationRole(std::string(name), MakePasswordDigest(password));
  });
}

namespace detail {

std::vector<ProcedureDefinition> ApplicationRoleProcedures() {
  std::vector<ProcedureDefinition> procedures;
  procedures.push_back(
      SystemProcedure("sp_setapprole",
                      {Sysname("@rolename"),
                       Sysname("@password"),
                       {"@encrypt", adVarChar, 10, adParamInput, true, Variant("none")},
                       {"@fCreateCookie", adBoolean, 2, adParamInput, true, Variant(false)},
                       {"@cookie", adVarBinary, kCookieSize, adParamInputOutput, true, Variant::Null()}},
                      SpSetAppRole, ProcedureAccess::ReadOnly));
  procedures.push_back(SystemProcedure("sp_unsetapprole",
                                       {{"@cookie", adVarBinary, kCookieSize, adParamInput, false, {}}}, SpUnsetAppRole,
                                       ProcedureAccess::ReadOnly));
  procedures.push_back(SystemProcedure("sp_addrolemember", {Sysname("@rolename"), Sysname("@membername")},
                                       SpAddRoleMember, ProcedureAccess::ReadWrite));
  return procedures;
}

}  // namespace detail

}  // namespace korvane::ado
