// The other computed results on a database file: benefit and exception
// histories, shift exceptions and archives written in one bulk call store
// what their replace stores; the exception definitions and their list; the
// archives' pay periods and the removal of their punches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "database/base_list.h"
#include "database/database_procedures.h"
#include "database/tables/archives.h"
#include "database/tables/benefit_histories.h"
#include "database/tables/exception_list.h"
#include "database/tables/exception_tables.h"
#include "database/tables/qel_complete.h"
#include "database/tests/test_connection.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::Rows;
using testing::TempDatabase;

const TDateTime kFirst = EncodeDate(2014, 3, 1);

class ComputedTables : public ::testing::Test {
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

  // Every column but the key, of every row, in the order given.
  std::vector<std::string> Stored(const std::string& table, const std::string& order) {
    std::vector<std::string> rows = Rows(*connection_, "SELECT * FROM " + table + " ORDER BY " + order);
    for (std::string& row : rows) row = row.substr(row.find('|'));
    return rows;
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_;
};

std::shared_ptr<IQelBenHistEntry> BenefitRow(TQelBenHistTable& table, int day, int benefit, float hours) {
  auto row = table.NewEntry();
  row->SetFILEKEY(42);
  row->SetEVENTDATE(kFirst + day);
  row->SetBENEFIT(benefit);
  row->SetFIRSTUSE(day == 0 ? 1 : 0);
  row->SetPAYDESNUM(3);
  row->SetHOURS(hours);
  row->SetDOLLARS(hours * 10.25f);
  row->SetFLAGS(day == 0 ? 8 : 0);
  return row;
}

template <class Entry>
void SetLevels(Entry& row, int extraLevels) {
  row.SetWG1(1);
  row.SetWG2(2);
  row.SetWG3(3);
  for (int level = 0; level < extraLevels; ++level)
    row.AssignFieldValueByName("WG" + std::to_string(4 + level), Variant(4 + level));
}

std::shared_ptr<IQelExHistEntry> ExHistRow(TQelExHistTable& table, int day, int exception, int amount) {
  auto row = table.NewEntry();
  row->SetFILEKEY(42);
  row->SetEVENTDATE(kFirst + day);
  SetLevels(*row, table.ExtraWGLevels());
  row->SetEXCEPTION(exception);
  row->SetAMOUNT(amount);
  return row;
}

std::shared_ptr<IQelShfExEntry> ShfExRow(TQelShfExTable& table, int day, int exception, int amount) {
  auto row = table.NewEntry();
  row->SetFILEKEY(42);
  row->SetEVENTDATE(kFirst + day);
  row->SetPAYPER(5);
  row->SetSHIFTNUM(day % 2);
  row->SetSUPCODE(0);
  row->SetEXCEPTION(exception);
  row->SetAMOUNT(amount);
  SetLevels(*row, table.ExtraWGLevels());
  return row;
}

TEST_F(ComputedTables, OneBulkCallStoresWhatAReplaceStores) {
  struct Case {
    const char* name;
    const char* table;
    int levels;
  };
  for (const Case& c : {Case{"benefit history", "BENHIST", 0}, Case{"exception history", "EXCEPTIONHIST", 0},
                        Case{"exception history, two extra levels", "EXCEPTIONHIST", 2},
                        Case{"shift exceptions", "SHIFTEXCEPTIONS", 1}}) {
    SCOPED_TRACE(c.name);
    TempDatabase database;  // the table made with this case's levels
    connection_ = testing::Connected(database);
    ASSERT_TRUE(connection_->BuildNextProcs());
    std::vector<std::vector<std::string>> stored;
    for (bool bulk : {false, true}) {
      const std::string name = c.table;
      TQelBaseList rows;
      bool written = false;
      if (name == "BENHIST") {
        auto table = Made<TQelBenHistTable>();
        for (int day = 0; day < 3; ++day) rows.Add(BenefitRow(*table, day, 1 + day % 2, 7.5f + day));
        written = bulk ? table->BulkInsert(42, rows, kFirst, kFirst + 30)
                       : table->ReplaceForEmployeeInRange(42, rows, kFirst, kFirst + 30);
      } else if (name == "EXCEPTIONHIST") {
        auto table = Made<TQelExHistTable>(c.levels);
        for (int day = 0; day < 3; ++day) rows.Add(ExHistRow(*table, day, 2 + day, 15 * day));
        written = bulk ? table->BulkInsert(42, rows, kFirst, kFirst + 30)
                       : table->ReplaceForEmployeeInRange(42, rows, kFirst, kFirst + 30);
      } else {
        auto table = Made<TQelShfExTable>(c.levels);
        for (int day = 0; day < 3; ++day) rows.Add(ShfExRow(*table, day, 2 + day, 15 * day));
        written = bulk ? table->BulkInsert(42, rows, kFirst, kFirst + 30)
                       : table->ReplaceForEmployeeInRange(42, rows, kFirst, kFirst + 30);
      }
      EXPECT_TRUE(written);
      stored.push_back(Stored(name, "EVENTDATE"));
      connection_->Execute("DELETE FROM " + name);
    }
    EXPECT_EQ(stored[0].size(), 3u);
    EXPECT_EQ(stored[1], stored[0]);
  }
}

TEST_F(ComputedTables, ExceptionTotalsCountAndSumByException) {
  auto history = Made<TQelExHistTable>(0);
  TQelBaseList rows;
  rows.Add(ExHistRow(*history, 0, 5, 10));
  rows.Add(ExHistRow(*history, 1, 5, 20));
  rows.Add(ExHistRow(*history, 1, 7, 3));
  ASSERT_TRUE(history->ReplaceForEmployeeInRange(42, rows, kFirst, kFirst + 30));
  std::shared_ptr<IQelBaseList> totals;
  ASSERT_TRUE(history->TotalsByException(42, kFirst, kFirst + 30, totals));
  std::vector<std::string> seen;
  for (std::int32_t i = 0; i < totals->Count(); ++i) {
    auto row = IntfCast<IQelExHistEntry>(totals->GetItem(i));
    seen.push_back(std::to_string(row->GetEXCEPTION()) + ":" + std::to_string(row->GetFILEKEY()) + ":" +
                   std::to_string(row->GetAMOUNT()));
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"5:2:30", "7:1:3"}));
  ASSERT_TRUE(history->DailyTotals(42, kFirst, kFirst + 30, totals));
  EXPECT_EQ(totals->Count(), 3) << "one row per exception and day";

  auto shifts = Made<TQelShfExTable>(0);
  TQelBaseList tardy;
  for (int amount : {5, 7, 10}) tardy.Add(ShfExRow(*shifts, amount, 2, amount));
  ASSERT_TRUE(shifts->ReplaceForEmployeeInRange(42, tardy, kFirst, kFirst + 30));
  ASSERT_TRUE(shifts->TotalsByException(42, totals, kFirst, kFirst + 30));
  ASSERT_EQ(totals->Count(), 1);
  auto row = IntfCast<IQelShfExEntry>(totals->GetItem(0));
  EXPECT_EQ(row->GetEXCEPTION(), 2);
  EXPECT_EQ(row->GetFILEKEY(), 3);
  EXPECT_EQ(row->GetAMOUNT(), 22);

  TDateTime firstDay = 0, lastDay = 0;
  TWorkgroupLevels fourthOnly{};
  fourthOnly[3] = 4;
  EXPECT_FALSE(history->GetDateRangeForWorkgroup(fourthOnly, firstDay, lastDay)) << "levels 1 to 3 only";
  ASSERT_TRUE(history->GetDateRangeForWorkgroup(TWorkgroupLevels{1, 2, 3}, firstDay, lastDay));
  EXPECT_EQ(firstDay, kFirst);
  EXPECT_EQ(lastDay, kFirst + 1);
}

