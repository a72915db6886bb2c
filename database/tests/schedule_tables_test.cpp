// Schedules and workgroup transactions: a shift's start and end, the pattern
// row's own answers, the schedule queries on a database file, and the
// set-difference save of the workgroup transactions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "database/base_list.h"
#include "database/tables/emp_sch_list.h"
#include "database/tables/qel_complete.h"
#include "database/tables/schedules.h"
#include "database/tables/workgroup_transactions.h"
#include "database/tests/test_connection.h"
#include "foundation/core/format.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::Rows;
using testing::TempDatabase;

const TDateTime kDay = EncodeDate(2014, 3, 10);
constexpr TDateTime kHour = 1.0 / 24;

TDateTime At(int hour, int minute = 0, int second = 0) { return EncodeTime(hour, minute, second, 0); }

class ScheduleTables : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ = testing::Connected(database_);
    schedules_ = Made<TQelEmpSchTable>(0);
  }

  template <class Table, class... Levels>
  std::shared_ptr<Table> Made(Levels... levels) {
    return testing::TableOn<Table>(connection_, levels...);
  }

  std::shared_ptr<IQelEmpSchEntry> Shift(int fileKey, int day, TDateTime start, TDateTime end, int type = 0,
                                         int wg2 = 1) {
    auto row = schedules_->NewEntry();
    row->SetFILEKEY(fileKey);
    row->SetSCHDATE(kDay + day);
    row->SetSTARTTIME(start);
    row->SetENDTIME(end);
    row->SetSCHTYPE(type);
    row->SetWG2(wg2);
    return row;
  }

  void Store(std::initializer_list<std::shared_ptr<IQelEmpSchEntry>> rows) {
    for (const auto& row : rows) ASSERT_TRUE(row->Save());
  }

  // "<file key>/<day>/<start minutes>/<rate>" of each row of the list.
  static std::vector<std::string> Shifts(IQelEmpSchList& list) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      std::shared_ptr<IQelEmpSchEntry> row;
      list.GetSchEntry(i, row);
      out.push_back(std::to_string(row->GetFILEKEY()) + "/" +
                    std::to_string(static_cast<int>(row->GetSCHDATE() - kDay)) + "/" +
                    std::to_string(static_cast<int>(std::lround(row->GetSTARTTIME() * 1440))) + "/" +
                    Format("%g", row->GetRATE()));
    }
    return out;
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_;
  std::shared_ptr<TQelEmpSchTable> schedules_;
};

