#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"
#include "foundation/core/variant.h"
#include "platform/ado/ado_types.h"

namespace korvane::ado {

class Connection;
class Recordset;
class ProcedureCall;

/// A parameter a stored procedure declares, in call order.
struct KORVANE_API ProcedureParameter {
  std::string Name;  ///< with its "@", as the procedure text writes it
  DataTypeEnum Type = adInteger;
  long Size = 0;
  /// adParamInput, or adParamInputOutput for an OUTPUT parameter.
  ParameterDirectionEnum Direction = adParamInput;
  /// Used when the caller passes fewer values; without it the value is required.
  bool HasDefault = false;
  Variant Default;
};

/// ReadOnly procedures called outside a transaction read one snapshot without
/// taking the write lock; ReadWrite ones take it for the whole call (on a
/// server, the writing procedures of all sessions take turns). LocksItsRows
/// procedures write too, but lock the rows they take themselves (UPDLOCK,
/// READPAST), so that on a server their callers run side by side.
enum class ProcedureAccess { ReadOnly, ReadWrite, LocksItsRows };

/// The routine behind a procedure: reads its arguments from the call, runs
/// its statements through it and answers the procedure's RETURN value.
/// Throwing undoes everything the call did and reaches the caller as a
/// provider error.
using ProcedureRoutine = std::function<int(ProcedureCall&)>;

struct KORVANE_API ProcedureDefinition {
  std::string Name;
  std::vector<ProcedureParameter> Parameters;
  ProcedureRoutine Routine;
  ProcedureAccess Access = ProcedureAccess::ReadWrite;
  /// A system procedure (sp_help) can be called without being installed.
  bool System = false;
};

/// Registers a routine under a procedure name (compared without case) for the
/// whole process, replacing one of that name. A database still has to install
/// the procedure (CREATE PROCEDURE) before it can be called there.
KORVANE_API void RegisterProcedure(ProcedureDefinition definition);
KORVANE_API bool UnregisterProcedure(std::string_view name);
/// The routine registered under the name ("[dbo].[x]" and "dbo.x" name x), or null.
KORVANE_API std::shared_ptr<const ProcedureDefinition> FindRegisteredProcedure(std::string_view name);

/// What a call answers: the RETURN value, the final value of every parameter
/// (OUTPUT ones as the routine set them) and the result sets in order.
struct KORVANE_API ProcedureResult {
  int ReturnValue = 0;
  std::vector<Variant> Arguments;
  std::vector<std::shared_ptr<Recordset>> Results;
};

/// One running call of a procedure, handed to its routine. Everything the
/// routine runs through it happens inside the call's savepoint of the
/// connection's transaction.
class KORVANE_API ProcedureCall {
 public:
  ProcedureCall(ado::Connection& connection, const ProcedureDefinition& definition, std::vector<Variant> arguments);
  ~ProcedureCall();
  ProcedureCall(const ProcedureCall&) = delete;
  ProcedureCall& operator=(const ProcedureCall&) = delete;

  ado::Connection& ActiveConnection() { return connection_; }
  const ProcedureDefinition& Definition() const { return definition_; }

  /// Arguments by position or by parameter name ("@x" or "x"); a missing
  /// argument reads as its default. Raises EOleException for an unknown name.
  const Variant& Arg(std::size_t index) const;
  const Variant& Arg(std::string_view name) const;
  /// Sets an OUTPUT parameter.
  void SetOutput(std::string_view name, Variant value);

  /// Runs a T-SQL statement with "?" markers bound to params in order.
  std::shared_ptr<Recordset> Query(std::string_view sql, std::vector<Variant> params = {});
  /// As Query for a statement without rows; answers the rows affected.
  long Execute(std::string_view sql, std::vector<Variant> params = {});
  /// Runs a query and hands its rows to the caller as the next result set.
  void Select(std::string_view sql, std::vector<Variant> params = {});
  /// Hands a result set of literal values to the caller.
  void SelectValues(std::vector<std::string> columnNames, std::vector<std::vector<Variant>> rows);
  /// Calls another installed procedure inside this call.
  ProcedureResult Call(std::string_view name, std::vector<Variant> arguments);
  /// Undoes what this call has changed so far; the call goes on.
  void RollbackWork();
  /// Fails the call with a server error of this text, as RAISERROR does.
  [[noreturn]] void RaiseError(const std::string& message, int severity = 16);

  /// The layer's use.
  std::vector<Variant>& Arguments() { return arguments_; }
  std::vector<std::shared_ptr<Recordset>>& Results() { return results_; }

 private:
  ado::Connection& connection_;
  const ProcedureDefinition& definition_;
  std::vector<Variant> arguments_;
  std::vector<std::shared_ptr<Recordset>> results_;
};

}  // namespace korvane::ado
