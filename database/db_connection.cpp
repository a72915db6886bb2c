#include "database/db_connection.h"


#include <cstdlib>
#include <fstream>

#include "foundation/sql/sql_literals.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/heap_usage.h"
#include "foundation/core/host_identity.h"
#include "foundation/codecs/md5.h"
#include "foundation/core/trace.h"
#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/error.h"
#include "platform/ado/field.h"
#include "platform/ado/recordset.h"

namespace korvane {

namespace {

constexpr int kDeadlockTries = 3;
constexpr long kCacheSize = 2500;

// A command for the connection's own transaction statements: it waits for
// locks as long as the connection's time-out says, not a new command's default.
void SetUpCommand(ado::Command& command, const std::shared_ptr<ado::Connection>& connection, const std::string& text) {
  command.SetActiveConnection(connection);
  command.SetCommandText(text);
  command.SetCommandType(ado::adCmdText);
  command.SetCommandTimeout(connection->CommandTimeout());
}

}  // namespace

IThreadConnection::~IThreadConnection() = default;
IQelDBConnection::~IQelDBConnection() = default;

std::string BuildTransactionName(std::string_view computerName, std::int32_t depth, long threadId) {
  std::string computer(computerName);
  for (char& c : computer)
    if (c == '-' || c == ' ' || c == '.') c = '_';
  return Format("X%s_TD%d_%ld", computer.c_str(), depth, std::labs(threadId));
}

TQelDBConnection::TQelDBConnection(std::shared_ptr<IThreadConnection> threadConnection)
    : threadConnection_(std::move(threadConnection)) {
  if (!threadConnection_) throw Exception("TQelDBConnection.Create [no thread connection]");
  DebugOut(Format("TQelDBConnection.Create Heap.TotalAllocated %llu ",
                  static_cast<unsigned long long>(HeapBytesAllocated())));
}

TQelDBConnection::~TQelDBConnection() {
  threadConnection_.reset();
  DebugOut(Format("TQelDBConnection.Destroy RefCount %d Heap.TotalAllocated %llu ", 0,
                  static_cast<unsigned long long>(HeapBytesAllocated())));
}

std::shared_ptr<ado::Connection> TQelDBConnection::ADO() { return threadConnection_->GetADOConnection(); }

TSQLDialect TQelDBConnection::Dialect() const { return TSQLDialect(providerType_, literals_); }

void TQelDBConnection::Classify(ado::Connection& connection) {
  const std::string name = connection.Property("DBMS Name").AsString();
  const std::string version = connection.Property("DBMS Version").AsString();
  if (name == "BTRIEVE") {
    providerType_ = kProviderBtrieve;
    sqlProvider_ = false;
  } else if (name == "MSSQL" || name == "Microsoft SQL Server") {
    providerType_ = kProviderSQLServer;
    sqlProvider_ = true;
    if (!version.starts_with("06.") && !version.starts_with("07.")) sqlServer2000_ = 1;
  } else if (name == "Pervasive.SQL") {
    providerType_ = kProviderPervasiveSQL;
    sqlProvider_ = true;
  } else if (name == "SQLite" || name == "PostgreSQL") {
    // The layer's backends speak SQL Server's dialect, as a current server.
    providerType_ = kProviderSQLServer;
    sqlProvider_ = true;
    sqlServer2000_ = 1;
  }
  // Every literal this connection, and the clause builders, write from now on
  // reads back on this backend.
  literals_ = SQLLiteralsFor(name);
  SetConnectedSQLLiterals(literals_);
}

// ---- Opening and closing ----

bool TQelDBConnection::Connect(std::string_view connectionString) {
  DebugOut(Format("TQelDBConnection.Connect (%.8x)", IsConnected() ? 1u : 0u));
  sqlServer2000_ = 0;
  if (IsConnected()) Disconnect();
  connectionString_ = std::string(connectionString);
  auto connection = ADO();
  try {
    connection->SetCommandTimeout(3L * timeout_);
    connection->SetConnectionTimeout(timeout_);
    connection->SetIsolationLevel(ado::adXactReadCommitted);
    connection->Open(connectionString_, "", "", ado::adOptionUnspecified);
  } catch (...) {
    LogADOErrors();
  }
  const bool open = connection->State() == ado::adStateOpen;
  if (open) Classify(*connection);
  DebugOut(Format("Connect 2 %s", ado::Connection::RedactPassword(connectionString_).c_str()));
  return open;
}

bool TQelDBConnection::Disconnect() {
  const bool connected = IsConnected();
  DebugOut(Format("TQelDBConnection.Disconnect (%.8x)", connected ? 1u : 0u));
  if (!connected) return false;
  auto connection = ADO();
  connection->Close();
  return connection->State() != ado::adStateOpen;
}

bool TQelDBConnection::IsConnected() { return ADO()->State() == ado::adStateOpen; }

bool TQelDBConnection::SetConnected(bool connected) {
  return connected ? Connect(std::string(connectionString_)) : Disconnect();
}

std::int32_t TQelDBConnection::GetProviderType() { return providerType_; }

std::string TQelDBConnection::GetProviderName() {
  try {
    return ADO()->Property("DBMS Name").AsString();
  } catch (...) {
    RaiseChained("TQelDBConnection.GetProviderName");
  }
}

std::string TQelDBConnection::GetProviderVersionName() {
  try {
    return ADO()->Property("DBMS Version").AsString();
  } catch (...) {
    RaiseChained("TQelDBConnection.GetProviderVersionName");
  }
}

std::string TQelDBConnection::GetADOVersion() { return ADO()->Version(); }
bool TQelDBConnection::IsAvailable() { return true; }
std::string TQelDBConnection::GetConnectionString() { return connectionString_; }
void TQelDBConnection::SetConnectionString(std::string_view connectionString) {
  connectionString_ = std::string(connectionString);
}
bool TQelDBConnection::IsSQLProvider() { return sqlProvider_; }
bool TQelDBConnection::IsSQLServer2000() { return sqlServer2000_ == 1; }
std::string TQelDBConnection::GetReturnValueName() { return sqlServer2000_ == 1 ? "@RETURN_VALUE" : "RETURN_VALUE"; }
std::int32_t TQelDBConnection::GetTimeout() { return timeout_; }
void TQelDBConnection::SetTimeout(std::int32_t seconds) { timeout_ = seconds; }
bool TQelDBConnection::IsAppRoleActive() { return appRoleActive_; }
std::int32_t TQelDBConnection::GetTransactionDepth() { return transactionDepth_; }
void TQelDBConnection::SetTransactionDepth(std::int32_t depth) { transactionDepth_ = depth; }
std::string TQelDBConnection::GetTraceTag() { return traceTag_; }
void TQelDBConnection::SetTraceTag(std::string_view tag) { traceTag_ = std::string(tag); }
bool TQelDBConnection::GetReservedFlag() { return reservedFlag_; }
bool TQelDBConnection::RebuildHDBDictionary() { return true; }
std::string TQelDBConnection::GetMD5Text(std::string_view text) { return MD5BufferHex(text); }
std::shared_ptr<ado::Connection> TQelDBConnection::GetADOConnection() { return ADO(); }
std::shared_ptr<IThreadConnection> TQelDBConnection::GetThreadConnectionObj() { return threadConnection_; }

void TQelDBConnection::SetThreadConnectionObj(std::shared_ptr<IThreadConnection> threadConnection) {
  if (!threadConnection) RaiseChained("TQelDBConnection.SetThreadConnectionObj", "no thread connection");
  threadConnection_ = std::move(threadConnection);
  auto connection = ADO();
  if (connection->State() == ado::adStateOpen)
    Classify(*connection);
  else
    Connect(std::string(connectionString_));
}

void TQelDBConnection::SetADOConnection(std::shared_ptr<ado::Connection> connection) {
  try {
    threadConnection_->SetADOConnection(std::move(connection));
    auto adopted = ADO();
    connectionString_ = adopted->ConnectionString();
    if (adopted->State() == ado::adStateOpen) Classify(*adopted);
    DebugOut(Format("TQelDBConnection.SetADOConnection Status=%d Heap.TotalAllocated %llu ",
                    static_cast<int>(adopted->State()), static_cast<unsigned long long>(HeapBytesAllocated())));
  } catch (...) {
    RaiseChained("TQelDBConnection.SetADOConnection");
  }
}

// The platform's remote connection is not offered here.
bool TQelDBConnection::ConnectRemote(std::string_view, std::string_view, std::string_view) { return true; }
bool TQelDBConnection::IsRemote() { return false; }
void TQelDBConnection::RemoteRequest(Variant& result, const Variant&, std::string_view) { result = Variant(); }
void TQelDBConnection::RemoteSend(const Variant&, std::string_view) {}
void TQelDBConnection::RemoteCount(std::int32_t& count, std::string_view) { count = 0; }
void TQelDBConnection::RemoteNotify(const Variant&, std::string_view) {}

// ---- Statements ----

void TQelDBConnection::TraceStatement(std::string_view sql) const {
  if (!TraceEnabled()) return;
  DebugOut(
      Format("%s%.*s", traceTag_.empty() ? "" : (traceTag_ + " ").c_str(), static_cast<int>(sql.size()), sql.data()));
}

bool TQelDBConnection::MayRetryDeadlock() { return transactionDepth_ == 0 && ADO()->TransactionCount() == 0; }

bool TQelDBConnection::RunRetryingDeadlocks(const std::string& text, const char* operation,
                                            const std::function<bool()>& run, bool traceErrors) {
  const bool mayRetry = MayRetryDeadlock();
  std::string message;
  for (int attempt = 0; attempt < kDeadlockTries; ++attempt) {
    TraceStatement(text);
    try {
      return run();
    } catch (...) {
      message = CurrentExceptionMessage();
      if (traceErrors) DebugOut(Format("SQLERR %s on %s", message.c_str(), text.c_str()));
      if (!mayRetry || !ado::CurrentExceptionIsDeadlock()) break;
      DebugOut(Format("Deadlock Avoidance %d on %s", attempt, text.c_str()));
    }
  }
  RaiseChained(operation, message + " on " + text);
}

bool TQelDBConnection::Execute(std::string_view sql) {
  const std::string text(sql);
  auto connection = ADO();
  return RunRetryingDeadlocks(
      text, "TQelDBConnection.Execute",
      [&] {
        connection->Execute(text, nullptr, ado::adCmdText | ado::adExecuteNoRecords);
        return true;
      },
      true);
}

bool TQelDBConnection::ExecuteQuiet(std::string_view sql) {
  try {
    return Execute(sql);
  } catch (...) {
    DebugOut(Format("ExecuteQuiet (%.*s) [%s]", static_cast<int>(sql.size()), sql.data(),
                    CurrentExceptionMessage().c_str()));
    return false;
  }
}

bool TQelDBConnection::TryExecute(std::string_view sql) { return ExecuteQuiet(sql); }

bool TQelDBConnection::ExecuteScriptFile(const std::string& fileName) {
  std::string text;
  std::ifstream file(fileName);
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text += line + "\r\n";
  }
  return ExecuteQuiet(text);
}

