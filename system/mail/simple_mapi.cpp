#include "system/mail/simple_mapi.h"

#include <unistd.h>

#include "foundation/core/exception.h"
#include "system/core/qelsys_intf.h"

namespace korvane::mail {
namespace {

constexpr std::uint32_t kMapiFailure = 1;
constexpr std::uint32_t kMapiNewSession = 0x2;

// The log-on of the client library. No library is declared on this platform,
// so the call answers the general failure without reaching anything.
std::uint32_t MapiLogon(std::int32_t, const char*, const char*, std::uint32_t, std::uint32_t, std::uint32_t& session) {
  session = 0;
  return kMapiFailure;
}

}  // namespace

bool SendViaMapi(IQelSys& system, std::int32_t uiParameter, const std::string& profile, const std::string& password,
                 const std::string&, const std::string&, const std::string&, const std::string&,
                 const LocalSystemTest& isLocalSystem) {
  const bool localSystem = isLocalSystem ? isLocalSystem() : ::geteuid() == 0;
  if (localSystem) throw Exception("Account is Local System Account");
  // The open session of the workstation first, then the profile's own.
  std::uint32_t session = 0;
  std::uint32_t status = MapiLogon(uiParameter, nullptr, nullptr, 0, 0, session);
  if (status != 0) status = MapiLogon(uiParameter, profile.c_str(), password.c_str(), kMapiNewSession, 0, session);
  // A logged-on session would send here; without the library the send
  // answers the same failure as the log-on.
  if (status == 0) RaiseFormat("MAPI Send Mail Error %.8x", kMapiFailure);
  std::string lastError;
  system.GetLastInitializeError(lastError);
  RaiseFormat("MAPI Logon Error %s (%.8x) for Profile:%s", lastError.c_str(), status, profile.c_str());
}

}  // namespace korvane::mail
