#pragma once
// The interfaces of the tables that carry workgroup columns.
#include <cstdint>

#include "database/base_table_intf.h"
#include "foundation/core/api.h"
#include "foundation/core/guid.h"

namespace korvane {

/// A table with the columns WG1 to WG7.
class KORVANE_API IQelDBWGTable : public virtual IQelDBTable {
 public:
  static constexpr Guid IID = Guid::Parse("{C6E2B0A9-35D4-4E8B-A1F7-0B93D5E8C264}");
  ~IQelDBWGTable() override;

  /// The rows whose WG<level> is the code; -1 when the count cannot be read.
  virtual std::int32_t CountByWorkgroupLevel(std::int32_t level, std::int32_t code) = 0;
};

/// A table with WG1 to WG7 and PREVWG1 to PREVWG7.
class KORVANE_API IQelDBPrevWGTable : public virtual IQelDBTable {
 public:
  static constexpr Guid IID = Guid::Parse("{1F84D7E3-9A2C-4B65-8D0E-7C3A9F61B5D8}");
  ~IQelDBPrevWGTable() override;

  /// The rows whose WG<level> is the code plus those whose PREVWG<level> is
  /// (a row with both counts twice); the first count alone when the second
  /// cannot be read, -1 when the first cannot.
  virtual std::int32_t CountByWorkgroupLevel(std::int32_t level, std::int32_t code) = 0;
};

}  // namespace korvane
