// The net length of a shift after the scheduled lunch deductions.
#include "system/config/schedule_patterns_classes.h"

#include <cstdint>

#include "system/config/list_search.h"

namespace korvane {

namespace {

constexpr std::int64_t kDay = 1440;
// What a pattern without deduction rules answers, whatever the shift.
constexpr std::int32_t kNoRulesMinutes = 480;

/// Whether time lies in [start, end], both ends included; a window whose
/// start is after its end crosses midnight.
bool InWindow(std::int64_t time, std::int64_t start, std::int64_t end) {
  if (start > end) end += kDay;
  return (start <= time && time <= end) || (start - kDay <= time && time <= end - kDay);
}

}  // namespace

std::int32_t TQelSchLunchDeducts::GetNetMinutes(std::int32_t shiftStart, std::int32_t shiftEnd) {
  if (GetCount() == 0) return kNoRulesMinutes;
  const std::int64_t start = shiftStart;
  std::int64_t length = start < shiftEnd ? shiftEnd - start : shiftEnd - start + kDay;
  config::ForEach<IQelSchLunchDeduct>(*this, [&](IQelSchLunchDeduct& rule) {
    const bool longEnough = length >= rule.GetDuration();
    bool deduct = false;
    switch (rule.GetFormula()) {
      case 0:
        deduct = longEnough;
        break;
      case 1:
        deduct = InWindow(start, rule.GetStartTime(), rule.GetEndTime());
        break;
      case 2:
        deduct = longEnough && InWindow(start, rule.GetStartTime(), rule.GetEndTime());
        break;
      default:
        break;
    }
    if (deduct) length -= rule.GetDeduction();
  });
  // The text allows any length, negative ones included; clamp only to the type.
  if (length > INT32_MAX) return INT32_MAX;
  if (length < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(length);
}

}  // namespace korvane
