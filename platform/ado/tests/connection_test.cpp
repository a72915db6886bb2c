#include "platform/ado/connection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "foundation/core/trace.h"
#include "platform/ado/error.h"
#include "platform/ado/field.h"
#include "platform/ado/recordset.h"
#include "platform/ado/tests/test_database.h"

namespace korvane::ado {
namespace {

using testing::Rows;
using testing::TempDatabase;

TEST(Connection, OpensTheFileTheStringNamesAndReportsTheBackend) {
  TempDatabase database;
  Connection connection;
  const std::string text = database.ConnectionString() + ";Persist Security Info=False;Application Name=Korvane";
  EXPECT_EQ(connection.State(), adStateClosed);
  connection.Open(text);
  EXPECT_EQ(connection.State(), adStateOpen);
  EXPECT_EQ(connection.ConnectionString(), text);
  EXPECT_EQ(connection.Property("DBMS Name").AsString(), testing::OnPostgres() ? "PostgreSQL" : "SQLite");
  EXPECT_EQ(connection.Property("dbms version").AsString(),
            testing::OnPostgres() ? Rows(connection, "SELECT current_setting('server_version_num')").front()
                                  : std::string(sqlite3_libversion()));
  EXPECT_THROW(connection.Property("Server Name"), EOleException);
  if (testing::OnPostgres()) return;
  // The file is in write-ahead-log mode, so readers never wait for a writer.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(database.Path().c_str(), &raw), SQLITE_OK);
  sqlite3_stmt* mode = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
  sqlite3_finalize(mode);
  sqlite3_close(raw);
  EXPECT_THROW(connection.SetConnectionString("x"), EOleException);
  connection.Close();
  EXPECT_EQ(connection.State(), adStateClosed);
  EXPECT_THROW(connection.Property("DBMS Name"), EOleException);
}

TEST(Connection, RefusesStringsItCannotOpenAndKeepsTheErrors) {
  struct Case {
    const char* name;
    std::string text;
    std::int32_t number;
  } cases[] = {
      {"other provider", "Provider=SQLOLEDB.1;Data Source=server;Password=secret", kErrProviderNotFound},
      {"no provider", "Data Source=x.db;Password=secret", kErrProviderNotFound},
      {"no file", "Provider=SQLite;Password=secret", kErrProviderFailure},
      {"no directory", "Provider=SQLite;Data Source=/nonexistent/dir/x.db;Pwd=secret", kErrProviderFailure},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Connection connection;
    try {
      connection.Open(c.text);
      ADD_FAILURE() << "opened";
    } catch (const EOleException& e) {
      EXPECT_EQ(e.ErrorCode(), c.number);
      EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
      ASSERT_EQ(connection.Errors().Count(), 1);
      EXPECT_EQ(connection.Errors().Item(0).Description, e.what());
    }
    EXPECT_EQ(connection.State(), adStateClosed);
  }
}

TEST(Connection, ADirectoryDataSourceIsAServerWhoseCatalogMustExist) {
  if (testing::OnPostgres()) GTEST_SKIP() << "a directory stands for a server of the embedded backend only";
  TempDatabase database;
  const std::filesystem::path server = database.Directory() / "server";
  std::filesystem::create_directories(server);
  const std::string base = "Provider=sqloledb;Persist Security Info=False;Data Source=" + server.string();
  struct Case {
    std::string text;
    bool opens;
  } cases[] = {
      {base + ";Initial Catalog=Korvane;Network Library=DBMSSOCN;Application Name=x", false},
      {base + ";Trusted_Connection=No", true},  // the server alone
      {base + ";Initial Catalog=../server/Korvane", false},
      {"Provider=sqloledb;Data Source=" + (server / "NoServer").string(), false},  // never made as a file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Connection connection;
    if (c.opens) {
      EXPECT_NO_THROW(connection.Open(c.text));
    } else {
      EXPECT_THROW(connection.Open(c.text), EOleException);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(server / "Korvane.db"));
  EXPECT_FALSE(std::filesystem::exists(server / "NoServer"));
  Connection maker;
  maker.Open("Provider=SQLite;Data Source=" + (server / "Korvane.db").string());
  maker.Close();
  Connection connection;
  EXPECT_NO_THROW(connection.Open(base + ";Initial Catalog=Korvane"));
}

TEST(Connection, RedactsEveryPasswordItem) {
  struct Case {
    const char* text;
    const char* redacted;
  } cases[] = {
      {"Provider=SQLite;Data Source=a.db;Password=secret;User ID=sa",
       "Provider=SQLite;Data Source=a.db;Password=;User ID=sa"},
      {"Pwd=\"se;cret\";Data Source=a.db", "Pwd=;Data Source=a.db"},
      {"Provider=X;Jet OLEDB:Database Password='p''w'", "Provider=X;Jet OLEDB:Database Password="},
      {"Provider=SQLite;Data Source=a.db", "Provider=SQLite;Data Source=a.db"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Connection::RedactPassword(c.text), c.redacted);
  }
}

TEST(Connection, ErrorsCarryTheServerNumbers) {
  TempDatabase database;
  auto connection = database.Connect();
  connection->Execute("CREATE TABLE T (K INT NOT NULL UNIQUE, R INT REFERENCES T(K))");
  connection->Execute("INSERT INTO T (K) VALUES (1)");
  struct Case {
    const char* sql;
    std::int32_t native;
    std::int32_t number;
    const char* state;
  } cases[] = {
      {"INSERT INTO T (K) VALUES (1)", 2627, kErrIntegrityViolation, "23000"},
      {"INSERT INTO T (K) VALUES (NULL)", 515, kErrIntegrityViolation, "23000"},
      {"INSERT INTO T (K, R) VALUES (2, 99)", 547, kErrIntegrityViolation, "23000"},
      {"SELECT 'unclosed", 102, kErrInCommand, "42000"},
      // The server names a missing table; the embedded database only reports an error.
      {"SELECT * FROM NOWHERE", testing::OnPostgres() ? 208 : 1, kErrInCommand,
       testing::OnPostgres() ? "42S02" : "42000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_THROW(connection->Execute(c.sql), EOleException);
    ASSERT_EQ(connection->Errors().Count(), 1);
    const Error& error = connection->Errors().Item(0);
    EXPECT_EQ(error.NativeError, c.native);
    EXPECT_EQ(error.Number, c.number);
    EXPECT_EQ(error.SQLState, c.state);
  }
  connection->Errors().Clear();
  EXPECT_EQ(connection->Errors().Count(), 0);
  EXPECT_THROW(connection->Errors().Item(0), EOleException);
}

TEST(Connection, ExecuteAnswersRowsAffectedAndNoRecordset) {
  TempDatabase database;
  auto connection = database.Connect();
  connection->Execute("CREATE TABLE T (A INT)");
  long affected = 0;
  auto none = connection->Execute("INSERT INTO T VALUES (1), (2), (3)", &affected, adCmdText | adExecuteNoRecords);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(affected, 3);
  auto closed = connection->Execute("UPDATE T SET A = A + 1 WHERE A > 1", &affected);
  ASSERT_NE(closed, nullptr);
  EXPECT_EQ(closed->State(), adStateClosed);
  EXPECT_EQ(affected, 2);
  connection->Execute("SELECT A FROM T", &affected);
  EXPECT_EQ(affected, -1);
  connection->Close();
  EXPECT_THROW(connection->Execute("SELECT 1"), EOleException);
  connection->Open();
  EXPECT_EQ(Rows(*connection, "SELECT sum(A) FROM T"), std::vector<std::string>{"8"});
}

TEST(Connection, TransactionsNestAndRollBackOneLevel) {
  TempDatabase database;
  auto connection = database.Connect();
  connection->Execute("CREATE TABLE T (A INT)");
  EXPECT_EQ(connection->BeginTrans(), 1);
  connection->Execute("INSERT INTO T VALUES (1)");
  EXPECT_EQ(connection->BeginTrans(), 2);
  connection->Execute("INSERT INTO T VALUES (2)");
  EXPECT_EQ(connection->TransactionCount(), 2);
  connection->RollbackTrans();
  EXPECT_EQ(Rows(*connection, "SELECT @@TRANCOUNT, sum(A) FROM T"), std::vector<std::string>{"1|1"});
  connection->CommitTrans();
  EXPECT_EQ(connection->TransactionCount(), 0);
  EXPECT_THROW(connection->CommitTrans(), EOleException);
  EXPECT_EQ(connection->Errors().Item(0).NativeError, 3902);
  // What a transaction left open is undone when the connection closes.
  connection->BeginTrans();
  connection->Execute("INSERT INTO T VALUES (50)");
  connection->Close();
  connection->Open();
  EXPECT_EQ(Rows(*connection, "SELECT sum(A) FROM T"), std::vector<std::string>{"1"});
}

TEST(Connection, SeesATableAnotherConnectionCreatedAfterAFailedTry) {
  TempDatabase database;
  auto first = database.Connect();
  auto second = database.Connect();
  const char* insert = "INSERT INTO LATE VALUES ('x')";
  EXPECT_THROW(first->Execute(insert), EOleException);
  second->Execute("CREATE TABLE LATE (UNIQUEID INT IDENTITY(5,1) PRIMARY KEY, NAME VARCHAR(10))");
  first->Execute(insert);
  EXPECT_EQ(Rows(*first, "SELECT UNIQUEID, NAME, @@IDENTITY FROM LATE"), std::vector<std::string>{"5|x|5"});
}

// A password travels to the server whole, whatever it holds, and never into
// a trace; a wrong one is refused. (The server checks passwords on its TCP
// port; the embedded database has none to check.)
TEST(Connection, APasswordWithSeparatorsAndQuotesReachesTheServerAndNoTrace) {
  if (!testing::OnPostgres()) GTEST_SKIP() << "the embedded database checks no passwords";
  const std::string password = "p;w='x' \\ Data Source=elsewhere";
  std::string literal;
  for (char c : password) literal += c == '\'' ? std::string("''") : std::string(1, c);
  TempDatabase database;
  testing::RunOnCluster("DROP ROLE IF EXISTS korvane_secret_user");
  testing::RunOnCluster("CREATE ROLE korvane_secret_user LOGIN PASSWORD '" + literal + "'");
  const std::string port = testing::PostgresDataSource().substr(testing::PostgresDataSource().rfind(':'));
  auto connectAs = [&](const std::string& pwd) {
    std::string quoted = "\"";
    for (char c : pwd) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += "\"";
    Connection connection;
    connection.Open("Provider=PostgreSQL;Data Source=127.0.0.1" + port + ";Initial Catalog=" + database.Catalog() + ";User ID=" +
                    "korvane_secret_user;Password=" + quoted);
    return Rows(connection, "SELECT 1");
  };
  TraceCapture trace;
  EXPECT_NO_THROW(connectAs(password));
  try {
    connectAs(password + "x");
    ADD_FAILURE() << "a wrong password was accepted";
  } catch (const EOleException& e) {
    EXPECT_EQ(std::string(e.what()).find("p;w="), std::string::npos) << e.what();
  }
  for (const auto& line : trace.Lines()) EXPECT_EQ(line.find("p;w="), std::string::npos) << line;
  testing::RunOnCluster("DROP ROLE korvane_secret_user");
}

}  // namespace
}  // namespace korvane::ado
