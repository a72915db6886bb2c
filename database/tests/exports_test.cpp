// The library's exports as a module that binds them by name sees them: found
// by dlsym in the built libQelDB.so and called through those entries.
#include "database/exports.h"

#include <gtest/gtest.h>

#include <string>

#include "database/browser_help.h"
#include "database/db_connection_intf.h"
#include "database/db_registry.h"
#include "database/live_record_set_intf.h"
#include "database/pay_period_info.h"
#include "database/connection_definition_intf.h"
#include "database/result_set.h"
#include "database/tables/qel_complete.h"
#include "database/tests/test_connection.h"
#include "database/user_prop_preferences.h"
#include "foundation/core/trace.h"
#include "foundation/loaders/dynamic_library.h"
#include "foundation/tests/test_data.h"
#include "platform/ado/connection.h"
#include "settings/multi_value.h"

namespace korvane {
namespace {

using testing::TempDatabase;

// Every export of the library, one line each.
constexpr const char* kExports[] = {
    "GetThreadConnection2",
    "GetThreadConnection",
    "GetQelDBFieldObj",
    "GetQelDBRecordObj",
    "GetQelDBResultSetObj",
    "FreeConnectionInterface",
    "GetConnectionInterface",
    "GetQelRegistryInterface",
    "GetQelDBLiveRecordSetObjConn",
    "GetQelDBLiveRecordSetObj",
    "GetQelDBComprehensiveInterface",
    "GetQelPayPeriodInfoObj",
    "GetQelDBFieldPropertiesObj",
    "GetQelDBFieldPropertiesListObj",
    "GetQelUserPropPreferencesObj",
    "GetQelBrowserHelpObj",
};

using ThreadConnection2Fn = decltype(GetThreadConnection2);
using ThreadConnectionFn = decltype(GetThreadConnection);
using FreeConnectionInterfaceFn = decltype(FreeConnectionInterface);
using ConnectionInterfaceFn = decltype(GetConnectionInterface);
using RegistryFn = decltype(GetQelRegistryInterface);
using ComprehensiveFn = decltype(GetQelDBComprehensiveInterface);
using LiveRecordSetConnFn = decltype(GetQelDBLiveRecordSetObjConn);
using LiveRecordSetFn = decltype(GetQelDBLiveRecordSetObj);
using UserPropPreferencesFn = decltype(GetQelUserPropPreferencesObj);
using BrowserHelpFn = decltype(GetQelBrowserHelpObj);

// A connection definition as the system object keeps one.
class Definition : public IQelConnection {
 public:
  Definition(std::string connectionString, std::int32_t timeout)
      : connectionString_(std::move(connectionString)), timeout_(timeout) {}
  std::string GetConnectionString() override { return connectionString_; }
  std::int32_t GetTimeout() override { return timeout_; }

 private:
  std::string connectionString_;
  std::int32_t timeout_;
};

class QelDBExports : public ::testing::Test {
 protected:
  template <typename Fn>
  Fn* Entry(const char* name) {
    Fn* entry = library_.Entry<Fn>(name);
    EXPECT_NE(entry, nullptr) << name;
    return entry;
  }

