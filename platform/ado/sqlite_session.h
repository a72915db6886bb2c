#pragma once
// The SQLite backend. Only the backend's own files include this header.
#include <sqlite3.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ado/driver.h"
#include "platform/ado/rewriter.h"

namespace korvane::ado::detail {

/// Raises the error SQLite reports for rc on db as a provider error: busy and
/// locked as native error 1205 with "deadlock" in the text.
[[noreturn]] void RaiseSqliteError(sqlite3* db, int rc);

/// Registers the T-SQL functions (korv_*) on a connection of the session.
void RegisterSqliteFunctions(sqlite3* db, class SqliteSession* session);

class SqliteSession final : public IDriverSession, private ISchema {
 public:
  SqliteSession(const ConnectionOptions& options, SessionState& state);
  ~SqliteSession() override;

  std::string DbmsName() const override { return "SQLite"; }
  std::string DbmsVersion() const override { return sqlite3_libversion(); }
  void SetBusyTimeout(long seconds) override;

  std::shared_ptr<CompiledBatch> Compile(std::string_view tsql, bool procedureBody) override;
  StepOutcome Run(const CompiledBatch& batch, const Step& step, const std::vector<Variant>& positional,
                  const NamedValues* named) override;

  void Begin(bool writeLock) override;
  void Commit() override;
  void Rollback() override;
  void Savepoint(const std::string& name) override;
  void Release(const std::string& name) override;
  void RollbackTo(const std::string& name) override;
  bool InTransaction() const override { return sqlite3_get_autocommit(db_) == 0; }

  std::optional<std::string> InstalledProcedure(const std::string& name) override;
  void InstallProcedure(const std::string& name, const std::string& definition) override;
  void RemoveProcedure(const std::string& name) override;
  bool ObjectExists(const std::string& name) override;
  bool TableHasIdentity(const std::string& table) override;
  std::optional<std::string> ApplicationRoleDigest(const std::string& name) override;
  void DefineApplicationRole(const std::string& name, const std::string& digest) override;
  void AddRoleMember(const std::string& role, const std::string& member) override;

  // For the registered functions.
  SessionState& State() { return state_; }
  sqlite3* Db() { return db_; }
  /// The next identity value of a table whose identity SQLite does not number.
  std::int64_t NextIdentity(const std::string& table, const std::string& column, std::int64_t seed,
                            std::int64_t increment);

 private:
  class Prepared;
  struct CachedBatch;

  // ISchema
  std::optional<IdentityInfo> Identity(const std::string& table) override;
  std::vector<std::string> Columns(const std::string& table) override;

  void Exec(const char* sql);
  void EnableWal(long busyTimeoutSeconds);
  sqlite3_stmt* Cached(const std::string& sql);
  /// The first column of the row a one-parameter query finds for the name,
  /// nothing when it finds none.
  std::optional<std::string> TextForName(const std::string& sql, const std::string& name);
  void OpenCatalogue();
  void AllocateSession(const std::string& file);
  void ReleaseSession();
  void ForgetSchema();
  std::shared_ptr<const ResultTable> ReadRows(Prepared& prepared, sqlite3_stmt* stmt);

  sqlite3* db_ = nullptr;
  int sessionFile_ = -1;
  SessionState& state_;
  long busyTimeoutSeconds_ = -1;
  BatchCache batches_;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;  // the layer's own queries
  std::unordered_map<std::string, std::optional<IdentityInfo>> identities_;
};

}  // namespace korvane::ado::detail
