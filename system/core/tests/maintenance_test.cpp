#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "database/base_list_intf.h"
#include "database/db_connection_intf.h"
#include "database/tables/complete_intf.h"
#include "database/tables/lookups_intf.h"
#include "database/tables/qel_complete.h"
#include "foundation/core/trace.h"
#include "platform/ado/connection.h"
#include "platform/registry/tests/temp_home.h"
#include "system/core/qel_connection_intf.h"
#include "system/core/qelsys.h"

namespace korvane {
namespace {

// A connected system object over a fresh SQLite database.
class MaintenanceTest : public testing::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    const std::string server = DefaultConnectionServer();
    std::filesystem::create_directories(server);
    const std::string database = server + "/Korvane.db";
    ado::Connection maker;
    maker.Open("Provider=SQLite;Data Source=" + database);
    maker.Close();
    connection_ = "Provider=SQLite;Data Source=" + database;
    Connect();
    ASSERT_TRUE(complete_->GetConnectionObj()->RebuildHDB());
  }

  // A new system object, with table objects of its own.
  void Connect() {
    system_ = std::make_shared<TQelSys>();
    ASSERT_EQ(system_->Initialize(connection_), 0);
    system_->GetComplete(complete_);
  }

  std::shared_ptr<IQelDBTable> Table(std::string_view name) {
    std::shared_ptr<IQelDBTable> table;
    GetDBTableByName(*complete_, name, table);
    EXPECT_TRUE(table) << name;
    return table;
  }
  void Create(std::initializer_list<std::string_view> names) {
    for (auto name : names) ASSERT_TRUE(Table(name)->CreateTable()) << name;
  }
  void Run(const std::string& sql) { ASSERT_TRUE(complete_->GetConnectionObj()->TryExecute(sql)) << sql; }
  bool Excluded(std::string_view table, std::string_view column) {
    auto object = Table(table);
    return object->IsFieldExcluded(object->IndexOfField(column));
  }
  // The rows of ACTIVECONDITIONS as "NUM NAME STATUS", sorted.
  std::vector<std::string> Conditions() {
    std::shared_ptr<IQelActivationConditionsTable> table;
    system_->GetQelActivationConditionSTableObj(table);
    std::shared_ptr<IQelBaseList> list;
    std::vector<std::string> rows;
    if (!table->LoadAll(list) || !list) return rows;
    for (std::int32_t i = 0; i < list->Count(); ++i) {
      auto row = list->GetItem(i);
      rows.push_back(row->GetFieldValueByName("NUM").AsString() + " " + row->GetFieldValueByName("NAME").AsString() +
                     " " + row->GetFieldValueByName("STATUS").AsString());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  std::string connection_;
  std::shared_ptr<TQelSys> system_;
  std::shared_ptr<IQelComplete> complete_;
};

TEST_F(MaintenanceTest, AnOlderSchemaLeavesTheUpgradeColumnsOutOfTheTableObjects) {
  Create({"VERSIONCONTROL", "USERGROUP", "EMPFTSTATUSHIST"});
  struct Case {
    const char* rows;
    std::int32_t version;
    bool excluded;
  } cases[] = {{"", 0, true}, {"INSERT INTO VERSIONCONTROL (DBVERSION) VALUES (3)", 3, false}};
  for (const auto& c : cases) {
    if (*c.rows) Run(c.rows);
    Connect();
    system_->PerformVersionCheck();
    EXPECT_EQ(system_->GetDatabaseVersion(), c.version) << c.rows;
    for (auto [table, column] : {std::pair{"USERGROUP", "PARENTGROUP"}, std::pair{"USERGROUP", "ACCESSLEVELS"},
                                 std::pair{"EMPFTSTATUSHIST", "EFFEND"}})
      EXPECT_EQ(Excluded(table, column), c.excluded) << table << "." << column << " " << c.rows;
    EXPECT_FALSE(Excluded("USERGROUP", "NAME"));
  }
}

TEST_F(MaintenanceTest, AWorkgroupCodeIsUnusedOnlyWhenNoTableCarriesIt) {
  Create({"EMPLOYEES", "EMPTRANRATES", "EMPHOMEWGHIST", "SCHEDULES", "SCHPATTSCHEDULES", "WORKGROUPTRANS",
          "SCHBUDGETS", "PAYDESHIST", "SCHDESHIST", "EXCEPTIONHIST", "SHIFTEXCEPTIONS", "WGVALIDATION",
          "WGCLASSES", "WGHOLIDAYS", "COMMONSCHEDULES", "USERACCESS", "NEWEDITS", "SUPEDITS", "SUPEDITHIST"});
  Run("INSERT INTO SCHEDULES (WG2) VALUES (5)");
  struct Case {
    bool withCovBudgets;
    std::int32_t level, code;
    bool unused;
  } cases[] = {
      {false, 2, 5, false}, {false, 2, 6, true}, {false, 1, 5, true},
      {true, 2, 5, false},  {true, 1, 9, false}, {true, 2, 9, true},
  };
  for (const auto& c : cases) {
    if (c.withCovBudgets && !Table("COVBUDGETS")->TableExists()) {
      Create({"COVBUDGETS"});
      Run("INSERT INTO COVBUDGETS (WG1) VALUES (9)");
    }
    EXPECT_EQ(system_->IsWorkgroupCodeUnused(c.level, c.code), c.unused)
        << c.withCovBudgets << " WG" << c.level << "=" << c.code;
  }
}

TEST_F(MaintenanceTest, RebuildingActivationConditionsReplacesAllOrNothing) {
  Create({"ACTIVECONDITIONS", "ACTIVESTATUSTYPES", "TERMSTATUSTYPES"});
  Run("INSERT INTO ACTIVECONDITIONS (NUM, NAME, STATUS) VALUES (9, 'Old', 0)");
  Run("INSERT INTO ACTIVESTATUSTYPES (NUM, NAME) VALUES (1, 'Working')");
  Run("INSERT INTO ACTIVESTATUSTYPES (NUM, NAME) VALUES (2, 'Leave')");
  Run("INSERT INTO TERMSTATUSTYPES (NUM, NAME) VALUES (3, 'Quit')");
  ASSERT_TRUE(system_->RebuildActivationConditions());
  const std::vector<std::string> rebuilt{"1 Working 0", "2 Leave 0", "3 Quit 1"};
  EXPECT_EQ(Conditions(), rebuilt);

  // A status-type list that cannot be read raises and leaves the rows as they were.
  Run("DROP TABLE TERMSTATUSTYPES");
  EXPECT_ANY_THROW(system_->RebuildActivationConditions());
  EXPECT_EQ(Conditions(), rebuilt);
  EXPECT_EQ(complete_->GetConnectionObj()->GetTransactionDepth(), 0);
}

TEST_F(MaintenanceTest, OnlyTheLocalSystemAccountIsLocalSystem) {
  // Root's token carries S-1-5-18; any other account's its own user SID.
  EXPECT_EQ(system_->IsLocalSystem(), geteuid() == 0);
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

TEST_F(MaintenanceTest, LogOnsAreCountedPerUserAndNeverBelowZero) {
  Create({"STATICDATA"});
  struct Step {
    const char* action;
    const char* user;
    std::int32_t alice, bob;
  } steps[] = {{"off", "alice", 0, 0}, {"on", "alice", 1, 0}, {"on", "alice", 2, 0}, {"on", "bob", 2, 1},
               {"off", "alice", 1, 1}, {"reset", "bob", 1, 0}, {"off", "bob", 1, 0}};
  for (const auto& s : steps) {
    const std::string action = s.action;
    if (action == "on") system_->LogOnCount(s.user);
    else if (action == "off") system_->LogOffCount(s.user);
    else system_->ResetLoggedCount(s.user);
    EXPECT_EQ(system_->GetLoggedCount("alice"), s.alice) << action << " " << s.user;
    EXPECT_EQ(system_->GetLoggedCount("bob"), s.bob) << action << " " << s.user;
  }
  EXPECT_EQ(system_->GetLoggedCount("nobody"), 0);
}

}  // namespace
}  // namespace korvane
