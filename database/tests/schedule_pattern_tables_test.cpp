// Schedule patterns on a database file: the defaults of new rows and
// patterns, the pattern counter shared by all workstations, and the list.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/db_connection.h"
#include "database/tables/info_locks.h"
#include "database/tables/schedule_patterns.h"
#include "database/tests/test_connection.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::Rows;
using testing::TempDatabase;

constexpr std::int32_t kNoLevels = 0;

std::string Counter(IQelDBConnection& connection) {
  const auto rows = Rows(connection, "SELECT VALUE FROM VQINFORMATION WHERE NAME='MaxSchPattNum'");
  return rows.empty() ? "none" : rows.front();
}

class SchedulePatterns : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ = testing::Connected(database_);
    patterns_ = testing::TableOn<TQelSchPattTable>(connection_, kNoLevels);
    testing::TableOn<TQelInfoTable>(connection_);
  }

  void Pattern(std::int32_t number, const std::string& name) {
    auto row = patterns_->NewEntry();
    row->SetSchPattNum(number);
    row->SetName(name);
    ASSERT_TRUE(row->InsertFast());
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_;
  std::shared_ptr<TQelSchPattTable> patterns_;
};

TEST_F(SchedulePatterns, NewRowsAndNewPatternsTakeTheirDefaults) {
  auto row = patterns_->NewEntry();
  EXPECT_TRUE(row->GetUseEmpWG() && row->GetUseEmpRate() && row->GetForever() && !row->GetPlaceOnHol());
  EXPECT_EQ(row->GetRefDate(), EncodeDate(1980, 1, 7));
  EXPECT_EQ(row->GetStartDate(), EncodeDate(2000, 1, 1));
  EXPECT_EQ(row->GetEndDate(), EncodeDate(2099, 12, 31));
  EXPECT_EQ(row->GetInterval(), 24);
  EXPECT_EQ(row->GetPeriod(), 7);

  std::shared_ptr<IQelSchPattEntry> pattern;
  ASSERT_TRUE(patterns_->AddNewSchPatt(pattern));
  ASSERT_TRUE(patterns_->FindBySchPattNum(1, pattern));
  EXPECT_EQ(pattern->GetName(), "New Schedule Pattern");
  for (TDateTime date :
       {pattern->GetRefDate(), pattern->GetStartDate(), pattern->GetEndDate(), pattern->GetLastApplied()})
    EXPECT_EQ(date, EncodeDate(1980, 1, 1));
  EXPECT_EQ(pattern->GetPeriod(), 7);
  EXPECT_EQ(pattern->GetInterval(), 24);
  EXPECT_TRUE(pattern->GetForever());
  EXPECT_FALSE(pattern->GetPlaceOnHol() || pattern->GetUseEmpWG() || pattern->GetUseEmpRate());
}

TEST_F(SchedulePatterns, TheCounterStartsAfterTheHighestPatternAndFollowsExplicitNumbers) {
  Pattern(3, "C");
  Pattern(9, "A");
  EXPECT_EQ(Counter(*connection_), "none");
  EXPECT_EQ(patterns_->NextSchPattNum(), 10);
  EXPECT_EQ(Counter(*connection_), "10");
  EXPECT_EQ(patterns_->NextSchPattNum(), 11);

  std::shared_ptr<IQelSchPattEntry> pattern;
  ASSERT_TRUE(patterns_->AddSchPattWithNum(25, pattern));
  EXPECT_EQ(pattern->GetSchPattNum(), 25);
  EXPECT_EQ(Counter(*connection_), "25");
  ASSERT_TRUE(patterns_->AddNewSchPatt(pattern));
  EXPECT_EQ(pattern->GetSchPattNum(), 26);

  // A stored number hands out the stored pattern and leaves the counter.
  ASSERT_TRUE(patterns_->AddSchPattWithNum(3, pattern));
  EXPECT_EQ(pattern->GetName(), "C");
  EXPECT_EQ(Counter(*connection_), "26");
  ASSERT_TRUE(patterns_->AddSchPattWithNum(0, pattern));
  EXPECT_EQ(pattern->GetSchPattNum(), 27);
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM SCHEDULEPATTERNS WHERE SCHPATTNUM=3"),
            std::vector<std::string>{"1"});
}

