// Billing lines, the telephone-entry tables, workgroup cross references and
// the job tables on a database file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/credential_cipher.h"
#include "database/tables/billing.h"
#include "database/tables/jobs.h"
#include "database/tables/session_filter.h"
#include "database/tables/telephone_entry.h"
#include "database/tables/wg_cross_ref.h"
#include "database/tests/test_connection.h"
#include "foundation/core/exception.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::Rows;
using testing::TempDatabase;

TDateTime BillingDay(int month, int day, int hour = 0, int minute = 0) {
  return EncodeDate(2014, month, day) + EncodeTime(hour, minute, 0, 0);
}

class BillingPhoneJobTables : public ::testing::Test {
 protected:
  // The values of a getter over the rows of a list, in list order.
  template <class Entry, class Value>
  static std::vector<Value> Each(const std::shared_ptr<IQelBaseList>& list, Value (Entry::*getter)()) {
    std::vector<Value> values;
    for (std::int32_t i = 0; list && i < list->Count(); ++i)
      values.push_back(((*IntfCast<Entry>(list->GetItem(i))).*getter)());
    return values;
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_ = testing::Connected(database_);
  ScopedClock clock_{BillingDay(3, 20, 12, 0)};
};

TEST_F(BillingPhoneJobTables, BillingLinesCutTheirTextsAndReadNullAsEmpty) {
  auto data = testing::TableOn<TQelBillingDataTable>(connection_);
  auto line = data->NewEntry();
  line->SetDescr(std::string(100, 'd'));
  line->SetDescr1(std::string(1100, 'x'));
  line->SetDescr2(std::string(1024, 'y'));
  line->SetItemTotal(0);
  line->SetPeriodBegin(BillingDay(3, 1));
  line->SetPeriodEnd(BillingDay(3, 15));
  ASSERT_TRUE(line->InsertFast());
  ASSERT_TRUE(connection_->Execute(
      "INSERT INTO BILLINGDATA (EVENTDATE, PERIODBEGIN, PERIODEND, ITEMTYPE, DESCR, INSTANCES, ITEMVALUE, ITEMTOTAL) "
      "VALUES ('2014-02-25 00:00:00', '2014-02-25', '2014-03-10', 1, 'old', 0, 0, 0)"));
  EXPECT_EQ(Rows(*connection_,
                 "SELECT LENGTH(DESCR), LENGTH(DESCR1), LENGTH(DESCR2) FROM BILLINGDATA WHERE DESCR1 IS NOT NULL"),
            (std::vector<std::string>{"80|1024|1024"}));

  std::shared_ptr<IQelBaseList> lines;
  data->GetRangeList(BillingDay(2, 1), BillingDay(2, 28), lines);
  ASSERT_EQ(lines->Count(), 1);
  auto old = IntfCast<IQelBillingDataEntry>(lines->GetItem(0));
  EXPECT_EQ(old->GetSerialNo(), "");
  EXPECT_EQ(old->GetGLB(), "");

  ASSERT_TRUE(data->DeletePeriods(BillingDay(3, 1), BillingDay(3, 31)));
  EXPECT_EQ(Rows(*connection_, "SELECT DESCR FROM BILLINGDATA"), (std::vector<std::string>{"old"}))
      << "only a period within the range goes";

  auto costs = testing::TableOn<TQelBillingCostsTable>(connection_);
  auto cost = costs->NewEntry();
  cost->SetDescr("cost");
  ASSERT_TRUE(cost->InsertFast());
  EXPECT_EQ(Rows(*connection_, "SELECT DESCR FROM BILLINGCOSTS"), (std::vector<std::string>{"cost"}));
}

TEST_F(BillingPhoneJobTables, SessionFilterJoinsTheClausesThatAreSet) {
  auto sessions = testing::TableOn<TQelQERSessionsTable>(connection_);
  struct Stored {
    const char* name;
    std::int32_t state;
    TDateTime created;
  };
  for (const Stored& stored : {Stored{"first", 3, BillingDay(3, 1)}, Stored{"second", 1, BillingDay(3, 2)},
                               Stored{"o'brien", 0, BillingDay(3, 3)}}) {
    auto session = sessions->NewEntry();
    EXPECT_EQ(session->GetExpires(), EncodeDate(2099, 12, 31));
    session->SetSessionName(stored.name);
    session->SetSessionState(stored.state);
    session->SetCreated(stored.created);
    ASSERT_TRUE(session->InsertFast());
  }
  const auto none = [] {
    TQERSessionFilter filter;
    filter.SessionType = filter.SessionState = filter.CloseState = filter.NotSessionState = -1;
    return filter;
  };
  struct Case {
    const char* name;
    TQERSessionFilter filter;
    std::vector<std::string> found;
  };
  std::vector<Case> cases = {
      {"nothing set lists every session, newest first", none(), {"o'brien", "second", "first"}},
      {"a zeroed record asks for contradicting states", TQERSessionFilter{}, {}},
      {"not closed", none(), {"o'brien", "second"}},
      {"contacting and not closed", none(), {"second"}},
      {"a quote in a name", none(), {"o'brien"}},
      {"created within bounds", none(), {"second", "first"}},
  };
  cases[2].filter.NotSessionState = 3;
  cases[3].filter.NotSessionState = 3;
  cases[3].filter.SessionState = 1;
  cases[4].filter.SessionName = "o'brien";
  cases[5].filter.CreatedFrom = BillingDay(3, 1);
  cases[5].filter.CreatedTo = BillingDay(3, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<IQelBaseList> list;
    sessions->GetSessionsByFilter(c.filter, list);
    EXPECT_EQ(Each(list, &IQelQERSessionsEntry::GetSessionName), c.found);
  }
}

TEST_F(BillingPhoneJobTables, CallFindersMatchPlacedAndReceivedCallsOnly) {
  auto transactions = testing::TableOn<TQelQERTransactionsTable>(connection_);
  const auto add = [&](const char* session, std::int32_t type) {
    auto row = transactions->NewEntry();
    EXPECT_NE(row->GetSessionGUID(), row->GetTransGUID());
    row->SetSessionGUID(session);
    row->SetTransType(type);
    row->SetFileKey(7);
    EXPECT_TRUE(row->InsertFast());
  };
  add("received", 6);
  add("placed", 3);
  add("answer", 1);
  std::shared_ptr<IQelQERTransactionsEntry> found;
  EXPECT_TRUE(transactions->FindCallBySession("received", found));
  EXPECT_TRUE(transactions->FindCallBySession("placed", found));
  EXPECT_FALSE(transactions->FindCallBySession("answer", found));
  EXPECT_FALSE(found);
  EXPECT_TRUE(transactions->FindCallBySessionEmployee("placed", 7, found));
  EXPECT_FALSE(transactions->FindCallBySessionEmployee("placed", 8, found));

  transactions->FlushSession("received");
  transactions->FlushSession("nothing there");
  EXPECT_EQ(Rows(*connection_, "SELECT SESSIONGUID FROM QERTRANSACTIONS ORDER BY UNIQUEID"),
            (std::vector<std::string>{"placed", "answer"}));
}

TEST_F(BillingPhoneJobTables, WorkgroupFindersTakeZeroAsAnyCode) {
  testing::ScopedSetting key(kCredentialKeySetting, std::string(64, 'a').c_str());
  auto numbers = testing::TableOn<TQelQERPhoneNumbersTable>(connection_, 0);
  std::shared_ptr<IQelQERPhoneNumbersEntry> found;
  EXPECT_FALSE(numbers->FindByWorkgroup(TWorkgroupLevels{}, found)) << "empty table";
  const auto add = [&](const char* phone, TWorkgroupLevels workgroup) {
    auto row = numbers->NewEntry();
    row->SetPhoneNumber(phone);
    row->SetPassword("vendor secret");
    row->SetWorkgroup(workgroup);
    EXPECT_TRUE(row->InsertFast());
  };
  add("5550100", {5, 0, 13, 0, 0, 0, 0});
  add("5550199", {0, 0, 0, 0, 0, 0, 0});
  ASSERT_TRUE(numbers->FindByWorkgroup({5, 0, 12, 4, 0, 0, 0}, found)) << "level 4 lies beyond the levels in use";
  EXPECT_EQ(found->GetPhoneNumber(), "5550199");
  EXPECT_EQ(found->GetPassword(), "vendor secret");
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM QERPHONENUMBERS WHERE PASSWORD LIKE '%secret%'"),
            (std::vector<std::string>{"0"}))
      << "the credential is sealed at rest";