TEST_F(ComputedTables, SynchronizeOfExceptionsReplacesOnlyWhatChanged) {
  auto table = Made<TQelShfExTable>(0);
  TQelBaseList first;
  first.Add(ShfExRow(*table, 0, 2, 10));
  first.Add(ShfExRow(*table, 1, 3, 4));
  ASSERT_TRUE(table->ReplaceForEmployeeInRange(42, first, kFirst, kFirst + 30));
  const std::string keptKey = Rows(*connection_, "SELECT UNIQUEID FROM SHIFTEXCEPTIONS WHERE EXCEPTION = 2")[0];
  std::shared_ptr<IQelBaseList> stored;
  ASSERT_TRUE(table->ListForEmployeeInRange(42, stored, kFirst, kFirst + 30));
  TQelBaseList desired;
  desired.Add(ShfExRow(*table, 0, 2, 10));
  desired.Add(ShfExRow(*table, 1, 3, 5));  // only the amount differs
  table->Synchronize(desired, *stored);
  EXPECT_EQ(Rows(*connection_, "SELECT UNIQUEID FROM SHIFTEXCEPTIONS WHERE EXCEPTION = 2"),
            std::vector<std::string>{keptKey});
  EXPECT_EQ(Rows(*connection_, "SELECT AMOUNT FROM SHIFTEXCEPTIONS ORDER BY EVENTDATE"),
            (std::vector<std::string>{"10", "5"}));
}

