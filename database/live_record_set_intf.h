#pragma once
// A table query read page by page: a viewer asks for the number of rows, then
// for ranges of rows as it scrolls, while the query stays open between calls.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"

namespace korvane {

class Variant;

/// Belongs to one thread. Table, Columns, Where, GroupBy and OrderBy are SQL
/// fragments put into the statement as they are: a caller that builds a
/// condition from a user's input quotes the values through the connection's
/// dialect (FormatSQLValue). A change to them takes effect at the next Reset
/// and keeps the cached count.
class KORVANE_API IQelDBLiveRecordSet : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{861FD463-118D-4C92-B608-E5ADFE623B2B}");
  ~IQelDBLiveRecordSet() override;

  /// True when the connection is not closed. Otherwise opens the object's own
  /// connection, learns the product and activates the application role; raises
  /// "ValidateConnection [...]" ("Improper Use of TQelDBLiveRecordSet" when the
  /// object has no connection string, "Cannot Set Application Role" when the
  /// role is refused). A connection it opened is closed again when a later
  /// step fails, so that no query runs without the role.
  virtual bool ValidateConnection() = 0;
  /// The cached row count, asked of the database while it is negative; raises
  /// "TQelDBLiveRecordSet.GetCount [...]".
  virtual std::int32_t GetCount() = 0;
  /// Runs the count statement: its value, or -1 without a value; raises
  /// "LoadCountOfItems [...]".
  virtual std::int32_t LoadCountOfItems() = 0;
  /// Opens the select statement afresh at row 0; raises "TQelDBLiveRecordSet.Reset [...]".
  virtual void Reset() = 0;
  /// Up to count rows (-1: every row left) from row start (counted from 0) of
  /// the open query. data is an array of columns in select order, each an
  /// array of that column's values in row order: data.Elements()[column]
  /// .Elements()[row]. False, with data Null, without an open query, when
  /// start is outside the rows, or on any error; never raises.
  virtual bool GetRows(std::int32_t start, std::int32_t count, Variant& data) = 0;
  /// GetRows of rows first to last; opens the query when it has not been yet
  /// (raising as Reset does). False, with data Null, when last < first.
  virtual bool GetRowRange(std::int32_t first, std::int32_t last, Variant& data) = 0;
  /// "SELECT COUNT(*) FROM <table>[ WHERE <where>]".
  virtual std::string GetCountSQL() = 0;
  /// "SELECT <columns> FROM <table>[ WHERE ...][ GROUP BY ...][ ORDER BY ...]".
  virtual std::string GetSelectSQL() = 0;
  /// The condition without the WHERE keyword; empty at first.
  virtual std::string GetWhere() = 0;
  virtual void SetWhere(std::string_view where) = 0;
  /// The select list; "*" at first.
  virtual std::string GetColumns() = 0;
  virtual void SetColumns(std::string_view columns) = 0;
  /// "EVENTS" at first.
  virtual std::string GetTable() = 0;
  virtual void SetTable(std::string_view table) = 0;
  virtual std::string GetOrderBy() = 0;
  virtual void SetOrderBy(std::string_view orderBy) = 0;
  virtual std::string GetGroupBy() = 0;
  virtual void SetGroupBy(std::string_view groupBy) = 0;
  /// Reads "DBMS Name" and "DBMS Version" of the open connection; raises the
  /// layer's error when it is closed.
  virtual void DetectProvider() = 0;
  /// "@RETURN_VALUE" on SQL Server 2000 and later (and the layer's own
  /// backends), else "RETURN_VALUE".
  virtual std::string GetReturnValueName() = 0;
};

}  // namespace korvane
