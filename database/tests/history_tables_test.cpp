// The computed histories on a database file: one bulk call stores what a
// replace stores, a malformed text stores nothing, Synchronize writes only the
// differences, a replace rolls back as a whole, and the totals queries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/base_list.h"
#include "database/bulk_insert.h"
#include "database/database_procedures.h"
#include "database/tables/designation_histories.h"
#include "database/tables/qel_complete.h"
#include "database/tests/test_connection.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::MessageOf;
using testing::Rows;
using testing::TempDatabase;

const TDateTime kFirst = EncodeDate(2014, 3, 1);

class HistoryTables : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterDatabaseProcedures();
    connection_ = testing::Connected(database_);
    ASSERT_TRUE(connection_->BuildNextProcs());
  }

  template <class Table, class... Levels>
  std::shared_ptr<Table> Made(Levels... levels) {
    return testing::TableOn<Table>(connection_, levels...);
  }

  // A history row of the day, pay designation and hours; levels above the
  // third only as far as the table uses them.
  template <class Table>
  static std::shared_ptr<IQelPDHistEntry> Row(Table& table, int day, int payDes, float hours, int wg1 = 1) {
    auto row = table.NewEntry();
    row->SetFILEKEY(42);
    row->SetEVENTDATE(kFirst + day);
    row->SetWG1(wg1);
    row->SetWG2(2);
    row->SetWG3(3);
    for (int level = 0; level < table.ExtraWGLevels(); ++level)
      row->AssignFieldValueByName("WG" + std::to_string(4 + level), Variant(4 + level));
    row->SetPAYDESNUM(payDes);
    row->SetRATE(12.5f);
    row->SetHOURS(hours);
    row->SetDOLLARS(hours * 12.5f);
    return row;
  }

  // Every column but the key, of every row.
  std::vector<std::string> Stored(const std::string& table) {
    std::vector<std::string> rows = Rows(*connection_, "SELECT * FROM " + table + " ORDER BY EVENTDATE, PAYDESNUM");
    for (std::string& row : rows) row = row.substr(row.find('|'));
    return rows;
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_;
};

TEST_F(HistoryTables, OneBulkCallStoresWhatAReplaceStores) {
  struct Case {
    const char* name;
    const char* table;
    int levels;
  };
  for (const Case& c : {Case{"pay designations", "PAYDESHIST", 0}, Case{"two extra levels", "PAYDESHIST", 2},
                        Case{"schedule designations", "SCHDESHIST", 1}}) {
    SCOPED_TRACE(c.name);
    TempDatabase database;
    connection_ = testing::Connected(database);
    ASSERT_TRUE(connection_->BuildNextProcs());
    std::vector<std::vector<std::string>> stored;
    for (bool bulk : {false, true}) {
      TQelBaseList rows;
      bool written = false;
      if (std::string(c.table) == "PAYDESHIST") {
        auto table = Made<TQelPDHistTable>(c.levels);
        connection_->Execute("DELETE FROM PAYDESHIST");
        for (int day = 0; day < 3; ++day) rows.Add(Row(*table, day, 1 + day % 2, 7.75f + day));
        written = bulk ? table->BulkInsert(42, rows, kFirst, kFirst + 30)
                       : table->ReplaceForEmployeeInRange(42, rows, kFirst, kFirst + 30);
      } else {
        auto table = Made<TQelSchDesHistTable>(c.levels);
        connection_->Execute("DELETE FROM SCHDESHIST");
        for (int day = 0; day < 3; ++day) rows.Add(Row(*table, day, 1 + day % 2, 7.75f + day));
        written = bulk ? table->BulkInsert(42, rows, kFirst, kFirst + 30)
                       : table->ReplaceForEmployeeInRange(42, rows, kFirst, kFirst + 30);
      }
      EXPECT_TRUE(written);
      stored.push_back(Stored(c.table));
    }
    EXPECT_EQ(stored[0].size(), 3u);
    EXPECT_EQ(stored[1], stored[0]);
  }
}

