#include "settings/confstore_exports.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/loaders/dynamic_library.h"
#include "foundation/tests/test_data.h"
#include "platform/ado/connection.h"
#include "platform/registry/registry.h"
#include "settings/bag_helpers.h"
#include "foundation/core/variant.h"
#include "settings/data_registry.h"
#include "settings/multi_value.h"
#include "settings/ole_stream.h"
#include "settings/registry_structure.h"
#include "settings/shared_section.h"
#include "settings/tests/settings_db_support.h"

namespace korvane {
namespace {

// The entries as a module that binds them by name sees them.
using Database3Fn = std::uint32_t(const char*, const std::shared_ptr<IInterface>&, const Guid&,
                                  std::shared_ptr<IInterface>&);
using Database2Fn = std::uint32_t(const char*, const Guid&, std::shared_ptr<IInterface>&);
using DatabaseFn = std::uint32_t(const char*, std::shared_ptr<IDataRegistry>&);
using StructureFn = std::uint32_t(const Guid&, std::shared_ptr<IInterface>&);
using SharedFn = std::uint32_t(const char*, const Guid&, std::shared_ptr<IInterface>&);
using MultiValueFn = std::uint32_t(const void*, std::uint32_t, std::shared_ptr<IDataRegistryMultiValue>&);
using MultiValue2Fn = std::uint32_t(const void*, std::uint32_t, const Guid&, std::shared_ptr<IInterface>&);
using LoadFn = HRESULT(ole::IStream&, const Guid&, std::shared_ptr<IInterface>&);
using SaveFn = HRESULT(const std::shared_ptr<IInterface>&, ole::IStream&);

class ConfstoreExports : public ::testing::Test {
 protected:
  template <typename Fn>
  Fn* Entry(const char* name) {
    Fn* entry = library_.Entry<Fn>(name);
    EXPECT_NE(entry, nullptr) << name;
    return entry;
  }

