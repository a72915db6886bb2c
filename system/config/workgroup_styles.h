#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/core/api.h"
#include "system/config/lookup_items_intf.h"

// What the system parameters build workgroup styles with (the styles have no
// export), and the daylight-saving periods they keep by year.

namespace korvane {

/// A style with the defaults of a new one ("New Workgroup Style", effective
/// 1 January 1980) and no workgroups; no bag is read.
KORVANE_API void CreateNewWGStyle(std::shared_ptr<IQelWGStyle>& style);
/// An empty style list; no bag is read.
KORVANE_API void CreateNewWGStyles(std::shared_ptr<IQelWGStyles>& styles);
/// A style or a style list from a bag (null: the defaults of a loaded one).
KORVANE_API void CreateWGStyle(const std::shared_ptr<IDataRegistryMultiValue>& bag, std::shared_ptr<IQelWGStyle>& style);
KORVANE_API void CreateWGStyles(const std::shared_ptr<IDataRegistryMultiValue>& bag,
                                std::shared_ptr<IQelWGStyles>& styles);

/// The daylight-saving period of one year, as day numbers from 1 January 1600.
struct TTCDSEntry {
  std::int32_t Year = 0;
  std::int32_t StartDay = 0;
  std::int32_t EndDay = 0;
};

/// The daylight-saving periods by year, in the order they were added.
class KORVANE_API TTCDSColl {
 public:
  void Add(std::int32_t year, std::int32_t startDay, std::int32_t endDay);
  /// Whether the day lies in the period of its year (the first entry for that
  /// year): the start day is inside, the end day is not; no entry, false.
  bool IsDaylightSavingDay(std::int32_t dayNumber) const;
  /// The same for the date part of a date-time; the time of day plays no part.
  bool IsDaylightSavingTime(double dateTime) const;
  const std::vector<TTCDSEntry>& Entries() const { return entries_; }

 private:
  std::vector<TTCDSEntry> entries_;
};

}  // namespace korvane
