#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane::win {

/// Checks a user's password for a log-on. Implementations never trace or keep
/// the password and wipe every copy they make.
class KORVANE_API IAuthenticator {
 public:
  virtual ~IAuthenticator();
  /// 0 when the password is right; 1326 when refused; another code for a
  /// refused account.
  virtual std::uint32_t Authenticate(std::string_view user, std::string_view password) = 0;
};

/// The site setting naming the PAM service of log-ons ("korvane" when unset).
inline constexpr const char* kPamServiceSetting = "KORVANE_PAM_SERVICE";

/// PAM with a service name, its files read from configDir (empty: the system's).
KORVANE_API std::shared_ptr<IAuthenticator> MakePamAuthenticator(std::string service, std::string configDir = {});

/// The authenticator log-ons use; PAM with the service of the site setting
/// until another is set.
KORVANE_API std::shared_ptr<IAuthenticator> CurrentAuthenticator();
/// Replaces it (null goes back to PAM) and answers the previous one.
KORVANE_API std::shared_ptr<IAuthenticator> SetAuthenticator(std::shared_ptr<IAuthenticator> authenticator);

}  // namespace korvane::win
