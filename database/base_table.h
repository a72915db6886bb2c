#pragma once
// The base class of every table object.
//
// Extending it. A typed table of the schema derives from TQelDBTable and from
// its own interface (which derives `public virtual IQelDBTable`):
//
//   class TQelUsersTable : public TQelDBTable, public virtual IQelUsersTable {
//    public:
//     TQelUsersTable() : TQelDBTable(schema::USERS(), [] { return std::make_shared<TQelUsersEntry>(); }) {}
//     std::shared_ptr<IQelUsersEntry> NewEntry() { return IntfCast<IQelUsersEntry>(MakeEntry()); }
//     ...typed queries on Select, UpdateWhere and DeleteWhere...
//   };
//
// It passes three things: the table's definition from schema::<TABLE>()
// (the SQL name, the Btrieve file name, the column and index definitions),
// and the factory of its row class. MakeEntry and MakeEntryFromResultSet turn
// the factory's rows into rows bound to this table.
//
// Lifetimes. Table objects are always made with std::make_shared (rows are
// bound to the table through shared_from_this). A table keeps its connection
// weakly and a row keeps its table weakly: no reference cycle, and a use
// after the owner is gone raises Exception instead of touching freed memory.
// Whoever made the connection keeps it alive while its tables work.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/base_table_intf.h"
#include "database/schema_records.h"
#include "foundation/core/api.h"

namespace korvane {

class TQelDBIndexProperties;
struct TQelIndexDefinition;

/// Makes a new, unbound row object of a table's row class.
using TQelEntryFactory = std::function<std::shared_ptr<IQelBaseEntry>()>;

class KORVANE_API TQelDBTable : public virtual IQelDBTable, public std::enable_shared_from_this<TQelDBTable> {
 public:
  /// Table "UNKNOWN", file "UNKNOWN.DTA", no columns, no indexes.
  TQelDBTable();
  /// One column description per definition and one index segment per
  /// segment definition, in order. The definitions are the schema's constant
  /// arrays and must outlive nothing: they are copied.
  TQelDBTable(std::string_view tableName, std::string_view btrieveFileName,
              std::span<const TQelDBFieldDefRec> fieldDefs, std::span<const TQelDBIndexSegmentDefRec> indexDefs,
              TQelEntryFactory entryFactory = {});
  /// The same from a table definition of the schema (schema::<TABLE>()).
  explicit TQelDBTable(const TQelDBTableDefinition& definition, TQelEntryFactory entryFactory = {});
  ~TQelDBTable() override;
  TQelDBTable(const TQelDBTable&) = delete;
  TQelDBTable& operator=(const TQelDBTable&) = delete;

  std::shared_ptr<IQelDBFieldPropertiesList> GetFieldPropertiesList() override;
  std::shared_ptr<IQelDBConnection> GetConnection() override;
  void SetConnection(const std::shared_ptr<IQelDBConnection>& connection) override;
  std::int32_t FieldCount() override;
  void AddFieldProperties(const std::shared_ptr<IQelDBFieldProperties>& properties) override;
  std::shared_ptr<IQelDBFieldProperties> GetFieldProperties(std::int32_t index) override;
  std::shared_ptr<IQelBaseList> NewList() override;
  std::string GetTableName() override;
  std::string FormatValueByName(std::string_view name, const Variant& value) override;
  bool DropTable() override;
  bool CreateTable() override;
  bool EmptyTable() override;
  bool ClearTable() override;
  bool BeginTransaction() override;
  bool EndTransaction() override;
  bool AbortTransaction() override;
  std::string FieldName(std::int32_t index) override;
  std::int32_t FieldDataType(std::int32_t index) override;
  std::int32_t FieldIndexByName(std::string_view name) override;
  std::string DataItemForField(std::int32_t index, const Variant& value, bool withDelimiters) override;
  bool SelectUpdatable(std::string_view fields, std::string_view where, std::shared_ptr<IQelDBResultSet>& resultSet,
                       std::string_view orderBy = {}) override;
  bool Select(std::string_view fields, std::string_view where, std::shared_ptr<IQelDBResultSet>& resultSet,
              std::string_view orderBy = {}) override;
  bool SelectGrouped(std::string_view fields, std::string_view where, std::shared_ptr<IQelDBResultSet>& resultSet,
                     std::string_view groupBy, std::string_view orderBy = {}) override;
  bool ExecuteAndGetResultSet(std::string_view sql, std::shared_ptr<IQelDBResultSet>& resultSet) override;
  bool ExecuteAndGetUpdatableResultSet(std::string_view sql, std::shared_ptr<IQelDBResultSet>& resultSet) override;
  bool UpdateWhere(std::string_view setClause, std::string_view where) override;
  bool DeleteWhere(std::string_view where) override;
  std::int32_t RecordCount() override;
  bool LoadNameList(std::string_view textColumn, std::string_view numberColumn, IQelNameNumberList* target,
                    std::string_view where, std::string_view orderBy) override;
  bool UpdateRecord(IQelDBResultSet& resultSet, IQelDBRecord& record) override;
  std::int32_t AutoIncFieldIndex() override;
  bool HasBinaryField() override;
  bool InsertViaTableResultSet(IQelDBRecord& record) override;
  bool InsertRecord(IQelDBRecord& record) override;
  bool DropInsertProcedure() override;
  bool CreateInsertProcedure() override;
  bool InsertFast(IQelDBRecord& record) override;
  bool InsertFromArgs(std::span<const std::string_view> names, std::span<const Variant> values) override;
  bool InsertFromArgsViaTableResultSet(std::span<const std::string_view> names,
                                       std::span<const Variant> values) override;
  bool Delete(IQelBaseEntry& entry) override;
  bool Insert(IQelBaseEntry& entry) override;
  bool Update(IQelBaseEntry& entry) override;
  bool Refresh(IQelBaseEntry& entry) override;
  std::shared_ptr<ado::Command> GetCommand() override;
  bool AddRecordToTableResultSet(const std::shared_ptr<IQelDBResultSet>& resultSet,
                                 const std::shared_ptr<IQelDBRecord>& record) override;
  bool InsertViaTableCommandObj(IQelDBRecord* record, std::int32_t& newId) override;
  bool TableExists() override;
  std::int32_t IndexOfField(std::string_view name) override;
  bool FindFieldProperties(std::string_view name, std::shared_ptr<IQelDBFieldProperties>& properties) override;
  void ExcludeField(std::string_view name) override;
  bool IsFieldExcluded(std::int32_t index) override;
  std::string BuildInsertSQL(IQelDBRecord& record) override;
  std::string BuildWhereSQL(IQelDBRecord& record) override;
  std::string BuildValueSignature(IQelDBRecord& record) override;
  bool ExecuteBulkInsertProc(std::int32_t value1, std::int32_t value4, TDateTime date2, TDateTime date3,
                             std::string_view text5) override;
  bool ExecuteBulkInsertProcEx(std::int32_t value1, std::int32_t value4, std::int32_t value5, TDateTime date2,
                               TDateTime date3, std::string_view text6) override;
  bool IdentityInsertOn() override;
  bool IdentityInsertOff() override;
  bool InsertRecordAll(IQelDBRecord& record) override;
  bool CreateIndexes() override;
  void DropIndexes() override;
  void IncludeField(std::string_view name) override;
  std::string ValuesAsTabDelimited(IQelBaseEntry& entry) override;
  void ValuesFromTabDelimited(IQelBaseEntry& entry, std::string_view text) override;
  std::shared_ptr<IInterface> GetEntryExtension(IQelBaseEntry& entry) override;
  void EntryNotify(IQelBaseEntry& entry, const Variant& argument) override;
  bool ColumnExists(std::string_view columnName) override;

