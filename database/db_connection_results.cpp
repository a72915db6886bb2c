// Query results: recordsets opened per provider and copied into result sets.
#include "database/db_connection.h"
#include "database/result_set.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "platform/ado/connection.h"
#include "platform/ado/error.h"
#include "platform/ado/field.h"
#include "platform/ado/recordset.h"

namespace korvane {

namespace {

constexpr long kCacheSize = 2500;
constexpr std::int32_t kAllRows = -1;

struct CursorSettings {
  ado::CursorTypeEnum Type;
  ado::CursorLocationEnum Location;
  ado::LockTypeEnum Lock;
};

void Prepare(ado::Recordset& rows, const CursorSettings& settings) {
  rows.SetCursorType(settings.Type);
  rows.SetCursorLocation(settings.Location);
  rows.SetLockType(settings.Lock);
  rows.SetCacheSize(kCacheSize);
}

bool GotoFirst(ado::Recordset& rows) {
  try {
    if (rows.Supports(ado::adMovePrevious)) rows.MoveFirst();
    return !rows.Bof() && !rows.Eof();
  } catch (...) {
    RaiseChained("GotoFirst");
  }
}

bool GotoNext(ado::Recordset& rows) {
  try {
    if (!(rows.Bof() && rows.Eof())) rows.MoveNext();
    return !rows.Eof();
  } catch (...) {
    RaiseChained("GotoNext");
  }
}

void GetFieldProperties(ado::Recordset& rows, IQelDBResultSet& resultSet) {
  ado::Fields& fields = rows.Fields();
  const long count = fields.Count();
  for (long i = 0; i < count; ++i) {
    try {
      ado::Field& field = fields.Item(i);
      auto properties = std::make_shared<TQelDBFieldProperties>();
      properties->SetName(field.Name());
      properties->SetFieldType(field.Type());
      properties->SetAttributes(static_cast<std::int32_t>(field.Attributes()));
      properties->SetSize(static_cast<std::int32_t>(field.ActualSize()));
      properties->SetLength(static_cast<std::int32_t>(field.DefinedSize()));
      resultSet.AddFieldProperties(properties);
    } catch (...) {
      RaiseChained(Format("GetFieldProperties Index:%ld of %ld", i, count));
    }
  }
}

void GetFieldValues(ado::Recordset& rows, const std::shared_ptr<IQelDBResultSet>& resultSet) {
  ado::Fields& fields = rows.Fields();
  const long count = fields.Count();
  auto record = std::make_shared<TQelDBRecord>();
  record->SetResultSet(resultSet);
  resultSet->AddRecord(record);
  for (long i = 0; i < count; ++i) {
    try {
      ado::Field& source = fields.Item(i);
      auto field = std::make_shared<TQelDBField>();
      field->SetRecord(record);
      field->SetName(source.Name());
      field->SetValue(source.Value());
      record->AddField(field);
    } catch (...) {
      RaiseChained(Format("GetFieldValues %ld of %ld", i, count));
    }
  }
}

}  // namespace

bool TQelDBConnection::ExecuteAndGetResultSet(std::string_view sql, std::int32_t kind,
                                              std::shared_ptr<IQelDBResultSet>& resultSet) {
  resultSet.reset();
  auto connection = ADO();
  if (connection->State() != ado::adStateOpen) {
    DebugOut(Format("TQelDBConnection.ExecuteAndGetResultSet Unconnnected. Status=%d (%.*s)",
                    static_cast<int>(connection->State()), static_cast<int>(sql.size()), sql.data()));
    return false;
  }
  try {
    return kind == 1 ? UpdatableResultSet(sql, resultSet) : ReadOnlyResultSet(sql, resultSet);
  } catch (...) {
    DebugOut(Format("TQelDBConnection.ExecuteAndGetResultSet %s", CurrentExceptionMessage().c_str()));
    throw;
  }
}

bool TQelDBConnection::ReadOnlyResultSet(std::string_view sql, std::shared_ptr<IQelDBResultSet>& resultSet) {
  resultSet.reset();
  const std::string text(sql);
  const bool btrieve = providerType_ == kProviderBtrieve;
  const CursorSettings settings = btrieve
                                      ? CursorSettings{ado::adOpenStatic, ado::adUseClient, ado::adLockReadOnly}
                                      : CursorSettings{ado::adOpenForwardOnly, ado::adUseServer, ado::adLockReadOnly};
  return RunRetryingDeadlocks(
      text, "ReadOnlyResultSet",
      [&] {
        ado::Recordset rows;
        Prepare(rows, settings);
        rows.Open(text, ADO(), settings.Type, settings.Lock, ado::adCmdText);
        return ActOnAdoResultSet(rows, resultSet);
      },
      false);
}

bool TQelDBConnection::UpdatableResultSet(std::string_view sql, std::shared_ptr<IQelDBResultSet>& resultSet) {
  resultSet.reset();
  const std::string text(sql);
  const CursorSettings settings{ado::adOpenDynamic,
                                providerType_ == kProviderBtrieve ? ado::adUseClient : ado::adUseServer,
                                ado::adLockBatchOptimistic};
  try {
    ado::Recordset rows;
    Prepare(rows, settings);
    rows.Open(text, ADO(), settings.Type, settings.Lock, ado::adCmdText);
    return ActOnAdoResultSet(rows, resultSet);
  } catch (...) {
    RaiseChained("DEVONLY TQelDBConnection.UpdatableResultSet", CurrentExceptionMessage() + " on " + text);
  }
}

bool TQelDBConnection::ActOnAdoResultSet(ado::Recordset& recordset, std::shared_ptr<IQelDBResultSet>& resultSet) {
  resultSet.reset();
  try {
    return CopyRecordset(recordset, kAllRows, resultSet);
  } catch (...) {
    RaiseChained("ActOnAdoResultSet");
  }
}

// Copies the rows from the current one on, at most maxRows of them (all for
// a negative count), with the column descriptions when there is a row.
bool TQelDBConnection::CopyRecordset(ado::Recordset& recordset, std::int32_t maxRows,
                                     std::shared_ptr<IQelDBResultSet>& resultSet) {
  auto copy = std::make_shared<TQelDBResultSet>();
  copy->SetConnection(weak_from_this().lock());
  if (recordset.State() != ado::adStateOpen) {
    // A statement that answers no rows (a preamble, an UPDATE) gives an empty set.
    resultSet = std::move(copy);
    return true;
  }
  if (recordset.CacheSize() == 1) recordset.SetCacheSize(kCacheSize);
  const long count = recordset.RecordCount();
  if (count >= 0) DebugOut(Format("%ld Records Returned", count));
  if (count != 0 && GotoFirst(recordset)) {
    GetFieldProperties(recordset, *copy);
    std::int32_t copied = 0;
    do {
      GetFieldValues(recordset, copy);
      ++copied;
    } while ((maxRows < 0 || copied < maxRows) && GotoNext(recordset));
  }
  resultSet = std::move(copy);
  return true;
}

bool TQelDBConnection::TableResultSet(std::string_view tableName, std::shared_ptr<IQelDBResultSet>& resultSet) {
  resultSet.reset();
  const std::string table(tableName);
  const CursorSettings settings = providerType_ == kProviderBtrieve
                                      ? CursorSettings{ado::adOpenKeyset, ado::adUseServer, ado::adLockOptimistic}
                                      : CursorSettings{ado::adOpenStatic, ado::adUseClient, ado::adLockBatchOptimistic};
  try {
    ado::Recordset rows;
    Prepare(rows, settings);
    rows.Open(table, ADO(), settings.Type, settings.Lock, ado::adCmdTable);
    try {
      return CopyRecordset(rows, 1, resultSet);
    } catch (...) {
      RaiseChained("ActOnAdoResultSet");
    }
  } catch (...) {
    RaiseChained("DEVONLY TQelDBConnection.TableResultSet", CurrentExceptionMessage() + " on " + table);
  }
}

bool TQelDBConnection::ReadOnlyResultSetProgressCallback(std::string_view sql,
                                                         std::shared_ptr<IQelDBRecordSet>& recordSet,
                                                         const TQelDBProgressCallback& callback) {
  const std::string text(sql);
  auto rowsRead = std::make_shared<TQelDBRecordSet>();
  recordSet = rowsRead;
  auto report = [&](std::int32_t percent, bool& cancel) {
    if (callback) callback(*this, 0, percent, 0, cancel);
  };
  bool cancel = false;
  std::string failure;
  bool failed = false;
  try {
    ado::Recordset rows;
    Prepare(rows, {ado::adOpenStatic, ado::adUseServer, ado::adLockReadOnly});
    rows.Open(text, ADO(), ado::adOpenStatic, ado::adLockReadOnly, ado::adCmdText);
    const long total = rows.State() == ado::adStateOpen ? rows.RecordCount() : 0;
    std::int64_t index = 0;
    std::int32_t stored = 0;
    while (rows.State() == ado::adStateOpen && !rows.Eof() && !cancel) {
      std::shared_ptr<TQelDBRow> row = std::make_shared<TQelDBRow>();
      try {
        ado::Fields& fields = rows.Fields();
        for (long f = 0; f < fields.Count(); ++f) row->SetValue(static_cast<std::int32_t>(f), fields.Item(f).Value());
      } catch (...) {
        row.reset();  // a row that cannot be read is left out
      }
      if (total > 0) report(static_cast<std::int32_t>((index + 1) * 100 / total), cancel);
      if (row) rowsRead->SetRow(stored++, row);
      ++index;
      rows.MoveNext();
    }
  } catch (...) {
    failed = true;
    failure = CurrentExceptionMessage();
  }
  bool ignored = false;
  report(100, ignored);
  if (failed) RaiseChained("DEVONLY TQelDBConnection.ReadOnlyResultSetProgressCallback", failure + " on " + text);
  return !cancel;
}

bool TQelDBConnection::ExecuteAndGetResultSetPreamblePostamble(std::string_view preamble, std::string_view sql,
                                                               std::shared_ptr<IQelDBResultSet>& resultSet,
                                                               std::int32_t kind, std::string_view postamble) {
  resultSet.reset();
  try {
    std::shared_ptr<IQelDBResultSet> discarded;
    ExecuteAndGetResultSet(preamble, kind, discarded);
    const bool result = ExecuteAndGetResultSet(sql, kind, resultSet);
    ExecuteAndGetResultSet(postamble, kind, discarded);
    return result;
  } catch (...) {
    RaiseChained("ExecuteAndGetResultSetPreamblePostamble");
  }
}

}  // namespace korvane
