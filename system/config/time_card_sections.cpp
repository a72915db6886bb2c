// Time-card sections: the settings class by section kind, the search for the
// transactions body and the constant colour rows of the drawing settings.
#include "system/config/time_card_sections.h"

#include <array>

#include "foundation/tables/configuration_sheets.h"
#include "system/config/config_engine.h"
#include "system/config/list_search.h"
#include "system/config/time_card_sections_classes.h"

namespace korvane {

namespace {

struct SettingsKinds {
  std::int32_t kind;
  std::string_view classWord;
};

constexpr std::array<SettingsKinds, 21> kSettingsByKind{{
    {10, "TCDataSectionWeeklyHours"}, {34, "TCDataSectionWeeklyHours"},
    {15, "TCDataSectionSupEdits"},
    {33, "TCDataSectionActVerSch"},
    {0, "TCDataSectionPunchGrid"}, {1, "TCDataSectionPunchGrid"}, {2, "TCDataSectionPunchGrid"},
    {14, "TCDataSectionPunchGrid"}, {40, "TCDataSectionPunchGrid"},
    {3, "TCDataSectionPeriodHours"}, {4, "TCDataSectionPeriodHours"}, {5, "TCDataSectionPeriodHours"},
    {6, "TCDataSectionPeriodHours"}, {8, "TCDataSectionPeriodHours"}, {9, "TCDataSectionPeriodHours"},
    {31, "TCDataSectionPeriodHours"},
    {21, "TCDataSectionBenefitPres"}, {32, "TCDataSectionBenefitPres"}, {41, "TCDataSectionBenefitPres"},
    {44, "TCDataSectionBenefitPres"},
}};

// The 20 colour rows the drawing settings answer (0x00BBGGRR); every row's
// background is white.
constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kColourRows = 20;

std::int32_t RowColour(std::int32_t index) {
  if (index < 0 || index >= kColourRows) return 0;
  switch (index) {
    case 0: return 0x000000;
    case 2: case 3: case 6: return 0x0000FF;
    case 19: return 0x808080;
    default: return 0xFF6600;
  }
}

std::int32_t RowBackColour(std::int32_t) { return kWhite; }

bool IsTransactionsBody(std::int32_t kind) {
  return tables::TQelTimeCardDataSectionDefRec.NumberOf(kind, &tables::TQelTimeCardDataSectionDefRecRow::number4) != 0;
}

}  // namespace

std::string_view TimeCardSettingsClass(std::int32_t sectionKind) {
  for (const SettingsKinds& row : kSettingsByKind)
    if (row.kind == sectionKind) return row.classWord;
  return {};
}

std::shared_ptr<IQelConfigObject> CreateTimeCardSettings(std::int32_t sectionKind,
                                                         const std::shared_ptr<IDataRegistryMultiValue>& userData) {
  const std::string_view word = TimeCardSettingsClass(sectionKind);
  return word.empty() ? nullptr : config::CreateObject(word, userData);
}

std::int32_t TQelTimeCardDataSections::FindTransactionsBody() {
  return config::IndexWhere<IQelTimeCardDataSection>(
      *this, [](IQelTimeCardDataSection& section) { return IsTransactionsBody(section.GetSectionID()); });
}

std::int32_t TQelTCDataSectionPunchGrid::GetColor(std::int32_t index) { return RowColour(index); }
std::int32_t TQelTCDataSectionPunchGrid::GetBackColor(std::int32_t index) { return RowBackColour(index); }
std::int32_t TQelTCDataSectionPeriodHours::GetColor(std::int32_t index) { return RowColour(index); }
std::int32_t TQelTCDataSectionPeriodHours::GetBackColor(std::int32_t index) { return RowBackColour(index); }
std::int32_t TQelTCDataSectionBenefitPres::GetColor(std::int32_t index) { return RowColour(index); }
std::int32_t TQelTCDataSectionBenefitPres::GetBackColor(std::int32_t index) { return RowBackColour(index); }

}  // namespace korvane
