#pragma once
// The three tables of the database-held registry. Their definitions are the
// schema's private tables: no catalogue lists them, they have no indexes, and
// nothing but the registry uses them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "database/base_table.h"

namespace korvane {

class IQelBaseEntry;

namespace registry_table {

// Column positions, as the definitions list them.
namespace regkey {
inline constexpr std::int32_t UniqueId = 0;
inline constexpr std::int32_t OwnerId = 1;
inline constexpr std::int32_t ItemVersion = 2;
inline constexpr std::int32_t ItemName = 3;
}  // namespace regkey

namespace regvalues {
inline constexpr std::int32_t UniqueId = 0;
inline constexpr std::int32_t KeyId = 1;
inline constexpr std::int32_t ItemVersion = 2;
inline constexpr std::int32_t DataType = 3;
inline constexpr std::int32_t DataSize = 4;
inline constexpr std::int32_t ItemName = 5;
}  // namespace regvalues

namespace confstore {
inline constexpr std::int32_t UniqueId = 0;
inline constexpr std::int32_t ValueId = 1;
inline constexpr std::int32_t ItemVersion = 2;
inline constexpr std::int32_t ItemData = 3;
}  // namespace confstore

}  // namespace registry_table

/// A registry table: the base table with a way to make its rows. Rows are
/// plain base entries whose work buffer has the table's record length.
class TQelRegistryTable : public TQelDBTable {
 public:
  TQelRegistryTable(const TQelDBTableDefinition& definition, std::int32_t recordLength);
  ~TQelRegistryTable() override;

  /// A new row of this table, bound to it.
  std::shared_ptr<IQelBaseEntry> NewEntry();
  /// CreateTable with one foreign key declared in the table's definition:
  /// the column at `column` refers to the column at `referencedColumn` of
  /// `referenced`. False (errors traced) when the table exists.
  bool CreateTableWithForeignKey(std::string_view constraintName, std::int32_t column, TQelDBTable& referenced,
                                 std::int32_t referencedColumn);

 private:
  std::string btrieveFileName_;
};

/// New table objects, without a connection.
std::shared_ptr<TQelRegistryTable> NewConfstoreTable();
std::shared_ptr<TQelRegistryTable> NewRegKeyTable();
std::shared_ptr<TQelRegistryTable> NewRegValuesTable();

}  // namespace korvane
