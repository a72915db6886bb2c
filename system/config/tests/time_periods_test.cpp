// The daylight-saving table and the badge label layouts' presets.
#include <memory>

#include "foundation/core/trace.h"
#include "foundation/time/datetime.h"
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

}  // namespace
}  // namespace korvane
