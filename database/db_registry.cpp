#include "database/db_registry.h"

#include <algorithm>
#include <limits>
#include <string>

#include "database/base_entry_intf.h"
#include "database/db_connection_intf.h"
#include "database/db_registry_tables.h"
#include "database/result_set_intf.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "foundation/core/variant.h"

namespace korvane {

namespace {

namespace key = registry_table::regkey;
namespace value = registry_table::regvalues;
namespace data = registry_table::confstore;

constexpr std::string_view kRootKeyName = "HDKEY_ROOT";
constexpr std::string_view kTestKeyName = "Korvane Test";
constexpr std::string_view kTestValueName = "First Value";
constexpr std::uint8_t kTestDataType = 1;
constexpr std::uint8_t kTestData[] = {0x41, 0x42, 0x43, 0x00};  // "ABC" and its terminator

// A transaction of the connection that is rolled back unless it was finished,
// also when a step raises: an error must not leave it open on the connection.
class TRegistryTransaction {
 public:
  explicit TRegistryTransaction(IQelDBConnection& connection)
      : connection_(connection), open_(connection.BeginTransaction()) {}
  ~TRegistryTransaction() {
    if (!open_) return;
    try {
      connection_.AbortTransaction();
    } catch (...) {
      DebugOut(ChainMessage("TQelRegistry rollback", CurrentExceptionMessage()));
    }
  }
  TRegistryTransaction(const TRegistryTransaction&) = delete;
  TRegistryTransaction& operator=(const TRegistryTransaction&) = delete;

  bool Began() const { return open_; }
  /// Commits after the steps succeeded and rolls back after they failed;
  /// answers the commit's or the rollback's result.
  bool Finish(bool succeeded) {
    const bool finished = succeeded ? connection_.EndTransaction() : connection_.AbortTransaction();
    open_ = false;
    return finished;
  }

 private:
  IQelDBConnection& connection_;
  bool open_;
};

// "(COLUMN=literal)", the literal rendered for the column by the table.
std::string Condition(IQelDBTable& table, std::int32_t position, const Variant& literal) {
  return "(" + table.FieldName(position) + "=" + table.DataItemForField(position, literal, true) + ")";
}

std::string SetItem(IQelDBTable& table, std::int32_t position, const Variant& literal) {
  return table.FieldName(position) + "=" + table.DataItemForField(position, literal, true);
}

// The first column of the first row of a select; false when no row came back.
bool SelectFirst(IQelDBTable& table, std::string_view fields, const std::string& where, Variant& first) {
  std::shared_ptr<IQelDBResultSet> rows;
  if (!table.Select(fields, where, rows) || !rows || rows->RecordCount() == 0) return false;
  first = rows->GetRecord(0)->GetField(0)->GetValue();
  return true;
}

// The data column's value: NULL for no bytes, which the column refuses.
Variant DataVariant(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return Variant::Null();
  return Variant::FromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::int32_t DataSizeOf(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw Exception(Format("%zu bytes are more than a registry value holds", bytes.size()));
  return static_cast<std::int32_t>(bytes.size());
}

// The version after one more change. The column is 32 bits wide: past the
// largest version the count goes on from the smallest, as a 32-bit counter does.
std::int32_t NextVersion(std::int32_t version) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(version) + 1U);
}

class TQelRegistry : public IQelRegistry {
 public:
  TQelRegistry() = default;
  ~TQelRegistry() override;
  TQelRegistry(const TQelRegistry&) = delete;
  TQelRegistry& operator=(const TQelRegistry&) = delete;

