#pragma once
// The database library's own small registry: keys, values and their data
// bytes in the tables REGKEY, REGVALUES and CONFSTORE of one database. Keys
// are addressed one level at a time by their owner's identifier and a name;
// value types are stored, never interpreted. It shares nothing with the
// settings store's tables.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "database/qeldb_fwd.h"
#include "foundation/core/api.h"
#include "foundation/core/interface.h"

namespace korvane {

class IQelDBTable;
class IQelNameNumberList;

/// Identifiers, versions and sizes are 32-bit; names are UTF-8 texts (the
/// name columns are 128 bytes wide). An out argument is written only on success. Errors of the
/// connection and the tables pass to the caller as their exceptions; an
/// operation that began a transaction rolls it back before passing one on.
/// Belongs to one thread at a time.
class KORVANE_API IQelRegistry : public virtual IInterface {
 public:
  ~IQelRegistry() override;

  /// Keeps the connection (the registry holds it from now on) and makes the
  /// three table objects on it. Called once, before any other operation.
  virtual void Initialize(std::shared_ptr<IQelDBConnection> connection) = 0;
  virtual std::shared_ptr<IQelDBConnection> GetConnection() = 0;

  /// Deletes every row of the three tables, the root key included; a missing
  /// table is created, without foreign keys. One transaction; the commit's answer.
  virtual bool EmptyTables() = 0;
  /// Drops the three tables (a missing one counts as dropped); always true.
  virtual bool DropTables() = 0;
  /// Creates the three tables with their foreign keys, then the root key
  /// "HDKEY_ROOT". One transaction; false, changing nothing, when a table exists.
  virtual bool CreateTables() = 0;
  /// Adds the key "Korvane Test" under 0, its value "First Value" (type 1,
  /// size 4) and the data "ABC\0", in one transaction; the rows stay.
  virtual bool SelfTest() = 0;
  /// Inserts the root key "HDKEY_ROOT" (owner 0, version 0); any error gives false.
  virtual bool CreateRootKey() = 0;

  /// The table objects; they use the registry's connection.
  virtual std::shared_ptr<IQelDBTable> GetDataTable() = 0;
  virtual std::shared_ptr<IQelDBTable> GetKeyTable() = 0;
  virtual std::shared_ptr<IQelDBTable> GetValuesTable() = 0;

  virtual bool CreateKey(std::int32_t ownerId, std::int32_t version, std::string_view name, std::int32_t& keyId) = 0;
  /// The data size is declared here and stored as given.
  virtual bool CreateValue(std::int32_t keyId, std::int32_t version, std::string_view name, std::uint8_t dataType,
                           std::int32_t dataSize, std::int32_t& valueId) = 0;
  /// Empty data is stored as NULL, which the table refuses: the insert raises.
  virtual bool CreateData(std::int32_t valueId, std::int32_t version, std::span<const std::uint8_t> data,
                          std::int32_t& dataId) = 0;
  /// CreateValue with the data's size, then CreateData, in one transaction.
  virtual bool CreateValueWithData(std::int32_t keyId, std::int32_t version, std::string_view name,
                                   std::uint8_t dataType, std::span<const std::uint8_t> data, std::int32_t& valueId,
                                   std::int32_t& dataId) = 0;

  /// Fills the caller's list with the key's value names, each with its value
  /// identifier, in the database's order. False at once for a null list;
  /// false (list cleared) when the key has no values.
  virtual bool ListValues(std::int32_t keyId, IQelNameNumberList* list) = 0;
  /// The same for the keys whose owner is keyId; the subkeys of 0 include
  /// the root key itself.
  virtual bool ListSubKeys(std::int32_t keyId, IQelNameNumberList* list) = 0;
  /// The largest declared data size of the key's values; false when the key
  /// has none.
  virtual bool GetMaxDataSize(std::int32_t keyId, std::int32_t& size) = 0;
  /// The first key of that name (without regard to case) under the owner.
  virtual bool FindKey(std::string_view name, std::int32_t ownerId, std::int32_t& keyId) = 0;
  virtual bool GetKeyVersion(std::int32_t keyId, std::int32_t& version) = 0;
  virtual bool GetDataVersion(std::int32_t valueId, std::int32_t& version) = 0;
  /// Copies min(stored length, buffer size) bytes of the value's data to the
  /// front of buffer and leaves the rest untouched; false when the value has
  /// no data row.
  virtual bool ReadData(std::int32_t valueId, std::span<std::uint8_t> buffer) = 0;
  /// Replaces the value's data bytes; the version stays. True also when no
  /// row matched; empty data raises as in CreateData.
  virtual bool UpdateData(std::int32_t valueId, std::span<const std::uint8_t> data) = 0;
  /// True also when no row matched.
  virtual bool DeleteData(std::int32_t valueId) = 0;
  /// The value's data, then the value, in one transaction.
  virtual bool DeleteValue(std::int32_t valueId) = 0;
  /// Deletes the key row only (true also when none matched); a key that still
  /// has values is refused by the foreign key, which raises.
  virtual bool DeleteKey(std::int32_t ownerId, std::string_view name) = 0;
  /// Moves and renames the key and counts its version up by one; version is
  /// the new one. False, writing nothing, for a missing key.
  virtual bool UpdateKey(std::int32_t keyId, std::int32_t ownerId, std::string_view name, std::int32_t& version) = 0;
};

/// A new registry without a connection: Initialize it before use.
KORVANE_API std::shared_ptr<IQelRegistry> CreateQelRegistry();

}  // namespace korvane
