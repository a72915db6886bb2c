// The database-held registry on a database file of its own.
#include "database/db_registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "database/base_table_intf.h"
#include "database/db_connection.h"
#include "database/tests/test_connection.h"
#include "database/per_thread_connection.h"
#include "foundation/core/exception.h"
#include "settings/value_types.h"

namespace korvane {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Names = std::vector<std::pair<std::string, std::int32_t>>;

class RegistryNameList : public IQelNameNumberList {
 public:
  void Clear() override { items.clear(); }
  void Add(std::string_view text, std::int32_t number) override { items.emplace_back(text, number); }
  Names items{{"stale", -1}};
};

constexpr std::int32_t kUntouched = 12345;

class DbRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    // As the library's export makes it: a connection of its own that only
    // the registry holds.
    auto connection = std::make_shared<TQelDBConnection>(std::make_shared<TThreadConnection>());
    ASSERT_TRUE(connection->Connect(database_.ConnectionString()));
    registry_ = CreateQelRegistry();
    registry_->Initialize(std::move(connection));
  }

  IQelDBConnection& Connection() { return *registry_->GetConnection(); }
  std::vector<std::string> Rows(const std::string& sql) { return testing::Rows(Connection(), sql); }
  std::vector<std::string> Keys() { return Rows("SELECT UNIQUEID, OWNERID, ITEMVERSION, ITEMNAME FROM REGKEY"); }
  std::vector<std::string> Values() {
    return Rows("SELECT UNIQUEID, KEYID, ITEMVERSION, DATATYPE, DATASIZE, ITEMNAME FROM REGVALUES");
  }
  std::vector<std::string> Data() { return Rows("SELECT UNIQUEID, VALUEID, ITEMVERSION, ITEMDATA FROM CONFSTORE"); }

  std::int32_t NewKey(std::int32_t owner, std::string_view name) {
    std::int32_t id = -1;
    EXPECT_TRUE(registry_->CreateKey(owner, 0, name, id));
    return id;
  }

  std::int32_t NewValue(std::int32_t keyId, std::string_view name, const Bytes& bytes) {
    std::int32_t valueId = -1;
    std::int32_t dataId = -1;
    EXPECT_TRUE(registry_->CreateValueWithData(keyId, 0, name, HD_BINARY, bytes, valueId, dataId));
    return valueId;
  }

  Bytes Read(std::int32_t valueId, std::size_t size) {
    Bytes buffer(size, 0xEE);
    EXPECT_TRUE(registry_->ReadData(valueId, buffer));
    return buffer;
  }

  testing::TempDatabase database_;
  std::shared_ptr<IQelRegistry> registry_;
};

TEST_F(DbRegistry, SelfTestOnAFreshStore) {
  ASSERT_TRUE(registry_->CreateTables());
  EXPECT_EQ(Keys(), std::vector<std::string>{"0|0|0|HDKEY_ROOT"}) << "the root key is key 0";

  EXPECT_TRUE(registry_->SelfTest());
  EXPECT_EQ(Keys(), (std::vector<std::string>{"0|0|0|HDKEY_ROOT", "1|0|0|Korvane Test"}));
  EXPECT_EQ(Values(), std::vector<std::string>{"1|1|0|1|4|First Value"});
  EXPECT_EQ(Data(), std::vector<std::string>{"1|1|0|0x41424300"});
  EXPECT_EQ(Connection().GetTransactionDepth(), 0);

  // Each run adds another key of the same name; a search finds the first.
  EXPECT_TRUE(registry_->SelfTest());
  EXPECT_EQ(Keys().back(), "2|0|0|Korvane Test");
  std::int32_t found = kUntouched;
  EXPECT_TRUE(registry_->FindKey("Korvane Test", 0, found));
  EXPECT_EQ(found, 1);
}

TEST_F(DbRegistry, CreateTablesDeclaresTheForeignKeys) {
  ASSERT_TRUE(registry_->CreateTables());
  EXPECT_FALSE(registry_->CreateTables()) << "the tables exist";
  EXPECT_EQ(Keys(), std::vector<std::string>{"0|0|0|HDKEY_ROOT"}) << "no second root key";
  EXPECT_EQ(Connection().GetTransactionDepth(), 0);

  std::int32_t id = kUntouched;
  EXPECT_THROW(registry_->CreateValue(99, 0, "orphan", HD_DWORD, 4, id), Exception) << "no key 99";
  EXPECT_THROW(registry_->CreateData(99, 0, Bytes{1}, id), Exception) << "no value 99";
  EXPECT_EQ(id, kUntouched);

  const std::int32_t keyId = NewKey(0, "Holder");
  NewValue(keyId, "held", {1, 2});
  EXPECT_THROW(registry_->DeleteKey(0, "Holder"), Exception) << "the key still has a value";
  std::int32_t found = kUntouched;
  EXPECT_TRUE(registry_->FindKey("Holder", 0, found));
  EXPECT_EQ(found, keyId);
}

