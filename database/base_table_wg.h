#pragma once
// The bases of the tables that carry workgroup columns WG1 to WG7 (and
// PREVWG1 to PREVWG7): a system that uses fewer than seven workgroup levels
// reads and writes only the columns of the levels it uses.
#include <cstdint>

#include "database/base_table.h"
#include "database/base_table_wg_intf.h"
#include "foundation/core/api.h"

namespace korvane {

class KORVANE_API TQelDBWGTable : public TQelDBTable, public virtual IQelDBWGTable {
 public:
  /// extraWGLevels: the workgroup levels in use beyond the first three, 0 to
  /// 4 (clamped). WG7 down to WG(4 + extraWGLevels) are excluded, so three
  /// levels exclude WG4 to WG7 and seven exclude none.
  TQelDBWGTable(const TQelDBTableDefinition& definition, std::int32_t extraWGLevels,
                TQelEntryFactory entryFactory = {});
  ~TQelDBWGTable() override;

  std::int32_t CountByWorkgroupLevel(std::int32_t level, std::int32_t code) override;
  /// The level count the table was made with, clamped to 0..4.
  std::int32_t ExtraWGLevels() const { return extraWGLevels_; }

 private:
  std::int32_t extraWGLevels_;
};

class KORVANE_API TQelDBPrevWGTable : public TQelDBTable, public virtual IQelDBPrevWGTable {
 public:
  /// As TQelDBWGTable, and PREVWG7 down to PREVWG(4 + extraWGLevels) as well.
  TQelDBPrevWGTable(const TQelDBTableDefinition& definition, std::int32_t extraWGLevels,
                    TQelEntryFactory entryFactory = {});
  ~TQelDBPrevWGTable() override;

  std::int32_t CountByWorkgroupLevel(std::int32_t level, std::int32_t code) override;
  /// The level count the table was made with, clamped to 0..4.
  std::int32_t ExtraWGLevels() const { return extraWGLevels_; }

 private:
  std::int32_t extraWGLevels_;
};

}  // namespace korvane
