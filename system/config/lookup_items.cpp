// Lookup items: matching and sort keys; workgroup styles: their workgroups
// and creators; the daylight-saving periods.
#include "system/config/lookup_items_classes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/text/locale_settings.h"
#include "foundation/time/date_helpers.h"
#include "foundation/time/datetime.h"
#include "foundation/workgroups/workgroup.h"
#include "settings/workgroup_bags.h"
#include "system/config/array_ops.h"
#include "system/config/list_search.h"
#include "system/config/workgroup_styles.h"

namespace korvane {

namespace {

// Lookups that compare decimals; all others compare numbers.
bool ComparesDecimals(std::int32_t formula) { return formula == 2 || formula == 4; }

// Decimal bounds of 10000 and more are written in scientific notation.
constexpr double kScientificFrom = 10000;
constexpr std::size_t kMinFloatWidth = 10;

/// The decimal part of a sort key: four significant digits, then two
/// decimals ("1.50"), or "1.235E+04" from 10000 on; the snapshot's decimal
/// separator; zeros in front up to ten characters.
std::string MinFloatKey(float value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.3e", static_cast<double>(value));
  const double rounded = std::strtod(text, nullptr);
  if (std::fabs(rounded) >= kScientificFrom) std::snprintf(text, sizeof text, "%.3E", rounded);
  else std::snprintf(text, sizeof text, "%.2f", rounded);
  std::string key = text;
  const char separator = CurrentLocale()->DecimalSeparator;
  for (char& c : key)
    if (c == '.') c = separator;
  if (key.size() < kMinFloatWidth) key.insert(0, kMinFloatWidth - key.size(), '0');
  return key;
}

std::string NineDigits(std::int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.9d", value);
  return text;
}

}  // namespace

// ---- lookup items ----

// A cleared workgroup set counts as all zeros, which matches every workgroup.
bool TQelLookupItem::Matches(std::int32_t value, std::int32_t formula, float floatValue, std::int32_t matchId,
                             const TWorkgroupLevels& workgroup) {
  const auto set = GetQelWorkgroupSet();
  const TWorkgroupLevels own = set ? set->GetWorkgroup() : TWorkgroupLevels{};
  if (!WorkgroupsCompatible(own, workgroup, WorkgroupLevelCount)) return false;
  const std::int32_t effective = GetLookupFormula() != 0 ? GetLookupFormula() : formula;
  const bool inRange = ComparesDecimals(effective) ? GetMinFloat() <= floatValue && floatValue <= GetMaxFloat()
                                                   : GetMinInt() <= value && value <= GetMaxInt();
  if (inRange && matchId >= 0 && GetMatchID() >= 0) return matchId == GetMatchID();
  return inRange;
}

void TQelLookupItem::GetSortKey(std::string& key) {
  const auto set = GetQelWorkgroupSet();
  const TWorkgroupLevels own = set ? set->GetWorkgroup() : TWorkgroupLevels{};
  key.clear();
  for (const std::int16_t code : own) key += NineDigits(code);
  key += GetMatchID() < 0 ? std::string("999999999") : NineDigits(GetMatchID());
  key += NineDigits(GetMinInt());
  key += MinFloatKey(GetMinFloat());
}

std::int32_t TQelLookupItems::IndexOfMatch(std::int32_t value, std::int32_t formula, float floatValue,
                                           std::int32_t matchId, const TWorkgroupLevels& workgroup) {
  return config::IndexWhere<IQelLookupItem>(
      *this, [&](IQelLookupItem& item) { return item.Matches(value, formula, floatValue, matchId, workgroup); });
}

// ---- workgroup styles ----

std::int32_t TQelWGStyle::GetWorkgroupCount() { return static_cast<std::int32_t>(workgroups_.size()); }

void TQelWGStyle::AddWorkgroup(const TWorkgroupLevels& workgroup) { workgroups_.push_back(workgroup); }

void TQelWGStyle::ClearWorkgroups() { workgroups_.clear(); }

void TQelWGStyle::DeleteWorkgroup(std::int32_t index) {
  if (index >= GetWorkgroupCount()) return;
  config::CheckArrayIndex(workgroups_, index, "DeleteWorkgroup");
  workgroups_.erase(workgroups_.begin() + index);
}

void TQelWGStyle::GetWorkgroup(std::int32_t index, TWorkgroupLevels& workgroup) {
  workgroup = config::ArrayAt(workgroups_, index, "GetWorkgroup");
}

void TQelWGStyle::SetWorkgroup(std::int32_t index, const TWorkgroupLevels& workgroup) {
  config::ArrayAt(workgroups_, index, "SetWorkgroup") = workgroup;
}

void TQelWGStyle::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  workgroups_.clear();
  if (!bag) return;
  std::uint32_t count = 0;
  bag->ReadDWORD("WGCount", 0, count);
  for (const std::int64_t i : config::PresentItemIndexes(*bag, "WGSet", "", static_cast<std::int32_t>(count))) {
    config::BagPtr nested;
    if (bag->ReadMultiValue(config::ItemName("WGSet", i, ""), nested) && nested)
      workgroups_.push_back(WorkgroupFromMultiValue(nested, WorkgroupLevelCount));
  }
}

void TQelWGStyle::AfterStore(IDataRegistryMultiValue& bag) const {
  config::CheckWrite(bag, bag.WriteDWORD("WGCount", static_cast<std::uint32_t>(workgroups_.size())), "WGCount");
  for (std::size_t i = 0; i < workgroups_.size(); ++i) {
    const std::string name = config::ItemName("WGSet", static_cast<std::int64_t>(i), "");
    config::CheckWrite(bag, bag.WriteMultiValue(name, WorkgroupToMultiValue(workgroups_[i], WorkgroupLevelCount)),
                       name.c_str());
  }
}

void TQelWGStyles::AddNew(std::shared_ptr<IQelWGStyle>& item) {
  CreateNewWGStyle(item);
  state_.Add(item);
}

void CreateNewWGStyle(std::shared_ptr<IQelWGStyle>& style) {
  TQelWGStyle::CreateObj(nullptr, style);
  style->SetName("New Workgroup Style");
  style->SetEffDate(EncodeDate(1980, 1, 1));
}

void CreateNewWGStyles(std::shared_ptr<IQelWGStyles>& styles) { TQelWGStyles::CreateObj(nullptr, styles); }

void CreateWGStyle(const std::shared_ptr<IDataRegistryMultiValue>& bag, std::shared_ptr<IQelWGStyle>& style) {
  TQelWGStyle::CreateObj(bag, style);
}

void CreateWGStyles(const std::shared_ptr<IDataRegistryMultiValue>& bag, std::shared_ptr<IQelWGStyles>& styles) {
  TQelWGStyles::CreateObj(bag, styles);
}

// ---- daylight-saving periods ----

void TTCDSColl::Add(std::int32_t year, std::int32_t startDay, std::int32_t endDay) {
  entries_.push_back({year, startDay, endDay});
}

bool TTCDSColl::IsDaylightSavingDay(std::int32_t dayNumber) const {
  int year = 0, month = 0, day = 0;
  DecodeDate(DayNumberToDate(dayNumber), year, month, day);
  for (const TTCDSEntry& entry : entries_)
    if (entry.Year == year) return entry.StartDay <= dayNumber && dayNumber < entry.EndDay;
  return false;
}

bool TTCDSColl::IsDaylightSavingTime(double dateTime) const {
  return IsDaylightSavingDay(DateToDayNumber(dateTime));
}

}  // namespace korvane
