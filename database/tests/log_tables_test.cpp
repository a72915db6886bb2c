// The log tables on a database file: one-call adds (0 means now), flushes
// strictly before a moment with their messages, the newest-first and
// added-after readers, and the station log's summary by minute.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/tables/logs.h"
#include "database/tests/test_connection.h"
#include "foundation/core/exception.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::TempDatabase;

TDateTime At(int day, int hour, int minute, int second = 0) {
  return EncodeDate(2014, 3, day) + EncodeTime(hour, minute, second, 0);
}

class LogTables : public ::testing::Test {
 protected:
  template <class Table>
  std::shared_ptr<Table> Created() {
    return testing::TableOn<Table>(connection_);
  }

  template <class Entry>
  static std::vector<std::shared_ptr<Entry>> Items(const std::shared_ptr<IQelBaseList>& list) {
    std::vector<std::shared_ptr<Entry>> items;
    if (!list) return items;
    for (std::int32_t i = 0; i < list->Count(); ++i) items.push_back(IntfCast<Entry>(list->GetItem(i)));
    return items;
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_ = testing::Connected(database_);
  ScopedClock clock_{At(20, 12, 0)};
};

// A table whose deletes report failure, for the flush messages.
template <class Table>
class RefusingDelete : public Table {
 public:
  bool DeleteWhere(std::string_view) override { return false; }
};

TEST_F(LogTables, EveryLogAddsInOneCallAndFlushesStrictlyBeforeTheMoment) {
  const TDateTime before = At(10, 8, 0);
  // Each log: add one row at the moment, one a second earlier and one with
  // time stamp 0 (now), flush, and read the stamps that stay.
  struct Log {
    const char* name;
    std::function<void(TDateTime)> add;
    std::function<void(TDateTime)> flush;
    std::function<std::vector<TDateTime>()> stamps;
    const char* message;
  };
  auto station = Created<TQelStationLogTable>();
  auto process = Created<TQelProcessLogTable>();
  auto activity = Created<TQelEmployeeActivityTable>();
  auto importLog = Created<TQelImportLogTable>();
  auto importEvents = Created<TQelImportEventTable>();
  const TDateTime from = At(1, 0, 0), to = At(31, 0, 0);
  std::vector<Log> logs = {
      {"station", [&](TDateTime t) { station->AddEntry(4, 1, 2, "sync", 0, t); },
       [&](TDateTime t) { station->FlushBefore(t); },
       [&] {
         std::shared_ptr<IQelBaseList> list;
         EXPECT_TRUE(station->GetStationLogList(-1, -1, from, to, list));
         std::vector<TDateTime> out;
         for (auto& e : Items<IQelStationLogEntry>(list)) out.push_back(e->GetTSDateTime());
         return out;
       },
       "Unable to flush station log entries earlier than 3/10/2014"},
      {"process", [&](TDateTime t) { process->AddLogEntry(5, 1, 0, "step", t); },
       [&](TDateTime t) { process->FlushBefore(t); },
       [&] {
         std::shared_ptr<IQelBaseList> list;
         process->GetLogList(0, from, to, list);
         std::vector<TDateTime> out;
         for (auto& e : Items<IQelProcessLogEntry>(list)) out.push_back(e->GetTSDateTime());
         return out;
       },
       "Unable to flush process log entries earlier than 3/10/2014"},
      {"employee activity", [&](TDateTime t) { activity->AddActivity(3, 77, 0, "punch", t, 0); },
       [&](TDateTime t) { activity->FlushBefore(t); },
       [&] {
         std::shared_ptr<IQelBaseList> list;
         activity->GetEmployeeActivities(77, 3, from, to, list);
         std::vector<TDateTime> out;
         for (auto& e : Items<IQelEmployeeActivityEntry>(list)) out.push_back(e->GetTSDateTime());
         return out;
       },
       "Unable to flush process log entries earlier than 3/10/2014"},
      {"import log", [&](TDateTime t) { importLog->AddLogEntry("{G}", 2, 1, 0, "line", t); },
       [&](TDateTime t) { importLog->FlushBefore(t); },
       [&] {
         std::shared_ptr<IQelBaseList> list;
         EXPECT_TRUE(importLog->GetLogList(from, to, list));
         std::vector<TDateTime> out;
         for (auto& e : Items<IQelImportLogEntry>(list)) out.push_back(e->GetTSDateTime());
         return out;
       },
       "Unable to flush import log entries earlier than 3/10/2014"},
      {"import events",
       [&](TDateTime t) {
         auto e = importEvents->NewEntry();
         e->SetName("daily");
         e->SetStartTime(t == 0 ? Now() : t);
         ASSERT_TRUE(e->Save());
       },
       [&](TDateTime t) { importEvents->FlushBefore(t); },
       [&] {
         std::shared_ptr<IQelBaseList> list;
         EXPECT_TRUE(importEvents->GetEventList(from, to, list));
         std::vector<TDateTime> out;
         for (auto& e : Items<IQelImportEventEntry>(list)) out.push_back(e->GetStartTime());
         return out;
       },
       "Unable to flush import event entries earlier than 3/10/2014"},
  };
  for (const Log& log : logs) {
    SCOPED_TRACE(log.name);
    log.add(before - EncodeTime(0, 0, 1, 0));
    log.add(before);
    log.add(0);
    log.flush(before);
    std::vector<TDateTime> kept = log.stamps();
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], before) << "a row stamped at the moment stays";
    EXPECT_EQ(kept[1], At(20, 12, 0)) << "a time stamp of 0 is now";
  }

  // A delete that reports failure raises the log's message with the short
  // date in fixed separators.
  const auto message = [&](auto table) {
    table->SetConnection(connection_);
    return testing::MessageOf([&] { table->FlushBefore(before); });
  };
  EXPECT_EQ(message(std::make_shared<RefusingDelete<TQelStationLogTable>>()), logs[0].message);
  EXPECT_EQ(message(std::make_shared<RefusingDelete<TQelProcessLogTable>>()), logs[1].message);
  EXPECT_EQ(message(std::make_shared<RefusingDelete<TQelEmployeeActivityTable>>()), logs[2].message);
  EXPECT_EQ(message(std::make_shared<RefusingDelete<TQelImportLogTable>>()), logs[3].message);
  EXPECT_EQ(message(std::make_shared<RefusingDelete<TQelImportEventTable>>()), logs[4].message);
}

