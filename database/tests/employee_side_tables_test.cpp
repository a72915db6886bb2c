// The employee-side typed tables on a database file: benefit periods,
// incidents, accruals, triggers and response requests, and the employees'
// measurement periods.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/base_list.h"
#include "database/tables/benefit_templates.h"
#include "database/tables/control_groups_periods.h"
#include "database/tables/incidents_accruals.h"
#include "database/tables/triggers_responses.h"
#include "database/tests/test_connection.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::Rows;
using testing::TempDatabase;

TDateTime EmployeeDay(int year, int month, int day, int hour = 0) {
  return EncodeDate(year, month, day) + EncodeTime(hour, 0, 0, 0);
}

class EmployeeSideTables : public ::testing::Test {
 protected:
  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_ = testing::Connected(database_);
  ScopedClock clock_{EmployeeDay(2014, 3, 20, 12)};
};

TEST_F(EmployeeSideTables, BenefitPeriodsBeforeAndAfterAreStrict) {
  auto benefits = testing::TableOn<TQelEmpBenTable>(connection_);
  for (int day : {1, 15, 29}) {
    auto row = benefits->NewEntry();
    row->SetFILEKEY(4);
    row->SetBENEFIT(2);
    row->SetPAYPERBEGINNING(EmployeeDay(2014, 3, day));
    row->SetAMOUNT(static_cast<float>(day));
    ASSERT_TRUE(row->InsertFast());
  }
  std::shared_ptr<IQelEmpBenEntry> found;
  ASSERT_TRUE(benefits->GetPreviousPeriodBenefit(4, 2, EmployeeDay(2014, 3, 15), found));
  EXPECT_EQ(found->GetAMOUNT(), 1.0f);
  ASSERT_TRUE(benefits->GetNextPeriodBenefit(4, 2, EmployeeDay(2014, 3, 15), found));
  EXPECT_EQ(found->GetAMOUNT(), 29.0f);
  EXPECT_FALSE(benefits->GetPreviousPeriodBenefit(4, 2, EmployeeDay(2014, 3, 1), found));
  std::shared_ptr<IQelBaseList> periods;
  ASSERT_TRUE(benefits->LoadBenefitPeriods(4, 2, EmployeeDay(2014, 3, 1), EmployeeDay(2014, 3, 15), periods));
  EXPECT_EQ(periods->Count(), 2) << "both bounds included";
  ASSERT_TRUE(benefits->DeleteLaterPeriods(4, EmployeeDay(2014, 3, 15)));
  EXPECT_EQ(Rows(*connection_, "SELECT AMOUNT FROM EMPLOYEEBENEFITS ORDER BY AMOUNT"),
            (std::vector<std::string>{"1", "15"}));
}

// A table whose third insert reports failure.
template <class Table>
class FailingThirdInsert : public Table {
 public:
  bool InsertFast(IQelDBRecord& record) override { return ++inserts_ != 3 && Table::InsertFast(record); }

 private:
  int inserts_ = 0;
};

// Three new rows of the table.
template <class Table>
std::shared_ptr<TQelBaseList> ThreeRows(Table& table) {
  auto list = std::make_shared<TQelBaseList>();
  for (int i = 0; i < 3; ++i) list->Add(table.NewEntry());
  return list;
}

TEST_F(EmployeeSideTables, AReplaceWhoseInsertFailsKeepsTheOldRows) {
  auto benefits = testing::TableOn<FailingThirdInsert<TQelEmpBenTable>>(connection_);
  auto incidents = testing::TableOn<FailingThirdInsert<TQelIncidentsTable>>(connection_);
  auto activity = testing::TableOn<FailingThirdInsert<TQelAccrualActivityTable>>(connection_);
  const TDateTime period = EmployeeDay(2014, 3, 1);
  auto plain = testing::TableOn<TQelEmpBenTable>(connection_);
  auto old = plain->NewEntry();
  old->SetFILEKEY(4);
  old->SetBENEFIT(1);
  old->SetPAYPERBEGINNING(period);
  ASSERT_TRUE(old->InsertFast());
  ASSERT_TRUE(connection_->Execute(
      "INSERT INTO INCIDENTS (FILEKEY, EVENTDATE, INCIDENTLABEL) VALUES (0, '2014-03-02 00:00:00', 'old')"));
  EXPECT_FALSE(benefits->ReplacePeriodBenefits(4, *ThreeRows(*benefits), period));
  EXPECT_FALSE(incidents->ReplaceEmployeeIncidents(0, *ThreeRows(*incidents), period, period + 30));
  EXPECT_FALSE(activity->ReplaceEmployeeActivity(0, *ThreeRows(*activity), period, period + 30));
  EXPECT_EQ(Rows(*connection_, "SELECT BENEFIT FROM EMPLOYEEBENEFITS"), (std::vector<std::string>{"1"}));
  EXPECT_EQ(Rows(*connection_, "SELECT INCIDENTLABEL FROM INCIDENTS"), (std::vector<std::string>{"old"}));
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM ACCRUALACTIVITY"), (std::vector<std::string>{"0"}));

  TQelBaseList none;
  EXPECT_TRUE(benefits->ReplacePeriodBenefits(4, none, period));
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM EMPLOYEEBENEFITS"), (std::vector<std::string>{"0"}));
  auto working = testing::TableOn<TQelAccrualActivityTable>(connection_);
  EXPECT_TRUE(working->ReplaceEmployeeActivity(0, *ThreeRows(*working), period - 1, period + 30));
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM ACCRUALACTIVITY"), (std::vector<std::string>{"3"}));
}