void TQelDBConnection::LogADOErrors() {
  ado::Errors& errors = ADO()->Errors();
  for (long i = 0; i < errors.Count(); ++i) {
    const ado::Error& error = errors.Item(i);
    DebugOut("Description:" + error.Description);
    DebugOut("Source:" + error.Source);
    DebugOut("SQLState:" + error.SQLState);
    DebugOut("Help:" + error.HelpFile);
    DebugOut(Format("Err Number: 0x%.4x", static_cast<unsigned>(error.Number)));
    DebugOut(Format("NativeError: 0x%.4x", static_cast<unsigned>(error.NativeError)));
    DebugOut(Format("HelpContext: 0x%.4x", static_cast<unsigned>(error.HelpContext)));
  }
}

// ---- Transactions ----

std::string TQelDBConnection::GetTransactionName() {
  return BuildTransactionName(HostName(), transactionDepth_, CurrentThreadId());
}

bool TQelDBConnection::BeginTransaction() {
  const std::string statement = "BEGIN TRANSACTION " + GetTransactionName();
  try {
    ado::Command command;
    SetUpCommand(command, ADO(), statement);
    command.Execute(nullptr, ado::adExecuteNoRecords);
  } catch (...) {
    throw Exception(
        Format("TQelDBConnection.BeginTransaction [%s on %s]", CurrentExceptionMessage().c_str(), statement.c_str()));
  }
  ++transactionDepth_;
  return true;
}

