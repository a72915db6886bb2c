// The self-service tables on a database file: sessions with fresh GUIDs and
// their stale boundary, daily figures by day, notices by period and the
// notice conditions' defaults written all or nothing.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "database/tables/help_language_perflog.h"
#include "database/tables/sessions_notices.h"
#include "database/tests/test_connection.h"
#include "foundation/core/guid.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::TempDatabase;

TDateTime At(int month, int day, int hour, int minute, int second = 0) {
  return EncodeDate(2014, month, day) + EncodeTime(hour, minute, second, 0);
}

class SelfServiceTables : public ::testing::Test {
 protected:
  template <class Table>
  std::shared_ptr<Table> Created() {
    return testing::TableOn<Table>(connection_);
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_ = testing::Connected(database_);
};

TEST_F(SelfServiceTables, SessionsHaveDistinctGuidsAndAStaleBoundary) {
  auto sessions = Created<TQelSessionStateTable>();
  auto first = sessions->NewEntry();
  auto second = sessions->NewEntry();
  EXPECT_NE(first->GetID(), second->GetID());
  for (auto& s : {first, second}) {
    EXPECT_EQ(s->GetID().size(), 38u);
    EXPECT_TRUE(Guid::TryParse(s->GetID()).has_value()) << s->GetID();
  }
  first->SetServer("srv");
  first->SetDB("db");
  first->SetUserName("o'neil");
  first->SetLastUpdated(At(3, 5, 9, 59, 59));
  first->SetAction(3);
  ASSERT_TRUE(first->Save());
  second->SetServer("srv");
  second->SetDB("db");
  second->SetLastUpdated(At(3, 5, 10, 0, 0));
  ASSERT_TRUE(second->Save());

  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(sessions->GetStaleSessionList("srv", "db", At(3, 5, 10, 0), list));
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(IntfCast<IQelSessionStateEntry>(list->GetItem(0))->GetID(), first->GetID());
  ASSERT_TRUE(sessions->GetUserSessionList("srv", "db", "o'neil", list));
  EXPECT_EQ(list->Count(), 1);

  std::int32_t action = 42;
  EXPECT_TRUE(sessions->GetAction(1, action));
  EXPECT_EQ(action, 3);
  action = 42;
  EXPECT_FALSE(sessions->GetAction(99, action));
  EXPECT_EQ(action, 42) << "the caller's value stays";
  std::shared_ptr<IQelSessionStateEntry> found;
  ASSERT_TRUE(sessions->FindByID(second->GetID(), found));
  EXPECT_EQ(found->GetUniqueID(), 2);
}

TEST_F(SelfServiceTables, DailyFiguresAreFoundByTheirDayAtMidnight) {
  auto daily = Created<TQelDailyStateTable>();
  for (TDateTime day : {EncodeDate(2014, 3, 5), At(3, 5, 8, 15)}) {
    auto row = daily->NewEntry();
    row->SetEventDate(day);
    ASSERT_TRUE(row->Save());
  }
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(daily->GetDayList(At(3, 5, 17, 0), list));
  EXPECT_EQ(list->Count(), 1) << "only the row without a time of day";
  ASSERT_TRUE(daily->GetRangeList(EncodeDate(2014, 3, 5), EncodeDate(2014, 3, 5), list));
  EXPECT_EQ(list->Count(), 1);
  ASSERT_TRUE(daily->GetRangeList(EncodeDate(2014, 3, 5), EncodeDate(2014, 3, 6), list));
  EXPECT_EQ(list->Count(), 2);
}

TEST_F(SelfServiceTables, NoticePeriodEndsAtTheMinute2359) {
  auto notices = Created<TQelEmpNoticesTable>();
  const std::vector<TDateTime> stamps = {At(3, 1, 0, 0), At(3, 31, 23, 59, 0), At(3, 31, 23, 59, 30),
                                         At(4, 1, 0, 0), At(2, 28, 23, 59, 59)};
  for (TDateTime stamp : stamps) {
    auto n = notices->NewEntry();
    n->SetFileKey(12);
    n->SetEventDate(stamp);
    ASSERT_TRUE(n->Save());
  }
  auto other = notices->NewEntry();
  other->SetFileKey(13);
  other->SetEventDate(At(3, 10, 0, 0));
  ASSERT_TRUE(other->Save());

  std::shared_ptr<IQelBaseList> list;
  notices->GetNoticeListForPeriod(12, At(3, 1, 15, 0), At(3, 31, 8, 0), list);
  std::vector<TDateTime> found;
  for (std::int32_t i = 0; i < list->Count(); ++i)
    found.push_back(IntfCast<IQelEmpNoticesEntry>(list->GetItem(i))->GetEventDate());
  EXPECT_EQ(found, (std::vector<TDateTime>{At(3, 1, 0, 0), At(3, 31, 23, 59, 0)}));
  notices->DeleteNoticesForPeriod(12, At(3, 1, 15, 0), At(3, 31, 8, 0));
  notices->GetNoticeList(12, list);
  EXPECT_EQ(list->Count(), 3);
  notices->GetNoticeList(13, list);
  EXPECT_EQ(list->Count(), 1);

  auto reviews = Created<TQelEmpReviewsTable>();
  auto review = reviews->NewEntry();
  EXPECT_EQ(review->GetAddressed(), 1);
  EXPECT_EQ(review->GetCancelOn(), EncodeDate(2099, 12, 31));
  auto notice = notices->NewEntry();
  EXPECT_EQ(notice->GetAddressed(), 0);
  EXPECT_EQ(notice->GetCancelOn(), EncodeDate(1980, 1, 1));
  notice->SetAddresseBy(std::string(40, 'a'));
  EXPECT_EQ(notice->GetAddresseBy().size(), 30u);
}

// NOTICECONDITIONS whose inserts fail from the second on.
class FailingSecondInsert : public TQelEmpNoticeConditionsTable {
 public:
  bool InsertFast(IQelDBRecord& record) override {
    return ++inserts_ < 2 && TQelEmpNoticeConditionsTable::InsertFast(record);
  }