TEST_F(LogTables, AFailedSaveRaisesTheLogsMessage) {
  auto process = Created<TQelProcessLogTable>();
  auto trail = Created<TQelExecTrailTable>();
  auto importLog = Created<TQelImportLogTable>();
  ASSERT_TRUE(process->DropTable());
  ASSERT_TRUE(trail->DropTable());
  ASSERT_TRUE(importLog->DropTable());
  // Without its table the insert raises; the error passes through unchanged.
  EXPECT_NE(testing::MessageOf([&] { process->AddLogEntry(7, 0, 0, "x", 0); }), "(nothing raised)");
  EXPECT_NE(testing::MessageOf([&] { trail->AddTrailEntry(7, 0, 0, "x", 0, "r"); }), "(nothing raised)");
}

TEST_F(LogTables, ImportLogRowsCarryFreshGuidsAndTheLastEntryIsTheHighestKey) {
  auto log = Created<TQelImportLogTable>();
  auto fresh = log->NewEntry();
  EXPECT_EQ(fresh->GetSeverity(), 1);
  EXPECT_EQ(fresh->GetGUID().size(), 38u);
  EXPECT_NE(fresh->GetGUID(), log->NewEntry()->GetGUID());

  log->AddLogEntry("{LATER-STAMP}", 0, 1, 0, "added first, stamped later", At(5, 10, 0));
  log->AddLogEntry("{EARLIER-STAMP}", 0, 1, 0, std::string(1500, 'd'), At(5, 9, 0));
  log->AddLogEntry("{TOO-OLD}", 0, 1, 0, "before since", At(4, 9, 0));
  std::shared_ptr<IQelImportLogEntry> last;
  ASSERT_TRUE(log->FindLastEntrySince(At(5, 0, 0), last));
  EXPECT_EQ(last->GetGUID(), "{EARLIER-STAMP}") << "the highest key wins over a later stamp";
  EXPECT_EQ(last->GetDescr().size(), 1024u);
  EXPECT_FALSE(log->FindLastEntrySince(At(6, 0, 0), last));

  std::shared_ptr<IQelBaseList> list;
  EXPECT_TRUE(log->GetNewEntries(1, -1, At(1, 0, 0), list));
  ASSERT_EQ(list->Count(), 2) << "the row of key 1 is not listed";
  EXPECT_TRUE(log->GetNewEntries(0, 0, At(5, 0, 0), list));
  EXPECT_EQ(list->Count(), 2);
}

