// The shown fields of a group schedule, the computed default of a summary
// sheet's abbreviated headings, and the look-ups of the sheet lists.
#include "system/config/group_sheets_classes.h"

#include <algorithm>
#include <string>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "settings/multi_value.h"
#include "system/config/chained.h"
#include "system/config/commands_intf.h"
#include "system/config/list_search.h"
#include "system/config/time_card_sections_intf.h"

namespace korvane {

// ---- group schedules: shown fields ----

namespace {

constexpr const char* kShowFieldCount = "ShowFields";

std::string ShowFieldKey(std::size_t index) { return "ShowField" + std::to_string(index); }

void CheckShowField(std::int32_t index, std::size_t count, const char* operation) {
  if (index < 0 || static_cast<std::size_t>(index) >= count)
    throw ERangeError(Format("%s: index %d is out of range (count %d)", operation, index,
                             static_cast<std::int32_t>(count)));
}

}  // namespace

void TQelGroupSchedule::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  showFields_.clear();
  if (!bag) return;
  std::uint32_t count = 0;
  bag->ReadDWORD(kShowFieldCount, 0, count);
  const auto stated = static_cast<std::int32_t>(count);
  // Only entries actually held count; the stated count may overstate them.
  for (std::int32_t i = 0; i < stated; ++i) {
    std::uint32_t field = 0;
    if (bag->ReadDWORD(ShowFieldKey(static_cast<std::size_t>(i)), 0, field))
      showFields_.push_back(static_cast<std::int32_t>(field));
  }
}

void TQelGroupSchedule::AfterStore(IDataRegistryMultiValue& bag) const {
  bag.WriteDWORD(kShowFieldCount, static_cast<std::uint32_t>(showFields_.size()));
  for (std::size_t i = 0; i < showFields_.size(); ++i)
    bag.WriteDWORD(ShowFieldKey(i), static_cast<std::uint32_t>(showFields_[i]));
}

std::int32_t TQelGroupSchedule::GetShowFieldCount() { return static_cast<std::int32_t>(showFields_.size()); }

void TQelGroupSchedule::SetShowFieldCount(std::int32_t count) {
  if (count < 0) throw ERangeError(Format("SetShowFieldCount: %d is not a count", count));
  showFields_.resize(static_cast<std::size_t>(count), 0);
}

std::int32_t TQelGroupSchedule::GetShowField(std::int32_t index) {
  CheckShowField(index, showFields_.size(), "GetShowField");
  return showFields_[static_cast<std::size_t>(index)];
}

void TQelGroupSchedule::SetShowField(std::int32_t index, std::int32_t field) {
  CheckShowField(index, showFields_.size(), "SetShowField");
  showFields_[static_cast<std::size_t>(index)] = field;
}

void TQelGroupSchedule::AddShowField(std::int32_t field) { showFields_.push_back(field); }

void TQelGroupSchedule::DeleteShowField(std::int32_t index) {
  if (index < 0) throw ERangeError(Format("DeleteShowField: index %d is out of range", index));
  if (showFields_.empty()) return;
  // An index past the end removes the last field.
  const auto at = std::min(static_cast<std::size_t>(index), showFields_.size() - 1);
  showFields_.erase(showFields_.begin() + static_cast<std::ptrdiff_t>(at));
}

// ---- personnel-information sheets ----

void TQelGroupPISSheets::ReplaceOrAddSheet(const std::shared_ptr<IQelGroupPISSheet>& sheet) {
  config::Chained("ReplaceGroupPISSheet", [&] {
    if (!sheet) throw Exception("no sheet given");
    const std::string name = sheet->GetName();
    const auto found =
        config::FirstWhere<IQelGroupPISSheet>(*this, [&](IQelGroupPISSheet& s) { return s.GetName() == name; });
    if (found) {
      config::BagPtr settings;
      sheet->AsMultiValue(settings);
      found->PopulateFromMultiValue(settings);
      return;
    }
    std::shared_ptr<IQelGroupPISSheet> added;
    Add(sheet, added);
  });
}

std::int32_t TQelGroupPISSheets::IndexOfSheetName(std::string_view name) {
  return config::IndexWhere<IQelGroupPISSheet>(*this, [&](IQelGroupPISSheet& s) { return s.GetName() == name; });
}

// ---- summary sheets ----

namespace {

// The by-pay-designation views show abbreviated item headings by default.
bool AbbreviatesHeadings(std::int32_t viewType) { return viewType == 0 || viewType == 2 || viewType == 4; }

}  // namespace

void TQelSummarySheet::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  std::uint8_t held = 0;
  if (!bag || !bag->ReadBoolean("ItemHeaderAbb", 0, held)) SetItemHeaderAbb(AbbreviatesHeadings(GetViewType()));
}

void TQelSummarySheet::AfterStore(IDataRegistryMultiValue&) const {}

std::int32_t TQelSummarySheets::IndexOfName(std::string_view name) {
  return config::IndexWhere<IQelSummarySheet>(*this, [&](IQelSummarySheet& s) { return s.GetName() == name; });
}

// ---- editing sheets ----

// A sheet stored without data sections shows the period hours summary.
std::shared_ptr<IInterface> PeriodSummarySection() {
  constexpr std::int32_t kPeriodHoursDetailSummary = 3;
  auto sections = config::CreateAs<IQelTimeCardDataSections>("TimeCardDataSections", nullptr);
  config::AppendNew<IQelTimeCardDataSection>(*sections, "TimeCardDataSection", [](IQelTimeCardDataSection& section) {
    section.SetSectionID(kPeriodHoursDetailSummary);
  });
  return sections;
}

// ---- year-to-date views ----

void TQelYTDHistView::CreateApplyBulkSchCommand(const std::shared_ptr<IDataRegistryMultiValue>& bag,
                                                std::shared_ptr<IQelApplyBulkSchCommand>& command) {
  command = config::CreateAs<IQelApplyBulkSchCommand>("ApplyBulkSchCommand", bag);
}

}  // namespace korvane