TEST_F(SchedulePatterns, AnEmptyTableStartsAtOneAndAnUnreadableCounterDrawsNothing) {
  EXPECT_EQ(patterns_->NextSchPattNum(), 1);
  ASSERT_TRUE(connection_->Execute("UPDATE VQINFORMATION SET VALUE='x12' WHERE NAME='MaxSchPattNum'"));
  EXPECT_NE(testing::MessageOf([&] { patterns_->NextSchPattNum(); }), "(nothing raised)");
  std::shared_ptr<IQelSchPattEntry> pattern;
  EXPECT_NE(testing::MessageOf([&] { patterns_->AddNewSchPatt(pattern); }), "(nothing raised)");
  EXPECT_EQ(Counter(*connection_), "x12");
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM SCHEDULEPATTERNS"), std::vector<std::string>{"0"});
}

TEST_F(SchedulePatterns, ListsFindAndNameLists) {
  Pattern(4, "Nights");
  Pattern(2, "Days");
  Pattern(4, "Weekends");
  std::shared_ptr<IQelSchPattList> list;
  ASSERT_TRUE(patterns_->GetSchPattList(list));
  ASSERT_EQ(list->Count(), 3);
  std::shared_ptr<IQelSchPattEntry> entry;
  list->GetSchPatt(0, entry);
  EXPECT_EQ(entry->GetName(), "Days");
  EXPECT_EQ(list->IndexOfSchPattNum(4), 1);
  list->FindSchPatt(7, entry);
  EXPECT_EQ(entry, nullptr);
  list->GetSchPatt(3, entry);
  EXPECT_EQ(entry, nullptr);

  ASSERT_TRUE(patterns_->FindByName("Weekends", entry));
  EXPECT_EQ(entry->GetSchPattNum(), 4);
  EXPECT_FALSE(patterns_->FindByName("O'Hara", entry));
  testing::TextNumberList names;
  ASSERT_TRUE(patterns_->LoadSchPattNames(&names));
  EXPECT_EQ(names.items, (std::vector<std::string>{"Days=2", "Nights=4", "Weekends=4"}));
  EXPECT_FALSE(patterns_->LoadSchPattNames(nullptr));
}

// Each worker draws numbers for new patterns on its own connection; together
// they never receive one number twice.
class PatternNumberRace : public SchedulePatterns {
 protected:
  static constexpr int kPerWorker = 15;

  // No insert procedure beforehand: both workers' first inserts try to make it.

  testing::PreparedWork Drawing() {
    return [this](int) {
      auto connection = testing::Connected(database_);
      auto table = testing::TableOn<TQelSchPattTable>(connection, kNoLevels);
      return std::function<std::string()>([connection, table] {
        for (int i = 0; i < kPerWorker; ++i) {
          std::shared_ptr<IQelSchPattEntry> pattern;
          if (!table->AddNewSchPatt(pattern)) return std::string("a pattern was not written");
        }
        return std::string();
      });
    };
  }

  void ExpectEveryNumberOnce() {
    EXPECT_EQ(Rows(*connection_, "SELECT COUNT(DISTINCT SCHPATTNUM), COUNT(*), MAX(SCHPATTNUM) FROM SCHEDULEPATTERNS"),
              std::vector<std::string>{"30|30|30"});
    EXPECT_EQ(Counter(*connection_), "30");
  }
};

TEST_F(PatternNumberRace, TwoConnections) {
  EXPECT_EQ(testing::RunOnTwoThreads(Drawing()), "");
  ExpectEveryNumberOnce();
}

TEST_F(PatternNumberRace, TwoProcesses) {
  connection_.reset();  // no database handle crosses the fork
  EXPECT_EQ(testing::RunInTwoProcesses(Drawing()), "");
  connection_ = testing::Connected(database_);
  ExpectEveryNumberOnce();
}

}  // namespace
}  // namespace korvane
