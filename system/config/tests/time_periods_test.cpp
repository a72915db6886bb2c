// The daylight-saving table, the badge label layouts' presets and the
// health-care periods' calendar defaults.
#include <memory>

#include "foundation/core/trace.h"
#include "foundation/time/datetime.h"
#include "system/config/health_care_periods_intf.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/time_periods_intf.h"

namespace korvane {
namespace {

using testing::Dword;
using testing::Make;
using testing::Stored;

TDateTime At2(int year, int month, int day) { return EncodeDate(year, month, day) + EncodeTime(2, 0, 0, 0); }

std::pair<TDateTime, TDateTime> Period(IQelTimePeriods& periods, std::int32_t index) {
  std::shared_ptr<IQelTimePeriod> p;
  periods.GetItem(index, p);
  return {p->GetMinDate(), p->GetMaxDate()};
}

TEST(TimePeriods, DaylightSavingFromTheYearBefore) {
  auto periods = Make<IQelTimePeriods>(GetQelTimePeriodsObj);
  TraceCapture trace;
  periods->BuildDSTPeriods(EncodeDate(2014, 6, 1));
  ASSERT_EQ(periods->Count(), 10);
  EXPECT_EQ(Period(*periods, 0), std::make_pair(At2(2013, 3, 10), At2(2013, 11, 3)));
  EXPECT_EQ(Period(*periods, 9), std::make_pair(At2(2022, 3, 13), At2(2022, 11, 6)));
  EXPECT_TRUE(trace.Contains("GetNextDSTEvent OldDate=1/1/2013; When=120"));
  EXPECT_EQ(trace.Messages().size(), 10u);

  periods->BuildDSTPeriods(EncodeDate(2007, 1, 1));
  ASSERT_EQ(periods->Count(), 10) << "rebuilt, not added to";
  EXPECT_EQ(Period(*periods, 0), std::make_pair(At2(2006, 4, 2), At2(2006, 10, 29)));
  EXPECT_EQ(Period(*periods, 1), std::make_pair(At2(2007, 3, 11), At2(2007, 11, 4)));

  ScopedClock clock(EncodeDate(2014, 12, 31) + 0.9);
  periods->BuildDSTPeriodsFromToday();
  EXPECT_EQ(Period(*periods, 0), std::make_pair(At2(2013, 3, 10), At2(2013, 11, 3)));
}

TEST(BadgeLabelTemplate, LayoutPresets) {
  auto t = Make<IQelBadgeLabelTemplate>(GetQelBadgeLabelTemplateObj);
  const auto saved = Stored(*t);
  EXPECT_EQ(Dword(saved, "BadgeLabelFormat"), static_cast<std::int32_t>(0xDEADBEEF)) << "0 is left out";
  EXPECT_EQ(Dword(saved, "StartLabelOffset"), static_cast<std::int32_t>(0xDEADBEEF));
  t->SetBadgeLabelFormat(1);
  EXPECT_EQ(t->GetBadgeLabelFormat(), 1);
  EXPECT_FLOAT_EQ(t->GetBadgeWidth(), 2.65f);
  EXPECT_FLOAT_EQ(t->GetLeftOffset(), 1.6f);
  EXPECT_FLOAT_EQ(t->GetRowSpacing(), 0.25f);
  t->SetBadgeLabelFormat(2);
  EXPECT_FLOAT_EQ(t->GetBadgeWidth(), 2.65f) << "an unknown layout changes nothing else";
  EXPECT_EQ(Dword(Stored(*t), "BadgeLabelFormat"), 2);
  t->SetBadgeLabelFormat(0);
  EXPECT_FLOAT_EQ(t->GetBadgeHeight(), 1.61f);
}

TEST(AHCAPeriod, CalendarDefaults) {
  const auto bag = Stored(*Make<IQelAHCAPeriod>(GetQelAHCAPeriodObj));
  const std::pair<const char*, double> dates[] = {
      {"MeasurePeriodBegin", 40831}, {"MeasurePeriodEnd", 41196}, {"AdminPeriodBegin", 41197},
      {"AdminPeriodEnd", 41274},     {"StablePeriodBegin", 41275}, {"StablePeriodEnd", 41639},
      {"MeasurePrevPeriodBegin", 40831}, {"StablePrevPeriodEnd", 41639}};
  for (auto [key, day] : dates) {
    double stored = -1;
    bag->ReadDouble(key, -1, stored);
    EXPECT_EQ(stored, day) << key;
  }
  EXPECT_EQ(Dword(bag, "NewHirePeriod"), 90);
  EXPECT_EQ(Dword(testing::Nested(bag, "QelWorkgroupAssignments"), "Count"), 0);
  EXPECT_EQ(Dword(testing::Nested(bag, "QelTaggedContents"), "Count"), 0);
}

}  // namespace
}  // namespace korvane
