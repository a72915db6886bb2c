// The workgroup tables and the workgroup list: numbering, the queries by
// order, date and user group, and the three views of a list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/tables/operators.h"
#include "database/tables/wg_list.h"
#include "database/tables/workgroups.h"
#include "database/tests/test_connection.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::MessageOf;
using testing::TempDatabase;

class Workgroups : public ::testing::Test {
 protected:
  template <class Table>
  std::shared_ptr<Table> Created() {
    return testing::TableOn<Table>(connection_);
  }

  static void Store(TQelWGTable& table, std::int32_t number, std::string code = {}, TDateTime expires = 0) {
    auto row = table.NewEntry();
    row->SetWGNum(number);
    row->SetCode(code.empty() ? std::to_string(number) : code);
    row->SetName("Group " + std::to_string(number));
    if (expires != 0) row->SetRDate(expires);
    ASSERT_TRUE(row->Save());
  }

  static std::vector<std::int32_t> Numbers(IQelWGList& list) {
    std::vector<std::int32_t> numbers;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      std::shared_ptr<IQelWGEntry> row;
      list.GetEntry(i, row);
      numbers.push_back(row->GetWGNum());
    }
    return numbers;
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_ = testing::Connected(database_);
};

TEST_F(Workgroups, RowsCarryTheirLevelAndNewNumbers) {
  auto wg4 = Created<TQelWG4Table>();
  auto row = wg4->NewEntry();
  EXPECT_EQ(row->GetLevel(), 4);
  EXPECT_EQ(row->GetWGNum(), 0);
  EXPECT_EQ(row->GetCode(), "");
  EXPECT_EQ(row->GetRate(), 0.0f);
  EXPECT_EQ(row->GetRDate(), EncodeDate(2099, 12, 31));

  std::shared_ptr<IQelWGEntry> next;
  wg4->NewEntryWithNextNumber(next);
  EXPECT_EQ(next->GetWGNum(), 1);
  EXPECT_EQ(next->GetName(), "Workgroup #1");
  for (const std::int32_t n : {1, 2, 7}) Store(*wg4, n);
  wg4->NewEntryWithNextNumber(next);
  EXPECT_EQ(next->GetWGNum(), 8);
  EXPECT_EQ(next->GetCode(), "8");
  ASSERT_TRUE(wg4->AddNewWorkgroup(next));
  std::shared_ptr<IQelWGEntry> found;
  ASSERT_TRUE(wg4->GetByCode("8", found));
  EXPECT_EQ(found->GetLevel(), 4) << "rows read carry the level too";
  EXPECT_EQ(found->GetName(), "Workgroup #8");
  EXPECT_EQ(wg4->NextWGNum(), 3);
  EXPECT_TRUE(wg4->NumberExists(7));
  EXPECT_FALSE(wg4->NumberExists(6));
}

TEST_F(Workgroups, NumbersAreFoundWithinARange) {
  auto wg2 = Created<TQelWG2Table>();
  EXPECT_EQ(wg2->NextNumberInRange(100, 199), 100);
  EXPECT_EQ(MessageOf([&] { wg2->FirstFreeNumberInRange(100, 199); }),
            "No available workgroup numbers in 100:199 for WORKGROUP2");
  for (std::int32_t n = 100; n <= 105; ++n) Store(*wg2, n);
  EXPECT_EQ(wg2->NextNumberInRange(100, 199), 106);
  for (std::int32_t n = 101; n <= 105; ++n) ASSERT_TRUE(wg2->DeleteByNumber(n));
  Store(*wg2, 199);
  EXPECT_EQ(wg2->NextNumberInRange(100, 199), 101) << "past the range the first gap is taken";
}

