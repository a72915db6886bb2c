// The workgroup level names, the common schedules and the workgroup table
// group: its combinations and the listings limited to what a user may see.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/tables/employees.h"
#include "database/tables/operators.h"
#include "database/tables/wg_tables.h"
#include "database/tables/workgroup_info.h"
#include "database/tables/workgroups.h"
#include "database/tests/test_connection.h"
#include "foundation/collections/qel_lists.h"
#include "foundation/sql/sql_clauses.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

// "<wg1>-<wg2>-..." of each set row's first levels, or one column per row.
std::vector<std::string> SetNumbers(const std::shared_ptr<IQelBaseList>& list, int levels) {
  std::vector<std::string> rows;
  for (std::int32_t i = 0; list && i < list->Count(); ++i) {
    auto row = IntfCast<IQelWGSetEntry>(list->GetItem(i));
    TWorkgroupLevels workgroup{};
    row->GetWorkgroup(workgroup);
    std::string text;
    for (int n = 0; n < levels; ++n) text += (n ? "-" : "") + std::to_string(workgroup[static_cast<std::size_t>(n)]);
    rows.push_back(text);
  }
  return rows;
}

std::vector<std::int32_t> SetFileKeys(const std::shared_ptr<IQelBaseList>& list) {
  std::vector<std::int32_t> keys;
  for (std::int32_t i = 0; list && i < list->Count(); ++i)
    keys.push_back(IntfCast<IQelWGSetEntry>(list->GetItem(i))->GetFILEKEY());
  return keys;
}

// A workgroup selection of the user group's set.
struct GroupSelection : IQelWorkgroupSelection {
  GroupSelection(std::int32_t level, std::int32_t number) : level(level), number(number) {}
  std::int32_t GetLEVEL() override { return level; }
  std::int32_t GetWGNUM() override { return number; }
  std::int32_t level, number;
};

class WorkgroupGroup : public ::testing::Test {
 protected:
  void SetUp() override {
    for (IQelWGTable* table : {static_cast<IQelWGTable*>(group_->GetWG1Table().get()),
                               static_cast<IQelWGTable*>(group_->GetWG2Table().get()),
                               static_cast<IQelWGTable*>(group_->GetWG3Table().get()),
                               static_cast<IQelWGTable*>(group_->GetWG4Table().get()),
                               static_cast<IQelWGTable*>(group_->GetWG5Table().get())}) {
      ASSERT_TRUE(table->CreateTable());
      for (const std::int32_t number : {2, 1}) {
        auto row = table->NewEntry();
        row->SetWGNum(number);
        row->SetCode("C" + std::to_string(number));
        row->SetName((number == 1 ? "Zeta " : "Alpha ") + std::to_string(table->NewEntry()->GetLevel()));
        ASSERT_TRUE(row->Save());
      }
    }
    ASSERT_TRUE(group_->GetEmployeeTable()->CreateTable());
    struct {
      std::int32_t fileKey;
      const char* last;
      std::int16_t wg1, wg2, wg3;
    } people[] = {{1, "Baker", 1, 1, 1}, {2, "Abel", 1, 2, 1}, {3, "Cole", 2, 1, 1}, {4, "Dunn", 1, 1, 1}};
    for (const auto& p : people) {
      auto row = group_->GetEmployeeTable()->NewEntry();
      row->SetFileKey(p.fileKey);
      row->SetIDNum("ID" + std::to_string(5 - p.fileKey));
      row->SetLastName(p.last);
      row->SetFirstName("F");
      row->SetInitial("");
      row->SetBadge(p.fileKey * 10);
      row->SetWG1(p.wg1);
      row->SetWG2(p.wg2);
      row->SetWG3(p.wg3);
      ASSERT_TRUE(row->Save());
    }
    // CLERK sees the employees of location 1.
    std::shared_ptr<IQelUserEntry> clerk;
    ASSERT_TRUE(users_->AddUser("CLERK", 2, clerk));
    auto access = access_->NewEntry();
    access->SetUserID(clerk->GetUniqueID());
    access->SetFileKey(0);
    access->SetWG1(1);
    access->SetWG2(0);
    access->SetWG3(0);
    ASSERT_TRUE(access->Save());
  }