  auto crossRefs = testing::TableOn<TQelWGCrossRefTable>(connection_, 0);
  auto crossRef = crossRefs->NewEntry();
  EXPECT_EQ(crossRef->GetPayClass(), -1);
  EXPECT_EQ(crossRef->GetEffective(), EncodeDate(1980, 1, 1));
  crossRef->SetWG1(-2);
  ASSERT_TRUE(crossRef->InsertFast());
  std::shared_ptr<IQelWGCrossRefEntry> fitting;
  EXPECT_TRUE(crossRefs->FindByWorkgroup({-2, 9, 0, 0, 0, 0, 0}, fitting));
  EXPECT_FALSE(crossRefs->FindByWorkgroup({2, 0, 0, 0, 0, 0, 0}, fitting));
}

TEST_F(BillingPhoneJobTables, OpenActivitiesAreUpdatedUpToTheLimitAndCappedBeyond) {
  auto activities = testing::TableOn<TQelJobActivityTable>(connection_);
  const TDateTime asOf = BillingDay(3, 1, 17, 30);
  struct Stored {
    std::int32_t fileKey;
    TDateTime start;
    std::int32_t flags;
  };
  // 480 minutes before, 481 minutes before, a closed one and another employee's.
  for (const Stored& stored : {Stored{12, BillingDay(3, 1, 9, 30), 2 | 4}, Stored{12, BillingDay(3, 1, 9, 29), 2 | 4},
                               Stored{12, BillingDay(3, 1, 9, 0), 4}, Stored{13, BillingDay(3, 1, 9, 0), 2}}) {
    auto row = activities->NewEntry();
    row->SetFileKey(stored.fileKey);
    row->SetJobStart(stored.start);
    row->SetFlags(stored.flags);
    ASSERT_TRUE(row->InsertFast());
  }
  activities->UpdateActiveActivitiesForEmployee(12, 480, asOf);
  activities->CapExpiredActivitiesForEmployee(12, 480, asOf);
  EXPECT_EQ(Rows(*connection_, "SELECT FILEKEY, HOURS, FLAGS FROM JOBACTIVITY ORDER BY UNIQUEID"),
            (std::vector<std::string>{"12|480|6", "12|480|2", "12|0|4", "13|0|2"}));
  activities->UpdateActiveActivities(600, asOf);
  EXPECT_EQ(Rows(*connection_, "SELECT HOURS, FLAGS FROM JOBACTIVITY WHERE FILEKEY=13"),
            (std::vector<std::string>{"510|6"}));
}