TEST_F(LogTables, StationLogSummarisesMatchingEntriesByMinute) {
  auto log = Created<TQelStationLogTable>();
  log->AddEntry(4, 0, 1, "sync done", At(9, 0, 0), At(9, 10, 15, 5));
  log->AddEntry(4, 0, 1, "sync done", 0.0, At(9, 10, 15, 40));
  log->AddEntry(4, 0, 1, "sync again", 0.0, At(9, 10, 17, 0));
  log->AddEntry(4, 0, 1, "import", 0.0, At(9, 10, 16, 0));
  log->AddEntry(5, 0, 1, "sync done", 0.0, At(9, 10, 16, 0));
  std::shared_ptr<IQelBaseList> list;
  log->GetActivityMinutesList(4, "sync%", At(9, 10, 15, 30), At(9, 10, 17, 30), list);
  auto rows = Items<IQelStationLogEntry>(list);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->GetTSDateTime(), At(9, 10, 15));
  EXPECT_EQ(rows[1]->GetTSDateTime(), At(9, 10, 17));
  for (auto& row : rows) {
    EXPECT_EQ(row->GetStationNum(), 4);
    EXPECT_EQ(row->GetDescr(), "sync%");
    EXPECT_EQ(row->GetUniqueID(), 0) << "summary rows are not stored";
  }

  // The top list: newest first, at most the count, filtered by station and activity.
  EXPECT_TRUE(log->GetStationLogTopList(4, 1, At(1, 0, 0), At(31, 0, 0), 2, list));
  rows = Items<IQelStationLogEntry>(list);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->GetTSDateTime(), At(9, 10, 17));
  EXPECT_EQ(rows[1]->GetTSDateTime(), At(9, 10, 16));
  std::shared_ptr<IQelStationLogEntry> first;
  ASSERT_TRUE(log->GetEntry(1, first));
  EXPECT_EQ(first->GetEffDateTime(), At(9, 0, 0));
  EXPECT_TRUE(log->GetNewEntriesList(3, -1, At(1, 0, 0), list));
  EXPECT_EQ(list->Count(), 2);
}

TEST_F(LogTables, ProcessLogAndActivityReadersKeepTheirOrdersAndFilters) {
  auto process = Created<TQelProcessLogTable>();
  process->AddLogEntry(5, 0, 2, "a", At(3, 9, 0));
  process->AddLogEntry(6, 0, 1, "b", At(3, 9, 0));
  process->AddLogEntry(5, 0, 1, "c", At(3, 10, 0));
  std::shared_ptr<IQelBaseList> list;
  process->GetLogList(0, At(3, 9, 0), At(3, 10, 0), list);
  std::vector<std::string> descr;
  for (auto& e : Items<IQelProcessLogEntry>(list)) descr.push_back(e->GetDescr());
  EXPECT_EQ(descr, (std::vector<std::string>{"c", "b", "a"})) << "newest first, the later-added first on a tie";
  process->FindLogEntries(1, 5, At(1, 0, 0), At(31, 0, 0), list);
  ASSERT_EQ(list->Count(), 1);
  process->FindLogEntries(3, 5, At(1, 0, 0), At(31, 0, 0), list);
  EXPECT_EQ(list->Count(), 2) << "severity 3 adds no clause";

  auto activity = Created<TQelEmployeeActivityTable>();
  auto fresh = activity->NewEntry();
  EXPECT_EQ(fresh->GetEffDate(), fresh->GetTSDateTime());
  activity->AddActivity(8, 12, 0, "login", At(2, 8, 0), At(2, 0, 0));
  activity->AddActivity(8, 10, 0, "login", At(2, 9, 0), 0);
  activity->AddActivity(8, 12, 0, "login", At(2, 10, 0), 0);
  activity->AddActivity(4, 12, 0, "review", At(2, 11, 0), 0);
  activity->GetEmployeesWithActivity(8, At(1, 0, 0), At(31, 0, 0), list);
  auto employees = Items<IQelEmployeeActivityEntry>(list);
  ASSERT_EQ(employees.size(), 2u);
  EXPECT_EQ(employees[0]->GetFileKey(), 10);
  EXPECT_EQ(employees[1]->GetFileKey(), 12);
  EXPECT_EQ(employees[1]->GetOperation(), 0);
  std::shared_ptr<IQelEmployeeActivityEntry> last;
  ASSERT_TRUE(activity->FindLastActivity(12, 8, last));
  EXPECT_EQ(last->GetTSDateTime(), At(2, 10, 0));
  EXPECT_FALSE(activity->FindLastActivity(10, 4, last));
  activity->GetRecentActivities(12, 2, list);
  auto recent = Items<IQelEmployeeActivityEntry>(list);
  ASSERT_EQ(recent.size(), 2u);
  EXPECT_EQ(recent[0]->GetOperation(), 4);
  activity->DeleteEmployeeActivities(12, 8, At(2, 8, 0), At(2, 10, 0));
  activity->GetRecentActivities(12, 10, list);
  EXPECT_EQ(list->Count(), 1) << "both bounds inclusive";
}

}  // namespace
}  // namespace korvane
