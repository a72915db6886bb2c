// The work-queue tables on a database file: what each queue answers when it
// is empty, what a claim hands out, claims going stale on the server's clock,
// the unmatched tables' new-queue calls, and several workers (connections and
// processes) draining the queues without taking one row twice.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "database/base_list_intf.h"
#include "database/database_procedures.h"
#include "database/db_connection.h"
#include "database/tables/event_process_queues.h"
#include "database/tables/new_edits.h"
#include "database/tables/new_edits_claim.h"
#include "database/tables/new_transactions.h"
#include "database/tables/requests.h"
#include "database/tests/test_connection.h"
#include "foundation/time/datetime.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"

namespace korvane {
namespace {

using testing::MessageOf;
using testing::Rows;
using testing::TempDatabase;

const TDateTime kNoon = EncodeDate(2014, 3, 10) + EncodeTime(12, 0, 0, 0);
constexpr TDateTime kMinute = 1.0 / MinsPerDay;

template <class Table, class... Args>
std::shared_ptr<Table> On(const std::shared_ptr<IQelDBConnection>& connection, Args... args) {
  auto table = std::make_shared<Table>(args...);
  table->SetConnection(connection);
  return table;
}

class QueueTables : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterDatabaseProcedures();
    connection_ = testing::Connected(database_);
    ASSERT_TRUE(connection_->BuildNextProcs());
    for (const char* table :
         {"NEWTRANSACTIONS", "UNMATCHEDTRANS", "NEWEDITS", "UNMATCHEDEDITS", "REQUESTS", "EVENTQUE", "PROCESSQUE"})
      ASSERT_TRUE(Plain(table)->CreateTable()) << table;
  }

  std::shared_ptr<IQelDBTable> Plain(const char* name) {
    if (std::string(name) == "UNMATCHEDTRANS") return On<TQelUnmatchedTransTable>(connection_);
    if (std::string(name) == "NEWTRANSACTIONS") return On<TQelNewTransTable>(connection_);
    if (std::string(name) == "NEWEDITS") return On<TQelNewEditsTable>(connection_, 4);
    if (std::string(name) == "UNMATCHEDEDITS") return On<TQelUnmatchedEditsTable>(connection_, 4);
    if (std::string(name) == "REQUESTS") return On<TQelRequestTable>(connection_);
    if (std::string(name) == "EVENTQUE") return On<TQelEventQueTable>(connection_);
    return On<TQelProcessQueTable>(connection_);
  }

  std::vector<std::string> Query(const std::string& sql) { return Rows(*connection_, sql); }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_;
};

TEST_F(QueueTables, EachEmptyQueueAnswersAsItsTableSays) {
  std::shared_ptr<IQelNewTransEntry> trans;
  EXPECT_FALSE(On<TQelNewTransTable>(connection_)->LoadNextNewTrans(trans));
  EXPECT_EQ(trans, nullptr);
  EXPECT_FALSE(On<TQelNewTransTable>(connection_)->LoadNextNewTransEx(trans));
  EXPECT_FALSE(On<TQelUnmatchedTransTable>(connection_)->LoadNextUnmatchedTrans(trans));
  std::shared_ptr<IQelNewSupEditEntry> edit;
  EXPECT_FALSE(On<TQelNewEditsTable>(connection_, 0)->LoadNextNewEdit(edit));
  EXPECT_EQ(edit, nullptr);
  std::shared_ptr<IQelRequestEntry> request;
  EXPECT_FALSE(On<TQelRequestTable>(connection_)->LoadNextRequest(request));
  EXPECT_EQ(request, nullptr);
  std::shared_ptr<IQelProcessQueEntry> process;
  EXPECT_FALSE(On<TQelProcessQueTable>(connection_)->LoadNextProcessQueEx("{A}", process));
  std::shared_ptr<IQelEventQueEntry> event;
  EXPECT_EQ(MessageOf([&] { On<TQelEventQueTable>(connection_)->LoadNextEventQueEx(event); }),
            "LoadNextEventQueEx [LoadNextEventQueEx Returns True but adStateClosed]");
  EXPECT_EQ(event, nullptr);
}

