#pragma once
// The interface of every table object: one SQL table on one connection, its
// column descriptions and index segments, and the SQL that creates, reads and
// writes it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "database/qeldb_fwd.h"
#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"
#include "foundation/core/variant.h"

namespace korvane {

namespace ado {
class Command;
}  // namespace ado

class IQelBaseEntry;
class IQelBaseList;

/// A caller's list of texts, each carrying a number, as LoadNameList fills it.
class KORVANE_API IQelNameNumberList {
 public:
  virtual ~IQelNameNumberList();
  virtual void Clear() = 0;
  virtual void Add(std::string_view text, std::int32_t number) = 0;
};

/// One table of the database. Column positions are those of the table's
/// column descriptions, excluded columns included. Operations that run SQL
/// pass on the connection's exceptions unless they are documented otherwise;
/// every operation that needs the connection raises Exception when none is
/// set or it is gone.
///
/// Typed table interfaces derive `public virtual IQelDBTable` and append
/// their own operations.
class KORVANE_API IQelDBTable : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{213985B3-2E69-417B-86A1-83957F8CB8F3}");
  ~IQelDBTable() override;

  virtual std::shared_ptr<IQelDBFieldPropertiesList> GetFieldPropertiesList() = 0;
  /// Null until SetConnection, and once the connection is gone.
  virtual std::shared_ptr<IQelDBConnection> GetConnection() = 0;
  /// Kept weakly: whoever made the connection keeps it alive.
  virtual void SetConnection(const std::shared_ptr<IQelDBConnection>& connection) = 0;
  /// Columns, excluded ones included.
  virtual std::int32_t FieldCount() = 0;
  virtual void AddFieldProperties(const std::shared_ptr<IQelDBFieldProperties>& properties) = 0;
  /// Raises Exception for an index outside 0..FieldCount-1.
  virtual std::shared_ptr<IQelDBFieldProperties> GetFieldProperties(std::int32_t index) = 0;
  /// A new, empty list of rows.
  virtual std::shared_ptr<IQelBaseList> NewList() = 0;
  virtual std::string GetTableName() = 0;
  /// The value as an SQL literal for the named column, delimited by the
  /// column's kind. Raises "Field <name> not part of result set." for an
  /// unknown name.
  virtual std::string FormatValueByName(std::string_view name, const Variant& value) = 0;

  /// True when the table is gone; the insert procedure is dropped with it.
  virtual bool DropTable() = 0;
  /// CREATE TABLE, then every index; false (errors traced) when the table
  /// exists already or an index could not be made.
  virtual bool CreateTable() = 0;
  /// Deletes every row of an existing table; creates a missing one.
  virtual bool EmptyTable() = 0;
  virtual bool ClearTable() = 0;
  virtual bool BeginTransaction() = 0;
  virtual bool EndTransaction() = 0;
  virtual bool AbortTransaction() = 0;

  /// Raises "FieldName Index <i>; [Index <i> out Of Range]" for a bad index.
  virtual std::string FieldName(std::int32_t index) = 0;
  /// The column's field kind; the same range rule.
  virtual std::int32_t FieldDataType(std::int32_t index) = 0;
  /// Position of the column, without regard to case; -1 when none.
  virtual std::int32_t FieldIndexByName(std::string_view name) = 0;
  /// The value as SQL text for the column: "NULL" for null; otherwise the
  /// connection's literal, delimited by the column's kind when asked. A text
  /// or a date is always quoted when delimited, also in a numeric column.
  virtual std::string DataItemForField(std::int32_t index, const Variant& value, bool withDelimiters) = 0;

