#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "database/database_procedures.h"
#include "database/resources/library_resources.h"
#include "database/schema_data.h"
#include "database/tests/procedure_test_support.h"
#include "database/tests/test_connection.h"
#include "foundation/sql/canonical_date.h"
#include "foundation/text/text.h"
#include "foundation/time/datetime.h"
#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/error.h"
#include "platform/ado/parameter.h"

namespace korvane {
namespace {

using dbtest::CallProcedure;
using dbtest::CallResult;
using dbtest::Rows;
using dbtest::SqlDate;

struct ProcedureResource {
  const char* Resource;
  const char* Procedure;
};

constexpr ProcedureResource kProcedures[] = {
    {"NEXTNE", "NEXTNEWEDIT"},
    {"NEXTNT", "NEXTNEWTRANSACTION"},
    {"NEXTEQ", "NEXTEVENTQUE"},
    {"NEXTPQ", "NEXTPROCESSQUE"},
    {"NEXTR", "NEXTREQUEST"},
    {"NEXTUE", "NEXTUNMATCHEDEDIT"},
    {"NEXTUT", "NEXTUNMATCHEDTRANS"},
    {"SPAGRET", "spa_GetRangedEventTotals"},
    {"SPAGETFU", "spaGetFirstUse"},
    {"SPAGETRE", "spa_GetRangedEvents"},
    {"SPAGETE", "spa_GetEdits"},
    {"SPAGRPD", "spa_GetRangedPDs"},
    {"SPAGRPDT", "spa_GetRangedPDTotals"},
};

// Installs a procedure as the connection does: drop, run the text, grant.
void Install(ado::Connection& connection, const ProcedureResource& procedure) {
  try {
    connection.Execute(std::string("DROP PROCEDURE ") + procedure.Procedure);
  } catch (const ado::EOleException&) {
  }
  const auto text = FindMemoDataResource(procedure.Resource);
  ASSERT_TRUE(text.has_value()) << procedure.Resource;
  connection.Execute(std::string(*text));
  connection.Execute(std::string("GRANT EXECUTE ON ") + procedure.Procedure + " TO KorvaneRole");
}

const TQelDBTableDefinition* const kTables[] = {
    &schema::NEWEDITS(),    &schema::NEWTRANSACTIONS(), &schema::EVENTQUE(),         &schema::PROCESSQUE(),
    &schema::REQUESTS(),    &schema::UNMATCHEDEDITS(),  &schema::UNMATCHEDTRANS(),   &schema::EXCEPTIONHIST(),
    &schema::EMPLOYEES(),   &schema::EMPSTATUSHIST(),   &schema::EMPACTSTATUSHIST(), &schema::BENHIST(),
    &schema::SUPEDITHIST(), &schema::PAYDESHIST(),
};

class ProceduresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterDatabaseProcedures();
    connection_ = database_.Connect();
    for (const auto* table : kTables) connection_->Execute(dbtest::CreateTableStatement(*table));
    for (const auto& procedure : kProcedures) Install(*connection_, procedure);
  }

  void Execute(const std::string& sql) { connection_->Execute(sql); }

  dbtest::TempDatabase database_;
  std::shared_ptr<ado::Connection> connection_;
};

TEST(LibraryResources, ProcedureTextsAreFoundByTypeAndName) {
  for (const auto& procedure : kProcedures) {
    SCOPED_TRACE(procedure.Resource);
    const auto text = FindMemoDataResource(procedure.Resource);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->rfind("CREATE PROCEDURE " + std::string(procedure.Procedure) + " ", 0), 0u);
    const auto lower = FindLibraryResource("memodata", AsciiLowerCase(procedure.Resource));
    ASSERT_TRUE(lower.has_value());
    EXPECT_EQ(lower->data(), text->data());
  }
  EXPECT_FALSE(FindMemoDataResource("NEXTX").has_value());
  EXPECT_FALSE(FindMemoDataResource("NEXTN").has_value());
  EXPECT_FALSE(FindLibraryResource("HELPDATA", "NEXTNE").has_value());
}

// The parameter names a procedure's text declares, before its AS.
std::vector<std::string> DeclaredParameters(std::string_view text) {
  std::vector<std::string> names;
  const std::string_view header = text.substr(0, text.find(" AS\n"));
  for (std::size_t at = header.find('@'); at != std::string_view::npos; at = header.find('@', at + 1)) {
    std::size_t end = at + 1;
    while (end < header.size() && (std::isalnum(static_cast<unsigned char>(header[end])) || header[end] == '_')) ++end;
    names.emplace_back(header.substr(at, end - at));
  }
  return names;
}