TEST_F(DbRegistry, KeysFoundMovedAndDeleted) {
  ASSERT_TRUE(registry_->CreateTables());
  std::int32_t alpha = -1;
  ASSERT_TRUE(registry_->CreateKey(0, 7, "Alpha", alpha));
  const std::int32_t beta = NewKey(alpha, "Beta");
  const std::string hostile = "O'Brien') OR (1=1";
  const std::int32_t obrien = NewKey(alpha, hostile);

  std::int32_t found = kUntouched;
  EXPECT_TRUE(registry_->FindKey("ALPHA", 0, found)) << "names compare without regard to case";
  EXPECT_EQ(found, alpha);
  EXPECT_TRUE(registry_->FindKey(hostile, alpha, found));
  EXPECT_EQ(found, obrien) << "the name is a value, not SQL";
  found = kUntouched;
  EXPECT_FALSE(registry_->FindKey("Beta", 0, found)) << "Beta is not a top-level key";
  EXPECT_EQ(found, kUntouched);

  std::int32_t version = kUntouched;
  EXPECT_TRUE(registry_->GetKeyVersion(alpha, version));
  EXPECT_EQ(version, 7);
  EXPECT_TRUE(registry_->UpdateKey(beta, 0, "Gamma's", version));
  EXPECT_EQ(version, 1);
  EXPECT_TRUE(registry_->UpdateKey(beta, 0, "Gamma's", version));
  EXPECT_EQ(version, 2);
  EXPECT_TRUE(registry_->FindKey("Gamma's", 0, found));
  EXPECT_EQ(found, beta);

  const auto before = Keys();
  version = kUntouched;
  EXPECT_FALSE(registry_->UpdateKey(999, 0, "Nobody", version));
  EXPECT_EQ(version, kUntouched);
  EXPECT_EQ(Keys(), before);

  EXPECT_TRUE(registry_->DeleteKey(0, "Nobody")) << "nothing matched";
  EXPECT_TRUE(registry_->DeleteKey(alpha, hostile));
  EXPECT_EQ(Keys().size(), before.size() - 1) << "the hostile name deleted its own row only";

  // Deleting a key leaves its subkeys (and values) in place.
  const std::int32_t child = NewKey(alpha, "Child");
  EXPECT_TRUE(registry_->DeleteKey(0, "Alpha"));
  EXPECT_FALSE(registry_->FindKey("Alpha", 0, found));
  EXPECT_TRUE(registry_->FindKey("Child", alpha, found));
  EXPECT_EQ(found, child);
}

TEST_F(DbRegistry, KeyVersionCountsOnPastItsLargestValue) {
  ASSERT_TRUE(registry_->CreateTables());
  std::int32_t keyId = -1;
  ASSERT_TRUE(registry_->CreateKey(0, INT32_MAX, "Old", keyId));
  std::int32_t version = 0;
  EXPECT_TRUE(registry_->UpdateKey(keyId, 0, "Old", version));
  EXPECT_EQ(version, INT32_MIN);
}

TEST_F(DbRegistry, ListsOfValuesAndSubKeys) {
  ASSERT_TRUE(registry_->CreateTables());
  const std::int32_t keyId = NewKey(0, "Settings");
  const std::int32_t one = NewValue(keyId, "One", {1});
  const std::int32_t two = NewValue(keyId, "Two", {2, 2});
  const std::int32_t sub = NewKey(keyId, "Sub");

  RegistryNameList list;
  EXPECT_FALSE(registry_->ListValues(keyId, nullptr));
  EXPECT_FALSE(registry_->ListSubKeys(keyId, nullptr));
  EXPECT_TRUE(registry_->ListValues(keyId, &list));
  EXPECT_EQ(list.items, (Names{{"One", one}, {"Two", two}}));
  EXPECT_TRUE(registry_->ListSubKeys(keyId, &list));
  EXPECT_EQ(list.items, (Names{{"Sub", sub}}));
  EXPECT_TRUE(registry_->ListSubKeys(0, &list));
  EXPECT_EQ(list.items, (Names{{"HDKEY_ROOT", 0}, {"Settings", keyId}})) << "the root is its own subkey";

  EXPECT_FALSE(registry_->ListValues(sub, &list));
  EXPECT_TRUE(list.items.empty()) << "cleared";
  list.items = {{"stale", -1}};
  EXPECT_FALSE(registry_->ListSubKeys(sub, &list));
  EXPECT_TRUE(list.items.empty());
}

