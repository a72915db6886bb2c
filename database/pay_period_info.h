#pragma once
// The pay-period information object: pay-period dates and period settings of
// one employee or pay-period class, carried between modules. The database
// library holds the class; its fields and their text form belong to the
// table layer that fills it.
#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"

namespace korvane {

class KORVANE_API IQelPayPeriodInfo : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{699D4B81-1432-4F73-A6D5-FA9C2E28EECF}");
  ~IQelPayPeriodInfo() override;
};

/// Created empty: every field zero, false or empty.
class KORVANE_API TQelPayPeriodInfo : public IQelPayPeriodInfo {
 public:
  TQelPayPeriodInfo();
  ~TQelPayPeriodInfo() override;
};

}  // namespace korvane
