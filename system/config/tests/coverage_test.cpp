// Coverage budget items: highlighting by mode, value formatting, and the
// look-up by coverage type; the defaults of profiles and their list.
#include "foundation/text/locale_settings.h"
#include "system/config/coverage_intf.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/workgroup_monitors_intf.h"

namespace korvane {
namespace {

using testing::Make;

constexpr std::int32_t kDefault = 7;
constexpr std::int32_t kColor1 = 13421823;
constexpr std::int32_t kColor2 = 3394611;

TEST(CoverageBudgets, HighlightColorByMode) {
  auto budget = Make<IQelCoverageBudget>(GetQelCoverageBudgetObj);
  budget->SetHighlightMin(2);
  budget->SetHighlightMax(5);
  struct Case {
    std::int32_t mode;
    float value;
    std::int32_t expected;
  };
  const Case cases[] = {
      {0, 3, kDefault},      {1, 2, kColor1},       {1, 5, kColor1},       {1, 1.99f, kDefault},
      {1, 5.01f, kDefault},  {2, 1.99f, kColor1},   {2, 5, kDefault},      {3, 1, kColor1},
      {3, 2, kDefault},      {4, 5.01f, kColor1},   {4, 5, kDefault},      {5, 1, kColor1},
      {5, 6, kColor2},       {5, 3, kDefault},      {9, 1, kDefault},
  };
  for (const Case& c : cases)
    EXPECT_EQ((budget->SetHighlightMode(c.mode), budget->HighlightColor(kDefault, c.value)), c.expected)
        << "mode " << c.mode << " value " << c.value;

  budget->SetHighlightMode(3);
  budget->SetHighlightMin(0);
  EXPECT_EQ(budget->HighlightColor(kDefault, 0), kDefault);
  budget->SetHighlightMode(1);
  budget->SetHighlightMin(0.1f);
  budget->SetHighlightMax(0.1f);
  EXPECT_EQ(budget->HighlightColor(kDefault, 0.1f), kColor1) << "single precision on both sides";
}

TEST(CoverageBudgets, FormatsWithTheLocaleSeparator) {
  auto budget = Make<IQelCoverageBudget>(GetQelCoverageBudgetObj);
  struct Case {
    std::int32_t precision;
    float value;
    const char* expected;
  };
  const Case cases[] = {
      {2, 3.14159f, "3.14"},     {0, 3.14159f, "3"},           {4, -0.5f, "-0.5000"},
      {-3, 2.5f, "2"},           {40, 1.0f, "1.000000000000000000"},
      {2, 1234567.0f, "1234567.00"}, {2, 12345678.0f, "1.234568E+07"},
  };
  std::string text;
  for (const Case& c : cases) {
    budget->SetFloatPrecision(c.precision);
    budget->FormatFloatValue(c.value, text);
    EXPECT_EQ(text, c.expected) << c.value << " at " << c.precision;
  }
  budget->FormatFloatValue(std::numeric_limits<float>::infinity(), text);
  EXPECT_EQ(text, "Error");

  LocaleSettings comma;
  comma.DecimalSeparator = ',';
  ScopedLocale locale(comma);
  budget->SetFloatPrecision(2);
  budget->FormatFloatValue(3.14159f, text);
  EXPECT_EQ(text, "3,14");
  budget->FormatIntValue(-42, text);
  EXPECT_EQ(text, "-42");
}

TEST(CoverageBudgets, LookUpAndDefaults) {
  auto budgets = Make<IQelCoverageBudgets>(GetQelCoverageBudgetsObj);
  std::shared_ptr<IQelCoverageBudget> found;
  budgets->FindByCoverageType(4, found);
  EXPECT_EQ(found, nullptr);
  std::shared_ptr<IQelCoverageBudget> first, second, added;
  budgets->CreateItem(nullptr, first);
  budgets->CreateItem(nullptr, second);
  first->SetCoverageType(4);
  second->SetCoverageType(4);
  budgets->Add(first, added);
  budgets->Add(second, added);
  budgets->FindByCoverageType(4, found);
  EXPECT_EQ(found, first);

  const auto profile = Make<IQelCoverageProfile>(GetQelCoverageProfileObj);
  EXPECT_EQ(profile->GetDescr(), "New Coverage Item");
  EXPECT_EQ(profile->GetWeekStarts(), 1);
  EXPECT_EQ(profile->GetSelectWGLevels(), 2);
  EXPECT_EQ(profile->GetCoverageBudgets()->GetCount(), 0);
  EXPECT_EQ(profile->GetBrowserProfiles()->GetCount(), 0);
  EXPECT_NE(profile->GetLookupItems(), nullptr);

  const auto profiles = Make<IQelCoverageProfiles>(GetQelCoverageProfilesObj);
  EXPECT_EQ(profiles->GetPrefEntryScreen(), 3);
  EXPECT_EQ(profiles->GetPrntPrevFirstColWidth(), 140);
  EXPECT_EQ(profiles->GetScreenFirstColWidth(), 120);
  EXPECT_EQ(profiles->GetWorkgroupMonitors()->GetCount(), 0);
}

}  // namespace
}  // namespace korvane