  DynamicLibrary library_ = DynamicLibrary::Open(korvane::testing::BesideExecutable(KORVANE_QELDB_FILE));
  TempDatabase database_;
};

TEST_F(QelDBExports, EveryExportIsFoundByItsPlainName) {
  ASSERT_TRUE(library_.IsLoaded()) << LastLibraryError().text;
  for (const char* name : kExports) {
    SCOPED_TRACE(name);
    EXPECT_NE(library_.Symbol(name), nullptr);
  }
}

TEST_F(QelDBExports, GetThreadConnectionWrapsTheGivenConnectionUntouched) {
  auto* getThreadConnection = Entry<ThreadConnectionFn>("GetThreadConnection");
  ASSERT_NE(getThreadConnection, nullptr);

  std::shared_ptr<IThreadConnection> holder;
  ASSERT_TRUE(getThreadConnection(nullptr, holder));
  ASSERT_NE(holder, nullptr);
  auto made = holder->GetADOConnection();
  ASSERT_NE(made, nullptr) << "made on first use";
  EXPECT_EQ(made->State(), ado::adStateClosed);
  EXPECT_EQ(holder->GetADOConnection(), made) << "and kept";

  auto closed = std::make_shared<ado::Connection>();
  auto open = std::make_shared<ado::Connection>();
  open->Open(database_.ConnectionString());
  for (const auto& given : {closed, open}) {
    const auto state = given->State();
    auto previous = holder;
    ASSERT_TRUE(getThreadConnection(given, holder));
    EXPECT_NE(holder, previous) << "a new holder each call";
    EXPECT_EQ(holder->GetADOConnection(), given);
    EXPECT_EQ(given->State(), state) << "neither opened nor closed";
  }
}

TEST_F(QelDBExports, GetThreadConnection2OpensTheDefinitionsConnection) {
  auto* getThreadConnection2 = Entry<ThreadConnection2Fn>("GetThreadConnection2");
  ASSERT_NE(getThreadConnection2, nullptr);

  std::shared_ptr<IThreadConnection> holder;
  ASSERT_TRUE(getThreadConnection2(nullptr, holder)) << "no definition";
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->GetADOConnection()->State(), ado::adStateClosed);

  ASSERT_TRUE(getThreadConnection2(std::make_shared<Definition>(database_.ConnectionString(), 7), holder));
  ASSERT_NE(holder, nullptr);
  auto connection = holder->GetADOConnection();
  EXPECT_EQ(connection->State(), ado::adStateOpen);
  EXPECT_EQ(connection->CommandTimeout(), 7);
  EXPECT_EQ(connection->ConnectionTimeout(), 7);
  EXPECT_EQ(connection->CursorLocation(), ado::adUseServer);
  EXPECT_EQ(connection->IsolationLevel(), ado::adXactReadCommitted);

  const std::string unreachable = "Provider=SQLite;Data Source=" + (database_.Directory() / "none/x.db").string();
  for (const std::string& connectionString : {unreachable, std::string("Provider=Nonesuch;Password=p4ss")}) {
    SCOPED_TRACE(connectionString);
    TraceCapture trace;
    EXPECT_FALSE(getThreadConnection2(std::make_shared<Definition>(connectionString, 5), holder));
    EXPECT_EQ(holder, nullptr) << "cleared, not left as it was";
    EXPECT_TRUE(trace.Contains("GetThreadConnection2 [")) << "the reason is traced";
    EXPECT_FALSE(trace.Contains("p4ss"));
  }
}

TEST_F(QelDBExports, FreeConnectionInterfaceReleasesTheReference) {
  auto* freeConnectionInterface = Entry<FreeConnectionInterfaceFn>("FreeConnectionInterface");
  ASSERT_NE(freeConnectionInterface, nullptr);
  std::shared_ptr<IInterface> reference;
  EXPECT_TRUE(freeConnectionInterface(reference)) << "nil";

  auto connection = std::make_shared<ado::Connection>();
  std::weak_ptr<ado::Connection> watch = connection;
  reference = std::move(connection);
  EXPECT_TRUE(freeConnectionInterface(reference));
  EXPECT_EQ(reference, nullptr);
  EXPECT_TRUE(watch.expired()) << "the last reference freed the object";
}

TEST_F(QelDBExports, GetConnectionInterfaceGivesAnUnconnectedConnection) {
  auto* getConnectionInterface = Entry<ConnectionInterfaceFn>("GetConnectionInterface");
  ASSERT_NE(getConnectionInterface, nullptr);
  std::shared_ptr<IQelDBConnection> first;
  std::shared_ptr<IQelDBConnection> connection;
  ASSERT_TRUE(getConnectionInterface(first));
  ASSERT_TRUE(getConnectionInterface(connection));
  ASSERT_NE(connection, nullptr);
  EXPECT_NE(connection, first);
  EXPECT_FALSE(connection->IsConnected());
  EXPECT_NE(connection->GetThreadConnectionObj(), first->GetThreadConnectionObj()) << "a holder of its own";
  EXPECT_TRUE(connection->Connect(database_.ConnectionString()));
}

// Each factory clears its out argument and sets a new, empty object.
TEST_F(QelDBExports, ObjectFactoriesAnswerNewEmptyObjects) {
  auto* getField = Entry<decltype(GetQelDBFieldObj)>("GetQelDBFieldObj");
  auto* getRecord = Entry<decltype(GetQelDBRecordObj)>("GetQelDBRecordObj");
  auto* getResultSet = Entry<decltype(GetQelDBResultSetObj)>("GetQelDBResultSetObj");
  auto* getProperties = Entry<decltype(GetQelDBFieldPropertiesObj)>("GetQelDBFieldPropertiesObj");
  auto* getPropertiesList = Entry<decltype(GetQelDBFieldPropertiesListObj)>("GetQelDBFieldPropertiesListObj");
  auto* getPayPeriodInfo = Entry<decltype(GetQelPayPeriodInfoObj)>("GetQelPayPeriodInfoObj");
  ASSERT_TRUE(getField && getRecord && getResultSet && getProperties && getPropertiesList && getPayPeriodInfo);

  auto field = std::make_shared<TQelDBField>();
  field->SetIndex(4);
  std::shared_ptr<IQelDBField> fieldOut = field;
  getField(fieldOut);
  ASSERT_NE(fieldOut, nullptr);
  EXPECT_NE(fieldOut, field);
  EXPECT_EQ(fieldOut->GetIndex(), -1);

  std::shared_ptr<IQelDBRecord> record;
  getRecord(record);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetIndex(), -1);
  EXPECT_EQ(record->FieldCount(), 0);
  record->AddField(fieldOut);
  EXPECT_EQ(record->FieldCount(), 1) << "with its field list";

