// Scheduled reports on a database file: the reports due in the coming 24
// hours and in a window of one weekday, whole minutes and the week's wrap
// included, and the run log newest first.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "database/tables/scheduled_reports.h"
#include "database/tests/test_connection.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::TempDatabase;

constexpr int kSunday = 1, kMonday = 2, kTuesday = 4;

// 3 March 2014 is a Monday.
TDateTime Day(int day, int hour, int minute, int second = 0) {
  return EncodeDate(2014, 3, day) + EncodeTime(hour, minute, second, 0);
}

class ScheduledReports : public ::testing::Test {
 protected:
  void SetUp() override {
    reports_->SetConnection(connection_);
    ASSERT_TRUE(reports_->CreateTable());
  }

  void Add(const char* name, int runDays, TDateTime runTime, int status = 0) {
    auto r = reports_->NewEntry();
    r->SetReportName(name);
    r->SetRunDays(runDays);
    r->SetRunTime(runTime);
    r->SetStatus(status);
    ASSERT_TRUE(r->Save());
  }

  static std::set<std::string> Names(const std::shared_ptr<IQelBaseList>& list) {
    std::set<std::string> names;
    for (std::int32_t i = 0; i < list->Count(); ++i)
      names.insert(IntfCast<IQelAutoSchReportEntry>(list->GetItem(i))->GetReportName());
    return names;
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_ = testing::Connected(database_);
  std::shared_ptr<TQelAutoSchReportTable> reports_ = std::make_shared<TQelAutoSchReportTable>();
};

TEST_F(ScheduledReports, NewScheduleDefaults) {
  auto r = reports_->NewEntry();
  EXPECT_EQ(r->GetRunDays(), 62);
  EXPECT_EQ(r->GetRunTime(), EncodeTime(8, 20, 0, 0));
  EXPECT_EQ(r->GetLastExec(), EncodeDate(1980, 1, 1));
  EXPECT_EQ(r->GetStatus(), 0);
  EXPECT_EQ(r->GetUserDataSize(), 4);
}

TEST_F(ScheduledReports, DueReportsOverAWeek) {
  Add("mon-tue 07:00", kMonday | kTuesday, EncodeTime(7, 0, 0, 0));
  Add("mon 21:00", kMonday, EncodeTime(21, 0, 0, 0));
  Add("sun 00:30", kSunday, EncodeTime(0, 30, 0, 0));
  Add("mon 07:00 held", kMonday, EncodeTime(7, 0, 0, 0), 1);
  Add("never", 0, EncodeTime(7, 0, 0, 0));
  struct Case {
    const char* name;
    TDateTime at;
    std::set<std::string> due;
  } cases[] = {
      {"Monday 06:30: today's window from 06:30", Day(3, 6, 30),
       {"mon-tue 07:00", "mon 21:00"}},
      {"Monday 21:00:30: the whole minute of 21:00 on both sides", Day(3, 21, 0, 30),
       {"mon 21:00", "mon-tue 07:00"}},
      {"Tuesday 07:01: past today's run, none tomorrow", Day(4, 7, 1), {}},
      {"Saturday 23:00: Sunday's window up to 23:00", Day(8, 23, 0), {"sun 00:30"}},
      {"Sunday 00:30:59: still the minute of the run", Day(9, 0, 30, 59), {"sun 00:30"}},
      {"Sunday 00:31: past it", Day(9, 0, 31), {}},
      {"Sunday 21:00: Monday's window up to 21:00:59", Day(9, 21, 0), {"mon-tue 07:00", "mon 21:00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<IQelBaseList> list;
    reports_->GetDueReports(c.at, list);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Names(list), c.due);
  }
}

TEST_F(ScheduledReports, DueReportsBetweenTimesOfOneWeekday) {
  // Stored run times with a date part and seconds: only hour and minute count.
  Add("08:00 on a date", kMonday, Day(3, 8, 0, 45));
  Add("08:59:40", kMonday, EncodeTime(8, 59, 40, 0));
  Add("09:00", kMonday, EncodeTime(9, 0, 0, 0));
  Add("07:59:59", kMonday, EncodeTime(7, 59, 59, 0));
  Add("tuesday 08:30", kTuesday, EncodeTime(8, 30, 0, 0));
  Add("held 08:30", kMonday, EncodeTime(8, 30, 0, 0), 2);
  std::shared_ptr<IQelBaseList> list;
  reports_->GetDueReportsBetween(kMonday, Day(3, 8, 0, 0), Day(3, 8, 59, 59), list);
  EXPECT_EQ(Names(list), (std::set<std::string>{"08:00 on a date", "08:59:40"}));
  reports_->GetDueReportsBetween(kMonday | kTuesday, EncodeTime(0, 0, 0, 0), EncodeTime(23, 59, 59, 0), list);
  EXPECT_EQ(Names(list), std::set<std::string>{}) << "several bits: a row needs all of them";
  reports_->GetDueReportsBetween(kTuesday, EncodeTime(8, 30, 0, 0), EncodeTime(8, 30, 0, 0), list);
  EXPECT_EQ(Names(list), std::set<std::string>{"tuesday 08:30"});
}

TEST_F(ScheduledReports, RunLogIsNewestFirstAndSchedulesAreDeletedByName) {
  auto log = std::make_shared<TQelReportSchLogTable>();
  log->SetConnection(connection_);
  ASSERT_TRUE(log->CreateTable());
  for (int hour : {9, 11, 10}) {
    auto row = log->NewEntry();
    row->SetASRUniqueID(7);
    row->SetTSDateTime(Day(3, hour, 0));
    ASSERT_TRUE(row->Save());
  }
  std::shared_ptr<IQelBaseList> list;
  log->GetReportLog(7, list);
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(IntfCast<IQelReportSchLogEntry>(list->GetItem(0))->GetTSDateTime(), Day(3, 11, 0));
  log->DeleteReportLog(8);
  log->GetReportLog(7, list);
  EXPECT_EQ(list->Count(), 3);

  Add("o'clock", kMonday, EncodeTime(7, 0, 0, 0));
  Add("other", kMonday, EncodeTime(7, 0, 0, 0));
  reports_->DeleteReports(0, "o'clock");
  reports_->GetAllReports(list);
  EXPECT_EQ(Names(list), std::set<std::string>{"other"});
  EXPECT_TRUE(reports_->DeleteAllReports());
  reports_->GetAllReports(list);
  EXPECT_EQ(list->Count(), 0);
}

}  // namespace
}  // namespace korvane
