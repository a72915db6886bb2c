// The pay periods and the log of their close on a database file: which
// period is closing or closed, posting, the period list, and the log by pay
// group, also on a database whose log has no pay-group column.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/db_connection.h"
#include "database/tables/pay_periods.h"
#include "database/tables/qel_complete.h"
#include "database/tests/test_connection.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::Rows;
using testing::TempDatabase;

// Fails every statement that holds a chosen text by raising.
class FailingProbeConnection : public TQelDBConnection {
 public:
  FailingProbeConnection() : TQelDBConnection(std::make_shared<testing::FakeThreadConnection>()) {}
  bool Execute(std::string_view sql) override {
    if (sql.find("top 1") != std::string_view::npos) throw Exception("TQelDBConnection.Execute [timeout]");
    return TQelDBConnection::Execute(sql);
  }
};

const TDateTime kMarch = EncodeDate(2024, 3, 1);
const TDateTime kMarchEnd = EncodeDate(2024, 3, 15);

class PayPeriods : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ = testing::Connected(database_);
    periods_ = testing::TableOn<TQelPayPeriodInfoTable>(connection_);
    log_ = testing::TableOn<TQelPayPerActLogTable>(connection_);
  }

  void Period(std::int32_t ppClass, TDateTime begin, std::int32_t status) {
    auto row = periods_->NewEntry();
    row->SetPPClass(ppClass);
    row->SetBeginDate(begin);
    row->SetEndDate(begin + 13);
    row->SetPostDate(EncodeDate(2000, 1, 1));
    row->SetStatus(status);
    ASSERT_TRUE(row->InsertFast());
  }

  void Log(std::string_view payGroup, std::int32_t status, std::string_view descr = "step") {
    log_->AddAction("ann", payGroup, 2, kMarch, kMarchEnd, kMarch + EncodeTime(9, 0, 0, 0), 0, status, descr, "p1");
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_;
  std::shared_ptr<TQelPayPeriodInfoTable> periods_;
  std::shared_ptr<TQelPayPerActLogTable> log_;
};

