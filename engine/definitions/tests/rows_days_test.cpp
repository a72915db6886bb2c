// Time-card days and rows: every list of a day or row present after a load,
// items skipped where their bag is missing, and the row look-ups.
#include <gtest/gtest.h>

#include "engine/definitions/day_records_intf.h"
#include "engine/definitions/rows_days_intf.h"
#include "settings/multi_value.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using testing::Make;

std::shared_ptr<IQelTimeCardRows> RowsOf(std::initializer_list<std::pair<std::int32_t, std::int32_t>> typeDops) {
  auto rows = Make<IQelTimeCardRows>(GetQelTimeCardRowsObj);
  for (const auto& [type, dop] : typeDops) {
    std::shared_ptr<IQelTimeCardRow> row;
    rows->CreateItem(nullptr, row);
    row->SetRowType(type);
    row->SetDop(dop);
    rows->Add(row, row);
  }
  return rows;
}

TEST(TimeCardRows, LookUpsTakeTheLowestPosition) {
  const auto rows = RowsOf({{1, 1}, {2, 1}, {1, 2}, {2, 2}, {2, 2}});
  EXPECT_EQ(rows->GetDopRowCount(2), 3);
  EXPECT_EQ(rows->GetDopRowCountTo(0, 1), 1);
  EXPECT_EQ(rows->GetDopRowCountTo(0, 2), 0);
  EXPECT_EQ(rows->GetDopRowCountTo(3, 2), 2);
  EXPECT_EQ(rows->IndexOfRowType(2), 1);
  EXPECT_EQ(rows->IndexOfRowTypeDop(2, 2), 3);
  EXPECT_EQ(rows->IndexOfRowTypeDop(9, 2), -1);
  std::shared_ptr<IQelTimeCardRow> row, third;
  rows->GetItem(3, third);
  rows->GetRowOfTypeDop(2, 2, row);
  EXPECT_EQ(row, third);
  rows->GetRowOfTypeDop(14, 1, row);
  EXPECT_EQ(row, nullptr);
  rows->GetRowOfType(1, row);
  EXPECT_EQ(row->GetDop(), 1);
}

TEST(TimeCardRows, AMissingItemBagIsSkipped) {
  const auto stored = testing::Stored(*RowsOf({{4, 1}, {5, 2}, {6, 3}}));
  stored->DeleteValue("TimeCardRow1");
  const auto rows = Make<IQelTimeCardRows>(GetQelTimeCardRowsObj, stored);
  ASSERT_EQ(rows->GetCount(), 2);
  EXPECT_EQ(rows->IndexOfRowType(6), 1);
  ASSERT_NE(rows->GetTimeCardPayPeriodInfo(), nullptr);
  EXPECT_EQ(testing::Dword(testing::Stored(*rows), "Count"), 2);
}

TEST(TimeCardDay, ANilListIsLeftOutAndComesBackEmpty) {
  const auto day = Make<IQelTimeCardDay>(GetQelTimeCardDayObj);
  ASSERT_NE(day->GetTimeCardNotes(), nullptr);
  ASSERT_NE(day->GetTimeCardShifts(), nullptr);
  day->SetTimeCardNotes(nullptr);
  const auto bag = testing::Stored(*day);
  EXPECT_EQ(testing::Nested(bag, "TimeCardNotes"), nullptr);
  const auto loaded = Make<IQelTimeCardDay>(GetQelTimeCardDayObj, bag);
  ASSERT_NE(loaded->GetTimeCardNotes(), nullptr);
  EXPECT_EQ(loaded->GetTimeCardNotes()->GetCount(), 0);
}

}  // namespace
}  // namespace korvane
