// Weeks, biweeks and periods: building the spans of a range from a week-start
// day or a biweekly anchor, and finding them by day, date, rule and selector.
#include <gtest/gtest.h>

#include <vector>

#include "engine/definitions/spans_intf.h"
#include "foundation/time/datetime.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using testing::Make;

const double kWednesday = EncodeDate(2024, 3, 6);
const double kMonday = kWednesday - 2;
constexpr double kMinute = 1.0 / 1440;

std::vector<double> Starts(IQelTimeCardWeeks& weeks) {
  std::vector<double> starts;
  for (std::int32_t i = 0; i < weeks.GetCount(); ++i) {
    std::shared_ptr<IQelTimeCardWeek> week;
    weeks.GetItem(i, week);
    starts.push_back(week->GetWeekStarts());
  }
  return starts;
}

TEST(TimeCardWeeks, BuildsWeeksFromTheirStartDay) {
  struct Case {
    const char* name;
    std::int32_t startDay, startMinutes;
    double from;
    std::vector<double> starts;
  };
  const Case cases[] = {
      {"Monday weeks from a Wednesday", 1, 0, kWednesday, {kMonday, kMonday + 7}},
      {"Monday weeks from a Monday", 1, 0, kMonday, {kMonday, kMonday + 7}},
      {"a start day past 6 is taken modulo 7", 8, 0, kWednesday, {kMonday, kMonday + 7}},
      {"a negative start day too", -6, 0, kWednesday, {kMonday, kMonday + 7}},
      {"Sunday weeks from 22:00 begin on Saturday evening",
       0,
       1320,
       kWednesday,
       {kMonday - 2 + 22.0 / 24, kMonday + 5 + 22.0 / 24}},
      {"a start before noon stays on its day", 0, 360, kWednesday, {kMonday - 1 + 0.25, kMonday + 6 + 0.25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto all = Make<IQelTimeCardWeeks>(GetQelTimeCardWeeksObj);
    std::shared_ptr<IQelTimeCardWeeks> built;
    all->BuildWeeks(4, "{rule}", c.startDay, c.startMinutes, c.from, kMonday + 8, built);
    const std::vector<double> starts = Starts(*built);
    ASSERT_EQ(starts.size(), c.starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(starts[i], c.starts[i], 1e-9) << i;
    EXPECT_EQ(Starts(*all), starts);
    std::shared_ptr<IQelTimeCardWeek> first;
    built->GetItem(0, first);
    EXPECT_NEAR(first->GetWeekEnds(), c.starts[0] + 7 - kMinute, 1e-9);
    EXPECT_EQ(first->GetCategory(), 4);
    EXPECT_EQ(first->GetRuleGUID(), "{rule}");
  }
}

TEST(TimeCardWeeks, FindsWeeksByDateDayRuleAndCategory) {
  auto weeks = Make<IQelTimeCardWeeks>(GetQelTimeCardWeeksObj);
  std::shared_ptr<IQelTimeCardWeeks> built;
  weeks->BuildWeeks(1, "{A}", 1, 0, kMonday, kMonday + 7, built);
  std::shared_ptr<IQelTimeCardWeek> other, found;
  weeks->AddNewWeek(2, kMonday + 14, other);
  other->SetDopFrom(15);
  other->SetDopTo(21);

  weeks->FindWeekOfDate(kMonday + 6 + 0.99, found);
  EXPECT_NEAR(found->GetWeekStarts(), kMonday, 1e-9);
  weeks->FindWeekOfDate(kMonday + 7, found);
  EXPECT_NEAR(found->GetWeekStarts(), kMonday + 7, 1e-9);
  weeks->FindWeekOfDate(kMonday - 1, found);
  EXPECT_EQ(found, nullptr);
  weeks->FindWeekByDop(21, found);
  EXPECT_EQ(found, other);
  weeks->FindWeekByDop(22, found);
  EXPECT_EQ(found, nullptr);

  EXPECT_TRUE(weeks->HasRule("{A}"));
  EXPECT_FALSE(weeks->HasRule("{a}"));
  std::shared_ptr<IQelTimeCardWeeks> selected;
  weeks->GetWeeksOfRule("{A}", selected);
  EXPECT_EQ(selected->GetCount(), 2);
  weeks->GetWeeksOfCategory(2, selected);
  ASSERT_EQ(selected->GetCount(), 1);
  selected->GetItem(0, found);
  EXPECT_EQ(found, other);  // shared, not copied
}

TEST(TimeCardWeek, DisabledRulesAlwaysExistAndTakeContentsOnly) {
  const auto week = Make<IQelTimeCardWeek>(GetQelTimeCardWeekObj);
  ASSERT_NE(week->GetDisabledRules(), nullptr);
  EXPECT_EQ(testing::Dword(testing::Nested(testing::Stored(*week), "DisabledRules"), "Count"), 0);
  auto rules = Make<IQelTaggedContents>(GetQelTaggedContentsObj);
  std::shared_ptr<IQelTaggedContent> rule;
  rules->AddContentTag("{R1}", 5, rule);
  rules->AddContentTag("{R2}", 6, rule);
  week->AddDisabledRules(rules);
  week->AddDisabledRules(rules);
  const auto disabled = week->GetDisabledRules();
  ASSERT_EQ(disabled->GetCount(), 4);
  disabled->GetItem(3, rule);
  EXPECT_EQ(rule->GetContent(), "{R2}");
  EXPECT_EQ(rule->GetTag(), 0);
}

TEST(TimeCardBiweeks, StartOnTheAnchorsBoundaryOnOrBeforeTheRange) {
  struct Case {
    const char* name;
    double anchor, from;
    double firstStart;
    std::size_t count;
  };
  const double to = kMonday + 20;
  const Case cases[] = {
      {"anchor on the first day", kMonday, kMonday, kMonday, 2},
      {"anchor long after the range", kMonday + 14 * 1000, kMonday + 3, kMonday, 2},
      {"anchor long before the range", kMonday - 14 * 5000, kMonday + 13.5, kMonday, 2},
      {"range starting on a boundary", kMonday - 14, kMonday + 14, kMonday + 14, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto all = Make<IQelTimeCardBiweeks>(GetQelTimeCardBiweeksObj);
    std::shared_ptr<IQelTimeCardBiweeks> built;
    all->BuildBiweeks(3, "{B}", c.anchor, 0, c.from, to, built);
    ASSERT_EQ(static_cast<std::size_t>(built->GetCount()), c.count);
    std::shared_ptr<IQelTimeCardBiweek> first;
    built->GetItem(0, first);
    EXPECT_NEAR(first->GetBiweekStarts(), c.firstStart, 1e-9);
    EXPECT_NEAR(first->GetBiweekEnds(), c.firstStart + 14 - kMinute, 1e-9);
    EXPECT_EQ(first->GetRuleGUID(), "{B}");
  }
}

TEST(TimeCardPeriods, APeriodDefaultsToSelectorOneAndIsFoundBySelector) {
  auto periods = Make<IQelTimeCardPeriods>(GetQelTimeCardPeriodsObj);
  std::shared_ptr<IQelTimeCardPeriod> period, found;
  periods->CreateItem(nullptr, period);
  EXPECT_EQ(period->GetPeriodSel(), 1);
  periods->AddNewPeriod(2, kMonday, kMonday + 13, period);
  periods->FindPeriodBySel(2, found);
  EXPECT_EQ(found, period);
  periods->FindPeriodBySel(1, found);
  EXPECT_EQ(found, nullptr);
}

}  // namespace
}  // namespace korvane