// Closes the innermost level with COMMIT or ROLLBACK under the name its BEGIN
// used; the depth follows the server when the server has no transaction. A
// commit that finds a level counted here but none on the server answers
// false: the server rolled that transaction back (a deadlock victim's), and
// its writes are not stored.
bool TQelDBConnection::RunTransactionStatement(const char* verb, std::string& statement) {
  auto connection = ADO();
  ado::Command count;
  SetUpCommand(count, connection, "select @@TRANCOUNT");
  auto rows = count.Execute();
  long open = 0;
  if (rows && rows->State() == ado::adStateOpen && !rows->Eof()) {
    const Variant value = rows->Fields().Item(0L).Value();
    if (!value.IsNull()) open = value.AsInteger();
  }
  if (open == 0) {
    const std::int32_t counted = transactionDepth_;
    transactionDepth_ = 0;
    if (counted == 0 || std::string_view(verb) != "COMMIT") return true;
    DebugOut(Format("TQelDBConnection.EndTransaction: the server holds no transaction at depth %d; "
                    "it was rolled back and its writes are not stored",
                    counted));
    return false;
  }
  if (transactionDepth_ == 0) return false;
  --transactionDepth_;
  statement = Format("%s TRANSACTION %s", verb, GetTransactionName().c_str());
  ado::Command command;
  SetUpCommand(command, connection, statement);
  command.Execute(nullptr, ado::adExecuteNoRecords);
  return true;
}