// The registry stores a type code and bytes without looking at either.
TEST_F(DbRegistry, ValuesOfEveryTypeKeepTheirBytes) {
  struct Case {
    const char* name;
    std::uint8_t type;
    Bytes bytes;
  };
  const Case cases[] = {
      {"text", HD_SZ, {'O', '\'', 'K', 0}},
      {"binary", HD_BINARY, {0x00, 0xFF, 0x27, 0x80, 0x00}},
      {"boolean", HD_BOOLEAN, {1}},
      {"dword", HD_DWORD, {0xEF, 0xBE, 0xAD, 0xDE}},
      {"date", HD_DATE, {0x10, 0x27, 0, 0}},
      {"time", HD_TIME, {0x3C, 0, 0, 0}},
      {"datetime", HD_DATETIME, {1, 0, 0, 0, 2, 0, 0, 0}},
      {"double", HD_DOUBLE, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {"single", HD_SINGLE, {0, 0, 0x80, 0x3F}},
      {"currency", HD_CURRENCY, {0x10, 0x27, 0, 0, 0, 0, 0, 0}},
      {"word", HD_WORD, {0xFF, 0xFF}},
      {"byte", HD_BYTE, {0x7F}},
      {"bag", HD_MULTIVALUE, {'A', 0, 4, 1, 0, 0, 0, 9}},
      {"subkey bag", HD_MULTIVALUE_KEY, {'B', 0, 12, 1, 0, 0, 0, 3}},
      {"unknown type", 255, {0xAB}},
  };
  ASSERT_TRUE(registry_->CreateTables());
  const std::int32_t keyId = NewKey(0, "Types");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t valueId = -1;
    std::int32_t dataId = -1;
    ASSERT_TRUE(registry_->CreateValueWithData(keyId, 3, c.name, c.type, c.bytes, valueId, dataId));
    EXPECT_EQ(Values().back(), std::to_string(valueId) + "|" + std::to_string(keyId) + "|3|" + std::to_string(c.type) +
                                   "|" + std::to_string(c.bytes.size()) + "|" + c.name);
    EXPECT_EQ(Read(valueId, c.bytes.size()), c.bytes);
    std::int32_t version = -1;
    EXPECT_TRUE(registry_->GetDataVersion(valueId, version));
    EXPECT_EQ(version, 3);
  }
  std::int32_t largest = -1;
  EXPECT_TRUE(registry_->GetMaxDataSize(keyId, largest));
  EXPECT_EQ(largest, 8);
}

TEST_F(DbRegistry, ReadDataCopiesAtMostTheBuffer) {
  ASSERT_TRUE(registry_->CreateTables());
  const std::int32_t valueId = NewValue(NewKey(0, "K"), "V", {'A', 'B', 'C', 0});

  EXPECT_EQ(Read(valueId, 2), (Bytes{'A', 'B'}));
  EXPECT_EQ(Read(valueId, 6), (Bytes{'A', 'B', 'C', 0, 0xEE, 0xEE})) << "the rest stays untouched";
  EXPECT_TRUE(registry_->ReadData(valueId, {}));

  Bytes buffer(4, 0xEE);
  EXPECT_FALSE(registry_->ReadData(valueId + 1, buffer));
  EXPECT_EQ(buffer, Bytes(4, 0xEE));
}