 private:
  int inserts_ = 0;
};

TEST_F(SelfServiceTables, NoticeConditionDefaultsAreWrittenAllOrNothing) {
  auto conditions = Created<TQelEmpNoticeConditionsTable>();
  EXPECT_EQ(conditions->GetMaxNum(), 0);
  EXPECT_EQ(conditions->NewEntry()->GetNum(), -1);
  auto custom = conditions->NewEntry();
  custom->SetNum(7);
  custom->SetName("Custom");
  ASSERT_TRUE(custom->Save());

  ASSERT_TRUE(conditions->BuildDefaults());
  ASSERT_TRUE(conditions->BuildDefaults());
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(conditions->GetNoticeConditionList(list));
  ASSERT_EQ(list->Count(), 2);
  auto late = IntfCast<IQelEmpNoticeConditionEntry>(list->GetItem(0));
  auto absent = IntfCast<IQelEmpNoticeConditionEntry>(list->GetItem(1));
  EXPECT_EQ(late->GetName(), "Running Late");
  EXPECT_EQ(late->GetAbb(), "Late");
  EXPECT_EQ(late->GetUseFields(), 1);
  EXPECT_EQ(absent->GetNum(), 2);
  EXPECT_EQ(absent->GetAbb(), "Absent");
  EXPECT_EQ(conditions->GetMaxNum(), 2);
  EXPECT_EQ(conditions->GetMinNum(), 1);

  auto failing = std::make_shared<FailingSecondInsert>();
  failing->SetConnection(connection_);
  EXPECT_FALSE(failing->BuildDefaults());
  ASSERT_TRUE(conditions->GetNoticeConditionList(list));
  EXPECT_EQ(list->Count(), 2) << "a failed step leaves the previous conditions";
}

TEST_F(SelfServiceTables, PerformanceLogFiltersAndPurges) {
  auto log = Created<TQelPerfLogTable>();
  struct Row {
    TDateTime start;
    const char* user;
    float interval;
  } rows[] = {{At(3, 5, 9, 0), "o'neil", 0.0f}, {At(3, 5, 10, 0), "smith", 2.5f}, {At(3, 5, 11, 0), "smith", 0.5f}};
  for (const Row& r : rows) {
    auto e = log->NewEntry();
    e->SetStartTime(r.start);
    e->SetUserName(r.user);
    e->SetInterval(r.interval);
    ASSERT_TRUE(e->Save());
  }
  const auto count = [&](std::string_view user, float minimum) {
    std::shared_ptr<IQelBaseList> list;
    log->FindPerfLog(user, At(3, 5, 9, 0), At(3, 5, 11, 0), minimum, list);
    return list->Count();
  };
  EXPECT_EQ(count("   ", -1), 3) << "blanks only: no user filter; both bounds included";
  EXPECT_EQ(count("o'n%", -1), 1);
  EXPECT_EQ(count("", 0.5f), 2);
  EXPECT_EQ(count("", 0), 3);
  log->PurgePerfLog(At(3, 5, 10, 0));
  EXPECT_EQ(count("", -1), 2) << "a row that started at the moment stays";

  auto language = Created<TQelLanguageTable>();
  for (int item : {3, 1, 2}) {
    auto e = language->NewEntry();
    e->SetGroupID(4);
    e->SetItemID(item);
    ASSERT_TRUE(e->Save());
  }
  std::shared_ptr<IQelBaseList> list;
  language->GetGroupItems(1, 4, list);
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(IntfCast<IQelLanguageEntry>(list->GetItem(0))->GetItemID(), 1);
  language->DeleteLanguageGroup(1, 4);
  language->GetGroupItems(1, 4, list);
  EXPECT_EQ(list->Count(), 0);
}

}  // namespace
}  // namespace korvane
