#include "database/tests/test_connection.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <latch>
#include <thread>

#include "database/db_connection.h"
#include "database/result_set_intf.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "foundation/core/variant.h"
#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/procedure.h"

namespace korvane::testing {

std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

ScopedSetting::ScopedSetting(const char* name, const char* value) : name_(name) {
  if (const char* previous = std::getenv(name)) previous_ = previous;
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

ScopedSetting::~ScopedSetting() {
  if (previous_)
    setenv(name_, previous_->c_str(), 1);
  else
    unsetenv(name_);
}

FakeThreadConnection::FakeThreadConnection() : threadId_(CurrentThreadId()) {}
FakeThreadConnection::~FakeThreadConnection() = default;

std::shared_ptr<ado::Connection> FakeThreadConnection::GetADOConnection() {
  if (!connection_) connection_ = std::make_shared<ado::Connection>();
  return connection_;
}

void FakeThreadConnection::SetADOConnection(std::shared_ptr<ado::Connection> connection) {
  connection_ = std::move(connection);
  registry_.reset();
}

std::shared_ptr<IDataRegistry> FakeThreadConnection::GetDataRegistry() { return registry_; }

std::shared_ptr<ado::Command> FakeThreadConnection::GetCommand(std::intptr_t) {
  auto command = std::make_shared<ado::Command>();
  command->SetActiveConnection(GetADOConnection());
  return command;
}

long FakeThreadConnection::GetThreadId() { return threadId_; }

bool FakeThreadConnection::ClearADOConnection() {
  connection_.reset();
  return true;
}

void FakeThreadConnection::SetDataRegistry(std::shared_ptr<IDataRegistry> registry) { registry_ = std::move(registry); }

FlakyProcedure::FlakyProcedure(IQelDBConnection& connection) {
  ado::ProcedureDefinition definition;
  definition.Name = "test_flaky";
  definition.Routine = [](ado::ProcedureCall& call) -> int {
    if (++calls <= failures) call.RaiseError(message, 13);
    call.SelectValues({"calls"}, {{Variant(calls)}});
    return 0;
  };
  ado::RegisterProcedure(definition);
  connection.Execute("CREATE PROCEDURE test_flaky AS RETURN 0");
}

FlakyProcedure::~FlakyProcedure() { ado::UnregisterProcedure("test_flaky"); }

std::string RunInTwoProcesses(const PreparedWork& prepare) {
  int ready[2], go[2];
  if (pipe(ready) != 0 || pipe(go) != 0) return "no pipes";
  const pid_t child = fork();
  if (child == -1) return "no fork";
  if (child == 0) {
    int status = 1;
    try {
      auto work = prepare(2);
      char byte = 0;
      if (write(ready[1], "r", 1) == 1 && read(go[0], &byte, 1) == 1) status = work().empty() ? 0 : 1;
    } catch (...) {
    }
    _exit(status);
  }
  std::string failure;
  try {
    auto work = prepare(1);
    char byte = 0;
    if (read(ready[0], &byte, 1) != 1) failure = "the child did not prepare";
    if (write(go[1], "g", 1) != 1) failure = "the child was not started";
    if (failure.empty()) failure = work();
  } catch (const std::exception& e) {
    failure = e.what();
  }
  for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    if (failure.empty()) failure = "the child failed";
  return failure;
}

std::string RunOnTwoThreads(const PreparedWork& prepare) {
  std::string failures[2];
  std::latch prepared(2);
  auto run = [&](int worker) {
    std::function<std::string()> work;
    try {
      work = prepare(worker);
    } catch (const std::exception& e) {
      failures[worker - 1] = e.what();
    }
    prepared.arrive_and_wait();
    if (!work) return;
    try {
      failures[worker - 1] = work();
    } catch (const std::exception& e) {
      failures[worker - 1] = e.what();
    }
  };
  std::thread first(run, 1);
  std::thread second(run, 2);
  first.join();
  second.join();
  return failures[0].empty() ? failures[1] : failures[0];
}

std::shared_ptr<IQelDBConnection> Connected(const TempDatabase& database) {
  auto connection = std::make_shared<TQelDBConnection>(std::make_shared<FakeThreadConnection>());
  EXPECT_TRUE(connection->Connect(database.ConnectionString()));
  return connection;
}

std::vector<std::string> Rows(IQelDBConnection& connection, const std::string& sql) {
  std::shared_ptr<IQelDBResultSet> rows;
  EXPECT_TRUE(connection.ExecuteAndGetResultSet(sql, 0, rows));
  std::vector<std::string> lines;
  for (std::int32_t r = 0; r < rows->RecordCount(); ++r) {
    auto record = rows->GetRecord(r);
    std::string line;
    for (std::int32_t f = 0; f < record->FieldCount(); ++f) {
      auto field = record->GetField(f);
      const Variant value = field->GetValue();
      std::string cell;
      if (value.IsNull()) {
        cell = "NULL";
      } else if (value.Type() == VarType::ByteArray) {
        cell = "0x";
        for (std::uint8_t b : value.AsBytes()) cell += Format("%02X", b);
      } else {
        cell = value.AsString();
      }
      line += (f ? "|" : "") + cell;
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace korvane::testing