TEST_F(QueueTables, AClaimAnswersTheRowJustClaimedEvenWhileTheWorkerHoldsAnother) {
  auto table = On<TQelNewTransTable>(connection_);
  ScopedClock clock(kNoon);
  for (int badge : {501, 502, 503})
    ASSERT_TRUE(table->AddNewTrans(std::to_string(badge), 0, kNoon - 60 * kMinute + badge * kMinute, 1, 7));
  std::shared_ptr<IQelNewTransEntry> first, second;
  ASSERT_TRUE(table->LoadNextNewTrans(first));
  ASSERT_TRUE(table->LoadNextNewTrans(second));  // the first is still held
  EXPECT_EQ(first->GetIdentifier(), "501");
  EXPECT_EQ(second->GetIdentifier(), "502");
  EXPECT_EQ(second->GetUniqueID(), 2);
  EXPECT_EQ(second->GetState(), entry_state::NewWithValues);
  EXPECT_EQ(second->GetDtTmStampAdd(), kNoon) << "the claim time";
  EXPECT_NEAR(second->GetDtTmStamp(), kNoon - 60 * kMinute + 502 * kMinute, 0.5 / MSecsPerDay);
  EXPECT_EQ(second->GetStation(), 7);
  EXPECT_NE(second->GetAction(), 0);
}

TEST_F(QueueTables, AClaimGoesStaleAfterFifteenMinutesOnTheServersClock) {
  ScopedClock clock(kNoon);
  auto worker = testing::Connected(database_);
  auto other = testing::Connected(database_);
  ASSERT_TRUE(On<TQelRequestTable>(connection_)->AddRequest(1, "352", 3));
  auto workers = On<TQelRequestTable>(worker);
  auto others = On<TQelRequestTable>(other);
  std::shared_ptr<IQelRequestEntry> taken;
  ASSERT_TRUE(workers->LoadNextRequest(taken));
  struct Case {
    const char* name;
    int minutes;
    bool takenAgain;
  };
  for (const Case& c : {Case{"10 minutes on", 10, false}, Case{"16 minutes on", 16, true}}) {
    SCOPED_TRACE(c.name);
    clock.Clock().Set(kNoon + c.minutes * kMinute);
    std::shared_ptr<IQelRequestEntry> again;
    EXPECT_EQ(others->LoadNextRequest(again), c.takenAgain);
    if (!c.takenAgain) continue;
    EXPECT_EQ(again->GetUniqueID(), taken->GetUniqueID());
    EXPECT_EQ(again->GetDTTMSTAMP(), kNoon + 16 * kMinute);
    EXPECT_NE(again->GetWORKSTATION(), taken->GetWORKSTATION());
  }
}

TEST_F(QueueTables, TheUnmatchedTablesTakeNewQueueEntriesBoundToTheNewQueue) {
  auto unmatched = On<TQelUnmatchedTransTable>(connection_);
  auto queue = On<TQelNewTransTable>(connection_);
  ASSERT_TRUE(unmatched->AddUnmatchedTrans("77", 0, kNoon, 1, 2, kNoon, "IMPORT"));
  ASSERT_TRUE(queue->AddNewTrans("88", 0, kNoon, 1, 2));  // the same key, 1, in the other table
  std::shared_ptr<IQelNewTransEntry> taken;
  ASSERT_TRUE(unmatched->LoadNextNewTrans(taken));
  EXPECT_EQ(taken->GetIdentifier(), "88");
  EXPECT_EQ(taken->GetTable()->GetTableName(), "NEWTRANSACTIONS");
  ASSERT_TRUE(taken->DeleteFromDB());
  EXPECT_EQ(Query("SELECT COUNT(*) FROM NEWTRANSACTIONS"), std::vector<std::string>{"0"});
  EXPECT_EQ(Query("SELECT IDENTIFIER FROM UNMATCHEDTRANS"), std::vector<std::string>{"77"});

  auto unmatchedEdits = On<TQelUnmatchedEditsTable>(connection_, 0);
  auto edits = On<TQelNewEditsTable>(connection_, 0);
  auto edit = edits->NewEntry();
  edit->SetIdentifier("99");
  ASSERT_TRUE(edit->Save());
  std::shared_ptr<IQelNewSupEditEntry> takenEdit;
  ASSERT_TRUE(unmatchedEdits->LoadNextNewEdit(takenEdit));
  EXPECT_EQ(takenEdit->GetTable()->GetTableName(), "NEWEDITS");
  EXPECT_EQ(takenEdit->GetIdentifier(), "99");

  // Its own queue is taken from its own table.
  std::shared_ptr<IQelNewTransEntry> own;
  ASSERT_TRUE(unmatched->LoadNextUnmatchedTrans(own));
  EXPECT_EQ(own->GetIdentifier(), "77");
  EXPECT_EQ(own->GetTable()->GetTableName(), "UNMATCHEDTRANS");
}

