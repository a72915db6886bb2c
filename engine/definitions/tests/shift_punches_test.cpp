// The punches of a shift (minutes since the previous one, styles, local
// times, ranges) and the exceptions found on it.
#include <gtest/gtest.h>

#include "engine/definitions/shift_punches_intf.h"
#include "engine/definitions/tests/test_times.h"
#include "system/config/workgroup_sets_intf.h"

namespace korvane {
namespace {

using testing::At;

TEST(ShiftPunches, AddCountsMinutesSinceThePreviousPunchAlsoOnLoad) {
  std::shared_ptr<IQelTimeCardShiftTransactions> list;
  GetQelTimeCardShiftTransactionsObj(list, nullptr);
  std::shared_ptr<IQelTimeCardShiftTransaction> item;
  const std::pair<double, std::int32_t> punches[] = {{At(8), 0}, {At(12, 30, 40), 270}, {At(12), 30}};
  for (const auto& [stamp, minutes] : punches) {
    list->AddNewTransaction(0x1A3, item, stamp);
    EXPECT_EQ(item->GetDiffMins(), minutes);
  }
  EXPECT_EQ(item->GetPunStyle(), 0xA3);
  EXPECT_EQ(item->GetPunAlignStyle(), 0x100);
  EXPECT_TRUE(item->HasTypeFlag100());
  EXPECT_FALSE(item->HasTypeFlag200());
  item->SetDiffMins(999);
  std::shared_ptr<IDataRegistryMultiValue> bag;
  list->AsMultiValue(bag);
  std::shared_ptr<IQelTimeCardShiftTransactions> loaded;
  GetQelTimeCardShiftTransactionsObj(loaded, bag);
  loaded->GetLast(item);
  EXPECT_EQ(item->GetDiffMins(), 30) << "worked out again on load";
  EXPECT_EQ(loaded->CountInRange(At(8), At(12)), 2) << "both ends included";
  loaded->SortByTimeStamp();
  loaded->GetLast(item);
  EXPECT_DOUBLE_EQ(item->GetTimeStamp(), At(12, 30, 40));
  loaded->DeleteInRange(At(11), At(13));
  EXPECT_EQ(loaded->GetCount(), 1);
}

TEST(ShiftPunches, LocalTimeStampTakesOffTheOffset) {
  std::shared_ptr<IQelTimeCardShiftTransaction> t;
  GetQelTimeCardShiftTransactionObj(t, nullptr);
  struct Case {
    double stamp;
    std::int32_t offset;
    double local;
  } const cases[] = {
      {EncodeDate(2014, 3, 5) + EncodeTime(2, 15, 0, 0), 3, EncodeDate(2014, 3, 4) + EncodeTime(23, 15, 0, 0)},
      {EncodeDate(2014, 3, 5) + EncodeTime(23, 10, 0, 0), -2, EncodeDate(2014, 3, 6) + EncodeTime(1, 10, 0, 0)},
      {EncodeDate(2014, 3, 5) + EncodeTime(9, 0, 0, 0), 0, EncodeDate(2014, 3, 5) + EncodeTime(9, 0, 0, 0)},
      {EncodeDate(2014, 3, 5) + EncodeTime(9, 0, 0, 0), 40, EncodeDate(2014, 3, 4)},
  };
  for (const auto& c : cases) {
    t->SetTimeStamp(c.stamp);
    t->SetTZOffset(c.offset);
    EXPECT_NEAR(t->GetLocalTimeStamp(), c.local, 1e-9) << c.offset;
  }
}

TEST(ShiftPunches, ExceptionsAnswerByNumberAndDay) {
  std::shared_ptr<IQelTimeCardShiftExceptions> list;
  GetQelTimeCardShiftExceptionsObj(list, nullptr);
  std::shared_ptr<IQelWorkgroupSet> set;
  GetQelWorkgroupSetObj(set, nullptr);
  set->SetWorkgroup(TWorkgroupLevels{4, 0, 0, 0, 0, 0, 0});
  list->AddNewShiftException(5, 50, 0, 1, 10, set, 0);
  list->AddNewShiftException(7, 70, 0, 2, 20, set, 3);
  list->AddNewShiftException(5, 51, 0, 3, 30, set, 0);
  EXPECT_EQ(list->IndexOfShiftException(5), 0);
  EXPECT_TRUE(list->HasShiftExceptionInDopRange(7, 2, 2));
  EXPECT_FALSE(list->HasShiftExceptionInDopRange(7, 3, 4));
  EXPECT_EQ(list->GetTotalMinutes(), 60);
  std::shared_ptr<IQelTimeCardShiftException> item;
  list->FindHistException(70, item);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetSupCode(), 3);
  EXPECT_EQ(item->GetPayDes(), 0);
  EXPECT_EQ(item->GetWorkgroupSet()->GetWorkgroup()[0], 4);
  EXPECT_NE(item->GetWorkgroupSet(), set) << "the exception keeps its own set";
}

}  // namespace
}  // namespace korvane