TEST_F(ComputedTables, TheStandardExceptionsAndTheListPastItsEnd) {
  auto table = Made<TQelExceptionsTable>();
  ASSERT_TRUE(table->CreateDefaults());
  ASSERT_TRUE(table->CreateDefaults()) << "a second run starts from an empty table";
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*), MIN(NUM), MAX(NUM) FROM EXCEPTIONS"),
            std::vector<std::string>{"29|1|29"});
  EXPECT_EQ(Rows(*connection_, "SELECT NUM FROM EXCEPTIONS WHERE NUM >= 24 ORDER BY UNIQUEID"),
            (std::vector<std::string>{"24", "29", "25", "26", "27", "28"}));
  EXPECT_EQ(Rows(*connection_, "SELECT ABB FROM EXCEPTIONS WHERE NUM = 18"), std::vector<std::string>{"MP "});

  std::shared_ptr<IQelSimpleList> list;
  ASSERT_TRUE(table->GetExceptionList(list));
  ASSERT_EQ(list->Count(), 29);
  auto last = IntfCast<IQelExceptionEntry>(list->GetItem(28));
  EXPECT_EQ(last->GetNUM(), 29);
  EXPECT_EQ(last->GetNAME(), "Unauth Daily Transfer");
  auto past = IntfCast<IQelExceptionEntry>(list->GetItem(29));
  EXPECT_EQ(past->GetNUM(), 30);
  EXPECT_EQ(past->GetNAME(), "Exception 30");
  EXPECT_EQ(past->GetABB(), "E30");
  past->SetNAME("Renamed");
  EXPECT_EQ(past->GetNAME(), "Exception 30");
  EXPECT_EQ(IntfCast<IQelExceptionEntry>(list->GetItem(-1))->GetABB(), "E00");

  connection_->Execute("DELETE FROM EXCEPTIONS WHERE NUM > 3");
  ASSERT_TRUE(table->GetExceptionList(list));
  EXPECT_EQ(IntfCast<IQelExceptionEntry>(list->GetItem(4))->GetABB(), "E05");

  testing::TextNumberList names;
  ASSERT_TRUE(table->CreateDefaults());
  ASSERT_TRUE(table->LoadNames(true, &names));
  ASSERT_EQ(names.items.size(), 29u);
  EXPECT_EQ(names.items.front(), "ELY=1");
  EXPECT_EQ(names.items.back(), "XWG=29");
  EXPECT_FALSE(table->LoadNames(false, nullptr));
}

// An archive of the day with its schedule workgroup, and count punches.
std::shared_ptr<IQelArchiveEntry> ArchiveRow(TQelArchiveTable& table, int day, TDateTime begin, int scheduleWG,
                                             int count) {
  auto row = table.NewEntry();
  row->SetFILEKEY(42);
  row->SetEVENTDATE(kFirst + day);
  row->SetPERIODBEGIN(begin);
  row->SetPERIODEND(begin + 13);
  row->SetGROSS(480 + day);
  row->SetTRANSCOUNT(count);
  row->SetSCHDATE(kFirst + day);
  row->SetSCHSTART(EncodeTime(8, 0, 0, 0));
  row->SetSCHEND(EncodeTime(16, 30, 0, 0));
  row->SetSCHWG1(scheduleWG);
  row->SetSCHWG2(2);
  return row;
}

