#pragma once
// The connection's engine: runs T-SQL batches through a backend, keeps the
// transaction stack, carries out the statements that are the session's own
// (transactions, SET, EXEC) and calls stored procedures.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/variant.h"
#include "platform/ado/driver.h"
#include "platform/ado/error.h"
#include "platform/ado/procedure.h"
#include "platform/ado/result.h"

namespace korvane::ado {
class Connection;
}

namespace korvane::ado::detail {

class Engine {
 public:
  explicit Engine(Connection& owner);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  void Open(const ConnectionOptions& options);
  void Close();
  bool IsOpen() const { return driver_ != nullptr; }
  IDriverSession& Driver();
  SessionState& State() { return state_; }

  /// Runs a source by its command type (text, table, procedure name) with
  /// "?" values in order.
  std::shared_ptr<ResultList> Run(std::string_view source, long options, const std::vector<Variant>& params,
                                  long timeoutSeconds);
  std::shared_ptr<ResultList> ExecuteText(std::string_view sql, const std::vector<Variant>& params);
  /// Compiles a batch for repeated runs (a command keeps it while it lives).
  std::shared_ptr<CompiledBatch> Compile(std::string_view sql);
  /// Runs a compiled batch; a batch that is running already is compiled afresh.
  std::shared_ptr<ResultList> ExecuteCompiled(const std::shared_ptr<CompiledBatch>& batch,
                                              const std::vector<Variant>& params);

  /// Calls an installed procedure with arguments by position; arguments left
  /// Empty take their defaults.
  ProcedureResult CallProcedure(std::string_view name, std::vector<Variant> arguments);
  /// The parameters of an installed procedure.
  std::vector<ProcedureParameter> DescribeProcedure(std::string_view name);

  long BeginTransaction(const std::string& name);
  void CommitTransaction();
  /// Undoes the innermost level (the platform's RollbackTrans).
  void RollbackInnermost();
  /// T-SQL ROLLBACK: without a name everything, with a name back to that level.
  void RollbackTransaction(const std::string& name);
  long TransactionCount() const { return state_.TranCount; }
  /// Undoes what the innermost running procedure call changed so far.
  void RollbackProcedureWork();

 private:
  struct Level {
    std::string Name;
    std::string Savepoint;  // empty for the outermost level
    bool Counted;           // a user's transaction (in @@TRANCOUNT), not a procedure's
  };

  void RunBatch(CompiledBatch& batch, const std::vector<Variant>& params, const NamedValues* named, ResultList& out,
                Variant* returnValue);
  void RunControl(const Step& step, const std::vector<Variant>& params, const NamedValues* named, ResultList& out);
  void PushLevel(std::string name, bool counted, bool writeLock);
  void PopLevelCommit();
  void RollbackToLevel(size_t index);
  void SyncWithDatabase();
  void AfterFailure(const EOleException& error);
  size_t InnermostBoundary() const;
  std::shared_ptr<const ProcedureDefinition> ResolveProcedure(std::string_view name, std::string* bodyText);
  int CallBody(const ProcedureDefinition& definition, const std::string& body, ProcedureCall& call);
  void InstallProcedure(const Step& step, bool replace);
  void RequireOpen() const;

  Connection& owner_;
  std::unique_ptr<IDriverSession> driver_;
  SessionState state_;
  std::vector<Level> levels_;
  std::vector<size_t> boundaries_;  // levels_ sizes at which procedure calls began
  unsigned savepointCounter_ = 0;
  std::map<std::string, std::shared_ptr<CompiledBatch>> bodies_;  // compiled procedure bodies by their text
};

/// The parameter list a CREATE PROCEDURE text declares.
std::vector<ProcedureParameter> ParseProcedureParameters(std::string_view createText, std::string* body);

}  // namespace korvane::ado::detail
