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
  std::int32_t GetWG1() override;
  void SetWG1(std::int32_t value) override;
  std::int32_t GetWG2() override;
  void SetWG2(std::int32_t value) override;
  std::int32_t GetWG3() override;
  void SetWG3(std::int32_t value) override;
  std::int32_t GetWG4() override;
  void SetWG4(std::int32_t value) override;
  std::int32_t GetWG5() override;
  void SetWG5(std::int32_t value) override;
  std::int32_t GetWG6() override;
  void SetWG6(std::int32_t value) override;
  std::int32_t GetWG7() override;
  void SetWG7(std::int32_t value) override;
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
  std::int32_t GetPrevWG1() override;
  void SetPrevWG1(std::int32_t value) override;
  std::int32_t GetPrevWG2() override;
  void SetPrevWG2(std::int32_t value) override;
  std::int32_t GetPrevWG3() override;
  void SetPrevWG3(std::int32_t value) override;
  std::int32_t GetPrevWG4() override;
  void SetPrevWG4(std::int32_t value) override;
  std::int32_t GetPrevWG5() override;
  void SetPrevWG5(std::int32_t value) override;
  std::int32_t GetPrevWG6() override;
  void SetPrevWG6(std::int32_t value) override;
  std::int32_t GetPrevWG7() override;
  void SetPrevWG7(std::int32_t value) override;
  /// The value pair goes through the record pair, so a class that overrides
  /// GetTWorkgroup and SetTWorkgroup changes both.
  void GetWorkgroup(TWorkgroupLevels& workgroup) override;
  void SetWorkgroup(const TWorkgroupLevels& workgroup) override;
  void GetTWorkgroup(TWORKGROUP& record) override;
  void SetTWorkgroup(const TWORKGROUP& record) override;
  std::int32_t GetWG1() override;
  void SetWG1(std::int32_t value) override;
  std::int32_t GetWG2() override;
  void SetWG2(std::int32_t value) override;
  std::int32_t GetWG3() override;
  void SetWG3(std::int32_t value) override;
  std::int32_t GetWG4() override;
  void SetWG4(std::int32_t value) override;
  std::int32_t GetWG5() override;
  void SetWG5(std::int32_t value) override;
  std::int32_t GetWG6() override;
  void SetWG6(std::int32_t value) override;
  std::int32_t GetWG7() override;
  void SetWG7(std::int32_t value) override;
};

}  // namespace korvane
