#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/core/api.h"
#include "foundation/core/exception.h"

namespace korvane::win {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

/// Error codes of the layer, with the values callers of the platform expect.
enum WinErrorCode : std::uint32_t {
  kErrorInvalidFunction = 1,
  kErrorFileNotFound = 2,
  kErrorAccessDenied = 5,
  kErrorInvalidHandle = 6,
  kErrorNotEnoughMemory = 14,
  kErrorGenFailure = 31,
  kErrorNotSupported = 50,
  kErrorInvalidParameter = 87,
  kErrorInsufficientBuffer = 122,
  kErrorNoToken = 1008,
  kErrorUnknownRevision = 1305,
  kErrorNoImpersonationToken = 1309,
  kErrorNoSuchPrivilege = 1313,
  kErrorLogonFailure = 1326,
  kErrorAccountRestriction = 1327,
  kErrorNoneMapped = 1332,
  kErrorInvalidAcl = 1336,
  kErrorInvalidSid = 1337,
  kErrorInvalidSecurityDescriptor = 1338,
  kErrorBadImpersonationLevel = 1346,
  kErrorBadTokenType = 1349,
  kErrorNoSuchDomain = 1355,
};

/// The message text for an error code ("Error %u" for a code without one).
KORVANE_API std::string ErrorMessage(std::uint32_t code);

/// A failed call of the layer: the message of the code and the code itself.
class KORVANE_API WinError : public Exception {
 public:
  explicit WinError(std::uint32_t code);
  ~WinError() override;
  std::uint32_t ErrorCode() const noexcept { return code_; }

 private:
  std::uint32_t code_;
};

[[noreturn]] KORVANE_API void ThrowWinError(std::uint32_t code);

}  // namespace korvane::win
