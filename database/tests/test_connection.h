#pragma once
// What the connection tests share: a database file of their own and a small
// stand-in for the per-thread holder of the ADO connection.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/base_table_intf.h"
#include "database/db_connection_intf.h"
#include "platform/ado/tests/test_database.h"

namespace korvane::testing {

/// A fresh database file in a directory of its own, removed afterwards.
using TempDatabase = ado::testing::TempDatabase;

/// The message of the error the action raises, or "(nothing raised)".
std::string MessageOf(const std::function<void()>& action);

/// Sets (or, for a null value, removes) an environment setting for the
/// object's life and puts back what was there before.
class ScopedSetting {
 public:
  ScopedSetting(const char* name, const char* value);
  ~ScopedSetting();
  ScopedSetting(const ScopedSetting&) = delete;
  ScopedSetting& operator=(const ScopedSetting&) = delete;

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

/// Holds one ADO connection, made on first demand; no settings store, no cache.
class FakeThreadConnection : public IThreadConnection {
 public:
  FakeThreadConnection();
  ~FakeThreadConnection() override;

  std::shared_ptr<ado::Connection> GetADOConnection() override;
  void SetADOConnection(std::shared_ptr<ado::Connection> connection) override;
  std::shared_ptr<IDataRegistry> GetDataRegistry() override;
  std::shared_ptr<ado::Command> GetCommand(std::intptr_t key) override;
  long GetThreadId() override;
  bool ClearADOConnection() override;
  void SetDataRegistry(std::shared_ptr<IDataRegistry> registry) override;

 private:
  std::shared_ptr<ado::Connection> connection_;
  std::shared_ptr<IDataRegistry> registry_;
  long threadId_;
};

/// A procedure "test_flaky" that fails with `message` on its first
/// `failures` calls and then answers one row; registered and installed while
/// the object lives, so that the tries of a statement can be counted.
struct FlakyProcedure {
  static inline int calls = 0;
  static inline int failures = 0;
  static inline std::string message;

  explicit FlakyProcedure(IQelDBConnection& connection);
  ~FlakyProcedure();
};

/// The work of one side of RunInTwoProcesses: prepare (connect) for worker
/// 1 or 2, then answer the work to run, which answers an error text, empty
/// when all went well.
using PreparedWork = std::function<std::function<std::string()>(int worker)>;

/// Runs prepared work in a forked child (worker 2) and here (worker 1), both
/// started at once when both are prepared; no database handle crosses the
/// fork. The answer of this side's work, or of the child's when only the
/// child failed ("the child failed" when it failed without a text).
std::string RunInTwoProcesses(const PreparedWork& prepare);

/// The same on two threads of this process (workers 1 and 2): both start
/// once both are prepared. The first failure's text, empty when none failed.
std::string RunOnTwoThreads(const PreparedWork& prepare);

/// A connection object with a holder of its own, connected to the database.
std::shared_ptr<IQelDBConnection> Connected(const TempDatabase& database);

/// Every row of a query, cells joined by "|", NULL for null, bytes as 0x hex.
std::vector<std::string> Rows(IQelDBConnection& connection, const std::string& sql);

/// A caller's name list that keeps each pair as "<text>=<number>"; it starts
/// with one stale item, so that a test sees whether it was cleared.
struct TextNumberList : IQelNameNumberList {
  void Clear() override { items.clear(); }
  void Add(std::string_view text, std::int32_t number) override {
    items.push_back(std::string(text) + "=" + std::to_string(number));
  }
  std::vector<std::string> items{"stale"};
};

/// A typed table made with its constructor's arguments (the extra workgroup
/// levels) on the connection, its SQL table created when it is not there.
template <class Table, class... Arguments>
std::shared_ptr<Table> TableOn(const std::shared_ptr<IQelDBConnection>& connection, Arguments... arguments) {
  auto table = std::make_shared<Table>(arguments...);
  table->SetConnection(connection);
  if (!table->TableExists() && !table->CreateTable()) throw std::runtime_error("the table could not be created");
  return table;
}

}  // namespace korvane::testing