  std::shared_ptr<TQelWGTables> Group(std::int32_t extraLevels, std::shared_ptr<IQelSimpleList> set = nullptr,
                                      std::uint32_t levelMask = 0) {
    auto group = std::make_shared<TQelWGTables>(extraLevels, std::move(set), levelMask);
    group->SetConnection(connection_);
    return group;
  }

  testing::TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_ = testing::Connected(database_);
  std::shared_ptr<TQelWGTables> group_ = Group(0);
  std::shared_ptr<TQelUsersTable> users_ = testing::TableOn<TQelUsersTable>(connection_);
  std::shared_ptr<TQelUserAccessTable> access_ = testing::TableOn<TQelUserAccessTable>(connection_, 0);
};

TEST_F(WorkgroupGroup, LevelNamesHaveDefaultsAndChangeOnlyWhereTheyExist) {
  auto info = testing::TableOn<TQelWGInfoTable>(connection_);
  ASSERT_TRUE(info->CreateDefaults());
  std::string name = "untouched", plural = "untouched";
  ASSERT_TRUE(info->GetLevelNames(3, name, plural));
  EXPECT_EQ(name + "/" + plural, "Cost Center/Cost Centers");
  ASSERT_TRUE(info->SetLevelNames(2, "Team", "Teams"));
  EXPECT_TRUE(info->SetLevelNames(5, "Shift", "Shifts")) << "the update runs; it finds nothing";
  name = plural = "untouched";
  EXPECT_FALSE(info->GetLevelNames(5, name, plural));
  EXPECT_EQ(name + "/" + plural, "untouched/untouched");
  std::shared_ptr<IQelBaseList> all;
  info->LoadAll(all);
  std::vector<std::string> names;
  for (std::int32_t i = 0; i < all->Count(); ++i) names.push_back(IntfCast<IQelWGInfoEntry>(all->GetItem(i))->GetNAME());
  EXPECT_EQ(names, (std::vector<std::string>{"Location", "Team", "Cost Center"}));
  EXPECT_EQ(info->NewEntry()->GetWGLEVEL(), 1);
}

TEST_F(WorkgroupGroup, CommonSchedulesDescribeThemselvesAndListByWorkgroup) {
  auto schedules = group_->GetComSchTable();
  ASSERT_TRUE(schedules->CreateTable());
  struct {
    int startHour, startMinute, endHour, endMinute, hours;
    std::int16_t wg3, wg4;
    const char* description;
  } cases[] = {{8, 0, 16, 30, 510, 1, 0, "8:00/16:30 8:30"},
               {6, 5, 7, 0, -30, 1, 5, "6:05/7:00 -0:30"},
               {22, 0, 6, 0, 480, 2, 0, "22:00/6:00 8:00"}};
  for (const auto& c : cases) {
    auto row = schedules->NewEntry();
    row->SetWG1(1);
    row->SetWG2(1);
    row->SetWG3(c.wg3);
    row->SetWG4(c.wg4);
    row->SetSTARTTIME(EncodeTime(c.startHour, c.startMinute, 0, 0));
    row->SetENDTIME(EncodeTime(c.endHour, c.endMinute, 0, 0));
    row->SetHOURS(c.hours);
    EXPECT_EQ(row->GetDescription(), c.description);
    ASSERT_TRUE(row->Save());
  }
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(schedules->ListForWorkgroup({1, 1, 1, 9, 9, 9, 9}, list));
  std::vector<std::string> found;
  for (std::int32_t i = 0; i < list->Count(); ++i) found.push_back(IntfCast<IQelComSchEntry>(list->GetItem(i))->GetDescription());
  EXPECT_EQ(found, (std::vector<std::string>{"6:05/7:00 -0:30", "8:00/16:30 8:30"}));
}