bool TQelDBConnection::EndTransaction() {
  std::string statement;
  try {
    return RunTransactionStatement("COMMIT", statement);
  } catch (...) {
    RaiseChained("TQelDBConnection.EndTransaction");
  }
}

bool TQelDBConnection::AbortTransaction() {
  std::string statement;
  try {
    return RunTransactionStatement("ROLLBACK", statement);
  } catch (...) {
    RaiseChained("TQelDBConnection.AbortTransaction", statement + "," + CurrentExceptionMessage());
  }
}

// ---- The server's clock ----

TDateTime TQelDBConnection::ServerClock(const char* sql) {
  TDateTime result = Now();
  try {
    ado::Recordset rows;
    rows.SetCursorLocation(ado::adUseClient);
    rows.SetCacheSize(kCacheSize);
    rows.Open(sql, ADO(), ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
    if (!rows.Eof()) {
      const Variant value = rows.Fields().Item(0L).Value();
      if (!value.IsNull()) result = value.AsDate();
    }
  } catch (...) {
    RaiseChained("GetSQLServerDateTime");
  }
  return result;
}

TDateTime TQelDBConnection::GetSQLServerDateTime() { return ServerClock("SELECT GETDATE()"); }
TDateTime TQelDBConnection::GetSQLServerUTCDateTime() { return ServerClock("SELECT GETUTCDATE()"); }

}  // namespace korvane