TEST_F(EmployeeSideTables, DeletingFromADayKeepsOnlyEarlierExpirations) {
  auto incidents = testing::TableOn<TQelIncidentsTable>(connection_);
  struct Stored {
    const char* label;
    TDateTime eventDate;
    TDateTime expiresOn;
    int data;  // -1: left unset, as a new incident leaves it
  };
  const TDateTime from = EmployeeDay(2014, 3, 10);
  for (const Stored& stored :
       {Stored{"before", from - 1, from + 90, -1}, Stored{"ordinary", from, from + 90, 0},
        Stored{"unset", from + 1, from - 5, -1}, Stored{"expired earlier", from + 2, from - 5, 1},
        Stored{"expires later", from + 3, from + 5, 1}}) {
    auto row = incidents->NewEntry();
    row->SetFILEKEY(9);
    row->SetINCIDENTLABEL(stored.label);
    row->SetEVENTDATE(stored.eventDate);
    row->SetEXPIRESON(stored.expiresOn);
    if (stored.data >= 0) row->SetDATA(stored.data);
    ASSERT_TRUE(row->InsertFast());
  }
  ASSERT_TRUE(incidents->DeleteIncidentsFromExceptExpirations(9, from));
  EXPECT_EQ(Rows(*connection_, "SELECT INCIDENTLABEL FROM INCIDENTS ORDER BY EVENTDATE"),
            (std::vector<std::string>{"before", "expired earlier"}));
}

TEST_F(EmployeeSideTables, RulesBasedAdjustmentsIgnoreBitsFifteenToNineteenOnly) {
  auto activity = testing::TableOn<TQelAccrualActivityTable>(connection_);
  struct Case {
    std::int32_t dataType;
    bool found;
  };
  for (const Case& c : {Case{0x0400000C, true}, Case{0x0400000C | 0xF8000, true}, Case{0x0400000C | 0x4000, false},
                        Case{0x0400000C | 0x100000, false}, Case{0x10000, false}}) {
    ASSERT_TRUE(connection_->Execute("DELETE FROM ACCRUALACTIVITY"));
    auto row = activity->NewEntry();
    row->SetFILEKEY(3);
    row->SetDATATYPE(c.dataType);
    row->SetEVENTDATE(EmployeeDay(2014, 3, 1));
    ASSERT_TRUE(row->InsertFast());
    std::shared_ptr<IQelAccrualActivityEntry> found;
    EXPECT_EQ(activity->GetPreviousRulesBasedAdjustment(3, EmployeeDay(2014, 3, 2), found), c.found)
        << std::hex << c.dataType;
  }

  auto data = testing::TableOn<TQelAccrualDataTable>(connection_);
  for (int hour : {0, 10}) {
    auto row = data->NewEntry();
    EXPECT_EQ(row->GetDATASize(), 2);
    row->SetFILEKEY(3);
    row->SetEVENTDATE(EmployeeDay(2014, 3, 31, hour));
    ASSERT_TRUE(row->InsertFast());
  }
  data->DeleteAccrualData(3, EmployeeDay(2014, 3, 1), EmployeeDay(2014, 3, 31, 23));
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM ACCRUALDATA"), (std::vector<std::string>{"1"}))
      << "the day's midnight is the bound";
}

