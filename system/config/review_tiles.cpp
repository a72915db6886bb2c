// The default review tiles: each holds a time-card data section whose own
// settings come from the section kind's class, made from defaults and given
// the few values the tile needs.
#include "system/config/review_tiles.h"

#include "foundation/core/format.h"
#include "settings/multi_value.h"
#include "system/config/pay_designation_qualifiers_intf.h"
#include "system/config/time_card_sections_intf.h"

namespace korvane::config {

namespace {

BagPtr StoredBag(IQelConfigObject& object) {
  BagPtr bag;
  object.AsMultiValue(bag);
  return bag;
}

BagPtr PunchGridSettings(ReviewTilePreset preset) {
  auto grid = CreateAs<IQelTCDataSectionPunchGrid>("TCDataSectionPunchGrid", nullptr);
  if (preset == ReviewTilePreset::WinApplication) {
    grid->SetWGCentricIncludeSupEdits(true);
    grid->SetShowOnlyUnaddressedSupEdits(true);
  }
  return StoredBag(*grid);
}

BagPtr WeeklyScheduleSettings() {
  // Loaded from these values, the preferences give what defaults plus
  // setters would.
  const BagPtr given = NewBag();
  CheckWrite(*given, given->WriteDWORD("Weeks", 5), "Weeks");
  CheckWrite(*given, given->WriteBoolean("HideSectionHeader", false), "HideSectionHeader");
  CheckWrite(*given, given->WriteBoolean("PlaceNameInFirstWeek", true), "PlaceNameInFirstWeek");
  CheckWrite(*given, given->WriteBoolean("IncludeWeeksWithoutSchs", true), "IncludeWeeksWithoutSchs");
  return StoredBag(*CreateObject("WeeklySchReportPreferences", given));
}

BagPtr BenefitBalanceSettings() {
  auto balances = CreateAs<IQelTCDataSectionBenefitPres>("TCDataSectionBenefitPres", nullptr);
  balances->SetIncludeDetail(false);
  auto qualifiers = balances->GetBenefitQualifiers();
  qualifiers->SetCount(0);
  for (std::int32_t benefit = 1; benefit <= 10; ++benefit) {
    auto qualifier = CreateAs<IQelBenefitQualifier>("BenefitQualifier", nullptr);
    qualifier->SetBenefit(benefit);
    std::shared_ptr<IQelBenefitQualifier> added;
    qualifiers->Add(qualifier, added);
  }
  return StoredBag(*balances);
}

/// The time-card data section of the kind, holding the settings (null: none).
BagPtr SectionBag(std::int32_t sectionId, const BagPtr& settings) {
  auto section = CreateAs<IQelTimeCardDataSection>("TimeCardDataSection", nullptr);
  section->SetSectionID(sectionId);
  section->SetUserData(settings);
  return StoredBag(*section);
}

}  // namespace

std::string UnknownTileText(std::int32_t dataEntity) { return Format("?%d", dataEntity); }

bool BuildDefaultTile(std::int32_t dataEntity, ReviewTilePreset preset, DefaultTile& tile) {
  switch (dataEntity) {
    case 1:
      tile = {0, 0, 0, 2, SectionBag(0, PunchGridSettings(preset))};
      return true;
    case 2:
      tile = {27, 0, 1, 14, SectionBag(27, WeeklyScheduleSettings())};
      return true;
    case 3:
      tile = {3, 0, 0, 2,
              SectionBag(3, StoredBag(*CreateObject("TCDataSectionPeriodHours", nullptr)))};
      return true;
    case 4:
      tile = {41, 1, 2, 0, SectionBag(41, BenefitBalanceSettings())};
      return true;
    case 5:
      tile = {36, 0, 2, 72, SectionBag(36, nullptr)};
      return true;
    default:
      return false;
  }
}

}  // namespace korvane::config
