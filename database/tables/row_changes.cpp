#include "database/tables/row_changes.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "database/base_entry_intf.h"
#include "database/base_list_intf.h"
#include "database/base_table_intf.h"
#include "database/db_connection_intf.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "foundation/sql/canonical_date.h"

namespace korvane {

namespace {

// A row's key and state before the save, put back when it does not commit.
struct RowBefore {
  std::shared_ptr<IQelBaseEntry> Row;
  std::int32_t UniqueID;
  std::int32_t State;
};

void CheckConnection(IQelDBConnection& connection, IQelBaseList& rows) {
  for (std::int32_t i = 0; i < rows.Count(); ++i) {
    auto table = rows.GetItem(i)->GetTable();
    if (!table || table->GetConnection().get() != &connection)
      throw Exception("Save [the rows' tables work on another connection than the one given]");
  }
}

void Remember(IQelBaseList& rows, std::vector<RowBefore>& before) {
  for (std::int32_t i = 0; i < rows.Count(); ++i) {
    auto row = rows.GetItem(i);
    before.push_back({row, row->GetUniqueID(), row->GetState()});
  }
}

void Restore(const std::vector<RowBefore>& before) {
  for (const RowBefore& r : before) {
    if (r.Row->GetUniqueID() != r.UniqueID) r.Row->SetUniqueID(r.UniqueID);
    r.Row->SetState(r.State);
  }
}

bool WriteChanges(IQelBaseList& added, IQelBaseList& removed, std::string_view kind,
                  const std::function<std::string(IQelBaseEntry&)>& describe, bool traceFailedDelete) {
  for (std::int32_t i = 0; i < added.Count(); ++i)
    if (!added.GetItem(i)->Insert()) return false;
  for (std::int32_t i = 0; i < removed.Count(); ++i) {
    auto row = removed.GetItem(i);
    const std::string line = Format("Attempt to remove %.*s %s With UniqueID %d", static_cast<int>(kind.size()),
                                    kind.data(), describe(*row).c_str(), row->GetUniqueID());
    if (row->GetUniqueID() == 0) DebugOut(line);
    if (!row->DeleteFromDB()) {
      if (traceFailedDelete) DebugOut(line + " Failed.");
      return false;
    }
  }
  return true;
}

}  // namespace

bool SaveRowChanges(IQelDBConnection& connection, IQelBaseList& added, IQelBaseList& removed, std::string_view kind,
                    const std::function<std::string(IQelBaseEntry&)>& describe, bool traceFailedDelete,
                    const std::function<void()>& accept) {
  CheckConnection(connection, added);
  CheckConnection(connection, removed);
  std::vector<RowBefore> before;
  Remember(added, before);
  Remember(removed, before);
  if (!connection.BeginTransaction()) return false;
  bool written = false;
  try {
    written = WriteChanges(added, removed, kind, describe, traceFailedDelete);
  } catch (...) {
    connection.AbortTransaction();
    Restore(before);
    throw;
  }
  if (!written) {
    connection.AbortTransaction();
    Restore(before);
    return false;
  }
  bool committed = false;
  try {
    committed = connection.EndTransaction();
  } catch (...) {
    try {
      connection.AbortTransaction();
    } catch (...) {  // the commit's error is the one to report
    }
    Restore(before);
    throw;
  }
  if (!committed) {
    Restore(before);
    return false;
  }
  accept();
  return true;
}

std::string FixedDateTimeText(TDateTime value) { return FormatCanonicalDate(value); }

}  // namespace korvane