TEST_F(QueueTables, UnmatchedPunchesAreListedPurgedAndDeletedByTheirConditions) {
  auto unmatched = On<TQelUnmatchedTransTable>(connection_);
  const TDateTime march3 = EncodeDate(2014, 3, 3);
  struct Row {
    const char* identifier;
    int station;
    TDateTime stamp;
  };
  for (const Row& r :
       {Row{"11", 2, march3 - kMinute}, Row{"11", 1, march3}, Row{"12", 1, march3 + 2.5}, Row{"11", 1, march3 + 3}})
    ASSERT_TRUE(unmatched->AddUnmatchedTrans(r.identifier, 0, r.stamp, 1, r.station, kNoon, "CLK"));
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(unmatched->GetUnmatchedIdentifiers(list, 0));
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(IntfCast<IQelNewTransEntry>(list->GetItem(1))->GetIdentifier(), "12");
  ASSERT_TRUE(unmatched->GetUnmatchedTransInRange(0, list, march3 - 1, march3 + 10));
  std::vector<int> order;
  for (int i = 0; i < list->Count(); ++i) order.push_back(list->GetItem(i)->GetUniqueID());
  EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 1})) << "by station, then by time";

  // From 3 March 14:30 to 5 March 08:00: whole days, 3 March 00:00 up to 6 March.
  ASSERT_TRUE(unmatched->PurgeUnmatchedTrans(0, march3 + 14.5 / 24, march3 + 2 + 8.0 / 24));
  EXPECT_EQ(Query("SELECT UNIQUEID FROM UNMATCHEDTRANS ORDER BY UNIQUEID"), (std::vector<std::string>{"1", "4"}));
  ASSERT_TRUE(unmatched->DeleteUnmatchedTransForIdentifierAndStation("11", 1, 0));
  EXPECT_EQ(Query("SELECT UNIQUEID FROM UNMATCHEDTRANS"), std::vector<std::string>{"1"});
}

TEST_F(QueueTables, ServingARequestDeletesItsDuplicatesButNotItself) {
  auto requests = On<TQelRequestTable>(connection_);
  auto fresh = requests->NewEntry();
  EXPECT_EQ(fresh->GetIDENTIFIER(), "0");
  EXPECT_EQ(fresh->GetWORKSTATION(), 0);
  for (int copy = 0; copy < 3; ++copy) ASSERT_TRUE(requests->AddRequest(1, "352", 3));
  ASSERT_TRUE(requests->AddRequest(2, "352", 3));
  std::shared_ptr<IQelRequestEntry> served;
  ASSERT_TRUE(requests->LoadNextRequest(served));
  ASSERT_TRUE(requests->DeleteDuplicateRequests(served->GetIDENTIFIERTYPE(), served->GetIDENTIFIER(),
                                                served->GetREQUESTTYPE(), served->GetUniqueID()));
  EXPECT_EQ(Query("SELECT UNIQUEID, REQUESTTYPE FROM REQUESTS ORDER BY UNIQUEID"),
            (std::vector<std::string>{"1|1", "4|2"}));
  std::shared_ptr<IQelBaseList> pending;
  ASSERT_TRUE(requests->LoadDuplicateRequests(3, "352", 1, 0, pending));
  EXPECT_EQ(pending->Count(), 1);
  EXPECT_EQ(requests->GetRequestCount(), 2);
  std::int32_t first = 0;
  ASSERT_TRUE(requests->GetFirstRequestID(first));
  EXPECT_EQ(first, 1);
}

