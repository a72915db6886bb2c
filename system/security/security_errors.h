#pragma once
#include <cstdint>
#include <memory>
#include <utility>

#include "foundation/core/exception.h"
#include "platform/security/win_error.h"
#include "system/security/security_intf.h"

namespace korvane {

/// A failed security operation: the platform's message for the code, and the
/// code itself.
class KORVANE_API ESecurity : public Exception {
 public:
  explicit ESecurity(std::uint32_t errorCode);
  ~ESecurity() override;
  std::uint32_t ErrorCode() const noexcept { return errorCode_; }

 private:
  std::uint32_t errorCode_;
};

KORVANE_DECLARE_EXCEPTION(ESecurityInvalidFunction, ESecurity);  // 1
KORVANE_DECLARE_EXCEPTION(ESecurityAccess, ESecurity);           // 5 and 0x80070005
KORVANE_DECLARE_EXCEPTION(ESecurityNotSupported, ESecurity);     // 50
KORVANE_DECLARE_EXCEPTION(ESecurityInvalidArg, ESecurity);       // 87
KORVANE_DECLARE_EXCEPTION(ESecurityBufferOverflow, ESecurity);   // 111

/// Raises the family's exception for an error code; 14 raises std::bad_alloc.
[[noreturn]] KORVANE_API void RaiseSecurityError(std::uint32_t code);

/// Runs a call of the platform layer, raising its failures as the family's.
template <typename Call>
decltype(auto) SecurityCall(Call&& call) {
  try {
    return std::forward<Call>(call)();
  } catch (const win::WinError& error) {
    RaiseSecurityError(error.ErrorCode());
  }
}

/// Base class of every object of the family.
class KORVANE_API CSecurity : public virtual ISecurity {
 public:
  ~CSecurity() override;
};

/// The object of class T behind an interface, or null (TryGetInstance).
template <typename T, typename I>
std::shared_ptr<T> TryGetInstance(const std::shared_ptr<I>& object) {
  return std::dynamic_pointer_cast<T>(object);
}

/// The object of class T behind an interface; a missing interface or another
/// class raises ESecurityInvalidArg (GetInstance).
template <typename T, typename I>
std::shared_ptr<T> GetInstance(const std::shared_ptr<I>& object) {
  auto instance = std::dynamic_pointer_cast<T>(object);
  if (!instance) RaiseSecurityError(win::kErrorInvalidParameter);
  return instance;
}

}  // namespace korvane
