#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"
#include "foundation/core/variant.h"
#include "platform/ado/ado_types.h"

namespace korvane::ado {

class Errors;
class Recordset;

namespace detail {
class Engine;
}

/// A connection to the system's database, spoken to in the T-SQL subset the
/// system emits. The connection string names the backend and its file:
/// "Provider=SQLite;Data Source=<file>"; other keys are kept as given. A
/// password in it is never traced nor put into an error text.
///
/// One native connection per object; an object belongs to one thread at a
/// time (the system keeps one per thread). Failed calls raise EOleException
/// and leave their entries in Errors(); a busy or locked database is native
/// error 1205 with "deadlock" in its text.
class KORVANE_API Connection : public IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{00000550-0000-0010-8000-00AA006D2EA4}");

  Connection();
  ~Connection() override;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const std::string& ConnectionString() const;
  /// Raises EOleException while the connection is open.
  void SetConnectionString(std::string text);
  long ConnectionTimeout() const;
  void SetConnectionTimeout(long seconds);
  /// Seconds a statement waits for a busy database before it fails; 0 waits
  /// without end.
  long CommandTimeout() const;
  void SetCommandTimeout(long seconds);
  IsolationLevelEnum IsolationLevel() const;
  void SetIsolationLevel(IsolationLevelEnum level);
  CursorLocationEnum CursorLocation() const;
  void SetCursorLocation(CursorLocationEnum location);
  ObjectStateEnum State() const;
  /// Version text of the ADO connection object.
  std::string Version() const;
  /// A dynamic property of an open connection: "DBMS Name", "DBMS Version",
  /// "Provider Name". Raises EOleException (item not found) for another name.
  Variant Property(std::string_view name) const;

  /// Opens the database the connection string names (the stored string when
  /// connectionString is empty). The user and password are accepted and unused
  /// by an embedded backend.
  void Open(std::string_view connectionString = {}, std::string_view userId = {}, std::string_view password = {},
            long options = adOptionUnspecified);
  void Close();

  /// Runs a T-SQL batch. options may name adCmdText, adCmdTable or
  /// adCmdStoredProc and add adExecuteNoRecords (the result is then null).
  std::shared_ptr<Recordset> Execute(std::string_view commandText, long* recordsAffected = nullptr,
                                     long options = adOptionUnspecified);

  /// Transactions nest: the outermost is a database transaction, inner ones
  /// are savepoints. BeginTrans answers the new level (1 for the outermost).
  long BeginTrans();
  void CommitTrans();
  /// Undoes the innermost level only.
  void RollbackTrans();
  /// Locks the table for the open transaction: other sessions can neither
  /// change it nor read it for change until the transaction ends. Raises
  /// EOleException outside a transaction.
  void LockTableForTransaction(const std::string& table);

  ado::Errors& Errors();

  // Beyond the platform object: what the T-SQL of the system reads.
  /// @@SPID: a session number unique among the open connections to the same
  /// database file, 1..32767. 0 while closed.
  int SessionId() const;
  /// @@TRANCOUNT.
  long TransactionCount() const;
  /// SUSER_SNAME(): the login of the session, without a domain part. The
  /// embedded backend's login is the process's Linux user name. Empty while closed.
  std::string LoginName() const;
  /// Whether the operating system authenticated the login (integrated
  /// security); always so for the embedded backend. False while closed.
  bool OsAuthenticated() const;
  /// The application role sp_setapprole activated on the session, or empty.
  std::string ApplicationRole() const;
  /// The connection string with the value of every password item left out.
  static std::string RedactPassword(std::string_view connectionString);

  /// The layer's engine behind this connection (the layer's own use).
  detail::Engine& Engine();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace korvane::ado