  // For derived tables.

  /// Select reading the table WITH (NOLOCK), without an alias.
  bool SelectNoLock(std::string_view fields, std::string_view where, std::shared_ptr<IQelDBResultSet>& resultSet,
                    std::string_view orderBy = {});
  /// SELECT <fields or *> FROM <table> <first letter of the table> [WHERE ..]
  /// [GROUP BY ..] [ORDER BY ..].
  std::string BuildSelectSQL(std::string_view fields, std::string_view where, std::string_view groupBy = {},
                             std::string_view orderBy = {});
  std::string BuildSelectNoLockSQL(std::string_view fields, std::string_view where, std::string_view groupBy = {},
                                   std::string_view orderBy = {});
  /// The column list of CREATE TABLE, excluded columns left out.
  std::string FieldDefinitionsSQL();
  /// A new row of this table holding the given values (identity columns
  /// skipped). Errors are raised as "BuildEntryRecordFromArgs [...]".
  bool BuildEntryRecordFromArgs(std::span<const std::string_view> names, std::span<const Variant> values,
                                std::shared_ptr<IQelBaseEntry>& entry);
  /// "SPI" + the table name, cut to 20 bytes.
  std::string InsertProcedureName();

 protected:
  /// A new row of this table's row class, bound to this table (state 0).
  std::shared_ptr<IQelBaseEntry> MakeEntry();
  /// A new row holding the record at a position of a result set (state 2).
  std::shared_ptr<IQelBaseEntry> MakeEntryFromResultSet(std::int32_t index, IQelDBResultSet& resultSet);

 private:
  std::shared_ptr<IQelDBConnection> Connection();
  std::int32_t CheckedIndex(std::int32_t index);
  bool IsInsertColumn(std::int32_t position);
  std::string Literal(std::int32_t kind, const Variant& value, IQelDBConnection& connection);
  std::vector<TQelIndexDefinition> GroupIndexes();
  bool CreateIndex(const TQelIndexDefinition& index);
  bool InsertFields(IQelDBRecord& record, bool withIdentity);
  std::string InsertProcedureSQL();
  std::vector<Variant> InsertValues(IQelDBRecord* record);
  std::string KeyCondition(IQelBaseEntry& entry, std::int32_t key);
  bool RunBulkInsertProc(const char* suffix, std::span<const Variant> values);

  std::weak_ptr<IQelDBConnection> connection_;
  std::shared_ptr<IQelDBFieldPropertiesList> fieldProperties_;
  std::vector<std::shared_ptr<IQelDBIndexProperties>> indexSegments_;
  std::string btrieveFileName_;
  std::string tableName_;
  bool insertProcPrepared_ = false;
  std::vector<std::int32_t> excludedFields_;
  bool identityInsert_ = false;
  TQelEntryFactory entryFactory_;
};

}  // namespace korvane
