// Supervisor edits: the defaults of a new edit, its effective moment, and the
// questions the engine asks of a list of edits, the pay-designation filter
// of employee-state edits above all.
#include <gtest/gtest.h>

#include "engine/definitions/sup_edits_intf.h"
#include "foundation/time/datetime.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/workgroup_sets_intf.h"

namespace korvane {
namespace {

using testing::Make;

const double kEditDay = EncodeDate(2014, 3, 5);
constexpr std::int32_t kEmployeeState = 404;
constexpr std::int32_t kWorkgroupTransfer = 101;
constexpr std::int32_t kRemoveWorkedTime = 5;

std::shared_ptr<IQelTimeCardSupEdit> Edit(std::int32_t type, std::int32_t payDes, std::int32_t prevPayDes,
                                          double effDate = kEditDay) {
  auto edit = Make<IQelTimeCardSupEdit>(GetQelTimeCardSupEditObj);
  edit->SetEditType(type);
  edit->SetPayDesID(payDes);
  edit->SetPrevPayDesID(prevPayDes);
  edit->SetEffDate(effDate);
  return edit;
}

std::shared_ptr<IQelTimeCardSupEdits> ListOf(std::initializer_list<std::shared_ptr<IQelTimeCardSupEdit>> edits) {
  auto list = Make<IQelTimeCardSupEdits>(GetQelTimeCardSupEditsObj);
  for (const auto& edit : edits) {
    std::shared_ptr<IQelTimeCardSupEdit> added;
    list->Add(edit, added);
  }
  return list;
}

TEST(TimeCardSupEdit, ANewEditDatesFrom1980AndHasBothWorkgroups) {
  const auto edit = Make<IQelTimeCardSupEdit>(GetQelTimeCardSupEditObj);
  const double jan7 = EncodeDate(1980, 1, 7);
  EXPECT_EQ(edit->GetEffDate(), jan7);
  EXPECT_EQ(edit->GetEffTime(), jan7);
  EXPECT_EQ(edit->GetPrevEffDate(), jan7);
  EXPECT_EQ(edit->GetPrevEffTime(), jan7);
  EXPECT_EQ(edit->GetEditTimeStamp(), 0);
  ASSERT_NE(edit->GetEditWG(), nullptr);
  ASSERT_NE(edit->GetPrevWG(), nullptr);
  EXPECT_NE(edit->GetEditWG(), edit->GetPrevWG());
  EXPECT_FALSE(edit->AttachedToShift());
  edit->SetShiftGUID("x");
  EXPECT_TRUE(edit->AttachedToShift());
}

TEST(TimeCardSupEdit, EffectiveMomentTakesTheDayOfOneAndTheTimeOfTheOther) {
  const auto edit = Make<IQelTimeCardSupEdit>(GetQelTimeCardSupEditObj);
  edit->SetEffDate(kEditDay + EncodeTime(18, 0, 0, 0));
  edit->SetEffTime(EncodeTime(7, 30, 0, 0));
  EXPECT_NEAR(edit->EffectiveTimestamp(), kEditDay + EncodeTime(7, 30, 0, 0), 1e-9);
}

TEST(TimeCardSupEdits, PayDesignationFilter) {
  struct Case {
    std::int32_t type;
    const char* filter;
    std::int32_t payDes, prevPayDes;
    bool accepted;
  };
  const Case cases[] = {
      {kEmployeeState, "2,3;1", 3, 1, true},   {kEmployeeState, "2,3;1", 3, 4, false},
      {kEmployeeState, "2,3;1", 1, 1, false},  {kEmployeeState, "2,3", 2, 9, true},
      {kEmployeeState, "2,3", 3, 4, true},     {kEmployeeState, "2,3", 4, 2, false},
      {kEmployeeState, "x,3", 3, 0, true},     {kEmployeeState, "x;1", 3, 1, false},
      {kEmployeeState, ";1", 3, 1, false},     {kEmployeeState, "", 8, 8, true},
      {kWorkgroupTransfer, "17", 17, 0, true}, {kWorkgroupTransfer, "17", 18, 0, false},
      {kWorkgroupTransfer, "", 18, 0, true},   {kWorkgroupTransfer, "abc", 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.filter) + " for " + std::to_string(c.payDes) + " from " + std::to_string(c.prevPayDes));
    const auto list = ListOf({Edit(c.type, c.payDes, c.prevPayDes, kEditDay + 0.75)});
    EXPECT_EQ(list->HasEditOnDateForPayDes(c.type, c.filter, kEditDay + 0.1), c.accepted);
  }
}

TEST(TimeCardSupEdits, OnlyEditsOfTheTypeAndDayCount) {
  const auto list = ListOf(
      {Edit(kWorkgroupTransfer, 5, 0, kEditDay - 1), Edit(kEmployeeState, 5, 0), Edit(kWorkgroupTransfer, 6, 0)});
  EXPECT_FALSE(list->HasEditOnDateForPayDes(kWorkgroupTransfer, "5", kEditDay));
  EXPECT_TRUE(list->HasEditOnDateForPayDes(kWorkgroupTransfer, "6", kEditDay));
}

TEST(TimeCardSupEdits, DayRangeAndReason) {
  auto edit = Edit(kRemoveWorkedTime, 0, 0);
  edit->SetDop(3);
  edit->SetReasonCodeID(12);
  edit->SetCancel(true);  // cancelled edits still count
  const auto list = ListOf({edit});
  EXPECT_TRUE(list->HasEditInDopRange(kRemoveWorkedTime, 1, 7));
  EXPECT_TRUE(list->HasEditInDopRange(kRemoveWorkedTime, 3, 3));
  EXPECT_FALSE(list->HasEditInDopRange(kRemoveWorkedTime, 4, 7));
  EXPECT_FALSE(list->HasEditInDopRange(kRemoveWorkedTime + 1, 1, 7));
  EXPECT_TRUE(list->HasEditWithReasonInDopRange(kRemoveWorkedTime, 0, 1, 7));
  EXPECT_TRUE(list->HasEditWithReasonInDopRange(kRemoveWorkedTime, 12, 1, 7));
  EXPECT_FALSE(list->HasEditWithReasonInDopRange(kRemoveWorkedTime, 11, 1, 7));
}

}  // namespace
}  // namespace korvane
