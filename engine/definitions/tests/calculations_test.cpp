// The calculation results: every nested list present, zones and one
// distribution across shifts, and the sums the engine's rules ask for.
#include <gtest/gtest.h>

#include "engine/definitions/calculations_intf.h"
#include "engine/definitions/items_intf.h"
#include "engine/definitions/shift_events_intf.h"
#include "engine/definitions/shift_levels_intf.h"
#include "engine/definitions/shifts_intf.h"
#include "engine/definitions/tests/test_times.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using testing::At;

// A shift of day dop on the test day plus dayOffset, one worked level from..to
// with pay designation 1.
void AddShift(IQelTimeCardCalculations& calc, std::int32_t dop, int dayOffset, int from, int to) {
  std::shared_ptr<IQelTimeCardShift> shift, added;
  GetQelTimeCardShiftObj(shift, nullptr);
  shift->SetDop(dop);
  shift->SetDate(testing::kTestDay + dayOffset);
  std::shared_ptr<IQelTimeCardShiftLevel> level, levelAdded;
  GetQelTimeCardShiftLevelObj(level, nullptr);
  level->SetInTrans(At(from) + dayOffset);
  level->SetOutTrans(At(to) + dayOffset);
  level->ComputeHours();
  level->SetWorked(true);
  level->SetPayDes(1);
  level->SetCoreRate(10);
  shift->SetHours(level->GetHours());
  shift->GetTimeCardShiftLevels()->Add(level, levelAdded);
  calc.GetTimeCardShifts()->Add(shift, added);
}

TEST(Calculations, NilLoadHoldsEveryList) {
  std::shared_ptr<IQelTimeCardCalculations> calc;
  GetQelTimeCardCalculationsObj(calc, nullptr);
  EXPECT_EQ(testing::EntryCount(testing::Stored(*calc)), 28u);
}

TEST(Calculations, ZonesReachTheShiftsAndOneDistributionRunsAcrossThem) {
  std::shared_ptr<IQelTimeCardCalculations> calc;
  GetQelTimeCardCalculationsObj(calc, nullptr);
  AddShift(*calc, 1, 0, 8, 10);  // 120 minutes
  AddShift(*calc, 2, 1, 8, 12);  // 240 minutes
  std::shared_ptr<IQelTimeCardZoneEvent> event;
  calc->AddZone(5, "{WEEK}", At(0), At(23) + 1, 29, "", event);
  ASSERT_NE(event, nullptr);
  calc->AddZone(6, "{NONE}", At(20), At(21), 29, "", event);
  EXPECT_EQ(calc->GetTimeCardZoneEvents()->GetCount(), 2) << "a zone outside every shift is still recorded";
  EXPECT_EQ(calc->GetZoneTagMinutes("{WEEK}"), 360);
  EXPECT_EQ(calc->CountZoneTagShifts("{WEEK}", 0), 2);
  EXPECT_EQ(calc->CountZoneTagShifts("{WEEK}", 200), 1);

  // Threshold 180 of the zone's minutes, then 60 minutes to distribute: the
  // first shift counts 120, the second crosses at 60 minutes and pays 60.
  std::shared_ptr<IQelTimeCardShiftDistribution> d;
  GetQelTimeCardShiftDistributionObj(d, nullptr);
  d->GetGenRange()->SetValFrom(180);
  d->GetGenRange()->SetValTo(240);
  d->GetGenRange()->SetPayDes(2);
  std::shared_ptr<IQelTaggedContent> tag;
  d->GetGenRange()->GetContributes()->AddTagDate(1, 0, tag);
  d->SetZoneGUID("{WEEK}");
  d->SetOperation(30);
  calc->ApplyShiftDistribution(d);
  EXPECT_EQ(d->GetDistributedAmount(), 60);
  EXPECT_EQ(d->GetDistributionRemaining(), 0);
  std::shared_ptr<IQelTimeCardShift> second;
  calc->GetTimeCardShifts()->GetItem(1, second);
  EXPECT_EQ(second->GetTimeCardShiftLevels()->GetWorkedMinutesOfPayDes(2), 60);
  std::shared_ptr<IQelTimeCardShift> first;
  calc->GetTimeCardShifts()->GetItem(0, first);
  EXPECT_EQ(first->GetTimeCardShiftLevels()->GetWorkedMinutesOfPayDes(2), 0);
}

TEST(Calculations, RangeSums) {
  std::shared_ptr<IQelTimeCardCalculations> calc;
  GetQelTimeCardCalculationsObj(calc, nullptr);
  AddShift(*calc, 1, 0, 8, 10);
  AddShift(*calc, 2, 1, 8, 12);
  AddShift(*calc, 3, 2, 8, 9);
  struct Case {
    std::int32_t first, last, hours;
  } const dops[] = {{1, 2, 360}, {1, 3, 420}, {3, 1, 0}};
  for (const auto& c : dops) EXPECT_EQ(calc->GetDopRangeHours(c.first, c.last), c.hours) << c.first;
  EXPECT_EQ(calc->GetDateRangeHours(At(10), At(9)), 120) << "whole days only";
  EXPECT_EQ(calc->GetDateRangeHours(At(0), At(0) + 1), 360);
  std::shared_ptr<IQelTaggedContents> tags;
  GetQelTaggedContentsObj(tags, nullptr);
  std::shared_ptr<IQelTaggedContent> tag;
  tags->AddTagDate(1, 0, tag);
  EXPECT_EQ(calc->GetDateRangePayDesHours(tags, At(0), At(0) + 2), 420);
  EXPECT_EQ(calc->GetDateRangeNonWorkedMinutes(At(0), At(0) + 2), 0);
  std::shared_ptr<IQelTaggedContents> rules;
  GetQelTaggedContentsObj(rules, nullptr);
  rules->AddContentTag("R1", 9, tag);
  calc->AddDisabledRules(rules);
  std::shared_ptr<IQelTaggedContent> disabled;
  calc->GetDisabledRules()->GetItem(0, disabled);
  EXPECT_EQ(disabled->GetContent(), "R1");
  EXPECT_EQ(disabled->GetTag(), 0);
}

}  // namespace
}  // namespace korvane
