#pragma once
#include <memory>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/core/interface.h"
#include "platform/ado/ado_types.h"

namespace korvane::ado {

class Command;
class Connection;
class Fields;

namespace detail {
struct ResultList;
}

/// Rows of a query or a procedure call. The layer copies every result into
/// memory when the command runs, so every cursor type reads a stable copy;
/// the cursor and lock types the caller asks for are kept and answered. A
/// forward-only recordset reports RecordCount -1 and cannot move backwards,
/// as a server cursor does. A call that answered no rows gives a closed
/// recordset; NextRecordset walks the further results of a batch or procedure.
class KORVANE_API Recordset : public IInterface {
 public:
  Recordset();
  ~Recordset() override;
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  CursorTypeEnum CursorType() const;
  void SetCursorType(CursorTypeEnum type);
  LockTypeEnum LockType() const;
  void SetLockType(LockTypeEnum type);
  CursorLocationEnum CursorLocation() const;
  void SetCursorLocation(CursorLocationEnum location);
  long CacheSize() const;
  void SetCacheSize(long rows);

  /// Runs source (SQL text, a table name with adCmdTable, a procedure name with
  /// adCmdStoredProc) on the connection and reads its first result.
  void Open(std::string_view source, const std::shared_ptr<Connection>& connection,
            CursorTypeEnum cursorType = adOpenUnspecified, LockTypeEnum lockType = adLockUnspecified,
            long options = adCmdUnspecified);
  /// Runs the command with its parameters and reads its first result.
  void Open(Command& command, CursorTypeEnum cursorType = adOpenUnspecified, LockTypeEnum lockType = adLockUnspecified);
  void Close();
  ObjectStateEnum State() const;

  /// Both raise EOleException when the recordset is closed.
  bool Eof() const;
  bool Bof() const;
  void MoveFirst();
  void MoveNext();
  /// Raises EOleException on a forward-only recordset.
  void MovePrevious();
  void MoveLast();
  /// Rows in the result, or -1 for a forward-only recordset.
  long RecordCount() const;
  /// Whether the cursor offers an option (adMovePrevious, adBookmark).
  bool Supports(CursorOptionEnum option) const;
  /// Rows affected by the statement this result stands for (-1 for rows).
  long RecordsAffected() const;

  ado::Fields& Fields();

  /// The next result of the same call, or null when there is none. Closes
  /// this recordset, as the platform does.
  std::shared_ptr<Recordset> NextRecordset(long* recordsAffected = nullptr);

  /// Attaches results produced by the layer; the first is current.
  void Attach(std::shared_ptr<detail::ResultList> results, CursorTypeEnum cursorType, LockTypeEnum lockType);
  /// The results behind this recordset from its current one on (the layer's use).
  std::shared_ptr<const detail::ResultList> Results() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace korvane::ado