TEST_F(HistoryTables, AMalformedBulkTextStoresNothing) {
  auto table = Made<TQelPDHistTable>(0);
  TQelBaseList rows;
  rows.Add(Row(*table, 0, 1, 8));
  const std::string good = BulkInsertText(*table, *rows.GetItem(0)->GetRecord());
  struct Case {
    const char* name;
    std::string text;
    int perRow;
  };
  const Case cases[] = {
      {"a row cut short", good + "2014-03-02 00:00:00.000|1|", 8},
      {"a count that is no whole number of rows", good, 7},
      {"a value too large for its column", good + "2014-03-02 00:00:00.000|1|2|3|99999|1|1|1|", 8},
      {"a date that is no date", good + "yesterday|1|2|3|4|1|1|1|", 8},
      {"an unfinished escape", good + "\\", 8},
      {"more values than the table has", good, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(table->ExecuteBulkInsertProc(42, c.perRow, kFirst, kFirst, c.text));
    EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM PAYDESHIST"), std::vector<std::string>{"0"});
  }
  EXPECT_TRUE(table->ExecuteBulkInsertProc(42, 8, kFirst, kFirst, good + good));
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM PAYDESHIST"), std::vector<std::string>{"2"});
}

TEST_F(HistoryTables, SynchronizeWritesOnlyTheDifferencesAndLeavesTheRowsAlone) {
  auto table = Made<TQelPDHistTable>(0);
  struct Case {
    const char* name;
    std::vector<int> stored;   // hours of the stored rows, one a day
    std::vector<int> desired;  // hours of the desired rows
    std::vector<std::string> after;
    int unchangedKeys;  // stored rows that keep their UNIQUEID
  };
  const Case cases[] = {
      {"identical sets write nothing", {8, 6}, {8, 6}, {"8", "6"}, 2},
      {"two equal new rows against one stored insert one", {8}, {8, 8}, {"8", "8"}, 1},
      {"a changed amount replaces the row", {8, 6}, {8, 5}, {"8", "5"}, 1},
      {"nothing desired deletes every row", {8, 6}, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    connection_->Execute("DELETE FROM PAYDESHIST");
    TQelBaseList inserted;
    for (std::size_t i = 0; i < c.stored.size(); ++i)
      inserted.Add(Row(*table, static_cast<int>(i), 1, static_cast<float>(c.stored[i])));
    ASSERT_TRUE(inserted.SaveAll());
    std::shared_ptr<IQelBaseList> stored;
    ASSERT_TRUE(table->ListForEmployeeInRange(42, kFirst, kFirst + 30, stored));
    std::vector<int> keysBefore;
    for (std::int32_t i = 0; i < stored->Count(); ++i) keysBefore.push_back(stored->GetItem(i)->GetUniqueID());
    TQelBaseList desired;
    for (std::size_t i = 0; i < c.desired.size(); ++i)
      desired.Add(Row(*table, i < c.stored.size() ? static_cast<int>(i) : 0, 1, static_cast<float>(c.desired[i])));
    table->Synchronize(desired, *stored);
    for (std::int32_t i = 0; i < desired.Count(); ++i)
      EXPECT_EQ(IntfCast<IQelPDHistEntry>(desired.GetItem(i))->GetFILEKEY(), 42) << "the caller's rows stay";
    std::vector<std::string> hours;
    for (const std::string& row : Rows(*connection_, "SELECT HOURS FROM PAYDESHIST ORDER BY EVENTDATE, UNIQUEID"))
      hours.push_back(row);
    EXPECT_EQ(hours, c.after);
    int kept = 0;
    for (int key : keysBefore)
      kept += Rows(*connection_, "SELECT COUNT(*) FROM PAYDESHIST WHERE UNIQUEID = " + std::to_string(key))[0] == "1";
    EXPECT_EQ(kept, c.unchangedKeys);
  }
}

TEST_F(HistoryTables, AReplaceRollsBackAsAWholeWhenAnInsertFails) {
  auto table = Made<TQelPDHistTable>(0);
  TQelBaseList first;
  first.Add(Row(*table, 0, 1, 8));
  ASSERT_TRUE(table->ReplaceForEmployeeInRange(42, first, kFirst, kFirst + 30));
  TQelBaseList second;
  second.Add(Row(*table, 1, 1, 6));
  // A row of a table that does not exist yet: its insert fails.
  auto missing = std::make_shared<TQelPDHistActTable>(0);
  missing->SetConnection(connection_);
  second.Add(Row(*missing, 2, 1, 6));
  EXPECT_NE(MessageOf([&] { table->ReplaceForEmployeeInRange(42, second, kFirst, kFirst + 30); }), "(nothing raised)");
  EXPECT_EQ(Rows(*connection_, "SELECT HOURS FROM PAYDESHIST"), std::vector<std::string>{"8"});
}

TEST_F(HistoryTables, TotalsGroupByTheKeysAsked) {
  auto table = Made<TQelPDHistTable>(0);
  TQelBaseList rows;
  rows.Add(Row(*table, 0, 1, 8));
  rows.Add(Row(*table, 1, 1, 6));
  rows.Add(Row(*table, 1, 4, 2, 9));
  ASSERT_TRUE(table->ReplaceForEmployeeInRange(42, rows, kFirst, kFirst + 30));
  std::shared_ptr<IQelBaseList> totals;
  ASSERT_TRUE(table->TotalsByPayDes(42, false, false, kFirst, kFirst + 30, totals));
  ASSERT_EQ(totals->Count(), 2);
  auto first = IntfCast<IQelPDHistEntry>(totals->GetItem(0));
  EXPECT_EQ(first->GetPAYDESNUM(), 1);
  EXPECT_FLOAT_EQ(first->GetHOURS(), 14);
  EXPECT_FLOAT_EQ(first->GetDOLLARS(), 14 * 12.5f);
  ASSERT_TRUE(table->TotalsByWorkgroup(42, false, true, kFirst, kFirst + 30, totals));
  EXPECT_EQ(totals->Count(), 3) << "by workgroup and day";
  const std::int32_t payDes[] = {4};
  ASSERT_TRUE(table->ListForEmployeeAndPayDes(42, kFirst, kFirst + 30, payDes, totals));
  EXPECT_EQ(totals->Count(), 1);
  TDateTime firstDay = 0, lastDay = 0;
  EXPECT_FALSE(table->GetDateRangeForWorkgroup(TWorkgroupLevels{}, firstDay, lastDay));
  ASSERT_TRUE(table->GetDateRangeForWorkgroup(TWorkgroupLevels{1, 2}, firstDay, lastDay));
  EXPECT_EQ(firstDay, kFirst);
  EXPECT_EQ(lastDay, kFirst + 1);
}

TEST(NewTables, TheComprehensiveObjectHandsOutEachOnce) {
  auto complete = CreateQelComplete();
  EXPECT_EQ(complete->GetNewTransTable(), complete->GetNewTransTable());
  EXPECT_NE(complete->GetUnmatchedTransTable(), nullptr);
  EXPECT_NE(complete->GetRawTransTable(), nullptr);
  EXPECT_NE(complete->GetNewEditsTable(0), nullptr);
  EXPECT_NE(complete->GetUnmatchedEditsTable(0), nullptr);
  EXPECT_NE(complete->GetRequestTable(), nullptr);
  EXPECT_NE(complete->GetEventQueTable(), nullptr);
  EXPECT_NE(complete->GetProcessQueTable(), nullptr);
  EXPECT_NE(complete->GetEmpTransTable(), nullptr);
  EXPECT_EQ(complete->GetPDHistTable(1), complete->GetPDHistTable(3));
  EXPECT_EQ(complete->GetPDHistActTable(1)->GetTableName(), "PAYDESHISTACT");
  EXPECT_NE(complete->GetSchDesHistTable(1), nullptr);
  EXPECT_EQ(complete->GetSchDesHistActTable(1)->GetTableName(), "SCHDESHISTACT");
}

}  // namespace
}  // namespace korvane
