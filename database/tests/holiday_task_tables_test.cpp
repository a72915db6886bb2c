// Holidays and tasks on a database file: holidays by class, flag kind and
// date; tasks by a set of types, by name, and their task data.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/base_list.h"
#include "database/tables/holidays_tasks.h"
#include "database/tables/qel_complete.h"
#include "database/tests/test_connection.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::Rows;
using testing::TempDatabase;

const TDateTime kNewYear = EncodeDate(2015, 1, 1);

class HolidayAndTaskTables : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ = testing::Connected(database_);
    holidays_ = testing::TableOn<TQelHolidayTable>(connection_);
    tasks_ = testing::TableOn<TQelTasksTable>(connection_);
  }

  void Holiday(int holidayClass, TDateTime date, int flags, const std::string& name) {
    auto row = holidays_->NewEntry();
    row->SetHOLCLASS(holidayClass);
    row->SetEFFDATE(date);
    row->SetFLAGS(flags);
    row->SetDESCR(name);
    ASSERT_TRUE(row->InsertFast());
  }

  std::shared_ptr<IQelTaskEntry> Task(int type, const std::string& name) {
    auto row = tasks_->NewEntry();
    row->SetTASKTYPE(type);
    row->SetNAME(name);
    EXPECT_TRUE(row->Save());
    return row;
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_;
  std::shared_ptr<TQelHolidayTable> holidays_;
  std::shared_ptr<TQelTasksTable> tasks_;
};

TEST_F(HolidayAndTaskTables, HolidaysByKindOfFlags) {
  Holiday(1, kNewYear, 0, "New Year");
  Holiday(1, kNewYear + 20, 1, "Paid");
  Holiday(1, kNewYear + 40, 2, "Floating");
  Holiday(1, kNewYear + 60, 3, "Both");
  Holiday(2, kNewYear + 60, 3, "Other class");
  struct Case {
    int kind;
    std::size_t count;
  };
  for (const Case& c : {Case{0, 4}, Case{1, 3}, Case{2, 2}, Case{3, 2}, Case{4, 1}, Case{7, 5}}) {
    SCOPED_TRACE(c.kind);
    std::shared_ptr<IQelBaseList> list;
    ASSERT_TRUE(holidays_->ListForClass(1, c.kind, list));
    EXPECT_EQ(static_cast<std::size_t>(list->Count()), c.count);
  }
  std::shared_ptr<IQelHolidayEntry> found;
  ASSERT_TRUE(holidays_->FindByClassAndDate(1, found, kNewYear + 40));
  EXPECT_EQ(found->GetDESCR(), "Floating");
  EXPECT_FALSE(holidays_->FindByClassAndDate(2, found, kNewYear + 40));
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(holidays_->ListForDate(list, kNewYear + 60));
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(IntfCast<IQelHolidayEntry>(list->GetItem(0))->GetHOLCLASS(), 1);
  ASSERT_TRUE(holidays_->DeleteForClass(1));
  EXPECT_EQ(Rows(*connection_, "SELECT DESCR FROM HOLIDAYS"), std::vector<std::string>{"Other class"});
  ASSERT_TRUE(holidays_->DeleteForDate(kNewYear + 60));
  ASSERT_TRUE(holidays_->ListAll(list));
  EXPECT_EQ(list->Count(), 0);
}

TEST_F(HolidayAndTaskTables, HolidayDatesAreListedOncePerDescription) {
  Holiday(1, kNewYear + 2, 0, "Company Day");
  Holiday(1, kNewYear, 0, "New Year");
  Holiday(2, kNewYear, 0, "New Year");
  Holiday(3, kNewYear, 0, "Jour de l'an");
  testing::TextNumberList dates;
  EXPECT_FALSE(holidays_->LoadDates(nullptr));
  ASSERT_TRUE(holidays_->LoadDates(&dates));
  const std::string day = std::to_string(static_cast<int>(kNewYear));
  ASSERT_EQ(dates.items.size(), 3u);
  EXPECT_EQ(std::count(dates.items.begin(), dates.items.end(), "New Year=" + day), 1);
  EXPECT_EQ(dates.items.back(), "Company Day=" + std::to_string(static_cast<int>(kNewYear) + 2));
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(holidays_->ListDates(list));
  EXPECT_EQ(list->Count(), 3);

  auto long_name = holidays_->NewEntry();
  long_name->SetDESCR(std::string(35, 'x'));
  EXPECT_EQ(long_name->GetDESCR(), std::string(30, 'x'));
}

TEST_F(HolidayAndTaskTables, TasksBySetOfTypes) {
  for (int type = 0; type <= 5; ++type) Task(type, "Task " + std::to_string(5 - type));
  struct Case {
    std::uint8_t types;
    std::vector<std::int32_t> want;  // the types listed, in name order
  };
  const Case cases[] = {
      {1, {0}},
      {2, {2}},
      {4, {5}},
      {8, {1}},
      {16, {4}},
      {32, {3}},
      {63, {5, 4, 3, 2, 1, 0}},
      {0, {5, 4, 3, 2, 1, 0}},
      {192, {5, 4, 3, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.types));
    std::shared_ptr<IQelBaseList> list;
    ASSERT_TRUE(tasks_->ListByTypes(c.types, list));
    std::vector<std::int32_t> types;
    for (std::int32_t i = 0; i < list->Count(); ++i)
      types.push_back(IntfCast<IQelTaskEntry>(list->GetItem(i))->GetTASKTYPE());
    EXPECT_EQ(types, c.want);
  }
}

TEST_F(HolidayAndTaskTables, TasksByNameAndTheirData) {
  auto report = Task(4, "Report");
  Task(1, "Export");
  testing::TextNumberList names;
  ASSERT_TRUE(tasks_->LoadNames(&names));
  EXPECT_EQ(names.items, (std::vector<std::string>{"Export=" + std::to_string(report->GetUniqueID() + 1),
                                                   "Report=" + std::to_string(report->GetUniqueID())}))
      << "each name with the task's key";
  std::shared_ptr<IQelTaskEntry> found;
  EXPECT_FALSE(tasks_->FindByName("Nothing", found));
  ASSERT_TRUE(tasks_->FindByName("Report", found));
  ASSERT_TRUE(tasks_->FindByUniqueID(report->GetUniqueID(), found));
  EXPECT_EQ(found->GetNAME(), "Report");

  const std::array<std::uint8_t, 3> data{7, 8, 9};
  found->WriteTASKDATA(data);
  ASSERT_TRUE(found->Save());
  ASSERT_TRUE(tasks_->FindByName("Report", found));
  std::array<std::uint8_t, 5> buffer{1, 1, 1, 1, 1};
  ASSERT_TRUE(found->ReadTASKDATA(buffer));
  EXPECT_EQ(buffer, (std::array<std::uint8_t, 5>{7, 8, 9, 1, 1})) << "the rest of the buffer stays";
  EXPECT_EQ(found->GetTASKDATASize(), 3);
  found->WriteTASKDATA({});
  EXPECT_TRUE(found->GetTASKDATA().IsNull());
}

TEST(HolidayAndTaskTablesObject, TheComprehensiveObjectHandsOutEachOnce) {
  auto complete = CreateQelComplete();
  EXPECT_EQ(complete->GetHolidayTable(), complete->GetHolidayTable());
  EXPECT_EQ(complete->GetTasksTable()->GetTableName(), "TASKS");
}

}  // namespace
}  // namespace korvane