TEST_F(QueueTables, NewEditsSetTheLevelsInUseAndReadOldAndNewRecords) {
  for (int levels : {0, 2}) {
    SCOPED_TRACE(levels);
    auto edits = On<TQelNewEditsTable>(connection_, levels);
    auto row = edits->NewEntry();
    EXPECT_EQ(edits->IsFieldExcluded(edits->IndexOfField("PREVWG5")), levels < 2);
    EXPECT_EQ(row->GetPrevWG5(), 0);
  }
  auto edits = On<TQelNewEditsTable>(connection_, 4);
  ASSERT_TRUE(edits->NewEntry()->InsertFast());
  connection_->Execute("UPDATE NEWEDITS SET WG4 = 4, PREVWG4 = 14, WG5 = 5, PREVWG5 = 15, WG7 = 7");
  struct Case {
    const char* name;
    int fields;
    std::vector<int> levels;  // WG4, PREVWG4, WG5, PREVWG5, WG7 after the fill
  };
  for (const Case& c : {Case{"a 32-field record", 32, {0, 0, 0, 0, 0}}, Case{"35 fields", 35, {4, 14, 5, 0, 0}},
                        Case{"40 fields", 40, {4, 14, 5, 15, 7}}}) {
    SCOPED_TRACE(c.name);
    std::string columns;
    for (int i = 0; i < c.fields; ++i) columns += (i ? ", " : "") + edits->FieldName(i);
    auto rows = std::make_shared<ado::Recordset>();
    rows->Open("SELECT " + columns + " FROM NEWEDITS WHERE UNIQUEID = 1", connection_->GetADOConnection());
    auto row = edits->NewEntry();
    FillNewSupEditFromRecord(*row, *rows);
    EXPECT_EQ(row->GetUniqueID(), 1);
    EXPECT_EQ((std::vector<int>{row->GetWG4(), row->GetPrevWG4(), row->GetWG5(), row->GetPrevWG5(), row->GetWG7()}),
              c.levels);
  }
}

TEST_F(QueueTables, EventAndProcessQueueRowsCarryTheirBlobAndStayWithTheirContainer) {
  auto events = On<TQelEventQueTable>(connection_);
  auto event = events->NewEntry();
  event->SetDESCR(std::string(100, 'd'));
  const std::uint8_t bytes[] = {1, 2, 0, 255};
  event->WriteUSERDATA(bytes);
  ASSERT_TRUE(event->Save());
  std::shared_ptr<IQelEventQueEntry> taken;
  ASSERT_TRUE(events->LoadNextEventQueEx(taken));
  EXPECT_EQ(taken->GetDESCR(), std::string(80, 'd'));
  EXPECT_EQ(taken->GetUSERDATASize(), 4);
  std::uint8_t back[8] = {};
  EXPECT_TRUE(taken->ReadUSERDATA(back));
  EXPECT_EQ(back[3], 255);
  taken->WriteUSERDATA({});
  EXPECT_TRUE(taken->GetUSERDATA().IsNull());

  auto processes = On<TQelProcessQueTable>(connection_);
  for (const char* guid : {"{OTHER}", "{MINE}", "{MINE}"}) {
    auto row = processes->NewEntry();
    row->SetGUID(guid);
    ASSERT_TRUE(row->Save());
  }
  std::shared_ptr<IQelProcessQueEntry> mine;
  for (int expected : {2, 3}) {
    ASSERT_TRUE(processes->LoadNextProcessQueEx("{MINE}", mine));
    EXPECT_EQ(mine->GetUniqueID(), expected);
  }
  EXPECT_FALSE(processes->LoadNextProcessQueEx("{MINE}", mine));
  std::shared_ptr<IQelBaseList> listed;
  processes->ListForContainer("{MINE}", 0, listed);
  EXPECT_EQ(listed->Count(), 2) << "taken rows are listed too";
  processes->ListForContainer("{MINE}", 1, listed);
  EXPECT_EQ(listed->Count(), 1);
}

// ---- several workers ---------------------------------------------------------

constexpr int kRowsPerQueue = 60;

// Takes one entry of a queue and deletes it; the taken key, or 0 when the
// queue had nothing left.
using TakeOne = std::function<int(const std::shared_ptr<IQelDBConnection>&)>;

template <class Table, class Entry, class Load>
int TakeAndDelete(const std::shared_ptr<Table>& table, Load load) {
  std::shared_ptr<Entry> entry;
  if (!load(*table, entry)) return 0;
  const int id = entry->GetUniqueID();
  std::this_thread::sleep_for(std::chrono::microseconds(200));  // held for a moment while worked on
  if (!entry->DeleteFromDB()) throw Exception("delete failed");
  return id;
}

struct DrainedQueue {
  const char* table;
  TakeOne take;
};

