#pragma once
// One named database-connection definition of the system object. The system
// library implements it; the database core reads only the two operations
// declared here, and the system library adds the definition's other
// operations around them in their own order.
#include <cstdint>
#include <string>

#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"

namespace korvane {

class KORVANE_API IQelConnection : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{ECA257DE-008C-49FC-B4A0-0ED128146F6D}");
  ~IQelConnection() override;

  /// The stored override when one is set, otherwise the string built from the
  /// definition. It may hold a password: never trace it unredacted.
  virtual std::string GetConnectionString() = 0;
  /// Seconds.
  virtual std::int32_t GetTimeout() = 0;
};

}  // namespace korvane