  std::shared_ptr<IQelDBResultSet> resultSet;
  getResultSet(resultSet);
  ASSERT_NE(resultSet, nullptr);
  EXPECT_EQ(resultSet->RecordCount(), 0);
  ASSERT_NE(resultSet->GetFieldPropertiesList(), nullptr) << "with its column list";
  EXPECT_EQ(resultSet->GetFieldPropertiesList()->Count(), 0);

  std::shared_ptr<IQelDBFieldProperties> properties;
  getProperties(properties);
  ASSERT_NE(properties, nullptr);
  for (std::int32_t number :
       {properties->GetIndex(), properties->GetFieldType(), properties->GetAttributes(), properties->GetSize(),
        properties->GetLength(), properties->GetIdentitySeed(), properties->GetIdentityIncrement()})
    EXPECT_EQ(number, 0);

  std::shared_ptr<IQelDBFieldPropertiesList> list;
  getPropertiesList(list);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count(), 0);

  std::shared_ptr<IQelPayPeriodInfo> info;
  getPayPeriodInfo(info);
  auto first = info;
  getPayPeriodInfo(info);
  ASSERT_NE(info, nullptr);
  EXPECT_NE(info, first);
}

TEST_F(QelDBExports, UserPreferencesAreReadFromTheBag) {
  auto* getPreferences = Entry<UserPropPreferencesFn>("GetQelUserPropPreferencesObj");
  ASSERT_NE(getPreferences, nullptr);

  std::shared_ptr<IQelUserPropPreferences> preferences;
  getPreferences(nullptr, preferences);
  ASSERT_NE(preferences, nullptr);
  EXPECT_EQ(preferences->GetPrefModeType(), 0);
  EXPECT_EQ(preferences->GetPrefModeTypeEx(), 0);
  EXPECT_EQ(preferences->GetPassword(), "");

  struct Case {
    const char* name;
    std::string password;
    std::string expected;
  };
  const Case cases[] = {
      {"short", "Secret1", "Secret1"},
      {"260 bytes", std::string(260, 'p'), std::string(260, 'p')},
      {"261 bytes is too long and reads as empty", std::string(261, 'p'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<IDataRegistryMultiValue> bag;
    ASSERT_EQ(GetRegistryMultiValue(nullptr, 0, bag), 0u);
    bag->WriteString("Password", c.password);
    bag->WriteDWORD("PrefModeType", 3);
    bag->WriteDWORD("PrefModeTypeEx", 0xFFFFFFFEu);
    auto previous = preferences;
    getPreferences(bag, preferences);
    ASSERT_NE(preferences, nullptr);
    EXPECT_NE(preferences, previous);
    EXPECT_EQ(preferences->GetPassword(), c.expected);
    EXPECT_EQ(preferences->GetPrefModeType(), 3);
    EXPECT_EQ(preferences->GetPrefModeTypeEx(), -2);
  }
}

TEST_F(QelDBExports, GetQelRegistryInterfaceConnectsItsOwnConnection) {
  auto* getRegistry = Entry<RegistryFn>("GetQelRegistryInterface");
  ASSERT_NE(getRegistry, nullptr);
  std::shared_ptr<IQelRegistry> registry;
  EXPECT_FALSE(getRegistry("", registry));
  EXPECT_EQ(registry, nullptr);
  EXPECT_FALSE(getRegistry(nullptr, registry));

  ASSERT_TRUE(getRegistry(database_.ConnectionString().c_str(), registry));
  ASSERT_NE(registry, nullptr);
  ASSERT_NE(registry->GetConnection(), nullptr);
  EXPECT_TRUE(registry->CreateTables());
  EXPECT_TRUE(registry->SelfTest());
}

TEST_F(QelDBExports, GetQelDBComprehensiveInterfaceGivesANewAccessorEachTime) {
  auto* getComplete = Entry<ComprehensiveFn>("GetQelDBComprehensiveInterface");
  ASSERT_NE(getComplete, nullptr);
  std::shared_ptr<IQelComplete> first, second;
  ASSERT_TRUE(getComplete(first));
  ASSERT_TRUE(getComplete(second));
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_NE(first->GetConnectionObj(), second->GetConnectionObj());
  EXPECT_FALSE(first->GetConnectionObj()->IsConnected());
}

TEST_F(QelDBExports, LiveRecordSetAndHelpFactoriesTakeTheirConnection) {
  auto* getLiveConn = Entry<LiveRecordSetConnFn>("GetQelDBLiveRecordSetObjConn");
  auto* getLive = Entry<LiveRecordSetFn>("GetQelDBLiveRecordSetObj");
  auto* getHelp = Entry<BrowserHelpFn>("GetQelBrowserHelpObj");
  ASSERT_TRUE(getLiveConn && getLive && getHelp);

  auto connection = std::make_shared<ado::Connection>();
  connection->Open(database_.ConnectionString());
  std::shared_ptr<IQelDBLiveRecordSet> records;
  ASSERT_TRUE(getLiveConn(connection, records));
  ASSERT_NE(records, nullptr);
  connection->Execute("CREATE TABLE LIVE (A INT)");
  connection->Execute("INSERT INTO LIVE (A) VALUES (5)");
  records->SetTable("LIVE");
  EXPECT_EQ(records->GetCount(), 1) << "reads over the given connection";

  auto previous = records;
  ASSERT_TRUE(getLive(database_.ConnectionString().c_str(), records));
  ASSERT_NE(records, nullptr);
  EXPECT_NE(records, previous);
  EXPECT_EQ(records->GetCountSQL(), "SELECT COUNT(*) FROM EVENTS");
  ASSERT_TRUE(getLive(nullptr, records));
  EXPECT_NE(records, nullptr);

  std::shared_ptr<IQelBrowserHelp> help;
  getHelp(help, connection);
  ASSERT_NE(help, nullptr);
  auto first = help;
  getHelp(help, nullptr);
  ASSERT_NE(help, nullptr);
  EXPECT_NE(help, first);
}

}  // namespace
}  // namespace korvane
