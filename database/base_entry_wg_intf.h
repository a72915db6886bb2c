#pragma once
// The interfaces of rows that carry a workgroup (WG1 to WG7), and of rows that
// carry a current and a previous one (PREVWG1 to PREVWG7).
#include <cstdint>

#include "database/base_entry_intf.h"
#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/workgroups/workgroup.h"

namespace korvane {

/// A row with the columns WG1 to WG7. A code is stored as its unsigned 16-bit
/// form, so the level number -1 is stored as 65535 and read back as -1.
class KORVANE_API IQelBaseWGEntry : public virtual IQelBaseEntry {
 public:
  static constexpr Guid IID = Guid::Parse("{5D0C9A43-7B1E-4F52-9E1A-2C4B6F80D311}");
  ~IQelBaseWGEntry() override;

  /// GetTWorkgroup, then TWorkgroup2WG.
  virtual void GetWorkgroup(TWorkgroupLevels& workgroup) = 0;
  /// WG2TWorkgroup (count 7), then SetTWorkgroup.
  virtual void SetWorkgroup(const TWorkgroupLevels& workgroup) = 0;
  /// Count 7 and codes 1 to 7 from WG1 to WG7 (low 16 bits); the other codes
  /// of the record are left as they are.
  virtual void GetTWorkgroup(TWORKGROUP& record) = 0;
  /// WG<n> from code n when n is not above the record's Count, else 0.
  virtual void SetTWorkgroup(const TWORKGROUP& record) = 0;
  // The level accessors, generated from the row bases.
#include "database/tables/wg_levels_intf.inc"
};

/// A row with WG1 to WG7 and PREVWG1 to PREVWG7; the workgroup operations
/// work as those of IQelBaseWGEntry, the Prev ones on the previous columns.
class KORVANE_API IQelBasePrevWGEntry : public virtual IQelBaseEntry {
 public:
  static constexpr Guid IID = Guid::Parse("{A3F1E7C2-4D68-4B0E-8F57-61D2C9B04A72}");
  ~IQelBasePrevWGEntry() override;

  virtual void GetPrevWorkgroup(TWorkgroupLevels& workgroup) = 0;
  virtual void SetPrevWorkgroup(const TWorkgroupLevels& workgroup) = 0;
  virtual void GetPrevTWorkgroup(TWORKGROUP& record) = 0;
  virtual void SetPrevTWorkgroup(const TWORKGROUP& record) = 0;
#include "database/tables/prevwg_levels_intf.inc"
  virtual void GetWorkgroup(TWorkgroupLevels& workgroup) = 0;
  virtual void SetWorkgroup(const TWorkgroupLevels& workgroup) = 0;
  virtual void GetTWorkgroup(TWORKGROUP& record) = 0;
  virtual void SetTWorkgroup(const TWORKGROUP& record) = 0;
  // The level accessors, generated from the row bases.
#include "database/tables/wg_levels_intf.inc"
};

}  // namespace korvane