TEST_F(EmployeeSideTables, PresenceIsClearedByDayAndRequestsMoveState) {
  auto triggers = testing::TableOn<TQelTimeCardTriggersTable>(connection_);
  for (int hour : {0, 9}) {
    auto row = triggers->NewEntry();
    row->SetFILEKEY(5);
    row->SetGUID("{T}");
    row->SetEVENTDATE(EmployeeDay(2014, 3, 31, hour));
    row->SetDETAILS(std::string(1024, 'd'));
    ASSERT_TRUE(row->InsertFast());
  }
  std::shared_ptr<IQelTimeCardTriggerEntry> present;
  EXPECT_TRUE(triggers->FindPresent(5, "{T}", EmployeeDay(2014, 3, 31), EmployeeDay(2014, 3, 31, 12), present));
  triggers->ClearPresent(5, EmployeeDay(2014, 3, 1), EmployeeDay(2014, 3, 31));
  EXPECT_EQ(Rows(*connection_, "SELECT PRESENT, LENGTH(DETAILS) FROM TIMECARDTRIGGERS ORDER BY EVENTDATE"),
            (std::vector<std::string>{"0|1023", "1|1023"}));

  auto requests = testing::TableOn<TQelSupResponseReqsTable>(connection_);
  struct Stored {
    std::int32_t item, source, state;
  };
  for (const Stored& stored : {Stored{7, 0, 0}, Stored{7, 0, 1}, Stored{7, 1, 0}, Stored{8, 0, 0}}) {
    auto row = requests->NewEntry();
    row->SetUSERID(2);
    row->SetSOURCEITEMID(stored.item);
    row->SetSOURCE(stored.source);
    row->SetSTATE(stored.state);
    ASSERT_TRUE(row->InsertFast());
  }
  requests->UpdateState(7, 0, 0, 2);
  requests->UpdateState(8, 0, 0, 0);
  EXPECT_EQ(Rows(*connection_, "SELECT STATE FROM SUPRESPONSEREQS ORDER BY UNIQUEID"),
            (std::vector<std::string>{"2", "1", "0", "0"}));
  std::shared_ptr<IQelBaseList> list;
  requests->ListForUser(3, 0, list);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count(), 0);
}

TEST_F(EmployeeSideTables, MeasurementPeriodsAreFoundAroundADay) {
  auto periods = testing::TableOn<TQelEmpPeriodsTable>(connection_);
  for (const auto& [first, last] : {std::pair{EmployeeDay(2014, 1, 1), EmployeeDay(2014, 6, 30)},
                                    std::pair{EmployeeDay(2014, 7, 1), EmployeeDay(2014, 12, 31)}}) {
    auto row = periods->NewEntry();
    row->SetFILEKEY(11);
    row->SetMINDATE(first);
    row->SetMAXDATE(last);
    ASSERT_TRUE(row->InsertFast());
  }
  using Finder =
      bool (TQelEmpPeriodsTable::*)(std::int32_t, std::int32_t, TDateTime, std::shared_ptr<IQelEmpPeriodEntry>&);
  struct Case {
    const char* name;
    Finder finder;
    TDateTime day;
    TDateTime firstDay;  // 0: none found
  };
  const Case cases[] = {
      {"containing its last day", &TQelEmpPeriodsTable::FindContaining, EmployeeDay(2014, 6, 30),
       EmployeeDay(2014, 1, 1)},
      {"previous to the next start", &TQelEmpPeriodsTable::FindPrevious, EmployeeDay(2014, 7, 1),
       EmployeeDay(2014, 1, 1)},
      {"previous to its own last day", &TQelEmpPeriodsTable::FindPrevious, EmployeeDay(2014, 6, 30), 0},
      {"next from a start", &TQelEmpPeriodsTable::FindNext, EmployeeDay(2014, 7, 1), EmployeeDay(2014, 7, 1)},
      {"next after the last", &TQelEmpPeriodsTable::FindNext, EmployeeDay(2015, 1, 1), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<IQelEmpPeriodEntry> found;
    EXPECT_EQ(((*periods).*c.finder)(11, 0, c.day, found), c.firstDay != 0);
    if (found) {
      EXPECT_EQ(found->GetMINDATE(), c.firstDay);
    }
  }
  std::shared_ptr<IQelEmpPeriodEntry> other;
  EXPECT_FALSE(periods->FindContaining(11, 1, EmployeeDay(2014, 3, 1), other)) << "another period type";
}

}  // namespace
}  // namespace korvane
