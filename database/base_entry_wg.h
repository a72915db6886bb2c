#pragma once
// The bases of the row classes whose tables carry workgroup columns. The
// columns are named WG1 to WG7 and PREVWG1 to PREVWG7 in every such table.
#include <cstdint>

#include "database/base_entry.h"
#include "database/base_entry_wg_intf.h"
#include "foundation/core/api.h"

namespace korvane {

class KORVANE_API TQelBaseWGEntry : public TQelBaseEntry, public virtual IQelBaseWGEntry {
 public:
  TQelBaseWGEntry();
  ~TQelBaseWGEntry() override;

  void GetWorkgroup(TWorkgroupLevels& workgroup) override;
  void SetWorkgroup(const TWorkgroupLevels& workgroup) override;
  void GetTWorkgroup(TWORKGROUP& record) override;
  void SetTWorkgroup(const TWORKGROUP& record) override;
#include "database/tables/wg_levels.inc"
};

/// Derives from TQelBaseEntry, not from TQelBaseWGEntry: the two row kinds
/// are not interchangeable.
class KORVANE_API TQelBasePrevWGEntry : public TQelBaseEntry, public virtual IQelBasePrevWGEntry {
 public:
  TQelBasePrevWGEntry();
  ~TQelBasePrevWGEntry() override;

  void GetPrevWorkgroup(TWorkgroupLevels& workgroup) override;
  void SetPrevWorkgroup(const TWorkgroupLevels& workgroup) override;
  void GetPrevTWorkgroup(TWORKGROUP& record) override;
  void SetPrevTWorkgroup(const TWORKGROUP& record) override;
#include "database/tables/prevwg_levels.inc"
  /// The value pair goes through the record pair, so a class that overrides
  /// GetTWorkgroup and SetTWorkgroup changes both.
  void GetWorkgroup(TWorkgroupLevels& workgroup) override;
  void SetWorkgroup(const TWorkgroupLevels& workgroup) override;
  void GetTWorkgroup(TWORKGROUP& record) override;
  void SetTWorkgroup(const TWORKGROUP& record) override;
#include "database/tables/wg_levels.inc"
};

}  // namespace korvane