TEST_F(ProceduresTest, EveryTextInstallsItsProcedureWithTheRoutinesParameters) {
  RegisterDatabaseProcedures();  // a second registration changes nothing
  for (const auto& procedure : kProcedures) {
    SCOPED_TRACE(procedure.Procedure);
    Install(*connection_, procedure);
    EXPECT_EQ(Rows(*connection_,
                   std::string("SELECT OBJECTPROPERTY(OBJECT_ID('") + procedure.Procedure + "'), 'IsProcedure')"),
              std::vector<std::string>{"1"});
    ado::Command command;
    command.SetActiveConnection(connection_);
    command.SetCommandText(procedure.Procedure);
    command.SetCommandType(ado::adCmdStoredProc);
    command.Parameters().Refresh();
    std::vector<std::string> described;
    for (long i = 1; i < command.Parameters().Count(); ++i) described.push_back(command.Parameters().Item(i).Name());
    EXPECT_EQ(described, DeclaredParameters(*FindMemoDataResource(procedure.Resource)));
  }
}

// ---- queue claims ----------------------------------------------------------

struct Queue {
  const char* Procedure;
  const char* Table;
  const char* Owner;
  const char* Stamp;
};

constexpr Queue kExpiringQueues[] = {
    {"NEXTNEWEDIT", "NEWEDITS", "ACTION", "DTTMSTAMPADD"},
    {"NEXTNEWTRANSACTION", "NEWTRANSACTIONS", "ACTION", "DTTMSTAMPADD"},
    {"NEXTEVENTQUE", "EVENTQUE", "ACTION", "DTTMSTAMPADD"},
    {"NEXTREQUEST", "REQUESTS", "WORKSTATION", "DTTMSTAMP"},
    {"NEXTUNMATCHEDEDIT", "UNMATCHEDEDITS", "ACTION", "DTTMSTAMPADD"},
    {"NEXTUNMATCHEDTRANS", "UNMATCHEDTRANS", "ACTION", "DTTMSTAMPADD"},
};

// A session number no connection of these tests holds.
constexpr int kOtherProcess = 30000;

const TDateTime kNoon = EncodeDate(2004, 3, 5) + EncodeTime(12, 0, 0, 0);
constexpr TDateTime kMinute = 1.0 / MinsPerDay;

std::string Stamp(TDateTime value) { return "'" + FormatCanonicalDate(value) + "'"; }

// The UNIQUEID of each row a claim answered.
std::vector<int> ClaimedIds(const CallResult& result) {
  std::vector<int> ids;
  for (const auto& row : result.Values) ids.push_back(row.at(0).AsInteger());
  return ids;
}

// A column of the first row a call answered.
std::string ValueOf(const CallResult& result, const std::string& column) {
  for (std::size_t i = 0; i < result.Columns.size(); ++i)
    if (result.Columns[i] == column && !result.Values.empty()) return VarToStr(result.Values[0].at(i));
  return "(no " + column + ")";
}

TEST_F(ProceduresTest, ClaimsTakeTheOldestFreeRowAndTakeOverClaimsOlderThanFifteenMinutes) {
  ScopedClock clock(kNoon);
  auto second = database_.Connect();
  const std::string a = std::to_string(connection_->SessionId());
  const std::string b = std::to_string(second->SessionId());
  for (const Queue& queue : kExpiringQueues) {
    SCOPED_TRACE(queue.Procedure);
    clock.Clock().Set(kNoon);
    const std::string table = queue.Table;
    const std::string columns = std::string(" (") + queue.Owner + ", " + queue.Stamp + ") VALUES ";
    // Row 1 was claimed five minutes ago by another process; rows 2 and 3 are free.
    Execute("INSERT INTO " + table + columns + "(" + std::to_string(kOtherProcess) + ", " + Stamp(kNoon - 5 * kMinute) +
            ")");
    Execute("INSERT INTO " + table + columns + "(0, NULL)");
    Execute("INSERT INTO " + table + columns + "(0, " + Stamp(kNoon - 60 * kMinute) + ")");

    CallResult claim = CallProcedure(connection_, queue.Procedure, {Variant(1)});
    EXPECT_EQ(claim.ReturnValue, 1);
    EXPECT_EQ(ClaimedIds(claim), std::vector<int>{2});
    EXPECT_EQ(ValueOf(claim, queue.Owner), a);  // the whole row, as the caller's
    claim = CallProcedure(second, queue.Procedure, {Variant(1)});
    EXPECT_EQ(ClaimedIds(claim), std::vector<int>{3});
    // Nothing is left that may be taken.
    claim = CallProcedure(connection_, queue.Procedure, {Variant(1)});
    EXPECT_EQ(claim.ReturnValue, 0);
    EXPECT_FALSE(claim.HasResult);

    // Twenty minutes on, every claim may be taken over, the oldest row first;
    // the caller is answered its first row.
    clock.Clock().Advance(20 * kMinute);
    claim = CallProcedure(second, queue.Procedure, {Variant(1)});
    EXPECT_EQ(claim.ReturnValue, 1);
    EXPECT_EQ(ClaimedIds(claim), std::vector<int>{1});
    claim = CallProcedure(connection_, queue.Procedure, {Variant(1)});
    EXPECT_EQ(ClaimedIds(claim), std::vector<int>{2});
    EXPECT_EQ(Rows(*connection_, "SELECT UNIQUEID, " + std::string(queue.Owner) + ", " + queue.Stamp + " FROM " +
                                     table + " ORDER BY UNIQUEID"),
              (std::vector<std::string>{"1|" + b + "|2004-03-05 12:20:00.000", "2|" + a + "|2004-03-05 12:20:00.000",
                                        "3|" + b + "|2004-03-05 12:00:00.000"}));
  }
}

