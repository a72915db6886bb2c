// Time-card holidays: day tests that ignore the time of day, flag tests over
// every holiday of a day, and the treated-flag bits.
#include <gtest/gtest.h>

#include "engine/definitions/holidays_intf.h"
#include "engine/definitions/tests/test_times.h"
#include "settings/multi_value.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using testing::At;
using testing::kTestDay;
using testing::Make;

TEST(TimeCardHolidays, DayAndFlagTests) {
  auto holidays = Make<IQelTimeCardHolidays>(GetQelTimeCardHolidaysObj);
  std::shared_ptr<IQelTimeCardHoliday> first, second, found;
  holidays->AddNewHoliday(2, "New Year", At(10), first);
  EXPECT_TRUE(holidays->IsHolidayDate(At(23, 59)));
  EXPECT_FALSE(holidays->IsHolidayDate(kTestDay + 1));
  EXPECT_TRUE(holidays->IsDBFlagBit1HolidayDate(kTestDay));
  EXPECT_FALSE(holidays->IsDBFlagBit0HolidayDate(kTestDay));
  holidays->AddNewHoliday(1, "Second", kTestDay, second);
  EXPECT_TRUE(holidays->IsDBFlagBit0HolidayDate(At(12)));
  holidays->FindHolidayOfDate(At(1), found);
  EXPECT_EQ(found, first);
  EXPECT_EQ(holidays->IndexOfHolidayDate(kTestDay - 1), -1);
  EXPECT_EQ(first->GetCaption(), "New Year");
  EXPECT_EQ(first->GetTreatedFlags(), 0);
}

TEST(TimeCardHoliday, TreatedBitsAreSetOneByOne) {
  const auto holiday = Make<IQelTimeCardHoliday>(GetQelTimeCardHolidayObj);
  holiday->SetTreatedFlags(1);
  holiday->SetTreatedBit1();
  EXPECT_EQ(holiday->GetTreatedFlags(), 3);
  holiday->SetTreatedBit1();
  EXPECT_EQ(holiday->GetTreatedFlags(), 3);
  EXPECT_TRUE(holiday->IsTreatedBit0());
  holiday->SetDBFlags(3);
  EXPECT_TRUE(holiday->IsDBFlagBit0());
  EXPECT_TRUE(holiday->IsDBFlagBit1());
  // The flag of an enhanced holiday is a one-byte boolean; a number under its name is ignored.
  auto bag = config::NewBag();
  bag->WriteDWORD("FromEnhancedHol", 1);
  EXPECT_FALSE(Make<IQelTimeCardHoliday>(GetQelTimeCardHolidayObj, bag)->GetFromEnhancedHol());
}

}  // namespace
}  // namespace korvane
