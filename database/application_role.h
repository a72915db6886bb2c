#pragma once
// The application role through which the system works in its database, and
// the log-on that hands out its password.
#include <memory>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane {

class IQelDBConnection;

namespace ado {
class Connection;
}

/// The system's application role.
inline constexpr const char* kKorvaneRole = "KorvaneRole";

/// Takes on an application role for the rest of the session (sp_setapprole
/// without a cookie); returnValueName names the return-value parameter as the
/// caller's connection does. True when the server answers 0. Raises
/// "SetAppRole of <role> [...]" when the call fails. The password is neither
/// traced nor put into an error text.
KORVANE_API bool SetAppRole(const std::shared_ptr<ado::Connection>& connection, std::string_view returnValueName,
                            std::string_view roleName, std::string_view password);

/// The environment variable that holds the application role's password: a
/// setting of the site, never a constant of the program.
inline constexpr const char* kRolePasswordSetting = "KORVANE_ROLE_PASSWORD";

/// Sets the database up for the log-on: defines KorvaneRole with the password
/// of the setting (replacing an earlier password) and writes that password as
/// the row RolePassword of VQINFORMATION, which it creates when missing; all
/// in one transaction. vq_login (IQelDBConnection::BuildLogin) hands the row
/// out. Raises "InstallApplicationRole [...]" when the setting is missing,
/// empty or longer than 128 bytes, or a step fails; the password is neither
/// traced nor put into an error text.
KORVANE_API void InstallApplicationRole(const std::shared_ptr<IQelDBConnection>& connection);

}  // namespace korvane
