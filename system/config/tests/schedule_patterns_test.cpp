// Lunch deductions: the net minutes of a shift, rule by rule; and the
// defaults of a schedule pattern's properties.
#include "system/config/schedule_patterns_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using testing::Make;

std::shared_ptr<IQelSchLunchDeducts> Deductions(std::initializer_list<std::pair<std::int32_t, std::int32_t>> rules) {
  auto list = Make<IQelSchPattAuxProp>(GetQelSchPattAuxPropObj)->GetLunchDeductions();
  for (const auto& [formula, duration] : rules) {
    auto rule = Make<IQelSchLunchDeduct>(GetQelSchLunchDeductObj);
    rule->SetFormula(formula);
    rule->SetDuration(duration);
    list->Add(rule);
  }
  return list;
}

TEST(LunchDeductions, NetMinutesRuleByRule) {
  struct Case {
    const char* what;
    std::shared_ptr<IQelSchLunchDeducts> rules;
    std::int32_t start, end, expected;
  };
  const Case cases[] = {
      {"no rules", Deductions({}), 0, 60, 480},
      {"one default rule", Deductions({{0, 300}}), 480, 960, 450},
      {"shorter than the duration", Deductions({{0, 300}}), 480, 720, 240},
      {"starts at 23:00, inside 20:00-04:00", Deductions({{1, 300}}), 1380, 420, 450},
      {"starts at 02:00, inside", Deductions({{1, 300}}), 120, 600, 450},
      {"starts at 04:00, the window's end", Deductions({{1, 300}}), 240, 720, 450},
      {"starts at 20:00, the window's start", Deductions({{1, 300}}), 1200, 1680 - 1440, 450},
      {"starts at 05:00, outside", Deductions({{1, 300}}), 300, 780, 480},
      {"window and duration", Deductions({{2, 600}}), 1380, 420, 480},
      {"second rule sees the running length", Deductions({{0, 300}, {0, 450}}), 480, 960, 420},
      {"unknown formula", Deductions({{7, 0}}), 480, 960, 480},
      {"equal times are a whole day", Deductions({{0, 300}}), 600, 600, 1410},
      {"deductions may go below zero", Deductions({{0, 0}, {0, -100}, {0, -100}}), 600, 610, -80},
  };
  for (const Case& c : cases) EXPECT_EQ(c.rules->GetNetMinutes(c.start, c.end), c.expected) << c.what;
}

TEST(LunchDeductions, DefaultsAndFormADelete) {
  const auto rule = Make<IQelSchLunchDeduct>(GetQelSchLunchDeductObj);
  EXPECT_EQ(rule->GetStartTime(), 1200);
  EXPECT_EQ(rule->GetEndTime(), 240);
  EXPECT_EQ(rule->GetDuration(), 300);
  EXPECT_EQ(rule->GetDeduction(), 30);

  auto list = Deductions({{0, 1}, {0, 2}, {0, 3}});
  list->Delete(7);
  ASSERT_EQ(list->GetCount(), 2) << "an index past the end removes the last rule";
  std::shared_ptr<IQelSchLunchDeduct> last;
  list->GetItem(1, last);
  EXPECT_EQ(last->GetDuration(), 2);

  const auto props = Make<IQelSchPattAuxProp>(GetQelSchPattAuxPropObj);
  EXPECT_EQ(props->GetApplyFromDateFormula(), 0);
  EXPECT_EQ(props->GetApplyFromDays(), 14);
  EXPECT_EQ(props->GetApplyStartDOWFormula(), 1);
  EXPECT_EQ(props->GetApplyStartDOW(), 0);
  EXPECT_NE(props->GetUserAccessDef(), nullptr);
}

}  // namespace
}  // namespace korvane