TEST_F(Workgroups, ListsFollowOrderDateAndUserGroup) {
  auto wg1 = Created<TQelWGTable>();
  Store(*wg1, 0, "ALL", EncodeDate(2030, 1, 1));
  Store(*wg1, 5, "E", EncodeDate(2020, 1, 1));
  Store(*wg1, 3, "C", EncodeDate(2030, 1, 1));
  std::shared_ptr<IQelWGList> list;
  ASSERT_TRUE(wg1->GetWGList(0, list));
  EXPECT_EQ(Numbers(*list), (std::vector<std::int32_t>{3, 5}));
  ASSERT_TRUE(wg1->GetWGListActiveOn(0, list, EncodeDate(2025, 6, 1)));
  EXPECT_EQ(Numbers(*list), (std::vector<std::int32_t>{0, 3}));

  auto groupWorkgroups = Created<TQelUserGroupWorkgroupsTable>();
  for (const auto& [level, number] : {std::pair{1, 5}, std::pair{1, 3}, std::pair{2, 0}}) {
    auto row = groupWorkgroups->NewEntry();
    row->SetUserGroup(4);
    row->SetLevel(static_cast<std::int16_t>(level));
    row->SetWGNum(static_cast<std::int16_t>(number));
    ASSERT_TRUE(row->Save());
  }
  ASSERT_TRUE(wg1->GetWGListForUserGroup(4, 1, 2, list));
  EXPECT_EQ(Numbers(*list), (std::vector<std::int32_t>{3, 5}));
  ASSERT_TRUE(wg1->GetWGListForUserGroupActiveOn(4, 1, 0, EncodeDate(2025, 6, 1), list));
  EXPECT_EQ(Numbers(*list), (std::vector<std::int32_t>{3}));
  ASSERT_TRUE(wg1->GetWGListForUserGroup(9, 1, 0, list));
  EXPECT_EQ(list->Count(), 0);

  wg1->UpdateExpiration(EncodeDate(2040, 2, 3));
  ASSERT_TRUE(wg1->GetWGListActiveOn(1, list, EncodeDate(2040, 2, 3)));
  EXPECT_EQ(list->Count(), 3);
}

TEST_F(Workgroups, TheListViewsSurviveDuplicatesAndDeletes) {
  auto wg1 = Created<TQelWGTable>();
  TQelWGList list;
  const auto add = [&](std::int32_t number, std::string code, std::string name) {
    auto row = wg1->NewEntry();
    row->SetWGNum(number);
    row->SetCode(code);
    row->SetName(name);
    list.Add(row);
    return row;
  };
  auto a = add(7, "abc", "Same");
  auto b = add(7, "ABC", "same");
  add(2, "100", "Other");
  add(9, " 10 ", "Last");

  std::shared_ptr<IQelWGEntry> row;
  list.GetSorted(2, 1, false, row);
  EXPECT_EQ(row, IntfCast<IQelWGEntry>(b)) << "among equal names the newest first";
  list.GetSorted(0, 1, true, row);
  EXPECT_EQ(row, IntfCast<IQelWGEntry>(a));
  list.FindByCode("Abc", row);
  EXPECT_EQ(row, IntfCast<IQelWGEntry>(b));
  EXPECT_EQ(list.IndexOfCode("ABC"), 1);
  EXPECT_EQ(list.IndexOfCode("aBC"), -1);
  list.GetSorted(0, 0, true, row);
  EXPECT_EQ(row->GetWGNum(), 9);

  ASSERT_TRUE(list.Delete(1));
  for (const std::int32_t order : {0, 1, 2}) {
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      list.GetSorted(i, order, false, row);
      EXPECT_NE(row, IntfCast<IQelWGEntry>(b)) << "view " << order;
    }
  }
  list.FindByNumber(7, row);
  EXPECT_EQ(row, IntfCast<IQelWGEntry>(a));
  EXPECT_EQ(row->GetCode(), "abc");

  std::string text;
  list.CodeOfNumber(0, text);
  EXPECT_EQ(text, "All");
  list.NameOfNumber(4, text);
  EXPECT_EQ(text, "?");

  struct Case {
    const char* code;
    bool partial;
    bool found;
    std::int32_t number;
  };
  for (const Case c : {Case{"10", true, true, 2}, Case{"10", false, true, 9}, Case{"10A", false, false, 0},
                       Case{"", true, false, 0}, Case{"ab", true, true, 7}}) {
    SCOPED_TRACE(std::string(c.code) + (c.partial ? " partial" : ""));
    std::int32_t number = -1;
    EXPECT_EQ(list.FindNumberByCode(c.code, c.partial, number), c.found);
    if (c.found) {
      EXPECT_EQ(number, c.number);
    }
  }
  list.Clear();
  list.GetSorted(0, 0, false, row);
  EXPECT_EQ(row, nullptr);
}

}  // namespace
}  // namespace korvane