TEST_F(PayPeriods, ClosingAndClosedPeriodsArTheNewestInTheirStatuses) {
  Period(2, EncodeDate(2024, 1, 1), 1);
  Period(2, EncodeDate(2024, 2, 1), 2);
  Period(2, EncodeDate(2024, 3, 1), 3);
  Period(2, EncodeDate(2024, 1, 15), 4);
  Period(5, EncodeDate(2024, 4, 1), 1);
  struct Case {
    bool closed;
    std::int32_t ppClass;
    bool found;
    TDateTime begin;
  };
  for (const Case& c : {Case{false, 2, true, EncodeDate(2024, 2, 1)}, Case{true, 2, true, EncodeDate(2024, 3, 1)},
                        Case{true, 5, false, 0}, Case{false, 9, false, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.closed << " " << c.ppClass);
    TDateTime begin = -1, end = -1;
    const bool found = c.closed ? periods_->GetClosedPeriodDates(c.ppClass, begin, end)
                                : periods_->GetClosingPeriodDates(c.ppClass, begin, end);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(begin, c.found ? c.begin : -1);
    EXPECT_EQ(end, c.found ? c.begin + 13 : -1);
  }
}

TEST_F(PayPeriods, PostingAndThePeriodList) {
  Period(2, kMarch, 2);
  Period(3, EncodeDate(2024, 3, 10), 1);
  Period(2, EncodeDate(2024, 3, 16), 0);
  EXPECT_FALSE(periods_->SetPeriodPosted(2, kMarch, kMarch + 12, EncodeDate(2024, 3, 20)));
  ASSERT_TRUE(periods_->SetPeriodPosted(2, kMarch, kMarch + 13, EncodeDate(2024, 3, 20)));
  std::shared_ptr<IQelPayPeriodInfoEntry> entry;
  ASSERT_TRUE(periods_->FindByPeriod(2, kMarch, kMarch + 13, entry));
  EXPECT_EQ(entry->GetStatus(), 4);
  EXPECT_EQ(entry->GetPostDate(), EncodeDate(2024, 3, 20));
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM PAYPERIODINFO"), std::vector<std::string>{"3"});

  std::shared_ptr<IQelBaseList> list;
  periods_->GetPeriodList(kMarch, EncodeDate(2024, 3, 10), list);
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(IntfCast<IQelPayPeriodInfoEntry>(list->GetItem(0))->GetPPClass(), 3);
  EXPECT_EQ(IntfCast<IQelPayPeriodInfoEntry>(list->GetItem(1))->GetBeginDate(), kMarch);
}

TEST_F(PayPeriods, TheLogKeepsDaysWholeAndPayGroupsApart) {
  auto fresh = log_->NewEntry();
  EXPECT_EQ(fresh->GetUserDataSize(), 4);
  EXPECT_EQ(log_->GetLastStatus("east", 2, kMarch, kMarchEnd), 0);
  log_->AddAction("ann", "east", 2, kMarch + EncodeTime(14, 30, 0, 0), kMarchEnd, kMarch + EncodeTime(14, 30, 0, 0), 0,
                  2, "first", "p1");
  Log("east", 3, "second");
  Log("west", 5);
  log_->AddProcessStarted("west", 2, kMarch, kMarchEnd, "p2", "started", "bob", kMarch);
  EXPECT_EQ(Rows(*connection_, "SELECT ACTION, STATUS FROM PAYPERACTLOGS WHERE USERNAME='bob'"),
            std::vector<std::string>{"1|2"});

  std::shared_ptr<IQelPayPerActLogEntry> first;
  ASSERT_TRUE(log_->GetEntry(1, first));
  EXPECT_EQ(first->GetBeginDate(), kMarch);
  EXPECT_EQ(first->GetTSDateTime(), kMarch + EncodeTime(14, 30, 0, 0));
  EXPECT_EQ(log_->GetLastStatus("east", 2, kMarch, kMarchEnd), 3);
  EXPECT_TRUE(log_->DescrExists("east", 2, kMarch, kMarchEnd, "second"));
  EXPECT_FALSE(log_->DescrExists("west", 2, kMarch, kMarchEnd, "second"));

  const std::vector<std::uint8_t> bytes{1, 2, 3, 4, 5, 6};
  log_->AddActionWithData("ann", "east", 2, kMarch, kMarchEnd, kMarch, 0, 6, "data", "p1", Variant::FromBytes(bytes));
  EXPECT_EQ(Rows(*connection_, "SELECT USERDATA FROM PAYPERACTLOGS WHERE DESCR='data'"),
            std::vector<std::string>{"0x010203040506"});

  log_->FlushActivity("east", 2, kMarch, kMarchEnd);
  EXPECT_EQ(Rows(*connection_, "SELECT PAYGROUP FROM PAYPERACTLOGS ORDER BY UNIQUEID"),
            (std::vector<std::string>{"west", "west"}));
}

TEST_F(PayPeriods, WithoutAPayGroupColumnTheLogStillTakesWrites) {
  ASSERT_TRUE(connection_->Execute("ALTER TABLE PAYPERACTLOGS DROP COLUMN PAYGROUP"));
  auto log = testing::TableOn<TQelPayPerActLogTable>(connection_);
  log->CheckPayGroupColumn();
  log->AddAction("ann", "east", 2, kMarch, kMarchEnd, kMarch, 0, 2, "a", "p1");
  log->AddAction("ann", "west", 2, kMarch, kMarchEnd, kMarch, 0, 3, "b", "p1");
  EXPECT_EQ(log->GetLastStatus("anything", 2, kMarch, kMarchEnd), 3);
  log->FlushActivity("east", 2, kMarch, kMarchEnd);
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM PAYPERACTLOGS"), std::vector<std::string>{"0"});
}

TEST_F(PayPeriods, AProbeFailingForAnotherReasonKeepsThePayGroup) {
  Log("east", 2);
  Log("west", 2);
  auto failing = std::make_shared<FailingProbeConnection>();
  ASSERT_TRUE(failing->Connect(database_.ConnectionString()));
  auto log = testing::TableOn<TQelPayPerActLogTable>(failing);
  log->CheckPayGroupColumn();
  log->FlushActivity("east", 2, kMarch, kMarchEnd);
  EXPECT_EQ(Rows(*connection_, "SELECT PAYGROUP FROM PAYPERACTLOGS"), std::vector<std::string>{"west"});
}

TEST_F(PayPeriods, TheComprehensiveObjectChecksTheColumnOfTheLogItMakes) {
  ASSERT_TRUE(connection_->Execute("ALTER TABLE PAYPERACTLOGS DROP COLUMN PAYGROUP"));
  auto complete = CreateQelComplete();
  ASSERT_TRUE(complete->GetConnectionObj()->Connect(database_.ConnectionString()));
  auto log = complete->GetPayPerActLogTable();
  log->AddAction("ann", "east", 2, kMarch, kMarchEnd, kMarch, 0, 2, "a", "p1");
  EXPECT_EQ(Rows(*connection_, "SELECT STATUS FROM PAYPERACTLOGS"), std::vector<std::string>{"2"});
}

}  // namespace
}  // namespace korvane
