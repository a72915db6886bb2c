#pragma once
#include <memory>

#include "foundation/core/api.h"
#include "foundation/core/exception.h"

namespace korvane {

/// Root of every interface that crosses a library boundary. Interfaces are
/// abstract classes held by std::shared_ptr (the last holder frees); those with
/// an identifier carry it as `static constexpr Guid IID`. "Supports" and
/// query-interface go by C++ type, never by comparing identifiers.
///
/// Every interface derives `public virtual IInterface` (and an extending
/// interface `public virtual` its parent), so that an object implementing
/// several interfaces holds one IInterface and converts to it unambiguously.
class KORVANE_API IInterface {
 public:
  virtual ~IInterface();
};

/// The object as interface T, or null when it does not implement T.
template <typename T, typename U>
std::shared_ptr<T> Supports(const std::shared_ptr<U>& object) {
  return std::dynamic_pointer_cast<T>(object);
}

/// The object as interface T; throws EIntfCastError "Interface not supported"
/// when it does not implement T. A null object gives null.
template <typename T, typename U>
std::shared_ptr<T> IntfCast(const std::shared_ptr<U>& object) {
  if (!object) return nullptr;
  auto cast = std::dynamic_pointer_cast<T>(object);
  if (!cast) throw EIntfCastError("Interface not supported");
  return cast;
}

}  // namespace korvane