std::shared_ptr<IQelArcTransEntry> PunchRow(TQelArcTransTable& table, int owner, int day, int hour) {
  auto row = table.NewEntry();
  row->SetOWNERID(owner);
  row->SetFILEKEY(42);
  row->SetDTTMSTAMP(kFirst + day + EncodeTime(hour, 5, 0, 0));
  row->SetTRANSTYPE(hour < 12 ? 1 : 2);
  row->SetSTATION(3);
  row->SetEFFDATE(kFirst + day);
  return row;
}

TEST_F(ComputedTables, AnArchiveWrittenInOneBulkCallReadsBackWithItsPunches) {
  auto archives = Made<TQelArchiveTable>();
  auto punches = Made<TQelArcTransTable>();
  TQelBaseList shifts, transactions;
  shifts.Add(ArchiveRow(*archives, 0, kFirst, 7, 2));
  shifts.Add(ArchiveRow(*archives, 1, kFirst, 9, 0));
  shifts.Add(ArchiveRow(*archives, 2, kFirst, 7, 1));
  // Linked by position: the third shift's punch comes first in the list.
  transactions.Add(PunchRow(*punches, 2, 2, 9));
  transactions.Add(PunchRow(*punches, 0, 0, 8));
  transactions.Add(PunchRow(*punches, 0, 0, 17));
  ASSERT_TRUE(connection_->BeginTransaction());
  ASSERT_TRUE(archives->BulkInsertWithTransactions(42, shifts, kFirst, kFirst + 13, transactions));
  ASSERT_TRUE(connection_->EndTransaction());

  std::shared_ptr<IQelBaseList> stored;
  ASSERT_TRUE(archives->ListForEmployeeInRange(42, kFirst, kFirst + 13, stored));
  ASSERT_EQ(stored->Count(), 3);
  const int expectedPunches[] = {2, 0, 1};
  for (std::int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto archive = IntfCast<IQelArchiveEntry>(stored->GetItem(i));
    EXPECT_TRUE(archive->IsSameAs(*IntfCast<IQelArchiveEntry>(shifts.GetItem(i))));
    EXPECT_EQ(archive->GetSCHWG1(), i == 1 ? 9 : 7) << "the schedule's workgroup, not a link";
    std::shared_ptr<IQelBaseList> owned;
    ASSERT_TRUE(punches->ListForOwner(archive->GetUniqueID(), owned));
    ASSERT_EQ(owned->Count(), expectedPunches[i]);
    for (std::int32_t k = 0; k < owned->Count(); ++k) {
      auto punch = IntfCast<IQelArcTransEntry>(owned->GetItem(k));
      EXPECT_EQ(punch->GetFILEKEY(), 42);
      EXPECT_DOUBLE_EQ(std::floor(punch->GetEFFDATE()), kFirst + i);
    }
  }

  // A count that does not match the punches sent writes nothing.
  TQelBaseList wrong;
  wrong.Add(ArchiveRow(*archives, 5, kFirst, 7, 3));
  EXPECT_FALSE(archives->BulkInsertWithTransactions(42, wrong, kFirst, kFirst + 13, transactions));
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM ARCHIVES"), std::vector<std::string>{"3"});

  // The punches of the range go first, then the archives.
  ASSERT_TRUE(punches->DeleteForArchivedRange(42, kFirst, kFirst + 1));
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM ARCTRANSACTIONS"), std::vector<std::string>{"1"});
  ASSERT_TRUE(archives->DeleteForEmployeeInRange(42, kFirst, kFirst + 1));
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM ARCHIVES"), std::vector<std::string>{"1"});
}

