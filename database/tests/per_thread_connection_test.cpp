#include "database/per_thread_connection.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "database/db_connection.h"
#include "database/tests/test_connection.h"
#include "foundation/core/trace.h"
#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "settings/data_registry.h"
#include "settings/settings_procedures.h"

namespace korvane {
namespace {

using testing::Rows;
using testing::TempDatabase;

TEST(ThreadConnectionTest, HolderWithoutConnectionMakesAClosedOneAndKeepsIt) {
  TThreadConnection holder;
  auto connection = holder.GetADOConnection();
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(connection->State(), ado::adStateClosed);
  EXPECT_EQ(holder.GetADOConnection(), connection);
  EXPECT_EQ(holder.GetThreadId(), CurrentThreadId());

  EXPECT_TRUE(holder.ClearADOConnection());
  EXPECT_NE(holder.GetADOConnection(), connection);
}

TEST(ThreadConnectionTest, CommandCacheKeepsOneCommandPerKeyAndConnection) {
  auto first = std::make_shared<ado::Connection>();
  TThreadConnection holder(first);
  // Keys far apart and on both sides of zero: a subtraction would misorder them.
  const std::intptr_t keys[] = {0x7fff0000, -0x7fff0000, 42, static_cast<std::intptr_t>(0x123456789abcLL)};
  std::vector<std::shared_ptr<ado::Command>> cached;
  for (std::intptr_t key : keys) {
    SCOPED_TRACE(key);
    auto command = holder.GetCommand(key);
    EXPECT_EQ(command->ActiveConnection(), first);
    cached.push_back(command);
  }
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    SCOPED_TRACE(keys[i]);
    EXPECT_EQ(holder.GetCommand(keys[i]), cached[i]);
  }
  // Two addresses equal in their low 32 bits are two table classes.
  EXPECT_NE(holder.GetCommand(0x100000000LL + 42), cached[2]);

  auto unkept = holder.GetCommand(0);
  EXPECT_NE(holder.GetCommand(0), unkept);
  EXPECT_EQ(unkept->ActiveConnection(), first);

  auto second = std::make_shared<ado::Connection>();
  holder.SetADOConnection(second);
  auto renewed = holder.GetCommand(keys[2]);
  EXPECT_NE(renewed, cached[2]);
  EXPECT_EQ(renewed->ActiveConnection(), second);
}

TEST(ThreadConnectionTest, LastReleaseClosesAnOpenConnectionOnly) {
  TempDatabase database;
  auto open = std::make_shared<ado::Connection>();
  open->Open(database.ConnectionString());
  auto closed = std::make_shared<ado::Connection>();
  {
    auto holder = std::make_shared<TThreadConnection>(open);
    holder->GetCommand(7);
    TThreadConnection other(closed);
  }
  EXPECT_EQ(open->State(), ado::adStateClosed);
  EXPECT_EQ(closed->State(), ado::adStateClosed);

  // ClearADOConnection lets the connection outlive the holder, open.
  open->Open(database.ConnectionString());
  {
    TThreadConnection holder(open);
    holder.ClearADOConnection();
  }
  EXPECT_EQ(open->State(), ado::adStateOpen);
}

TEST(ThreadConnectionTest, EachThreadGetsItsOwnConnection) {
  TempDatabase database;
  struct Seen {
    long threadId = 0;
    long holderThreadId = 0;
    long session = 0;
    std::shared_ptr<ado::Connection> connection;
    bool connected = false;
  };
  Seen seen[2];
  // Both threads hold their connections at once, so their sessions are live together.
  std::latch bothConnected(2);
  std::vector<std::thread> threads;
  for (Seen& s : seen) {
    threads.emplace_back([&s, &database, &bothConnected] {
      auto holder = std::make_shared<TThreadConnection>();
      TQelDBConnection connection(holder);
      s.connected = connection.Connect(database.ConnectionString());
      bothConnected.arrive_and_wait();
      s.threadId = CurrentThreadId();
      s.holderThreadId = holder->GetThreadId();
      s.connection = holder->GetADOConnection();
      s.session = s.connection->SessionId();
    });
  }
  for (auto& t : threads) t.join();
  for (const Seen& s : seen) {
    EXPECT_TRUE(s.connected);
    EXPECT_EQ(s.holderThreadId, s.threadId);
    // The holder went with its thread and closed what it held.
    EXPECT_EQ(s.connection->State(), ado::adStateClosed);
  }
  EXPECT_NE(seen[0].threadId, seen[1].threadId);
  EXPECT_NE(seen[0].connection, seen[1].connection);
  EXPECT_NE(seen[0].session, seen[1].session);
}

// A connected database object whose holder is a real TThreadConnection, with
// the settings store built in its database.
class ThreadSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(connection_->Connect(database_.ConnectionString()));
    CreateSettingsStore(*holder_->GetADOConnection());
    ASSERT_TRUE(connection_->Execute("CREATE TABLE WORK (UNIQUEID int)"));
  }

  TempDatabase database_;
  std::shared_ptr<TThreadConnection> holder_ = std::make_shared<TThreadConnection>();
  std::shared_ptr<TQelDBConnection> connection_ = std::make_shared<TQelDBConnection>(holder_);
};

TEST_F(ThreadSettingsTest, SettingsStoreSharesTheThreadsTransaction) {
  auto registry = holder_->GetDataRegistry();
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(holder_->GetDataRegistry(), registry);

  for (bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "commit" : "rollback");
    ASSERT_TRUE(connection_->BeginTransaction());
    ASSERT_TRUE(connection_->Execute("INSERT INTO WORK (UNIQUEID) VALUES (1)"));
    const HDKEY key = registry->CreateKey(HDKEY_ROOT, "Korvane\\Thread");
    ASSERT_NE(key, HDKEY_INVALID);
    ASSERT_TRUE(registry->WriteString(key, "Name", "inside"));
    registry->CloseKey(key);
    ASSERT_TRUE(commit ? connection_->EndTransaction() : connection_->AbortTransaction());

    // A second connection sees only what was committed.
    auto observer = testing::Connected(database_);
    const std::vector<std::string> none;
    const std::vector<std::string> one = {"1"};
    EXPECT_EQ(Rows(*observer, "SELECT COUNT(*) FROM WORK"), commit ? one : std::vector<std::string>{"0"});
    EXPECT_EQ(Rows(*observer, "SELECT Name FROM hd_keys WHERE Name = 'Thread'"),
              commit ? std::vector<std::string>{"Thread"} : none);
    EXPECT_EQ(registry->QueryExistsKey(HDKEY_ROOT, "Korvane\\Thread") != 0, commit);
  }
}

TEST_F(ThreadSettingsTest, NewConnectionGetsANewSettingsStore) {
  auto registry = holder_->GetDataRegistry();
  holder_->SetADOConnection(std::make_shared<ado::Connection>());
  EXPECT_NE(holder_->GetDataRegistry(), registry);

  holder_->SetDataRegistry(registry);
  EXPECT_EQ(holder_->GetDataRegistry(), registry);
}

}  // namespace
}  // namespace korvane