  void Initialize(std::shared_ptr<IQelDBConnection> connection) override;
  std::shared_ptr<IQelDBConnection> GetConnection() override { return connection_; }
  bool EmptyTables() override;
  bool DropTables() override;
  bool CreateTables() override;
  bool SelfTest() override;
  bool CreateRootKey() override;
  std::shared_ptr<IQelDBTable> GetDataTable() override { return dataTable_; }
  std::shared_ptr<IQelDBTable> GetKeyTable() override { return keyTable_; }
  std::shared_ptr<IQelDBTable> GetValuesTable() override { return valuesTable_; }
  bool CreateKey(std::int32_t ownerId, std::int32_t version, std::string_view name, std::int32_t& keyId) override;
  bool CreateValue(std::int32_t keyId, std::int32_t version, std::string_view name, std::uint8_t dataType,
                   std::int32_t dataSize, std::int32_t& valueId) override;
  bool CreateData(std::int32_t valueId, std::int32_t version, std::span<const std::uint8_t> bytes,
                  std::int32_t& dataId) override;
  bool CreateValueWithData(std::int32_t keyId, std::int32_t version, std::string_view name, std::uint8_t dataType,
                           std::span<const std::uint8_t> bytes, std::int32_t& valueId, std::int32_t& dataId) override;
  bool ListValues(std::int32_t keyId, IQelNameNumberList* list) override;
  bool ListSubKeys(std::int32_t keyId, IQelNameNumberList* list) override;
  bool GetMaxDataSize(std::int32_t keyId, std::int32_t& size) override;
  bool FindKey(std::string_view name, std::int32_t ownerId, std::int32_t& keyId) override;
  bool GetKeyVersion(std::int32_t keyId, std::int32_t& version) override;
  bool GetDataVersion(std::int32_t valueId, std::int32_t& version) override;
  bool ReadData(std::int32_t valueId, std::span<std::uint8_t> buffer) override;
  bool UpdateData(std::int32_t valueId, std::span<const std::uint8_t> bytes) override;
  bool DeleteData(std::int32_t valueId) override;
  bool DeleteValue(std::int32_t valueId) override;
  bool DeleteKey(std::int32_t ownerId, std::string_view name) override;
  bool UpdateKey(std::int32_t keyId, std::int32_t ownerId, std::string_view name, std::int32_t& version) override;

 private:
  IQelDBConnection& Connection();
  TQelRegistryTable& Keys();
  TQelRegistryTable& Values();
  TQelRegistryTable& Data();
  /// Inserts a new row of the table with the given column values; the row's
  /// new identity into id on success.
  bool InsertRow(TQelRegistryTable& table, std::initializer_list<std::pair<std::int32_t, Variant>> columns,
                 std::int32_t& id);
  bool SelectInteger(TQelRegistryTable& table, std::int32_t column, const std::string& where, std::int32_t& result);