  DynamicLibrary library_ = DynamicLibrary::Open(korvane::testing::BesideExecutable(KORVANE_CONFSTORE_FILE));
};

TEST_F(ConfstoreExports, TheLibraryExportsItsFactoriesByName) {
  ASSERT_TRUE(library_.IsLoaded()) << LastLibraryError().text;
  for (const char* name :
       {"RMVSaveToStream", "RMVLoadFromStream", "GetRegistryStructure", "GetRegistryShared", "GetRegistryMultiValue2",
        "GetRegistryMultiValue", "GetRegistryDatabase3", "GetRegistryDatabase2", "GetRegistryDatabase"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(library_.Symbol(name), nullptr);
  }
}

TEST_F(ConfstoreExports, ARegistryOverTheCallersConnectionSharesItsTransactions) {
  testing::SettingsDatabase database;
  auto connection = database.Connect();
  auto* make = Entry<Database3Fn>("GetRegistryDatabase3");
  ASSERT_NE(make, nullptr);
  std::shared_ptr<IInterface> object;
  ASSERT_EQ(make(nullptr, connection, IDataRegistry4::IID, object), HDERR_SUCCESS);
  auto registry = Supports<IDataRegistry4>(object);
  ASSERT_NE(registry, nullptr);
  ASSERT_TRUE(registry->LockDatabase());
  EXPECT_EQ(connection->TransactionCount(), 1);
  const HDKEY key = registry->CreateKey(HDKEY_ROOT, "Korvane\\System");
  ASSERT_TRUE(registry->WriteString(key, "Name", "site"));
  ASSERT_TRUE(registry->UnlockDatabase(1));
  EXPECT_EQ(connection->TransactionCount(), 0);
  std::shared_ptr<IDataRegistryMultiValue> bag;
  ASSERT_TRUE(registry->ReadKey(HDKEY_ROOT, "Korvane", bag));
  std::string name;
  std::shared_ptr<IDataRegistryMultiValue> system;
  ASSERT_TRUE(bag->ReadMultiValue("System", system));
  EXPECT_TRUE(system->ReadString("Name", "", 16, name));
  EXPECT_EQ(name, "site");

  // The typed form the per-thread holder uses.
  std::shared_ptr<IDataRegistry5> typed;
  ASSERT_EQ(GetRegistryDatabase3(connection, typed), HDERR_SUCCESS);
  EXPECT_EQ(typed->OpenKey(HDKEY_ROOT, "Korvane\\System"), key);
  connection.reset();  // the registry keeps its connection alive
  EXPECT_NE(typed->CreateKey(key, "Child"), HDKEY_INVALID);
}

TEST_F(ConfstoreExports, FactoriesAnswerTheirCodesAndLeaveTheOutArgumentEmptyOnFailure) {
  testing::SettingsDatabase database;
  const std::string connection = database.ConnectionString();
  const std::string unreachable = "Provider=SQLite;Data Source=/nonexistent/dir/settings.db";
  auto* make3 = Entry<Database3Fn>("GetRegistryDatabase3");
  auto* make2 = Entry<Database2Fn>("GetRegistryDatabase2");
  auto* make1 = Entry<DatabaseFn>("GetRegistryDatabase");
  auto* structure = Entry<StructureFn>("GetRegistryStructure");
  auto* shared = Entry<SharedFn>("GetRegistryShared");
  auto* bag2 = Entry<MultiValue2Fn>("GetRegistryMultiValue2");
  ASSERT_TRUE(make3 && make2 && make1 && structure && shared && bag2);
  const std::shared_ptr<IInterface> notAConnection = std::make_shared<CDataRegistryStructure>();

  struct Case {
    const char* name;
    std::function<std::uint32_t(std::shared_ptr<IInterface>&)> call;
    std::uint32_t code;
  };
  const Case cases[] = {
      {"registry 3", [&](auto& out) { return make2(connection.c_str(), IDataRegistry3::IID, out); }, HDERR_SUCCESS},
      {"another library's interface",
       [&](auto& out) { return make2(connection.c_str(), IDataRegistryMultiValue::IID, out); },
       HDERR_INTERFACE_NOT_SUPPORTED},
      {"unreachable database", [&](auto& out) { return make2(unreachable.c_str(), IDataRegistry::IID, out); },
       HDERR_DATABASE},
      {"not a connection",
       [&](auto& out) { return make3(unreachable.c_str(), notAConnection, IDataRegistry::IID, out); },
       HDERR_INVALID_ARGUMENT},
      {"structure", [&](auto& out) { return structure(IDataRegistryStructure::IID, out); }, HDERR_SUCCESS},
      {"structure as a registry", [&](auto& out) { return structure(IDataRegistry::IID, out); },
       HDERR_INTERFACE_NOT_SUPPORTED},
      {"shared without a name", [&](auto& out) { return shared(nullptr, IDataRegistryShared::IID, out); },
       HDERR_INVALID_ARGUMENT},
      {"shared as a registry", [&](auto& out) { return shared("settings", IDataRegistry::IID, out); },
       HDERR_INTERFACE_NOT_SUPPORTED},
      {"bag", [&](auto& out) { return bag2(nullptr, 0, IDataRegistryMultiValue2::IID, out); }, HDERR_SUCCESS},
      {"bag as a structure", [&](auto& out) { return bag2(nullptr, 0, IDataRegistryStructure::IID, out); },
       HDERR_INTERFACE_NOT_SUPPORTED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<IInterface> out = notAConnection;
    EXPECT_EQ(c.call(out), c.code);
    EXPECT_EQ(out == nullptr, c.code != HDERR_SUCCESS);
  }

  std::shared_ptr<IInterface> out;
  ASSERT_EQ(make2(connection.c_str(), IDataRegistry3::IID, out), HDERR_SUCCESS);
  std::shared_ptr<IDataRegistryMultiValue> made;
  EXPECT_TRUE(Supports<IDataRegistry3>(out)->CreateMultiValue(nullptr, 0, made));
  std::shared_ptr<IDataRegistry> first;
  EXPECT_EQ(make1(unreachable.c_str(), first), HDERR_DATABASE);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(make1(connection.c_str(), first), HDERR_SUCCESS);
  EXPECT_NE(first->CreateKey(HDKEY_ROOT, "x"), HDKEY_INVALID);
}

TEST_F(ConfstoreExports, BagsTravelThroughStreamsByName) {
  auto* make = Entry<MultiValueFn>("GetRegistryMultiValue");
  auto* save = Entry<SaveFn>("RMVSaveToStream");
  auto* load = Entry<LoadFn>("RMVLoadFromStream");
  ASSERT_TRUE(make && save && load);
  std::shared_ptr<IDataRegistryMultiValue> bag;
  ASSERT_EQ(make(nullptr, 0, bag), HDERR_SUCCESS);
  bag->WriteDWORD("Answer", 42);
  ole::TMemoryStream stream;
  ASSERT_EQ(save(bag, stream), S_OK);
  stream.Rewind();
  std::shared_ptr<IInterface> loaded;
  ASSERT_EQ(load(stream, IDataRegistryMultiValue2::IID, loaded), S_OK);
  std::uint32_t answer = 0;
  EXPECT_TRUE(Supports<IDataRegistryMultiValue2>(loaded)->ReadDWORD("Answer", 0, answer));
  EXPECT_EQ(answer, 42u);
  stream.Rewind();
  EXPECT_EQ(load(stream, IDataRegistry::IID, loaded), E_NOINTERFACE);
  EXPECT_EQ(loaded, nullptr);
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

TEST(RegRegistryMultiValue, ReadsABagKeptAsABinaryValueOfTheRegistry) {
  std::shared_ptr<IDataRegistryMultiValue> bag;
  ASSERT_EQ(GetRegistryMultiValue(nullptr, 0, bag), HDERR_SUCCESS);
  bag->WriteDWORD("Answer", 42);
  const Variant image = ConfstoreToVariant(bag);
  const std::vector<std::uint8_t> bytes = image.AsBytes();
  win::RegistryKey key = win::RegistryKey::Create(win::RegistryScope::CurrentUser, "Software\\BagTest");
  win::RegistryKey::Create(win::RegistryScope::CurrentUser, "Software\\BagTest\\Sub")
      .WriteBinary("Bag", std::string(bytes.begin(), bytes.end()));
  key.WriteString("Text", "not a bag");
  key.WriteBinary("Empty", "");
  std::shared_ptr<IInterface> object;
  ASSERT_EQ(GetRegRegistryMultiValue(key, "Sub", "Bag", IDataRegistryMultiValue::IID, object), HDERR_SUCCESS);
  std::uint32_t answer = 0;
  Supports<IDataRegistryMultiValue>(object)->ReadDWORD("Answer", 0, answer);
  EXPECT_EQ(answer, 42u);
  struct Case {
    const char* subKey;
    const char* value;
    std::uint32_t code;
  } cases[] = {{nullptr, "Text", HDERR_VALUE_NOT_FOUND},
               {nullptr, "Empty", HDERR_VALUE_NOT_FOUND},
               {nullptr, "Missing", HDERR_REGISTRY_CALL},
               {"NoSuchKey", "Bag", HDERR_REGISTRY_CALL}};
  for (const Case& c : cases) {
    object = std::make_shared<IInterface>();
    EXPECT_EQ(GetRegRegistryMultiValue(key, c.subKey, c.value, IDataRegistryMultiValue::IID, object), c.code) << c.value;
    EXPECT_FALSE(object);
  }
}

}  // namespace
}  // namespace korvane
