#pragma once
// Handing a message to the workstation's mail client. This platform has no
// such client library: nothing is loaded and every call into it answers the
// general failure status 1, so a send ends at the log-on.
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/core/api.h"

namespace korvane {
class IQelSys;
}

namespace korvane::mail {

/// Whether the process runs as the local system account (root here).
using LocalSystemTest = std::function<bool()>;

/// Logs on (the open session, then the profile), sends and logs off; true
/// when handed over, failures raise. The passwords never reach a message.
KORVANE_API bool SendViaMapi(IQelSys& system, std::int32_t uiParameter, const std::string& profile,
                             const std::string& password, const std::string& recipients, const std::string& subject,
                             const std::string& body, const std::string& attachmentPath,
                             const LocalSystemTest& isLocalSystem = {});

}  // namespace korvane::mail
