#pragma once
// The seam between the engine (transactions, procedures, ADO semantics) and
// a database backend (its dialect, its native connection). Nothing of a
// backend's own API crosses it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/core/variant.h"
#include "platform/ado/result.h"
#include "platform/ado/tsql.h"

namespace korvane::ado::detail {

/// What T-SQL reads of its session, shared by the engine and the backend.
struct SessionState {
  bool NoCount = false;
  /// SET XACT_ABORT ON: a failed statement rolls back the whole transaction,
  /// so statements need no savepoint of their own.
  bool XactAbort = false;
  std::string IdentityInsertTable;  ///< the table with IDENTITY_INSERT ON, if any
  Variant LastIdentity = Variant::Null();
  long TranCount = 0;
  int SessionId = 0;
  /// Who the session logged on as, and whether the operating system vouched
  /// for it (an embedded backend: the process's user).
  std::string LoginName;
  bool OsAuthenticated = false;
  /// The application role sp_setapprole activated (empty for none), and the
  /// cookie that sp_unsetapprole must present to leave it (empty when the role
  /// was activated without one and cannot be left).
  std::string ApplicationRole;
  std::vector<std::uint8_t> ApplicationRoleCookie;
};

struct ConnectionOptions {
  enum class Backend { Sqlite, Postgres };
  Backend Provider = Backend::Sqlite;
  std::string DataSource;  ///< SQLite: the file; PostgreSQL: host or socket directory[:port]
  std::string Catalog;     ///< PostgreSQL: the database
  std::string User;
  std::string Password;
  long BusyTimeoutSeconds = 30;
  bool MustExist = false;  ///< SQLite: open the file only when it exists
};

/// A statement as a backend prepared it.
class IDriverStatement {
 public:
  virtual ~IDriverStatement();
};

/// One statement of a batch: either carried out by the engine (transactions,
/// SET, EXEC, procedure catalogue) or run by the backend (Sql set).
struct Step {
  tsql::Statement Parsed;
  std::unique_ptr<IDriverStatement> Sql;
  int ParamOffset = 0;  ///< the batch's first "?" this statement binds
};

struct CompiledBatch {
  std::vector<tsql::Token> Tokens;
  std::string Source;  ///< the text the tokens point into
  std::vector<Step> Steps;
  int ParamCount = 0;
  bool ProcedureBody = false;  ///< @parameters allowed
  bool InUse = false;
};

struct StepOutcome {
  std::shared_ptr<const ResultTable> Rows;  ///< a query's rows
  long RecordsAffected = -1;
  bool CountsRows = false;
  bool IsReturn = false;  ///< RETURN of a procedure body; the value is ReturnValue
  Variant ReturnValue;
};

using NamedValues = std::vector<std::pair<std::string, Variant>>;

class IDriverSession {
 public:
  virtual ~IDriverSession();
  virtual std::string DbmsName() const = 0;
  virtual std::string DbmsVersion() const = 0;
  virtual void SetBusyTimeout(long seconds) = 0;

  /// Splits and prepares a batch; batches without schema changes are cached by
  /// their text. A procedure body may use its @parameters.
  virtual std::shared_ptr<CompiledBatch> Compile(std::string_view tsql, bool procedureBody) = 0;
  /// Runs one SQL step with the batch's positional values (and a body's named ones).
  virtual StepOutcome Run(const CompiledBatch& batch, const Step& step, const std::vector<Variant>& positional,
                          const NamedValues* named) = 0;

  virtual void Begin(bool writeLock) = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  virtual void Savepoint(const std::string& name) = 0;
  virtual void Release(const std::string& name) = 0;
  /// Undoes the work since the savepoint; the savepoint stays.
  virtual void RollbackTo(const std::string& name) = 0;
  /// Whether the database holds an open transaction.
  virtual bool InTransaction() const = 0;
  /// Whether the open transaction can only be rolled back (a server that
  /// aborts a transaction at a failed statement it did not guard).
  virtual bool TransactionDoomed() const { return false; }
  /// Makes the writing procedures of every session take turns until the
  /// transaction ends. The embedded database has one writer at a time already;
  /// a server takes a lock of its own.
  virtual void SerializeWriters() {}
  /// Holds the table against every other session's reads for change and
  /// writes until the open transaction ends. The embedded database's write
  /// transaction holds the whole file already; a server locks the table.
  virtual void LockTable(const std::string& /*table*/) {}