TEST_F(ComputedTables, ArchivedPayPeriods) {
  auto archives = Made<TQelArchiveTable>();
  std::shared_ptr<IQelArchiveEntry> found;
  EXPECT_FALSE(archives->FindLatest(42, found));
  EXPECT_FALSE(archives->FindEarliest(42, found));
  EXPECT_EQ(found, nullptr);
  const TDateTime second = kFirst + 14;
  TQelBaseList rows;
  for (int day = 0; day < 3; ++day) rows.Add(ArchiveRow(*archives, day, kFirst, 1, 0));
  rows.Add(ArchiveRow(*archives, 15, second, 1, 0));
  auto otherPeriod = ArchiveRow(*archives, 4, kFirst, 1, 0);
  otherPeriod->SetPERIODEND(kFirst + 6);  // same begin, another end
  rows.Add(otherPeriod);
  ASSERT_TRUE(archives->ReplaceForEmployeeInRange(42, rows, kFirst, kFirst + 30));

  std::shared_ptr<IQelBaseList> periods;
  ASSERT_TRUE(archives->ListPayPeriods(42, periods));
  ASSERT_EQ(periods->Count(), 3);
  EXPECT_EQ(IntfCast<IQelArchiveEntry>(periods->GetItem(0))->GetPERIODBEGIN(), second) << "newest first";
  ASSERT_TRUE(archives->ListPayPeriodsInRange(42, kFirst + 1, kFirst + 30, periods));
  ASSERT_EQ(periods->Count(), 1) << "a period that began before the range is not listed";
  EXPECT_EQ(IntfCast<IQelArchiveEntry>(periods->GetItem(0))->GetPERIODEND(), second + 13);

  ASSERT_TRUE(archives->FindLatest(42, found));
  EXPECT_EQ(found->GetEVENTDATE(), kFirst + 15);
  ASSERT_TRUE(archives->FindEarliest(42, found));
  EXPECT_EQ(found->GetEVENTDATE(), kFirst);

  std::shared_ptr<IQelBaseList> period;
  ASSERT_TRUE(archives->ListForPayPeriod(42, kFirst, kFirst + 13, period));
  EXPECT_EQ(period->Count(), 3);
  ASSERT_TRUE(archives->DeleteForPayPeriod(42, kFirst, kFirst + 13));
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM ARCHIVES"), std::vector<std::string>{"2"})
      << "the period with the same begin and another end stays";
}

TEST_F(ComputedTables, ArchiveRowsCompareByDayAndClockTime) {
  auto archives = Made<TQelArchiveTable>();
  auto punches = Made<TQelArcTransTable>();
  auto a = ArchiveRow(*archives, 0, kFirst, 1, 0);
  auto b = ArchiveRow(*archives, 0, kFirst, 1, 0);
  b->SetSCHSTART(kFirst + 3 + EncodeTime(8, 0, 0, 0));  // another day, the same clock time
  b->SetEVENTDATE(kFirst + EncodeTime(13, 0, 0, 0));
  EXPECT_TRUE(a->IsSameAs(*b));
  b->SetSCHWG3(4);
  EXPECT_FALSE(a->IsSameAs(*b));

  auto p = PunchRow(*punches, 0, 0, 8);
  auto q = PunchRow(*punches, 5, 0, 8);
  EXPECT_TRUE(p->IsSameAs(*q)) << "the owner is not compared";
  q->SetDTTMSTAMP(p->GetDTTMSTAMP() + 1.0 / MSecsPerDay);
  EXPECT_FALSE(p->IsSameAs(*q));

  auto fresh = archives->NewEntry();
  EXPECT_EQ(fresh->GetSCHDATE(), 0.0);
  EXPECT_GT(fresh->GetSCHSTART(), kFirst) << "now";
}

TEST(ComputedTablesObject, TheComprehensiveObjectHandsOutEachOnce) {
  auto complete = CreateQelComplete();
  EXPECT_EQ(complete->GetBenHistTable(), complete->GetBenHistTable());
  EXPECT_EQ(complete->GetBenCompTable()->GetTableName(), "BENCOMP");
  EXPECT_EQ(complete->GetExHistTable(1), complete->GetExHistTable(2));
  EXPECT_EQ(complete->GetShfExTable(0)->GetTableName(), "SHIFTEXCEPTIONS");
  EXPECT_EQ(complete->GetExceptionsTable()->GetTableName(), "EXCEPTIONS");
  EXPECT_EQ(complete->GetArchiveTable()->GetTableName(), "ARCHIVES");
  EXPECT_EQ(complete->GetArcTransTable()->GetTableName(), "ARCTRANSACTIONS");
}

}  // namespace
}  // namespace korvane
