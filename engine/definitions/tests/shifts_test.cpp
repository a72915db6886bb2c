// A calculated shift's schedule and punch questions, zones and rules, and the
// shift list's sums and look-ups.
#include <gtest/gtest.h>

#include "engine/definitions/schedules_intf.h"
#include "engine/definitions/shift_events_intf.h"
#include "engine/definitions/shift_levels_intf.h"
#include "engine/definitions/shift_punches_intf.h"
#include "engine/definitions/shifts_intf.h"
#include "engine/definitions/tests/test_times.h"
#include "system/config/tagged_contents_intf.h"

namespace korvane {
namespace {

using testing::At;

// A shift with one worked level 08:00-16:00 on day 2 and, when asked, a
// regular schedule 08:00-16:00 and punches.
std::shared_ptr<IQelTimeCardShift> MakeShift(std::int32_t dop, std::int32_t hours, bool scheduled = false) {
  std::shared_ptr<IQelTimeCardShift> shift;
  GetQelTimeCardShiftObj(shift, nullptr);
  shift->SetDop(dop);
  shift->SetHours(hours);
  shift->SetDate(testing::kTestDay);
  std::shared_ptr<IQelTimeCardShiftLevel> level, added;
  GetQelTimeCardShiftLevelObj(level, nullptr);
  level->SetInTrans(At(8));
  level->SetOutTrans(At(16));
  level->ComputeHours();
  level->SetWorked(true);
  level->SetDop(dop);
  level->SetPayDes(1);
  shift->GetTimeCardShiftLevels()->Add(level, added);
  if (scheduled) {
    const auto schedule = shift->GetTimeCardSchedule();
    schedule->SetSchPresent(true);
    schedule->SetSchDate(testing::kTestDay);
    schedule->SetSchStart(EncodeTime(8, 0, 0, 0));
    schedule->SetSchEnd(EncodeTime(16, 0, 0, 0));
  }
  return shift;
}

TEST(Shifts, DefaultsHaveIdentityAndNoSchedule) {
  const auto a = MakeShift(1, 0), b = MakeShift(1, 0);
  EXPECT_EQ(a->GetGUID().size(), 38u);
  EXPECT_NE(a->GetGUID(), b->GetGUID());
  EXPECT_EQ(a->GetSchGUID(), "");
  EXPECT_EQ(a->GetShiftSch(), 255);
  for (const bool answer : {a->HasSchedule(), a->HasScheduledTimes(), a->IsFlexScheduled(), a->IsEarlyIn(),
                            a->IsLateIn(), a->IsEarlyOut(), a->IsLateOut(), a->IsAbsentPlannedSchedule()})
    EXPECT_FALSE(answer);
}

TEST(Shifts, PunchesAgainstTheSchedule) {
  const auto shift = MakeShift(1, 480, true);
  EXPECT_TRUE(shift->HasScheduledTimes());
  EXPECT_FALSE(shift->IsEarlyIn()) << "no punches: false, not a read of a missing one";
  std::shared_ptr<IQelTimeCardShiftTransaction> punch;
  shift->GetAbsTransactions()->AddNewTransaction(0, punch, At(7, 50));
  shift->GetAbsTransactions()->AddNewTransaction(0, punch, At(16, 10));
  EXPECT_TRUE(shift->IsEarlyIn());
  EXPECT_FALSE(shift->IsLateIn());
  EXPECT_FALSE(shift->IsEarlyOut());
  EXPECT_TRUE(shift->IsLateOut());
  shift->GetTimeCardSchedule()->SetSchType(1);
  EXPECT_TRUE(shift->IsFlexScheduled());
  EXPECT_FALSE(shift->HasScheduledTimes()) << "flex without assigned start and stop";
  EXPECT_DOUBLE_EQ(shift->GetDateTimeOfMinutes(1440 + 90), At(1, 30));
}

TEST(Shifts, ZonesTouchingTheLevelsAreRegistered) {
  const auto shift = MakeShift(1, 480);
  shift->AddZone(3, "{Z}", At(6), At(7, 59), 22, "");
  EXPECT_EQ(shift->GetTimeCardZoneEvents()->GetCount(), 0);
  shift->AddZone(3, "{Z}", At(6), At(8), 22, "");
  EXPECT_EQ(shift->GetTimeCardZoneEvents()->GetCount(), 1);
  shift->AddZone(4, "{Y}", At(12), At(18), 22, "");
  const auto levels = shift->GetTimeCardShiftLevels();
  ASSERT_EQ(levels->GetCount(), 2);
  EXPECT_EQ(levels->GetWorkedMinutesInZone("{Y}"), 240);
  std::shared_ptr<IQelTimeCardShiftLevel> last;
  levels->GetItem(1, last);
  last->AddZoneTag(4, "{Y}");
  shift->RemoveZoneTag("{Y}");
  EXPECT_EQ(last->GetZoneTags()->GetCount(), 1) << "only the first matching tag goes";
  shift->AddAppliedRule(6, "rule");
  EXPECT_TRUE(shift->GetAppliedRules()->HasContent("rule"));
}

TEST(Shifts, NonWorkedEventsTurnLevelTimeNotWorked) {
  const auto shift = MakeShift(1, 480);
  std::shared_ptr<IQelTimeCardNWrkEvent> event;
  shift->GetTimeCardNWrkEvents()->AddNewNWrkEvent(1, 30, At(12), 37, "lunch", event);
  shift->RegisterNonWorkedEvents();
  const auto levels = shift->GetTimeCardShiftLevels();
  EXPECT_EQ(levels->GetNonWorkedMinutes(), 30);
  std::shared_ptr<IQelTimeCardShiftLevel> middle;
  levels->GetItem(1, middle);
  std::string text;
  middle->GetOperationsText(text);
  EXPECT_EQ(text, "Lunch NWrk (lunch)");
}

TEST(Shifts, ListSumsAndLookups) {
  std::shared_ptr<IQelTimeCardShifts> shifts;
  GetQelTimeCardShiftsObj(shifts, nullptr);
  EXPECT_EQ(shifts->GetMenuCaption(), "Schedules");
  std::shared_ptr<IQelTimeCardShift> added;
  shifts->Add(MakeShift(1, 100, true), added);
  shifts->Add(MakeShift(2, 200), added);
  const auto third = MakeShift(2, 300);
  third->GetTimeCardShiftLevels()->SetWorkedFromHereFor(0, false, 60);
  shifts->Insert(shifts->GetCount(), third);
  shifts->Insert(shifts->GetCount() + 1, third);
  ASSERT_EQ(shifts->GetCount(), 3);
  EXPECT_EQ(shifts->GetTotalHours(), 600);
  EXPECT_EQ(shifts->GetDopHours(2, false), 500);
  EXPECT_EQ(shifts->GetDopHours(2, true), 480 + 420) << "not-worked level time left out";
  EXPECT_EQ(shifts->GetScheduledDopHours(1), 100);
  EXPECT_EQ(shifts->GetUnscheduledDopHours(1), 0);
  std::shared_ptr<IQelTaggedContents> tags;
  GetQelTaggedContentsObj(tags, nullptr);
  std::shared_ptr<IQelTaggedContent> tag;
  tags->AddTagDate(1, 0, tag);
  EXPECT_EQ(shifts->GetDopPayDesHours(1, tags), 480);
  std::shared_ptr<IQelTimeCardShift> found;
  shifts->GetFirstShiftInDops(3, 2, found);
  EXPECT_EQ(found, nullptr);
  shifts->GetLastShiftInDops(1, 2, found);
  EXPECT_EQ(found, third);
  EXPECT_EQ(shifts->CountShiftsInDops(2, 2), 2);
  EXPECT_EQ(shifts->IndexOfGUID(third->GetGUID()), 2);
}

}  // namespace
}  // namespace korvane