  std::shared_ptr<IQelDBConnection> connection_;
  std::shared_ptr<TQelRegistryTable> dataTable_;
  std::shared_ptr<TQelRegistryTable> keyTable_;
  std::shared_ptr<TQelRegistryTable> valuesTable_;
};

TQelRegistry::~TQelRegistry() = default;

IQelDBConnection& TQelRegistry::Connection() {
  if (!connection_) throw Exception("TQelRegistry is not initialized");
  return *connection_;
}

TQelRegistryTable& TQelRegistry::Keys() {
  if (!keyTable_) throw Exception("TQelRegistry is not initialized");
  return *keyTable_;
}

TQelRegistryTable& TQelRegistry::Values() {
  if (!valuesTable_) throw Exception("TQelRegistry is not initialized");
  return *valuesTable_;
}

TQelRegistryTable& TQelRegistry::Data() {
  if (!dataTable_) throw Exception("TQelRegistry is not initialized");
  return *dataTable_;
}

void TQelRegistry::Initialize(std::shared_ptr<IQelDBConnection> connection) {
  connection_ = std::move(connection);
  dataTable_ = NewConfstoreTable();
  keyTable_ = NewRegKeyTable();
  valuesTable_ = NewRegValuesTable();
  dataTable_->SetConnection(connection_);
  keyTable_->SetConnection(connection_);
  valuesTable_->SetConnection(connection_);
}

// ---- The stored tables ----

bool TQelRegistry::EmptyTables() {
  TRegistryTransaction transaction(Connection());
  if (!transaction.Began()) return false;
  const bool emptied = Data().EmptyTable() && Values().EmptyTable() && Keys().EmptyTable();
  if (!emptied) {
    transaction.Finish(false);
    return false;
  }
  return transaction.Finish(true);
}

bool TQelRegistry::DropTables() {
  Data().DropTable();
  Values().DropTable();
  Keys().DropTable();
  return true;
}

// The foreign keys are declared with the tables, referenced tables first: the
// embedded database cannot add a foreign key to an existing table.
bool TQelRegistry::CreateTables() {
  TRegistryTransaction transaction(Connection());
  if (!transaction.Began()) return false;
  const bool created =
      Keys().CreateTable() &&
      Values().CreateTableWithForeignKey("FOREIGN_CONSTRAINT_REGVALUES_1", value::KeyId, Keys(), key::UniqueId) &&
      Data().CreateTableWithForeignKey("FOREIGN_CONSTRAINT_CONFSTORE_1", data::ValueId, Values(), value::UniqueId) &&
      CreateRootKey();
  if (!created) {
    transaction.Finish(false);
    return false;
  }
  return transaction.Finish(true);
}

bool TQelRegistry::SelfTest() {
  TRegistryTransaction transaction(Connection());
  if (!transaction.Began()) return false;
  std::int32_t keyId = 0;
  std::int32_t valueId = 0;
  std::int32_t dataId = 0;
  const bool passed = CreateKey(0, 0, kTestKeyName, keyId) &&
                      CreateValue(keyId, 0, kTestValueName, kTestDataType, sizeof kTestData, valueId) &&
                      CreateData(valueId, 0, kTestData, dataId);
  transaction.Finish(passed);
  return passed;
}

bool TQelRegistry::CreateRootKey() {
  try {
    auto entry = Keys().NewEntry();
    entry->AssignFieldValueByIndex(key::UniqueId, Variant(std::int32_t{0}));
    entry->AssignFieldValueByIndex(key::OwnerId, Variant(std::int32_t{0}));
    entry->AssignFieldValueByIndex(key::ItemVersion, Variant(std::int32_t{0}));
    entry->AssignFieldValueByIndex(key::ItemName, Variant(kRootKeyName));
    return Keys().Insert(*entry);
  } catch (...) {
    DebugOut(ChainMessage("TQelRegistry.CreateRootKey", CurrentExceptionMessage()));
    return false;
  }
}

// ---- Creating keys, values and data ----

bool TQelRegistry::InsertRow(TQelRegistryTable& table, std::initializer_list<std::pair<std::int32_t, Variant>> columns,
                             std::int32_t& id) {
  auto entry = table.NewEntry();
  for (const auto& [position, column] : columns) entry->AssignFieldValueByIndex(position, column);
  if (!table.Insert(*entry)) return false;
  id = entry->GetUniqueID();
  return true;
}

bool TQelRegistry::CreateKey(std::int32_t ownerId, std::int32_t version, std::string_view name, std::int32_t& keyId) {
  return InsertRow(
      Keys(), {{key::OwnerId, Variant(ownerId)}, {key::ItemVersion, Variant(version)}, {key::ItemName, Variant(name)}},
      keyId);
}

bool TQelRegistry::CreateValue(std::int32_t keyId, std::int32_t version, std::string_view name, std::uint8_t dataType,
                               std::int32_t dataSize, std::int32_t& valueId) {
  return InsertRow(Values(),
                   {{value::KeyId, Variant(keyId)},
                    {value::ItemVersion, Variant(version)},
                    {value::ItemName, Variant(name)},
                    {value::DataType, Variant(dataType)},
                    {value::DataSize, Variant(dataSize)}},
                   valueId);
}

bool TQelRegistry::CreateData(std::int32_t valueId, std::int32_t version, std::span<const std::uint8_t> bytes,
                              std::int32_t& dataId) {
  return InsertRow(
      Data(),
      {{data::ValueId, Variant(valueId)}, {data::ItemVersion, Variant(version)}, {data::ItemData, DataVariant(bytes)}},
      dataId);
}

bool TQelRegistry::CreateValueWithData(std::int32_t keyId, std::int32_t version, std::string_view name,
                                       std::uint8_t dataType, std::span<const std::uint8_t> bytes,
                                       std::int32_t& valueId, std::int32_t& dataId) {
  const std::int32_t size = DataSizeOf(bytes);
  TRegistryTransaction transaction(Connection());
  if (!transaction.Began()) return false;
  std::int32_t newValueId = 0;
  std::int32_t newDataId = 0;
  const bool created = CreateValue(keyId, version, name, dataType, size, newValueId) &&
                       CreateData(newValueId, version, bytes, newDataId);
  transaction.Finish(created);
  if (created) {
    valueId = newValueId;
    dataId = newDataId;
  }
  return created;
}

// ---- Reading ----

bool TQelRegistry::ListValues(std::int32_t keyId, IQelNameNumberList* list) {
  if (list == nullptr) return false;
  TQelRegistryTable& table = Values();
  return table.LoadNameList(table.FieldName(value::ItemName), table.FieldName(value::UniqueId), list,
                            Condition(table, value::KeyId, Variant(keyId)), {});
}

bool TQelRegistry::ListSubKeys(std::int32_t keyId, IQelNameNumberList* list) {
  if (list == nullptr) return false;
  TQelRegistryTable& table = Keys();
  return table.LoadNameList(table.FieldName(key::ItemName), table.FieldName(key::UniqueId), list,
                            Condition(table, key::OwnerId, Variant(keyId)), {});
}

// A key without values has no largest size: the aggregate is NULL, and that
// answers false rather than a conversion error.
bool TQelRegistry::GetMaxDataSize(std::int32_t keyId, std::int32_t& size) {
  TQelRegistryTable& table = Values();
  Variant largest;
  if (!SelectFirst(table, "max(datasize)", Condition(table, value::KeyId, Variant(keyId)), largest)) return false;
  if (largest.IsEmptyOrNull()) return false;
  size = largest.AsInteger();
  return true;
}

bool TQelRegistry::SelectInteger(TQelRegistryTable& table, std::int32_t column, const std::string& where,
                                 std::int32_t& result) {
  Variant first;
  if (!SelectFirst(table, table.FieldName(column), where, first)) return false;
  result = first.AsInteger();
  return true;
}

bool TQelRegistry::FindKey(std::string_view name, std::int32_t ownerId, std::int32_t& keyId) {
  TQelRegistryTable& table = Keys();
  return SelectInteger(
      table, key::UniqueId,
      Condition(table, key::ItemName, Variant(name)) + " AND " + Condition(table, key::OwnerId, Variant(ownerId)),
      keyId);
}

bool TQelRegistry::GetKeyVersion(std::int32_t keyId, std::int32_t& version) {
  TQelRegistryTable& table = Keys();
  return SelectInteger(table, key::ItemVersion, Condition(table, key::UniqueId, Variant(keyId)), version);
}

bool TQelRegistry::GetDataVersion(std::int32_t valueId, std::int32_t& version) {
  TQelRegistryTable& table = Data();
  return SelectInteger(table, data::ItemVersion, Condition(table, data::ValueId, Variant(valueId)), version);
}

bool TQelRegistry::ReadData(std::int32_t valueId, std::span<std::uint8_t> buffer) {
  TQelRegistryTable& table = Data();
  Variant stored;
  if (!SelectFirst(table, table.FieldName(data::ItemData), Condition(table, data::ValueId, Variant(valueId)), stored))
    return false;
  const std::vector<std::uint8_t> bytes = stored.AsBytes();
  std::copy_n(bytes.begin(), std::min(bytes.size(), buffer.size()), buffer.begin());
  return true;
}

// ---- Changing and deleting ----

bool TQelRegistry::UpdateData(std::int32_t valueId, std::span<const std::uint8_t> bytes) {
  TQelRegistryTable& table = Data();
  return table.UpdateWhere(SetItem(table, data::ItemData, DataVariant(bytes)),
                           Condition(table, data::ValueId, Variant(valueId)));
}

bool TQelRegistry::DeleteData(std::int32_t valueId) {
  TQelRegistryTable& table = Data();
  return table.DeleteWhere(Condition(table, data::ValueId, Variant(valueId)));
}

bool TQelRegistry::DeleteValue(std::int32_t valueId) {
  TRegistryTransaction transaction(Connection());
  if (!transaction.Began()) return false;
  TQelRegistryTable& table = Values();
  const bool deleted = DeleteData(valueId) && table.DeleteWhere(Condition(table, value::UniqueId, Variant(valueId)));
  transaction.Finish(deleted);
  return deleted;
}

bool TQelRegistry::DeleteKey(std::int32_t ownerId, std::string_view name) {
  TQelRegistryTable& table = Keys();
  return table.DeleteWhere(Condition(table, key::OwnerId, Variant(ownerId)) + " AND " +
                           Condition(table, key::ItemName, Variant(name)));
}

bool TQelRegistry::UpdateKey(std::int32_t keyId, std::int32_t ownerId, std::string_view name, std::int32_t& version) {
  std::int32_t stored = 0;
  if (!GetKeyVersion(keyId, stored)) return false;
  const std::int32_t newVersion = NextVersion(stored);
  TQelRegistryTable& table = Keys();
  const std::string setList = SetItem(table, key::OwnerId, Variant(ownerId)) + "," +
                              SetItem(table, key::ItemName, Variant(name)) + "," +
                              SetItem(table, key::ItemVersion, Variant(newVersion));
  if (!table.UpdateWhere(setList, Condition(table, key::UniqueId, Variant(keyId)))) return false;
  version = newVersion;
  return true;
}

}  // namespace

IQelRegistry::~IQelRegistry() = default;

std::shared_ptr<IQelRegistry> CreateQelRegistry() { return std::make_shared<TQelRegistry>(); }

}  // namespace korvane