TEST_F(WorkgroupGroup, CombinationsCrossTheLevelsInUse) {
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(group_->ListWorkgroupCombinations(list));
  EXPECT_EQ(SetNumbers(list, 3), (std::vector<std::string>{"1-1-1", "1-1-2", "1-2-1", "1-2-2", "2-1-1", "2-1-2", "2-2-1",
                                                      "2-2-2"}));
  auto first = IntfCast<IQelWGSetEntry>(list->GetItem(0));
  EXPECT_EQ(first->GetWGCODE(2), "C1");
  EXPECT_EQ(first->GetWGNAME(3), "Zeta 3");

  auto wider = Group(2);
  ASSERT_TRUE(wider->ListWorkgroupCombinations(list));
  ASSERT_EQ(list->Count(), 32);
  EXPECT_EQ(SetNumbers(list, 5)[1], "1-1-1-1-2");
  auto last = IntfCast<IQelWGSetEntry>(list->GetItem(31));
  EXPECT_EQ(last->GetWG5(), 2);
  EXPECT_EQ(last->GetWGNAME(4), "Alpha 4");

  auto own = group_->NewWGSetEntry();
  own->SetWG2(7);
  EXPECT_EQ(own->GetWG1(), 0);
  EXPECT_EQ(own->GetWG2(), 7);
}

TEST_F(WorkgroupGroup, ListingsShowOnlyWhatTheUserMaySee) {
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(group_->ListEmployees("CLERK", 1, 2, list));
  EXPECT_EQ(SetFileKeys(list), (std::vector<std::int32_t>{2, 1, 4}));
  ASSERT_TRUE(group_->ListEmployees("CLERK", 2, 3, list));
  EXPECT_EQ(SetFileKeys(list), (std::vector<std::int32_t>{4, 3, 2, 1})) << "level 3 lifts the limit; by ID number";
  for (const std::uint8_t level : {2, 3}) {
    ASSERT_TRUE(group_->ListEmployees("NOBODY", 0, level, list));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), 0) << "an unknown user sees nobody at level " << int(level);
  }
  std::string condition = "stale";
  group_->BuildAccessFilter("NOBODY", condition);
  EXPECT_EQ(condition, "");
  EXPECT_FALSE(group_->ListEmployees("CLERK", 4, 2, list));

  ASSERT_TRUE(group_->ListEmployeeWorkgroups("CLERK", 0, 0, list));
  EXPECT_EQ(SetNumbers(list, 3), (std::vector<std::string>{"1-1-1", "1-2-1"}));
  EXPECT_EQ(IntfCast<IQelWGSetEntry>(list->GetItem(1))->GetWGNAME(2), "Alpha 2");
  ASSERT_TRUE(group_->ListEmployeeWorkgroups("CLERK", 1, 1, list));
  EXPECT_EQ(SetFileKeys(list), (std::vector<std::int32_t>{2, 1, 4})) << "by names, then the employees";

  ASSERT_TRUE(group_->ListEmployeesInWorkgroup("CLERK", 1, 1, 1, 2, list));
  EXPECT_EQ(SetFileKeys(list), (std::vector<std::int32_t>{4, 1}));
  EXPECT_EQ(IntfCast<IQelWGSetEntry>(list->GetItem(0))->GetFullName(), "Dunn, F ");
  ASSERT_TRUE(group_->ListEmployeesInWorkgroup("CLERK", 2, 1, 1, 1, list));
  EXPECT_EQ(list->Count(), 0) << "location 2 is not the clerk's";

  // The user group's workgroup set narrows the access rows further on the
  // levels of the mask (level 2 here).
  auto set = std::make_shared<TQelSimpleList>();
  set->Add(std::make_shared<GroupSelection>(2, 2));
  set->Add(std::make_shared<GroupSelection>(1, 2));
  auto narrowed = Group(0, set, 0b010);
  ASSERT_TRUE(narrowed->ListEmployees("CLERK", 0, 2, list));
  EXPECT_EQ(SetFileKeys(list), (std::vector<std::int32_t>{2}));
}

}  // namespace
}  // namespace korvane
