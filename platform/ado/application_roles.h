#pragma once
// Application roles: a session signs on with a login that may do little and
// then takes on a role's rights with the role's password (sp_setapprole).
//
// The layer answers what the system calls of the server: sp_setapprole (with
// or without a cookie), sp_unsetapprole, sp_addrolemember, and the roles in
// the sysusers catalogue (isapprole = 1). The embedded backend has no
// permissions to give, so a role grants nothing: it is a name, a password
// the session must know, and the session's record of which role it took.
#include <string_view>

#include "foundation/core/api.h"

namespace korvane::ado {

class Connection;

/// Defines an application role in the connection's database, or gives the
/// role of that name (compared without case) a new password. Only a salted
/// digest of the password is kept. Raises EOleException, with the entry in the
/// connection's Errors, when the connection is closed or the name or the
/// password is empty or longer than 128 bytes. Never traces the password.
KORVANE_API void DefineApplicationRole(Connection& connection, std::string_view name, std::string_view password);

}  // namespace korvane::ado