TEST_F(ProceduresTest, AClaimIsTakenOverOnlyWhenMoreThanFifteenMinutesAway) {
  ScopedClock clock(kNoon);
  const int me = connection_->SessionId();
  struct Case {
    const char* name;
    int owner;
    const char* stamp;  // SQL
    bool taken;
  };
  const std::string noon = "2004-03-05 12:00";
  const Case cases[] = {
      {"claimed 10 minutes ago", kOtherProcess, "2004-03-05 11:50", false},
      {"claimed exactly 15 minutes ago", kOtherProcess, "2004-03-05 11:45", false},
      {"claimed 15 minutes and a second ago", kOtherProcess, "2004-03-05 11:44:59", true},
      {"claimed 20 minutes ago", kOtherProcess, "2004-03-05 11:40", true},
      {"claimed yesterday", kOtherProcess, "2004-03-04 12:00", true},
      {"claimed 10 minutes ahead", kOtherProcess, "2004-03-05 12:10", false},
      {"claimed 20 minutes ahead", kOtherProcess, "2004-03-05 12:20", true},
      {"claimed with no time", kOtherProcess, nullptr, true},
      {"free with a fresh time", 0, "2004-03-05 11:59", true},
  };
  for (const Queue& queue : {kExpiringQueues[2], kExpiringQueues[3]}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(queue.Procedure) + ": " + c.name);
      const std::string table = queue.Table;
      Execute("DELETE FROM " + table);
      Execute("INSERT INTO " + table + " (" + queue.Owner + ", " + queue.Stamp + ") VALUES (" +
              std::to_string(c.owner) + ", " + (c.stamp ? SqlDate(c.stamp) : "NULL") + ")");
      const CallResult claim = CallProcedure(connection_, queue.Procedure, {Variant(7)});
      EXPECT_EQ(claim.ReturnValue, c.taken ? 1 : 0);
      EXPECT_EQ(claim.HasResult, c.taken);
      EXPECT_EQ(Rows(*connection_, "SELECT " + std::string(queue.Owner) + " FROM " + table),
                std::vector<std::string>{std::to_string(c.taken ? me : c.owner)});
    }
  }
}

TEST_F(ProceduresTest, ProcessQueueClaimsFreeRowsOfItsGuidAndNeverTakesOverAClaim) {
  ScopedClock clock(kNoon);
  const std::string guid = "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";
  const std::string other = "{11111111-2222-3333-4444-555555555555}";
  Execute("INSERT INTO PROCESSQUE (GUID, ACTION, DTTMSTAMPADD) VALUES ('" + guid + "', " +
          std::to_string(kOtherProcess) + ", '2004-03-01 00:00:00.000')");
  Execute("INSERT INTO PROCESSQUE (GUID, ACTION) VALUES ('" + other + "', 0)");
  Execute("INSERT INTO PROCESSQUE (GUID, ACTION) VALUES ('" + guid + "', 0)");
  Execute("INSERT INTO PROCESSQUE (GUID, ACTION) VALUES ('" + guid + "', 0)");
  auto second = database_.Connect();

  CallResult claim = CallProcedure(connection_, "NEXTPROCESSQUE", {Variant(guid)});
  EXPECT_EQ(claim.ReturnValue, 1);
  EXPECT_EQ(ClaimedIds(claim), std::vector<int>{3});
  claim = CallProcedure(second, "NEXTPROCESSQUE", {Variant(guid)});
  EXPECT_EQ(ClaimedIds(claim), std::vector<int>{4});
  Execute("DELETE FROM PROCESSQUE WHERE UNIQUEID IN (3, 4)");
  // Row 1 has been held for days by another process: it stays there.
  claim = CallProcedure(second, "NEXTPROCESSQUE", {Variant(guid)});
  EXPECT_EQ(claim.ReturnValue, 0);
  EXPECT_FALSE(claim.HasResult);
  for (const Variant& unknown : {Variant("{00000000-0000-0000-0000-000000000000}"), Variant::Null()}) {
    SCOPED_TRACE(VarToStr(unknown));
    EXPECT_EQ(CallProcedure(second, "NEXTPROCESSQUE", {unknown}).ReturnValue, 0);
  }
  claim = CallProcedure(second, "NEXTPROCESSQUE", {Variant(other)});
  EXPECT_EQ(ClaimedIds(claim), std::vector<int>{2});
  EXPECT_EQ(Rows(*connection_, "SELECT UNIQUEID, ACTION, DTTMSTAMPADD FROM PROCESSQUE ORDER BY UNIQUEID"),
            (std::vector<std::string>{"1|30000|2004-03-01 00:00:00.000",
                                      "2|" + std::to_string(second->SessionId()) + "|2004-03-05 12:00:00.000"}));
}