TEST_F(DbRegistry, DataUpdatedAndDeleted) {
  ASSERT_TRUE(registry_->CreateTables());
  const std::int32_t keyId = NewKey(0, "K");
  std::int32_t valueId = -1;
  std::int32_t dataId = -1;
  ASSERT_TRUE(registry_->CreateValueWithData(keyId, 5, "V", HD_BINARY, Bytes{1, 2}, valueId, dataId));

  EXPECT_TRUE(registry_->UpdateData(valueId, Bytes{9, 8, 7}));
  EXPECT_EQ(Read(valueId, 3), (Bytes{9, 8, 7}));
  std::int32_t version = -1;
  EXPECT_TRUE(registry_->GetDataVersion(valueId, version));
  EXPECT_EQ(version, 5) << "an update keeps the version";
  EXPECT_EQ(Values().back(), std::to_string(valueId) + "|" + std::to_string(keyId) + "|5|2|2|V")
      << "the declared size is the caller's to keep";

  // No data is NULL, which the data column refuses.
  EXPECT_THROW(registry_->UpdateData(valueId, {}), Exception);
  EXPECT_EQ(Read(valueId, 3), (Bytes{9, 8, 7}));
  std::int32_t id = kUntouched;
  EXPECT_THROW(registry_->CreateData(valueId, 0, {}, id), Exception);
  EXPECT_EQ(id, kUntouched);

  EXPECT_TRUE(registry_->UpdateData(999, Bytes{1})) << "nothing matched";
  EXPECT_TRUE(registry_->DeleteData(999));
  EXPECT_TRUE(registry_->DeleteValue(999));

  EXPECT_TRUE(registry_->DeleteValue(valueId));
  EXPECT_TRUE(Values().empty());
  EXPECT_TRUE(Data().empty());
  Bytes buffer(1);
  EXPECT_FALSE(registry_->ReadData(valueId, buffer));

  std::int32_t size = kUntouched;
  EXPECT_FALSE(registry_->GetMaxDataSize(keyId, size)) << "a key without values has no largest size";
  EXPECT_EQ(size, kUntouched);
  EXPECT_TRUE(registry_->DeleteKey(0, "K")) << "no value holds the key any more";
}

// A step that raises rolls back what the operation wrote before it, and the
// registry works on afterwards.
TEST_F(DbRegistry, FailedStepsRollBack) {
  ASSERT_TRUE(registry_->CreateTables());
  const std::int32_t keyId = NewKey(0, "K");
  std::int32_t valueId = kUntouched;
  std::int32_t dataId = kUntouched;

  EXPECT_THROW(registry_->CreateValueWithData(keyId, 0, "empty", HD_BINARY, {}, valueId, dataId), Exception);
  EXPECT_THROW(registry_->CreateValueWithData(404, 0, "orphan", HD_BINARY, Bytes{1}, valueId, dataId), Exception);
  EXPECT_EQ(valueId, kUntouched);
  EXPECT_EQ(dataId, kUntouched);
  EXPECT_TRUE(Values().empty()) << "the value row went with the refused data";
  EXPECT_EQ(Connection().GetTransactionDepth(), 0);

  ASSERT_TRUE(registry_->CreateValueWithData(keyId, 0, "kept", HD_BINARY, Bytes{1}, valueId, dataId));
  EXPECT_EQ(Data(), std::vector<std::string>{std::to_string(dataId) + "|" + std::to_string(valueId) + "|0|0x01"});
  EXPECT_TRUE(registry_->SelfTest());
}

TEST_F(DbRegistry, EmptyAndDropTables) {
  // Emptying a store that does not exist creates its tables, without the
  // foreign keys and without the root key.
  EXPECT_TRUE(registry_->EmptyTables());
  EXPECT_TRUE(Keys().empty());
  std::int32_t id = -1;
  EXPECT_TRUE(registry_->CreateValue(77, 0, "no key needed", HD_DWORD, 4, id));

  EXPECT_TRUE(registry_->DropTables());
  EXPECT_TRUE(registry_->DropTables()) << "missing tables count as dropped";
  for (const char* table : {"REGKEY", "REGVALUES", "CONFSTORE"}) EXPECT_FALSE(Connection().TableExists(table));
  EXPECT_FALSE(registry_->CreateRootKey()) << "the error of the missing table is answered as false";

  ASSERT_TRUE(registry_->CreateTables());
  ASSERT_TRUE(registry_->SelfTest());
  EXPECT_TRUE(registry_->EmptyTables());
  EXPECT_TRUE(Keys().empty()) << "the root key goes too";
  EXPECT_TRUE(Values().empty());
  EXPECT_TRUE(Data().empty());
  EXPECT_EQ(Connection().GetTransactionDepth(), 0);
}

TEST_F(DbRegistry, HoldsItsConnectionAndTables) {
  auto connection = registry_->GetConnection();
  ASSERT_TRUE(connection);
  EXPECT_EQ(registry_->GetKeyTable()->GetTableName(), "REGKEY");
  EXPECT_EQ(registry_->GetValuesTable()->GetTableName(), "REGVALUES");
  EXPECT_EQ(registry_->GetDataTable()->GetTableName(), "CONFSTORE");
  for (const auto& table : {registry_->GetKeyTable(), registry_->GetValuesTable(), registry_->GetDataTable()})
    EXPECT_EQ(table->GetConnection(), connection);

  auto fresh = CreateQelRegistry();
  EXPECT_FALSE(fresh->GetConnection());
  EXPECT_FALSE(fresh->GetKeyTable());
  EXPECT_THROW(fresh->SelfTest(), Exception) << "not initialized";
}

}  // namespace
}  // namespace korvane