TEST_F(ScheduleTables, AShiftEndsOnTheNextDayUnlessItEndsAfterItsStart) {
  auto entry = schedules_->NewEntry();
  IQelEmpSchEntry& row = *entry;
  struct Case {
    const char* name;
    TDateTime date, start, end;
    TDateTime wantStart, wantEnd;
  };
  const Case cases[] = {
      {"a day shift", kDay, At(8), At(17), kDay + 8 * kHour, kDay + 17 * kHour},
      {"a night shift", kDay, At(22), At(6), kDay + 22 * kHour, kDay + 1 + 6 * kHour},
      {"08:00 to 08:00 lasts 24 hours", kDay, At(8), At(8), kDay + 8 * kHour, kDay + 1 + 8 * kHour},
      {"00:00 to 00:00 ends at the next midnight", kDay, 0, 0, kDay, kDay + 1},
      {"the date's time and the times' dates do not count", kDay + At(15, 20), kDay - 3 + At(22), kDay + 9 + At(6),
       kDay + 22 * kHour, kDay + 1 + 6 * kHour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    row.SetSCHDATE(c.date);
    row.SetSTARTTIME(c.start);
    row.SetENDTIME(c.end);
    EXPECT_NEAR(row.GetStartDateTime(), c.wantStart, 1e-9);
    EXPECT_NEAR(row.GetEndDateTime(), c.wantEnd, 1e-9);
  }
  EXPECT_NEAR(row.GetSTARTTIME(), 22 * kHour, 1e-9) << "the getter answers the time of day";
}

TEST_F(ScheduleTables, APatternRowHasNoEmployeeNoDateAndItsPatternNumber) {
  auto patterns = Made<TQelSchPattSchTable>(0);
  auto entry = patterns->NewEntry();
  IQelSchPattSchEntry& row = *entry;
  row.SetSCHPATTNUM(12);
  row.SetDefaults();
  EXPECT_EQ(row.GetPATTERN(), 12);
  EXPECT_EQ(row.GetHOURS(), 480);
  EXPECT_NEAR(row.GetSTARTTIME(), 8 * kHour, 1e-9);
  EXPECT_EQ(row.GetWG3(), 1);
  EXPECT_FLOAT_EQ(row.GetRATE(), 1.0f);
  EXPECT_EQ(Variant(row.GetFieldValueByName("PATTERN")).AsInteger(), 12) << "stored in PATTERN";
  row.SetPATTERN(3);
  EXPECT_EQ(row.GetPATTERN(), 12) << "the pattern number follows SCHPATTNUM";
  row.SetFILEKEY(42);
  row.SetSCHDATE(kDay);
  EXPECT_EQ(row.GetFILEKEY(), 0);
  EXPECT_EQ(std::trunc(row.GetSCHDATE()), std::trunc(Now()));
  EXPECT_EQ(std::trunc(row.GetStartDateTime()), std::trunc(Now())) << "a pattern shift starts today";
}

TEST_F(ScheduleTables, ANewRowHasTheScheduleDefaults) {
  auto row = schedules_->NewEntry();
  EXPECT_EQ(row->GetFILEKEY(), 0);
  EXPECT_EQ(row->GetSCHTYPE(), 0);
  EXPECT_EQ(std::trunc(row->GetSCHDATE()), std::trunc(Now()));
  EXPECT_NEAR(row->GetSTARTTIME(), 8 * kHour, 1e-9);
  EXPECT_NEAR(row->GetENDTIME(), 17 * kHour, 1e-9);
  EXPECT_EQ(row->GetHOURS(), 480);
  EXPECT_EQ(row->GetWG1() * 100 + row->GetWG2() * 10 + row->GetWG3(), 111);
  EXPECT_FLOAT_EQ(row->GetRATE(), 1.0f);
  EXPECT_EQ(row->GetBENEFIT() + row->GetPATTERN() + row->GetSCHSTYLE(), 0);
}

TEST_F(ScheduleTables, ListsOrderShiftsByDayAndStart) {
  Store({Shift(42, 0, At(22), At(6)), Shift(42, 0, At(8), At(12)), Shift(42, 0, At(8), At(10)),
         Shift(7, 1, At(9), At(17)), Shift(42, 2, At(8), At(17))});
  std::shared_ptr<IQelEmpSchList> list;
  ASSERT_TRUE(schedules_->ListForEmployeeInRange(42, kDay, kDay + 1, list));
  EXPECT_EQ(Shifts(*list), (std::vector<std::string>{"42/0/480/1", "42/0/480/1", "42/0/1320/1"}));
  std::shared_ptr<IQelEmpSchEntry> second;
  list->GetSchEntry(1, second);
  EXPECT_NEAR(second->GetENDTIME(), 12 * kHour, 1e-9) << "the end orders shifts of one start";
  ASSERT_TRUE(schedules_->ListForEmployees({}, kDay, kDay + 1, list));
  EXPECT_EQ(Shifts(*list).front(), "7/1/540/1") << "every employee, by file key";
  EXPECT_EQ(list->Count(), 4);
  const std::int32_t keys[] = {42};
  ASSERT_TRUE(schedules_->ListForEmployees(keys, kDay, kDay + 2, list));
  EXPECT_EQ(list->Count(), 4);
}

TEST_F(ScheduleTables, RatesAndWorkgroupsChangeFromADay) {
  Store({Shift(42, 0, At(8), At(17)), Shift(42, 1, At(8), At(17)), Shift(42, 2, At(8), At(17), 2),
         Shift(42, 3, At(8), At(17), 3), Shift(42, 4, At(8), At(17), 0, 4)});
  ASSERT_TRUE(schedules_->ReplaceRateFrom(42, 1.0f, 1.5f, kDay + 1));
  std::shared_ptr<IQelEmpSchList> list;
  ASSERT_TRUE(schedules_->ListForEmployeeInRange(42, kDay, kDay + 9, list));
  EXPECT_EQ(Shifts(*list),
            (std::vector<std::string>{"42/0/480/1", "42/1/480/1.5", "42/2/480/1", "42/3/480/1", "42/4/480/1.5"}))
      << "benefit schedules keep their rate";
  ASSERT_TRUE(schedules_->SetRateFrom(42, 2.0f, kDay + 2));
  ASSERT_TRUE(schedules_->ListForEmployeeInRange(42, kDay + 2, kDay + 3, list));
  EXPECT_EQ(Shifts(*list), (std::vector<std::string>{"42/2/480/2", "42/3/480/2"}));

  ASSERT_TRUE(schedules_->ListOutsideWorkgroup(42, TWorkgroupLevels{1, 1, 1}, kDay, kDay + 9, list));
  EXPECT_EQ(Shifts(*list), std::vector<std::string>{"42/4/480/2"});
  ASSERT_TRUE(schedules_->MoveToWorkgroupWithRateFrom(42, TWorkgroupLevels{1, 1, 1}, TWorkgroupLevels{1, 4, 1}, 3.0f,
                                                      kDay + 3));
  ASSERT_TRUE(schedules_->ListOutsideWorkgroup(42, TWorkgroupLevels{1, 4, 1}, kDay, kDay + 9, list));
  EXPECT_EQ(Shifts(*list), (std::vector<std::string>{"42/0/480/1", "42/1/480/1.5", "42/2/480/2"}));
  ASSERT_TRUE(schedules_->SetRateFromInWorkgroup(42, TWorkgroupLevels{1, 4, 1}, 4.0f, kDay));
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM SCHEDULES WHERE RATE = 4"), std::vector<std::string>{"2"});
}

TEST_F(ScheduleTables, FindsDeletesAndReplaces) {
  auto withSeconds = Shift(42, 0, At(8, 0, 30), At(17));
  auto benefit = Shift(42, 1, At(8), At(16), 2);
  auto pattern = Shift(42, 2, At(8), At(16));
  pattern->SetPATTERN(5);
  Store({withSeconds, benefit, pattern, Shift(42, 5, At(8), At(16), 3)});
  std::shared_ptr<IQelEmpSchEntry> found;
  ASSERT_TRUE(schedules_->FindByStart(42, kDay, At(8), found)) << "hour and minute only";
  EXPECT_EQ(found->GetUniqueID(), withSeconds->GetUniqueID());
  EXPECT_FALSE(schedules_->FindByStart(42, kDay, At(9), found));
  ASSERT_TRUE(schedules_->FindByUniqueID(benefit->GetUniqueID(), found));
  EXPECT_EQ(found->GetSCHTYPE(), 2);

  std::shared_ptr<IQelEmpSchList> list;
  ASSERT_TRUE(schedules_->ListBenefitSchedules(42, kDay, kDay + 5, list));
  EXPECT_EQ(list->Count(), 2) << "both benefit types, the last day included";

  ASSERT_TRUE(schedules_->DeletePatternSchedulesFrom(42, 5, kDay));
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM SCHEDULES"), std::vector<std::string>{"3"});
  TQelBaseList none;
  ASSERT_TRUE(schedules_->ReplaceForEmployeeInRange(42, none, kDay, kDay + 1));
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM SCHEDULES"), std::vector<std::string>{"1"});
  schedules_->DeleteForEmployeeInRange(42, kDay, kDay + 9);
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM SCHEDULES"), std::vector<std::string>{"0"});
}

TEST_F(ScheduleTables, PatternsAreReplacedAndListedByOffset) {
  auto patterns = Made<TQelSchPattSchTable>(0);
  TQelBaseList rows;
  for (int offset : {2, 0, 1}) {
    auto row = patterns->NewEntry();
    row->SetSCHPATTNUM(9);
    row->SetDefaults();
    row->SetOFFSET(offset);
    row->SetOVERRIDEWG(offset == 1);
    rows.Add(row);
  }
  ASSERT_TRUE(patterns->ReplacePattern(9, rows));
  ASSERT_TRUE(patterns->ReplacePattern(9, rows)) << "the second replace takes the place of the first";
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(patterns->ListForPattern(9, list));
  ASSERT_EQ(list->Count(), 3);
  for (std::int32_t i = 0; i < 3; ++i) {
    auto row = IntfCast<IQelSchPattSchEntry>(list->GetItem(i));
    EXPECT_EQ(row->GetOFFSET(), i);
    EXPECT_EQ(row->GetOVERRIDEWG(), i == 1);
    EXPECT_EQ(row->GetPATTERN(), 9);
    EXPECT_EQ(row->GetHOURS(), 480);
  }
  ASSERT_TRUE(patterns->DeletePattern(9));
  ASSERT_TRUE(patterns->ListForPattern(9, list));
  EXPECT_EQ(list->Count(), 0);
}

class WorkgroupTransactions : public ScheduleTables {
 protected:
  std::shared_ptr<IQelWGTransEntry> Span(int day, int startHour, int endHour, int wg1 = 1) {
    auto row = transfers_->NewEntry();
    row->SetFILEKEY(42);
    row->SetEVENTDATE(kDay + day);
    row->SetSTARTTIME(kDay + day + At(startHour));
    row->SetENDTIME(kDay + day + At(endHour));
    row->SetHOURS((endHour - startHour) * 60);
    row->SetWG1(wg1);
    return row;
  }

  void SetUp() override {
    ScheduleTables::SetUp();
    transfers_ = Made<TQelWGTransTable>(0);
  }

  std::shared_ptr<TQelWGTransTable> transfers_;
};

TEST_F(WorkgroupTransactions, SynchronizeWritesOnlyTheDifferences) {
  struct Case {
    const char* name;
    std::vector<std::shared_ptr<IQelWGTransEntry>> stored, desired;
    int rowsAfter, storedKept;
  };
  auto shifted = Span(0, 8, 12);
  shifted->SetSTARTTIME(kDay + 5 + At(8));  // another day, the same time of day
  auto later = Span(0, 8, 12);
  later->SetENDTIME(later->GetENDTIME() + 1.0 / MSecsPerDay);
  auto noKey = Span(1, 8, 12);
  noKey->SetFILEKEY(0);
  const Case cases[] = {
      {"identical sets write nothing", {Span(0, 8, 12), Span(0, 13, 17)}, {Span(0, 8, 12), Span(0, 13, 17)}, 2, 2},
      {"two equal desired against one stored insert one", {Span(0, 8, 12)}, {Span(0, 8, 12), Span(0, 8, 12)}, 2, 1},
      {"the date of a time does not count", {Span(0, 8, 12)}, {shifted}, 1, 1},
      {"a millisecond of the end does", {Span(0, 8, 12)}, {later}, 1, 0},
      {"another workgroup replaces the row", {Span(0, 8, 12)}, {Span(0, 8, 12, 2)}, 1, 0},
      {"a desired row without a file key is left out", {}, {noKey}, 0, 0},
      {"nothing desired deletes all", {Span(0, 8, 12), Span(1, 8, 12)}, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    connection_->Execute("DELETE FROM WORKGROUPTRANS");
    for (const auto& row : c.stored) ASSERT_TRUE(row->InsertFast());
    std::shared_ptr<IQelBaseList> stored;
    ASSERT_TRUE(transfers_->ListForEmployeeInRange(42, kDay, kDay + 9, stored));
    std::vector<std::string> keys = Rows(*connection_, "SELECT UNIQUEID FROM WORKGROUPTRANS");
    TQelBaseList desired;
    for (const auto& row : c.desired) desired.Add(row);
    const std::int32_t desiredKey = c.desired.empty() ? 0 : c.desired[0]->GetFILEKEY();
    transfers_->Synchronize(desired, *stored);
    EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM WORKGROUPTRANS"),
              std::vector<std::string>{std::to_string(c.rowsAfter)});
    int kept = 0;
    for (const std::string& key : keys)
      kept += Rows(*connection_, "SELECT COUNT(*) FROM WORKGROUPTRANS WHERE UNIQUEID = " + key)[0] == "1";
    EXPECT_EQ(kept, c.storedKept);
    if (!c.desired.empty()) {
      EXPECT_EQ(c.desired[0]->GetFILEKEY(), desiredKey) << "the caller's rows stay as they were";
    }
  }
  ASSERT_TRUE(transfers_->DeleteForEmployeeInRange(42, kDay, kDay + 9));
}

TEST_F(WorkgroupTransactions, ANewRowHoldsTheMomentOfCreation) {
  const TDateTime before = Now();
  auto row = transfers_->NewEntry();
  for (TDateTime value : {row->GetEVENTDATE(), row->GetSTARTTIME(), row->GetENDTIME()}) {
    EXPECT_GE(value, before - 1.0 / MSecsPerDay);
    EXPECT_LE(value, Now());
  }
  EXPECT_EQ(row->GetHOURS(), 0);
  EXPECT_EQ(row->GetWG1() + row->GetWG2() + row->GetWG3(), 0);
}

TEST(ScheduleTablesObject, TheComprehensiveObjectHandsOutEachOnce) {
  auto complete = CreateQelComplete();
  EXPECT_EQ(complete->GetEmpSchTable(1), complete->GetEmpSchTable(2));
  EXPECT_EQ(complete->GetSchPattSchTable(0)->GetTableName(), "SCHPATTSCHEDULES");
  EXPECT_EQ(complete->GetWGTransTable(0)->GetTableName(), "WORKGROUPTRANS");
}

}  // namespace
}  // namespace korvane
