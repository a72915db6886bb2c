// Time-card sections beyond their plain entries: the transactions-body
// search, the colour rows and the settings class chosen by kind.
#include "system/config/tests/config_test_support.h"
#include "system/config/time_card_sections.h"
#include "system/config/time_card_sections_intf.h"

namespace korvane {
namespace {

using testing::Make;

std::shared_ptr<IQelTimeCardDataSections> Sections(std::initializer_list<std::int32_t> kinds) {
  auto list = Make<IQelTimeCardDataSections>(GetQelTimeCardDataSectionsObj);
  for (std::int32_t kind : kinds) {
    std::shared_ptr<IQelTimeCardDataSection> section, added;
    list->CreateItem(nullptr, section);
    section->SetSectionID(kind);
    list->Add(section, added);
  }
  return list;
}

TEST(TimeCardSections, FindTransactionsBody) {
  EXPECT_EQ(Sections({15, 14, 1})->FindTransactionsBody(), 2);  // 14 is listed with the bodies but is none
  EXPECT_EQ(Sections({3, 15})->FindTransactionsBody(), -1);
  EXPECT_EQ(Sections({})->FindTransactionsBody(), -1);
  EXPECT_EQ(Sections({28, 0})->FindTransactionsBody(), 0);
}

TEST(TimeCardSections, ColourRowsAreTheSameOnEveryDrawingSettingsClass) {
  auto grid = Make<IQelTCDataSectionPunchGrid>(GetQelTCDataSectionPunchGridObj);
  auto period = Make<IQelTCDataSectionPeriodHours>(GetQelTCDataSectionPeriodHoursObj);
  auto benefit = Make<IQelTCDataSectionBenefitPres>(GetQelTCDataSectionBenefitPresObj);
  const struct {
    std::int32_t index, colour, back;
  } rows[] = {{0, 0, 0xFFFFFF}, {1, 0xFF6600, 0xFFFFFF}, {3, 0x0000FF, 0xFFFFFF}, {6, 0x0000FF, 0xFFFFFF},
              {18, 0xFF6600, 0xFFFFFF}, {19, 0x808080, 0xFFFFFF}, {20, 0, 0xFFFFFF}, {-1, 0, 0xFFFFFF}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.index);
    EXPECT_EQ(grid->GetColor(row.index), row.colour);
    EXPECT_EQ(period->GetColor(row.index), row.colour);
    EXPECT_EQ(benefit->GetColor(row.index), row.colour);
    EXPECT_EQ(grid->GetBackColor(row.index), row.back);
  }
}

TEST(TimeCardSections, SettingsClassByKind) {
  EXPECT_EQ(TimeCardSettingsClass(34), "TCDataSectionWeeklyHours");
  EXPECT_EQ(TimeCardSettingsClass(40), "TCDataSectionPunchGrid");
  EXPECT_EQ(TimeCardSettingsClass(44), "TCDataSectionBenefitPres");
  EXPECT_EQ(TimeCardSettingsClass(28), "");
  auto section = Make<IQelTimeCardDataSection>(GetQelTimeCardDataSectionObj);
  ASSERT_TRUE(section->GetUserData());
  auto grid = IntfCast<IQelTCDataSectionPunchGrid>(CreateTimeCardSettings(0, section->GetUserData()));
  ASSERT_TRUE(grid);
  ASSERT_TRUE(grid->GetQelSeriesDataSets());  // built when the bag has none
  EXPECT_EQ(CreateTimeCardSettings(28, section->GetUserData()), nullptr);
}

}  // namespace
}  // namespace korvane
