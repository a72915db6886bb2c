#pragma once
#include <cstdint>

#include "foundation/core/guid.h"
#include "foundation/core/interface.h"
#include "foundation/time/datetime.h"
#include "foundation/workgroups/workgroup.h"

namespace korvane {

/// A result line of the time-card engine: a pay designation with its time in
/// decimal hours, its money, rate, date and workgroup. A read-only view; the
/// engine's result lines implement it, the pay-line lists read it.
class IQelPayLine : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{90D91FB2-8C59-4B8B-855D-F0E37EB92780}");

  virtual std::int32_t GetPayDes() = 0;
  /// Time in decimal hours (7.5 is seven and a half hours).
  virtual double GetHours() = 0;
  virtual double GetDollars() = 0;
  virtual double GetRate() = 0;
  virtual TDateTime GetDate() = 0;
  virtual void GetWorkgroup(TWorkgroupLevels& workgroup) = 0;
};

}  // namespace korvane
