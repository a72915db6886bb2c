#pragma once
// The comprehensive database object and the table object of a table by name.
#include <memory>
#include <span>
#include <string_view>

#include "database/tables/complete_intf.h"
#include "foundation/core/api.h"

namespace korvane {

class IQelDBTable;

/// A new comprehensive database object with a new, unconnected connection.
KORVANE_API std::shared_ptr<IQelComplete> CreateQelComplete();

/// The table object of the schema table of exactly that name (case-sensitive),
/// as the object's accessor of that table hands it out; table is left null
/// when no schema table has the name.
KORVANE_API void GetDBTableByName(IQelComplete& complete, std::string_view tableName,
                                  std::shared_ptr<IQelDBTable>& table);

/// A schema table and the accessor of the comprehensive object that hands it
/// out; Get is null for a table without a typed class (GetPlainTable).
struct TQelTableAccessor {
  std::string_view TableName;
  std::shared_ptr<IQelDBTable> (*Get)(IQelComplete& complete);
};

/// Every schema table, in catalogue order.
extern KORVANE_API const std::span<const TQelTableAccessor> QelTableAccessors;

}  // namespace korvane