TEST_F(BillingPhoneJobTables, FlagsTextAppendsToWhatTheCallerHas) {
  auto activities = testing::TableOn<TQelJobActivityTable>(connection_);
  struct Case {
    std::int32_t flags;
    std::string before;
    std::string after;
  };
  for (const Case& c : {Case{3, "", "No Start Time, No End Time"}, Case{7, "", "No Start Time, Currently Active"},
                        Case{4, "", ""}, Case{2, "Job A", "Job A, No End Time"}, Case{8 | 1, "", "No Start Time"}}) {
    auto row = activities->NewEntry();
    row->SetFlags(c.flags);
    std::string text = c.before;
    row->AppendFlagsText(text);
    EXPECT_EQ(text, c.after) << "flags " << c.flags;
  }
}

TEST_F(BillingPhoneJobTables, JobNamesAndNumbersKeepWhatTheAuditTrailNeeds) {
  auto items = testing::TableOn<TQelJobItemTable>(connection_);
  auto item = items->NewEntry();
  EXPECT_EQ(item->GetState(), 1) << "the row state is the base row's, not the job's";
  EXPECT_EQ(item->GetJobGroupNum(), 1);
  EXPECT_EQ(item->GetActiveTo(), EncodeDate(2099, 12, 31));
  item->SetJobStrData("O'Neil job");
  item->SetItemState(5);
  ASSERT_TRUE(item->InsertFast());
  std::shared_ptr<IQelJobItemEntry> found;
  ASSERT_TRUE(items->FindByJobStrData("O'Neil job", found));
  EXPECT_EQ(found->GetItemState(), 5);

  auto history = testing::TableOn<TQelJobStateHistTable>(connection_);
  auto change = history->NewEntry();
  change->SetUserName(std::string(40, 'u'));
  EXPECT_EQ(change->GetUserName(), std::string(30, 'u')) << "the column's 30 characters, not 10";

  auto groups = testing::TableOn<TQelJobGroupTable>(connection_);
  EXPECT_EQ(groups->NextJobGroupNum(), 1);
  for (std::int32_t number : {1, 2, 7}) {
    auto group = groups->NewEntry();
    group->SetJobGroupNum(number);
    group->SetJobGroup("group " + std::to_string(number));
    ASSERT_TRUE(group->InsertFast());
  }
  EXPECT_EQ(groups->NextJobGroupNum(), 8);

  auto activities = testing::TableOn<TQelJobActivityTable>(connection_);
  EXPECT_NO_THROW(activities->DeleteActivityRanged(3, BillingDay(3, 1), BillingDay(3, 31))) << "no row is no failure";
}

}  // namespace
}  // namespace korvane
