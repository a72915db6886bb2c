#include "platform/ado/connection.h"

#include <gtest/gtest.h>

#include <fstream>

#include "database/db_connection.h"
#include "database/result_set.h"
#include "database/schema_data.h"
#include "database/tests/test_connection.h"
#include "foundation/time/datetime.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "platform/ado/procedure.h"

namespace korvane {
namespace {

using testing::Connected;
using testing::FakeThreadConnection;
using testing::FlakyProcedure;
using testing::MessageOf;
using testing::Rows;
using testing::TempDatabase;

bool AnyContains(const std::vector<std::string>& lines, std::string_view text) {
  for (const auto& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST(Connection, ConnectsOverTheLayerAndLearnsTheBackend) {
  TempDatabase database;
  TQelDBConnection connection(std::make_shared<FakeThreadConnection>());
  EXPECT_FALSE(connection.IsConnected());
  EXPECT_EQ(connection.GetReturnValueName(), "RETURN_VALUE");
  const std::string text = database.ConnectionString() + ";User ID=sa;Password=s3cret";
  TraceCapture trace;
  ASSERT_TRUE(connection.Connect(text));
  EXPECT_TRUE(connection.IsConnected());
  EXPECT_EQ(connection.GetProviderType(), kProviderSQLServer);
  EXPECT_EQ(connection.GetProviderName(), "SQLite");
  EXPECT_TRUE(connection.IsSQLProvider());
  EXPECT_TRUE(connection.IsSQLServer2000());
  EXPECT_EQ(connection.GetReturnValueName(), "@RETURN_VALUE");
  EXPECT_EQ(connection.GetConnectionString(), text);
  EXPECT_EQ(connection.GetADOConnection()->CommandTimeout(), 180);
  EXPECT_EQ(trace.Messages().front(), "TQelDBConnection.Connect (00000000)");
  EXPECT_TRUE(trace.Contains("Connect 2 " + database.ConnectionString() + ";User ID=sa;Password="));
  EXPECT_FALSE(AnyContains(trace.Messages(), "s3cret"));

  EXPECT_TRUE(connection.Disconnect());
  EXPECT_FALSE(connection.IsConnected());
  EXPECT_FALSE(connection.Disconnect());
  EXPECT_THROW(connection.GetProviderName(), Exception);
  EXPECT_TRUE(connection.SetConnected(true));
  EXPECT_TRUE(connection.IsConnected());
}

TEST(Connection, AFailedOpenIsTracedAndAnswersFalse) {
  TQelDBConnection connection(std::make_shared<FakeThreadConnection>());
  TraceCapture trace;
  EXPECT_FALSE(connection.Connect("Provider=SQLOLEDB.1;Data Source=server;Password=s3cret"));
  EXPECT_FALSE(connection.IsConnected());
  EXPECT_EQ(connection.GetProviderType(), kProviderSQLServer);
  const std::vector<std::string> expected = {
      "TQelDBConnection.Connect (00000000)",
      "Description:Provider cannot be found. It may not be properly installed.",
      "Source:ADODB",
      "SQLState:",
      "Help:",
      "Err Number: 0x800a0e7a",
      "NativeError: 0x0000",
      "HelpContext: 0x0000",
      "Connect 2 Provider=SQLOLEDB.1;Data Source=server;Password=",
  };
  EXPECT_EQ(trace.Messages(), expected);
}

TEST(Connection, ExecuteTracesEveryStatementAndChainsItsErrors) {
  TempDatabase database;
  auto connection = Connected(database);
  connection->SetTraceTag("[job 7]");
  TraceCapture trace;
  EXPECT_TRUE(connection->Execute("CREATE TABLE T (A INT)"));
  EXPECT_TRUE(trace.Contains("[job 7] CREATE TABLE T (A INT)"));
  EXPECT_EQ(MessageOf([&] { connection->Execute("INSERT INTO NOWHERE VALUES (1)"); }),
            "TQelDBConnection.Execute [no such table: NOWHERE on INSERT INTO NOWHERE VALUES (1)]");
  EXPECT_TRUE(trace.Contains("SQLERR no such table: NOWHERE on INSERT INTO NOWHERE VALUES (1)"));
  trace.Clear();
  EXPECT_FALSE(connection->ExecuteQuiet("SELEC 1"));
  EXPECT_FALSE(connection->TryExecute("SELEC 1"));
  EXPECT_TRUE(trace.Contains("ExecuteQuiet (SELEC 1) [TQelDBConnection.Execute ["));
}

TEST(Connection, ScriptFilesRunAsOneBatch) {
  TempDatabase database;
  auto connection = Connected(database);
  const auto script = database.Directory() / "script.sql";
  std::ofstream(script) << "CREATE TABLE T (A INT)\r\nINSERT INTO T VALUES (1)\nINSERT INTO T VALUES (2)\n";
  EXPECT_TRUE(connection->ExecuteScriptFile(script.string()));
  EXPECT_EQ(Rows(*connection, "SELECT sum(A) FROM T"), std::vector<std::string>{"3"});
  // A script that is not there runs nothing and answers as an empty batch does.
  EXPECT_TRUE(connection->ExecuteScriptFile((database.Directory() / "missing.sql").string()));
  EXPECT_EQ(Rows(*connection, "SELECT sum(A) FROM T"), std::vector<std::string>{"3"});
}

TEST(Connection, ADeadlockIsTriedAgainOnlyOutsideATransaction) {
  const char* victim =
      "Transaction (Process ID 5) was deadlocked on lock resources with another process and has "
      "been chosen as the deadlock victim. Rerun the transaction.";
  struct Case {
    const char* name;
    const char* message;
    int failures;
    bool inTransaction;
    int expectedCalls;
    std::vector<std::string> avoidance;  // the retry lines traced
    bool succeeds;
  } cases[] = {
      {"three tries in all", victim, 5, false, 3, {"0", "1", "2"}, false},
      {"the second try succeeds", victim, 1, false, 2, {"0"}, true},
      {"only the lower-case word counts", "Deadlock found", 5, false, 1, {}, false},
      {"another error is not tried again", "Invalid column name", 5, false, 1, {}, false},
      {"inside a transaction one try", victim, 5, true, 1, {}, false},
  };
  TempDatabase database;
  auto connection = Connected(database);
  FlakyProcedure procedure(*connection);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlakyProcedure::calls = 0;
    FlakyProcedure::failures = c.failures;
    FlakyProcedure::message = c.message;
    if (c.inTransaction) connection->BeginTransaction();
    TraceCapture trace;
    if (c.succeeds) {
      EXPECT_TRUE(connection->Execute("EXEC test_flaky"));
    } else {
      EXPECT_EQ(MessageOf([&] { connection->Execute("EXEC test_flaky"); }),
                Format("TQelDBConnection.Execute [%s on EXEC test_flaky]", c.message));
    }
    EXPECT_EQ(FlakyProcedure::calls, c.expectedCalls);
    std::vector<std::string> avoidance;
    for (const auto& line : trace.Messages())
      if (line.rfind("Deadlock Avoidance ", 0) == 0) {
        EXPECT_EQ(line.substr(20), " on EXEC test_flaky");
        avoidance.push_back(line.substr(19, 1));
      }
    EXPECT_EQ(avoidance, c.avoidance);
    if (c.inTransaction) connection->AbortTransaction();
  }
}

// The trace line that announces the retry lets the blocking writer finish
// first, so the second try finds the database free.
TEST(Connection, ABusyDatabaseIsADeadlockThatTheNextTryGetsPast) {
  TempDatabase database;
  auto connection = Connected(database);
  connection->Execute("CREATE TABLE T (A INT)");
  connection->GetADOConnection()->SetCommandTimeout(1);
  ado::Connection blocker;
  blocker.Open(database.ConnectionString());
  blocker.BeginTrans();
  blocker.Execute("INSERT INTO T VALUES (1)");

  std::vector<std::string> lines;
  auto previous = SetTraceSink([&](std::string_view line) {
    lines.emplace_back(line);
    if (line.find("Deadlock Avoidance 0") != std::string_view::npos) blocker.CommitTrans();
  });
  bool ran = false;
  std::string failure;
  try {
    ran = connection->Execute("INSERT INTO T VALUES (2)");
  } catch (const std::exception& e) {
    failure = e.what();
  }
  SetTraceSink(previous);
  EXPECT_TRUE(ran) << failure;
  EXPECT_TRUE(AnyContains(lines, "deadlock")) << "the busy database was not reported as a deadlock";
  EXPECT_EQ(Rows(*connection, "SELECT sum(A) FROM T"), std::vector<std::string>{"3"});
}

TEST(Connection, TransactionsNestUnderNamesOfTheirDepth) {
  EXPECT_EQ(BuildTransactionName("PAYROLL-PC", 0, 1234), "XPAYROLL_PC_TD0_1234");
  EXPECT_EQ(BuildTransactionName("clock 2.site", 3, -77), "Xclock_2_site_TD3_77");

  TempDatabase database;
  auto connection = Connected(database);
  auto ado = connection->GetADOConnection();
  connection->Execute("CREATE TABLE T (A INT)");
  const std::string outer = connection->GetTransactionName();
  const std::string suffix = "_TD0_" + std::to_string(std::labs(CurrentThreadId()));
  ASSERT_EQ(outer.substr(outer.size() - suffix.size()), suffix);

  // A rollback finds its level by name on the server, so the names of both
  // levels are checked there.
  ASSERT_TRUE(connection->BeginTransaction());
  connection->Execute("INSERT INTO T VALUES (1)");
  ASSERT_TRUE(connection->BeginTransaction());
  EXPECT_EQ(connection->GetTransactionDepth(), 2);
  EXPECT_EQ(ado->TransactionCount(), 2);
  connection->Execute("INSERT INTO T VALUES (2)");
  EXPECT_TRUE(connection->AbortTransaction());  // the inner level only
  EXPECT_EQ(connection->GetTransactionDepth(), 1);
  EXPECT_EQ(Rows(*connection, "SELECT @@TRANCOUNT, sum(A) FROM T"), std::vector<std::string>{"1|1"});
  ASSERT_TRUE(connection->BeginTransaction());
  connection->Execute("INSERT INTO T VALUES (4)");
  EXPECT_TRUE(connection->EndTransaction());
  EXPECT_TRUE(connection->EndTransaction());
  EXPECT_EQ(connection->GetTransactionDepth(), 0);
  EXPECT_EQ(Rows(*connection, "SELECT @@TRANCOUNT, sum(A) FROM T"), std::vector<std::string>{"0|5"});
  ASSERT_TRUE(connection->BeginTransaction());
  ASSERT_TRUE(connection->BeginTransaction());
  connection->Execute("INSERT INTO T VALUES (8)");
  connection->SetTransactionDepth(1);  // a depth that does not match the server's levels
  EXPECT_TRUE(connection->AbortTransaction());
  EXPECT_EQ(Rows(*connection, "SELECT @@TRANCOUNT, sum(A) FROM T"), std::vector<std::string>{"0|5"});

  // Nothing open on either side: there is nothing to commit, and nothing lost.
  EXPECT_TRUE(connection->EndTransaction());
  // Levels counted here that the server no longer holds (it rolled them back):
  // the commit fails, the depth follows the server and a trace line says so.
  {
    TraceCapture trace;
    connection->SetTransactionDepth(2);
    EXPECT_FALSE(connection->EndTransaction());
    EXPECT_EQ(connection->GetTransactionDepth(), 0);
    EXPECT_TRUE(trace.Contains("the server holds no transaction at depth 2"));
  }
  // A transaction the server has but this object did not begin is not ended here.
  ado->BeginTrans();
  EXPECT_FALSE(connection->EndTransaction());
  EXPECT_FALSE(connection->AbortTransaction());
  EXPECT_EQ(connection->GetTransactionDepth(), 0);
  EXPECT_EQ(connection->GetTransactionName(), outer);
  ado->RollbackTrans();
}

TEST(Connection, ReadsTheServerClock) {
  TempDatabase database;
  auto connection = Connected(database);
  const TDateTime fixed = EncodeDate(2004, 3, 5) + EncodeTime(14, 7, 9, 250);
  ScopedClock clock(fixed);
  EXPECT_EQ(DateTimeToMSecs(connection->GetSQLServerDateTime()), DateTimeToMSecs(fixed));
  EXPECT_NEAR(connection->GetSQLServerUTCDateTime(), fixed, 1.0);
  connection->Disconnect();
  EXPECT_EQ(MessageOf([&] { connection->GetSQLServerDateTime(); }).rfind("GetSQLServerDateTime [", 0), 0u);
}

TEST(Connection, SharesAHolderAndConnectsAnUnopenedOne) {
  TempDatabase database;
  auto first = Connected(database);
  first->Execute("CREATE TABLE T (A INT)");
  TQelDBConnection second(std::make_shared<FakeThreadConnection>());
  second.SetThreadConnectionObj(first->GetThreadConnectionObj());
  EXPECT_EQ(second.GetADOConnection(), first->GetADOConnection());
  first->BeginTransaction();
  second.Execute("INSERT INTO T VALUES (1)");
  first->AbortTransaction();  // one connection, one transaction
  EXPECT_EQ(Rows(second, "SELECT count(*) FROM T"), std::vector<std::string>{"0"});

  TQelDBConnection third(std::make_shared<FakeThreadConnection>());
  third.SetConnectionString(database.ConnectionString());
  third.SetThreadConnectionObj(std::make_shared<FakeThreadConnection>());
  EXPECT_TRUE(third.IsConnected());

  TQelDBConnection adopting(std::make_shared<FakeThreadConnection>());
  adopting.SetADOConnection(first->GetADOConnection());
  EXPECT_EQ(adopting.GetConnectionString(), database.ConnectionString());
  EXPECT_TRUE(adopting.IsConnected());
  EXPECT_EQ(adopting.GetReturnValueName(), "@RETURN_VALUE");
}

TEST(Connection, DigestText) {
  TQelDBConnection connection(std::make_shared<FakeThreadConnection>());
  EXPECT_EQ(connection.GetMD5Text("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(connection.GetMD5Text(""), "D41D8CD98F00B204E9800998ECF8427E");
}

}  // namespace
}  // namespace korvane