const std::vector<DrainedQueue>& DrainedQueues() {
  static const std::vector<DrainedQueue> queues = {
      {"NEWTRANSACTIONS",
       [](const std::shared_ptr<IQelDBConnection>& c) {
         return TakeAndDelete<TQelNewTransTable, IQelNewTransEntry>(
             On<TQelNewTransTable>(c), [](auto& t, auto& e) { return t.LoadNextNewTrans(e); });
       }},
      {"NEWEDITS",
       [](const std::shared_ptr<IQelDBConnection>& c) {
         return TakeAndDelete<TQelNewEditsTable, IQelNewSupEditEntry>(
             On<TQelNewEditsTable>(c, 4), [](auto& t, auto& e) { return t.LoadNextNewEdit(e); });
       }},
      {"REQUESTS",
       [](const std::shared_ptr<IQelDBConnection>& c) {
         return TakeAndDelete<TQelRequestTable, IQelRequestEntry>(
             On<TQelRequestTable>(c), [](auto& t, auto& e) { return t.LoadNextRequest(e); });
       }},
      {"EVENTQUE",
       [](const std::shared_ptr<IQelDBConnection>& c) {
         return TakeAndDelete<TQelEventQueTable, IQelEventQueEntry>(On<TQelEventQueTable>(c), [](auto& t, auto& e) {
           try {
             return t.LoadNextEventQueEx(e);
           } catch (const Exception&) {
             return false;  // the event queue raises when it is empty
           }
         });
       }},
  };
  return queues;
}

// Drains every queue, recording each key taken in TAKEN; an error text, empty
// when all went well.
std::string Drain(const std::shared_ptr<IQelDBConnection>& connection, int worker) {
  try {
    for (const DrainedQueue& queue : DrainedQueues())
      while (const int id = queue.take(connection))
        connection->Execute("INSERT INTO TAKEN (QUEUE, ID, WORKER) VALUES ('" + std::string(queue.table) + "', " +
                            std::to_string(id) + ", " + std::to_string(worker) + ")");
    return {};
  } catch (const std::exception& e) {
    return e.what();
  }
}

class QueueDraining : public QueueTables {
 protected:
  void SetUp() override {
    QueueTables::SetUp();
    connection_->Execute("CREATE TABLE TAKEN (QUEUE varchar(20), ID int, WORKER int)");
    connection_->BeginTransaction();
    for (int i = 0; i < kRowsPerQueue; ++i) {
      ASSERT_TRUE(On<TQelNewTransTable>(connection_)->AddNewTrans(std::to_string(i), 0, kNoon, 1, 1));
      ASSERT_TRUE(On<TQelNewEditsTable>(connection_, 4)->NewEntry()->Save());
      ASSERT_TRUE(On<TQelRequestTable>(connection_)->AddRequest(1, std::to_string(i), 3));
      ASSERT_TRUE(On<TQelEventQueTable>(connection_)->NewEntry()->Save());
    }
    connection_->EndTransaction();
  }

  void ExpectEachRowTakenOnce() {
    for (const DrainedQueue& queue : DrainedQueues()) {
      SCOPED_TRACE(queue.table);
      const std::string n = std::to_string(kRowsPerQueue);
      EXPECT_EQ(
          Query(std::string("SELECT COUNT(*), COUNT(DISTINCT ID) FROM TAKEN WHERE QUEUE = '") + queue.table + "'"),
          std::vector<std::string>{n + "|" + n});
      EXPECT_EQ(Query(std::string("SELECT COUNT(*) FROM ") + queue.table), std::vector<std::string>{"0"});
    }
  }
};

TEST_F(QueueDraining, TwoConnectionsNeverTakeOneRowTwice) {
  EXPECT_EQ(testing::RunOnTwoThreads([&](int worker) {
              auto connection = testing::Connected(database_);
              return std::function<std::string()>([connection, worker] { return Drain(connection, worker); });
            }),
            "");
  ExpectEachRowTakenOnce();
}

TEST_F(QueueDraining, TwoProcessesNeverTakeOneRowTwice) {
  connection_.reset();  // no database handle crosses the fork
  EXPECT_EQ(testing::RunInTwoProcesses([&](int worker) {
              auto connection = testing::Connected(database_);
              return std::function<std::string()>([connection, worker] { return Drain(connection, worker); });
            }),
            "");
  connection_ = testing::Connected(database_);
  ExpectEachRowTakenOnce();
}

}  // namespace
}  // namespace korvane
