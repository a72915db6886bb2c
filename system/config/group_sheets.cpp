// The shown fields of a group schedule, the ready-made column sets of a
// personnel-information sheet, the computed default of a summary sheet's
// abbreviated headings, and the look-ups of the sheet lists.
#include "system/config/group_sheets_classes.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "settings/multi_value.h"
#include "system/config/chained.h"
#include "system/config/commands_intf.h"
#include "system/config/data_items_intf.h"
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

namespace {

// One column of a ready-made set. A plain personal-data field has item 0 and
// names the field in dataType; a computed item names how it renders.
struct PISColumn {
  std::int32_t item;
  std::int32_t dataType;
  std::int32_t renderOption;
  std::int32_t width;
  const char* caption;
};

constexpr std::int32_t kPersonalField = 0;
constexpr std::int32_t kEmploymentDuration = 1;
constexpr std::int32_t kSinceActiveCondition = 2;
constexpr std::int32_t kSinceRateAdjustment = 14;
constexpr std::int32_t kInDays = 1;
constexpr std::int32_t kInYearsAndMonths = 4;
constexpr std::int32_t kInMonthsAndDays = 6;

constexpr std::int32_t kColumnSetHeaderHeight = 22;

constexpr PISColumn Field(std::int32_t dataType, std::int32_t width, const char* caption) {
  return {kPersonalField, dataType, 0, width, caption};
}

constexpr PISColumn Computed(std::int32_t item, std::int32_t renderOption, std::int32_t width, const char* caption) {
  return {item, 0, renderOption, width, caption};
}

// Captions are kept as users have always seen them ("Senority Yrs" too).
constexpr PISColumn kBasicColumns[] = {Field(1, 120, "Last Name"), Field(2, 80, "First Name"), Field(4, 80, "ID")};
constexpr PISColumn kAddressColumns[] = {Field(21, 140, "Address"), Field(22, 90, ""), Field(24, 100, "City"),
                                         Field(25, 40, "St/Prov"), Field(26, 60, "ZIP/PC")};
constexpr PISColumn kPhoneColumns[] = {Field(11, 140, "Phone"), Field(12, 140, "Aux Phone")};
constexpr PISColumn kSeniorityColumns[] = {
    Field(36, 104, "Hired"), Computed(kEmploymentDuration, kInYearsAndMonths, 100, "Senority Yrs"),
    Field(38, 104, "Rate Adj. Date"), Computed(kSinceRateAdjustment, kInYearsAndMonths, 105, "Rate Eff. Period")};
constexpr PISColumn kStatusColumns[] = {
    Field(36, 104, "Hired"), Computed(kEmploymentDuration, kInMonthsAndDays, 100, "Seniority"),
    Field(39, 110, "Status"), Field(40, 104, "Effective"), Computed(kSinceActiveCondition, kInDays, 40, "Days")};
constexpr PISColumn kSchedulePatternColumns[] = {Field(9, 240, "Schedule Pattern"), Field(10, 120, "Effective Date")};
constexpr PISColumn kBadgeColumns[] = {Field(5, 70, "Badge")};

using ColumnParts = std::initializer_list<std::span<const PISColumn>>;

// Replaces the sheet's columns by the basic ones followed by the parts given.
void ReplaceColumns(IQelGroupPISSheet& sheet, ColumnParts parts) {
  sheet.SetHeaderHeight(kColumnSetHeaderHeight);
  auto columns = sheet.GetEmpPISDataItems();
  if (!columns) {
    columns = config::CreateAs<IQelEmpPISDataItems>("EmpPISDataItems", nullptr);
    sheet.SetEmpPISDataItems(columns);
  }
  columns->SetCount(0);
  const auto append = [&](std::span<const PISColumn> part) {
    for (const PISColumn& column : part) {
      auto item = config::CreateAs<IQelEmpPISDataItem>("EmpPISDataItem", nullptr);
      item->SetItemIdentifier(column.item);
      if (column.item == kPersonalField)
        item->SetDataType(column.dataType);
      else
        item->SetRenderOption(column.renderOption);
      item->SetWidth(column.width);
      item->SetCaption(column.caption);
      columns->Add(item);
    }
  };
  append(kBasicColumns);
  for (const auto& part : parts) append(part);
}

}  // namespace

void TQelGroupPISSheet::ApplyBasicColumns() { ReplaceColumns(*this, {}); }

void TQelGroupPISSheet::ApplyAddressColumns() { ReplaceColumns(*this, {kAddressColumns}); }

void TQelGroupPISSheet::ApplyPhoneColumns() { ReplaceColumns(*this, {kPhoneColumns, kAddressColumns}); }

void TQelGroupPISSheet::ApplySeniorityColumns() { ReplaceColumns(*this, {kSeniorityColumns}); }

void TQelGroupPISSheet::ApplyStatusColumns() { ReplaceColumns(*this, {kStatusColumns}); }

void TQelGroupPISSheet::ApplySchedulePatternColumns() { ReplaceColumns(*this, {kSchedulePatternColumns}); }

void TQelGroupPISSheet::ApplyBadgeColumns() { ReplaceColumns(*this, {kBadgeColumns}); }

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
