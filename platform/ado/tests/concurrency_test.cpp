#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include "platform/ado/connection.h"
#include "platform/ado/error.h"
#include "platform/ado/field.h"
#include "platform/ado/recordset.h"
#include "platform/ado/tests/test_database.h"

namespace korvane::ado {
namespace {

using testing::OnPostgres;
using testing::Rows;
using testing::TempDatabase;

TEST(Concurrency, ABusyDatabaseIsADeadlockForTheOneThatGivesUp) {
  TempDatabase database;
  auto holder = database.Connect();
  holder->Execute("CREATE TABLE T (A INT)");
  holder->Execute("INSERT INTO T VALUES (0)");
  auto other = database.Connect();
  other->SetCommandTimeout(1);

  holder->BeginTrans();
  holder->Execute("UPDATE T SET A = 1");
  // The embedded database has one writer at a time; the server locks rows.
  const std::vector<const char*> blocked =
      OnPostgres() ? std::vector<const char*>{"UPDATE T SET A = 2", "DELETE FROM T"}
                   : std::vector<const char*>{"INSERT INTO T VALUES (2)", "BEGIN TRAN"};
  for (const char* sql : blocked) {
    SCOPED_TRACE(sql);
    try {
      other->Execute(sql);
      ADD_FAILURE() << "not blocked";
    } catch (const EOleException& e) {
      EXPECT_EQ(e.NativeError(), kNativeDeadlock);
      EXPECT_NE(std::string(e.what()).find("deadlock"), std::string::npos) << e.what();
      ASSERT_EQ(other->Errors().Count(), 1);
      EXPECT_EQ(other->Errors().Item(0).NativeError, 1205);
    }
    EXPECT_EQ(other->TransactionCount(), 0);
  }
  // Readers are not blocked by the writer and see what was committed.
  EXPECT_EQ(Rows(*other, "SELECT sum(A) FROM T"), std::vector<std::string>{"0"});
  holder->CommitTrans();
  other->Execute("INSERT INTO T VALUES (2)");
  EXPECT_EQ(Rows(*other, "SELECT sum(A) FROM T"), std::vector<std::string>{"3"});
}

TEST(Concurrency, AWriterWaitsForTheLockWithinItsTimeout) {
  TempDatabase database;
  auto holder = database.Connect();
  holder->Execute("CREATE TABLE T (A INT)");
  holder->BeginTrans();
  holder->Execute("INSERT INTO T VALUES (1)");
  std::string failure;
  std::thread waiter([&] {
    try {
      auto other = database.Connect();
      other->SetCommandTimeout(30);
      other->Execute("INSERT INTO T VALUES (2)");
    } catch (const std::exception& e) {
      failure = e.what();
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  holder->CommitTrans();
  waiter.join();
  EXPECT_EQ(failure, "");
  EXPECT_EQ(Rows(*holder, "SELECT sum(A) FROM T"), std::vector<std::string>{"3"});
}

TEST(Concurrency, ConcurrentWritersGetDistinctIdentities) {
  TempDatabase database;
  database.Connect()->Execute("CREATE TABLE Q (UNIQUEID INT IDENTITY(1,1) PRIMARY KEY, WRITER INT, N INT)");
  constexpr int kThreads = 8;
  constexpr int kInserts = 200;
  std::vector<std::vector<std::int64_t>> identities(kThreads);
  std::vector<std::string> failures(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      try {
        auto connection = database.Connect();
        for (int n = 0; n < kInserts; ++n) {
          connection->Execute("INSERT INTO Q (WRITER, N) VALUES (" + std::to_string(t) + ", " + std::to_string(n) +
                              ")");
          identities[t].push_back(connection->Execute("SELECT @@IDENTITY")->Fields().Item(0L).Value().AsInt64());
        }
      } catch (const std::exception& e) {
        failures[t] = e.what();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  std::set<std::int64_t> distinct;
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(failures[t], "") << "writer " << t;
    distinct.insert(identities[t].begin(), identities[t].end());
  }
  EXPECT_EQ(distinct.size(), static_cast<size_t>(kThreads * kInserts));
  EXPECT_EQ(*distinct.rbegin(), kThreads * kInserts);
  auto check = database.Connect();
  EXPECT_EQ(Rows(*check, "SELECT count(*), count(DISTINCT UNIQUEID) FROM Q"), std::vector<std::string>{"1600|1600"});
}

TEST(Concurrency, ConnectionsOpeningOneNewFileAtOnceAllOpen) {
  // The race is narrow: enough rounds that it is met. (A server has no file to create.)
  const int kRounds = OnPostgres() ? 2 : 20;
  constexpr int kThreads = 6;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    TempDatabase database;
    std::vector<std::string> failures(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        try {
          database.Connect();
        } catch (const std::exception& e) {
          failures[t] = e.what();
        }
      });
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], "") << "connection " << t;
  }
}

TEST(Concurrency, SessionNumbersAreDistinctAndComeBackFromDeadProcesses) {
  TempDatabase database;
  auto first = database.Connect();
  auto second = database.Connect();
  EXPECT_GE(first->SessionId(), 1);
  EXPECT_LE(second->SessionId(), 32767);
  EXPECT_NE(first->SessionId(), second->SessionId());
  EXPECT_EQ(Rows(*first, "SELECT @@SPID"), std::vector<std::string>{std::to_string(first->SessionId())});

  // A number comes free when the session holding it ends, however it ends.
  const int freed = second->SessionId();
  second->Close();
  EXPECT_EQ(database.Connect()->SessionId(), freed);
  const pid_t child = fork();
  if (child == 0) {
    auto held = database.Connect();
    _exit(held->SessionId() == freed ? 0 : 1);  // gone without closing
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The server notices a vanished client a moment later.
  int again = 0;
  for (int attempt = 0; attempt < 100 && again != freed; ++attempt) {
    if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    again = database.Connect()->SessionId();
  }
  EXPECT_EQ(again, freed);
}

// Opening a connection and reading never wait for another process's writer.
TEST(Concurrency, AnotherProcessOpensAndReadsWhileAWriterHoldsItsTransaction) {
  TempDatabase database;
  database.Connect()->Execute("CREATE TABLE T (A INT); INSERT INTO T VALUES (1)");
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  if (child == 0) {
    auto writer = database.Connect();
    writer->BeginTrans();
    writer->Execute("INSERT INTO T VALUES (2)");
    char byte = 'x';
    if (write(ready[1], &byte, 1) != 1) _exit(1);
    if (read(done[0], &byte, 1) != 1) _exit(1);
    writer->RollbackTrans();
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::string> rows;
  try {
    Connection reader;
    reader.SetCommandTimeout(5);
    reader.Open(database.ConnectionString());
    rows = Rows(reader, "SELECT count(*) FROM T");
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(write(done[1], &byte, 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(rows, std::vector<std::string>{"1"});
  EXPECT_LT(waited, std::chrono::seconds(1));
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

}  // namespace
}  // namespace korvane::ado