  /// Fields, Where, GroupBy and OrderBy are SQL fragments written by the
  /// program, never by a user. resultSet is cleared first.
  virtual bool SelectUpdatable(std::string_view fields, std::string_view where,
                               std::shared_ptr<IQelDBResultSet>& resultSet, std::string_view orderBy = {}) = 0;
  virtual bool Select(std::string_view fields, std::string_view where, std::shared_ptr<IQelDBResultSet>& resultSet,
                      std::string_view orderBy = {}) = 0;
  virtual bool SelectGrouped(std::string_view fields, std::string_view where,
                             std::shared_ptr<IQelDBResultSet>& resultSet, std::string_view groupBy,
                             std::string_view orderBy = {}) = 0;
  virtual bool ExecuteAndGetResultSet(std::string_view sql, std::shared_ptr<IQelDBResultSet>& resultSet) = 0;
  virtual bool ExecuteAndGetUpdatableResultSet(std::string_view sql, std::shared_ptr<IQelDBResultSet>& resultSet) = 0;
  virtual bool UpdateWhere(std::string_view setClause, std::string_view where) = 0;
  virtual bool DeleteWhere(std::string_view where) = 0;
  /// Rows in the table; 0 when the count cannot be read.
  virtual std::int32_t RecordCount() = 0;
  /// Fills target with (text, number) pairs of the two columns; false at once
  /// for a null target; true when at least one row came back.
  virtual bool LoadNameList(std::string_view textColumn, std::string_view numberColumn, IQelNameNumberList* target,
                            std::string_view where, std::string_view orderBy) = 0;
  virtual bool UpdateRecord(IQelDBResultSet& resultSet, IQelDBRecord& record) = 0;
  /// Position of the first identity column, -1 when there is none.
  virtual std::int32_t AutoIncFieldIndex() = 0;
  virtual bool HasBinaryField() = 0;
  /// Opens the table's result set and answers false without inserting.
  virtual bool InsertViaTableResultSet(IQelDBRecord& record) = 0;
  /// A plain INSERT of the record's fields.
  virtual bool InsertRecord(IQelDBRecord& record) = 0;
  virtual bool DropInsertProcedure() = 0;
  /// Finds or creates the stored insert procedure; raises when it can do neither.
  virtual bool CreateInsertProcedure() = 0;
  /// InsertRecord; errors raised as "InsertFast [...]".
  virtual bool InsertFast(IQelDBRecord& record) = 0;
  /// Inserts one row from pairs of column names and values (equal counts).
  virtual bool InsertFromArgs(std::span<const std::string_view> names, std::span<const Variant> values) = 0;
  /// Builds the row and answers false without inserting.
  virtual bool InsertFromArgsViaTableResultSet(std::span<const std::string_view> names,
                                               std::span<const Variant> values) = 0;
  /// Deletes the row by its identity; the row's state becomes 6.
  virtual bool Delete(IQelBaseEntry& entry) = 0;
  /// Inserts the row through the stored insert procedure and gives it its new
  /// identity; the row's state becomes 2.
  virtual bool Insert(IQelBaseEntry& entry) = 0;
  /// Updates the row's fields by its identity; the row's state becomes 2.
  virtual bool Update(IQelBaseEntry& entry) = 0;
  /// Reads the row's fields again by its identity; true when the row was found.
  virtual bool Refresh(IQelBaseEntry& entry) = 0;
  /// The insert command this table class shares on the thread's connection.
  virtual std::shared_ptr<ado::Command> GetCommand() = 0;
  virtual bool AddRecordToTableResultSet(const std::shared_ptr<IQelDBResultSet>& resultSet,
                                         const std::shared_ptr<IQelDBRecord>& record) = 0;
  /// Inserts the record (null: a row of default values) through the stored
  /// insert procedure; newId is the identity it answered, -1 when none.
  virtual bool InsertViaTableCommandObj(IQelDBRecord* record, std::int32_t& newId) = 0;
  virtual bool TableExists() = 0;
  /// Position of the first column of that name without regard to case; -1 when none.
  virtual std::int32_t IndexOfField(std::string_view name) = 0;
  virtual bool FindFieldProperties(std::string_view name, std::shared_ptr<IQelDBFieldProperties>& properties) = 0;
  /// Leaves the column out of this object's SQL (an unknown name adds -1).
  virtual void ExcludeField(std::string_view name) = 0;
  virtual bool IsFieldExcluded(std::int32_t index) = 0;
  virtual std::string BuildInsertSQL(IQelDBRecord& record) = 0;
  virtual std::string BuildWhereSQL(IQelDBRecord& record) = 0;
  /// The record's values joined by "|", leaving out identity, FILEKEY, OWNERID
  /// and excluded columns: what tells two rows of the same content apart.
  virtual std::string BuildValueSignature(IQelDBRecord& record) = 0;
  virtual bool ExecuteBulkInsertProc(std::int32_t value1, std::int32_t value4, TDateTime date2, TDateTime date3,
                                     std::string_view text5) = 0;
  virtual bool ExecuteBulkInsertProcEx(std::int32_t value1, std::int32_t value4, std::int32_t value5,
                                       TDateTime date2, TDateTime date3, std::string_view text6) = 0;
  virtual bool IdentityInsertOn() = 0;
  virtual bool IdentityInsertOff() = 0;
  /// InsertRecord with the identity columns too.
  virtual bool InsertRecordAll(IQelDBRecord& record) = 0;
  virtual bool CreateIndexes() = 0;
  virtual void DropIndexes() = 0;
  /// Takes back the first exclusion of the column.
  virtual void IncludeField(std::string_view name) = 0;
  /// The row's values of the columns not excluded, tab before every value
  /// after the first column; no escaping, no line end.
  virtual std::string ValuesAsTabDelimited(IQelBaseEntry& entry) = 0;
  /// Gives the row a new record of the values of such a line.
  virtual void ValuesFromTabDelimited(IQelBaseEntry& entry, std::string_view text) = 0;
  /// Null.
  virtual std::shared_ptr<IInterface> GetEntryExtension(IQelBaseEntry& entry) = 0;
  /// Does nothing.
  virtual void EntryNotify(IQelBaseEntry& entry, const Variant& argument) = 0;
  virtual bool ColumnExists(std::string_view columnName) = 0;
};

}  // namespace korvane
