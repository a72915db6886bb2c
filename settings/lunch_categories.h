#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/core/api.h"

// The lunch settings of a workgroup style kept in a property bag: one nested
// bag per category, "Lunch0" to "Lunch2", each holding "DedLunWhenNoPun"
// (boolean) and the 32-bit integers "LunSizeBasedOn", "AutoLunchSize",
// "MinHours", "Position" and "PositionFormula". The style name is not kept in
// the bag. The lunch rules that read the numbers give them their units.

namespace korvane {

class IDataRegistryMultiValue;

struct TLunchCategoryRec {
  bool DedLunWhenNoPun = false;
  std::int32_t LunSizeBasedOn = 0;
  std::int32_t AutoLunchSize = 0;
  std::int32_t MinHours = 0;
  std::int32_t Position = 0;
  std::int32_t PositionFormula = 0;
  friend bool operator==(const TLunchCategoryRec&, const TLunchCategoryRec&) = default;
};

inline constexpr int LunchCategoryCount = 3;

/// A workgroup style's name and its three lunch categories.
struct TStyleLunCatRec {
  std::string StyleName;
  std::array<TLunchCategoryRec, LunchCategoryCount> Categories{};
  friend bool operator==(const TStyleLunCatRec&, const TStyleLunCatRec&) = default;
};

/// Values a category reads when the bag lacks them.
inline constexpr TLunchCategoryRec DefaultLunchCategory{true, 0, 30, 300, 240, 0};

/// A new bag holding the three categories. Raises Exception when the bag
/// refuses a value.
KORVANE_API std::shared_ptr<IDataRegistryMultiValue> SaveLunchCategories(const TStyleLunCatRec& record);

/// The categories read from the bag: the record is cleared (the style name
/// too), then each value read with its default (DefaultLunchCategory) from its
/// category's nested bag, an absent nested bag giving every default. No bag
/// leaves the cleared record.
KORVANE_API void LoadLunchCategories(const std::shared_ptr<IDataRegistryMultiValue>& bag, TStyleLunCatRec& record);

}  // namespace korvane