// ---- draining a queue from two places ---------------------------------------

constexpr int kQueueRows = 150;

// Takes rows off EVENTQUE until none is left to take, recording each in TAKEN
// before deleting it; a row stays claimed for a moment while it is worked on,
// so the other worker meets claimed rows. Answers an error text, empty when
// all went well.
std::string DrainEventQueue(ado::Connection& connection, int worker) {
  try {
    auto self = std::shared_ptr<ado::Connection>(&connection, [](ado::Connection*) {});
    for (;;) {
      const CallResult claim = CallProcedure(self, "NEXTEVENTQUE", {Variant(worker)});
      if (claim.ReturnValue == 0) return {};
      if (claim.Values.size() != 1) return "a claim answered " + std::to_string(claim.Values.size()) + " rows";
      const std::string id = claim.Values[0].at(0).AsString();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      connection.Execute("INSERT INTO TAKEN (ID, WORKER) VALUES (" + id + ", " + std::to_string(worker) + ")");
      connection.Execute("DELETE FROM EVENTQUE WHERE UNIQUEID = " + id);
    }
  } catch (const std::exception& e) {
    return e.what();
  }
}

class QueueDrainTest : public ProceduresTest {
 protected:
  void SetUp() override {
    ProceduresTest::SetUp();
    Execute("CREATE TABLE TAKEN (ID int, WORKER int)");
    connection_->BeginTrans();
    for (int i = 0; i < kQueueRows; ++i)
      Execute("INSERT INTO EVENTQUE (EVENTTYPE, DESCR, ACTION) VALUES (1, 'event " + std::to_string(i) + "', 0)");
    connection_->CommitTrans();
  }

  // Every row was taken exactly once and the queue is empty.
  void ExpectEachRowTakenOnce() {
    EXPECT_EQ(Rows(*connection_, "SELECT count(*), count(DISTINCT ID), min(ID), max(ID) FROM TAKEN"),
              std::vector<std::string>{std::to_string(kQueueRows) + "|" + std::to_string(kQueueRows) + "|1|" +
                                       std::to_string(kQueueRows)});
    EXPECT_EQ(Rows(*connection_, "SELECT count(*) FROM EVENTQUE"), std::vector<std::string>{"0"});
  }
};

TEST_F(QueueDrainTest, TwoConnectionsOnTwoThreadsNeverTakeOneRow) {
  EXPECT_EQ(testing::RunOnTwoThreads([&](int worker) {
              std::shared_ptr<ado::Connection> connection = database_.Connect();
              return std::function<std::string()>(
                  [connection, worker] { return DrainEventQueue(*connection, worker); });
            }),
            "");
  ExpectEachRowTakenOnce();
}

TEST_F(QueueDrainTest, SeveralProcessesNeverTakeOneRow) {
  constexpr int kChildren = 3;
  // No database handle may cross the fork: each side opens its own.
  connection_.reset();
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> children;
  for (int worker = 2; worker < 2 + kChildren; ++worker) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      int status = 1;
      try {
        auto connection = database_.Connect();
        char byte = 0;
        if (write(ready[1], "r", 1) == 1 && read(go[0], &byte, 1) == 1)
          status = DrainEventQueue(*connection, worker).empty() ? 0 : 1;
      } catch (...) {
      }
      _exit(status);
    }
    children.push_back(child);
  }
  auto connection = database_.Connect();
  char byte = 0;
  for (int k = 0; k < kChildren; ++k) EXPECT_EQ(read(ready[0], &byte, 1), 1) << "a child did not connect";
  for (int k = 0; k < kChildren; ++k) EXPECT_EQ(write(go[1], "g", 1), 1);
  const std::string failure = DrainEventQueue(*connection, 1);
  for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a child failed to drain";
  }
  EXPECT_EQ(failure, "");
  connection_ = connection;
  ExpectEachRowTakenOnce();
}

}  // namespace
}  // namespace korvane