  /// The stored definition of an installed procedure.
  virtual std::optional<std::string> InstalledProcedure(const std::string& name) = 0;
  virtual void InstallProcedure(const std::string& name, const std::string& definition) = 0;
  virtual void RemoveProcedure(const std::string& name) = 0;
  virtual bool ObjectExists(const std::string& name) = 0;
  virtual bool TableHasIdentity(const std::string& table) = 0;

  /// The application roles of the database: a role's name (compared without
  /// case) and the salted digest of its password, never the password.
  virtual std::optional<std::string> ApplicationRoleDigest(const std::string& name) = 0;
  /// Adds the role or replaces its password digest.
  virtual void DefineApplicationRole(const std::string& name, const std::string& digest) = 0;
  /// Records a member of a role; a member recorded already is no error.
  virtual void AddRoleMember(const std::string& role, const std::string& member) = 0;
};

/// Opens an SQLite database file; raises EOleException when it cannot.
std::unique_ptr<IDriverSession> OpenSqliteSession(const ConnectionOptions& options, SessionState& state);
/// Connects to a PostgreSQL database; raises EOleException when it cannot.
std::unique_ptr<IDriverSession> OpenPostgresSession(const ConnectionOptions& options, SessionState& state);

/// The compiled batches of a session, by their text; batches without schema
/// changes are kept. Splitting a batch into steps is the same for every backend.
class BatchCache {
 public:
  /// A cached batch that is not running, or a new one whose SQL steps carry a
  /// statement from makeStatement.
  template <typename MakeStatement>
  std::shared_ptr<CompiledBatch> Compile(std::string_view tsql, bool procedureBody, MakeStatement makeStatement) {
    if (!procedureBody)
      if (auto cached = Find(tsql)) return cached;
    auto batch = Split(tsql, procedureBody);
    for (auto& step : batch->Steps)
      if (IsSqlStep(step)) step.Sql = makeStatement();
    if (!procedureBody) Store(batch);
    return batch;
  }
  void Clear() { batches_.clear(); }

 private:
  std::shared_ptr<CompiledBatch> Find(std::string_view tsql) const;
  static std::shared_ptr<CompiledBatch> Split(std::string_view tsql, bool procedureBody);
  static bool IsSqlStep(const Step& step);
  void Store(const std::shared_ptr<CompiledBatch>& batch);

  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::shared_ptr<CompiledBatch>, TextHash, std::equal_to<>> batches_;
};

/// Refuses an INSERT that names the identity column while IDENTITY_INSERT is
/// off for its table.
void CheckExplicitIdentity(bool explicitIdentity, const std::string& table, const SessionState& state,
                           const char* source);

/// How a cell is read, from the column's declared T-SQL type.
enum class Conversion {
  AsStored,
  Boolean,
  SmallInt,
  Integer,
  Byte,
  BigInt,
  Single,
  Double,
  Currency,
  Date,
  Text,
  Binary
};

struct DeclaredType {
  DataTypeEnum Type = adEmpty;
  long Size = 0;
  Conversion Convert = Conversion::AsStored;
  bool Fixed = false;
  bool Long = false;
  bool PadToSize = false;  // CHAR(n) answers its values blank-padded to n
};

/// The field type a column declared with a T-SQL type reads as; adEmpty for
/// an unknown or missing declaration.
DeclaredType FromDeclaration(const char* declared);

/// The layer's clock in UTC, as linear milliseconds.
std::int64_t UtcNowMSecs();

/// The server's error for a table that does not exist.
[[noreturn]] void RaiseInvalidObject(const std::string& table, const char* source);

/// A whole number as an Integer when it fits, else an Int64.
Variant IntegerVariant(std::int64_t value);

}  // namespace korvane::ado::detail
