// The comprehensive object's accessors of the later typed tables, the calls
// it makes on a new billing table, its connection test and its count of the
// employees of a workgroup.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "database/base_table_wg.h"
#include "database/schema_data.h"
#include "database/tables/billing.h"
#include "database/tables/budgets.h"
#include "database/tables/employees.h"
#include "database/tables/qel_complete.h"
#include "database/tables/telephone_entry.h"
#include "database/tables/wg_cross_ref.h"
#include "database/tests/test_connection.h"
#include "foundation/core/exception.h"

namespace korvane {
namespace {

using testing::TempDatabase;

TEST(CompleteObject, WorkgroupTablesKeepTheLevelCountOfTheirFirstRequest) {
  auto complete = CreateQelComplete();
  using Accessor = std::function<std::shared_ptr<IQelDBWGTable>(std::int32_t)>;
  const std::vector<std::pair<const char*, Accessor>> accessors = {
      {"QERPHONENUMBERS", [&](std::int32_t n) { return complete->GetQERPhoneNumbersTable(n); }},
      {"WGCROSSREF", [&](std::int32_t n) { return complete->GetWGCrossRefTable(n); }},
      {"SCHBUDGETS", [&](std::int32_t n) { return complete->GetSchBudgetsTable(n); }},
      {"COVBUDGETS", [&](std::int32_t n) { return complete->GetCovBudgetsTable(n); }},
      {"BUDGETDISTRIB", [&](std::int32_t n) { return complete->GetBudgetDistribTable(n); }},
  };
  for (const auto& [name, get] : accessors) {
    SCOPED_TRACE(name);
    auto first = get(1);
    EXPECT_EQ(get(4), first);
    EXPECT_EQ(first->GetConnection(), complete->GetConnectionObj());
    EXPECT_FALSE(first->IsFieldExcluded(first->IndexOfField("WG4")));
    EXPECT_TRUE(first->IsFieldExcluded(first->IndexOfField("WG5"))) << "the first request's count holds";
  }
}

TEST(CompleteObject, EverySchemaTableButTheEditHistoryHasItsTypedObject) {
  auto complete = CreateQelComplete();
  std::set<std::string_view> plain;
  for (const TQelTableAccessor& accessor : QelTableAccessors) {
    SCOPED_TRACE(std::string(accessor.TableName));
    if (!accessor.Get) {
      plain.insert(accessor.TableName);
      continue;
    }
    auto table = accessor.Get(*complete);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(accessor.Get(*complete), table) << "kept from the first request";
    EXPECT_EQ(table->GetTableName(), accessor.TableName);
  }
  EXPECT_EQ(plain, std::set<std::string_view>{"NEWEDITHIST"});
  EXPECT_NE(complete->GetLockTable(), nullptr) << "the lock table has its accessor too";
}

TEST(CompleteObject, ANewBillingTableLeavesOutTheColumnsItsDatabaseLacks) {
  TempDatabase database;
  auto complete = CreateQelComplete();
  auto connection = complete->GetConnectionObj();
  ASSERT_TRUE(connection->Connect(database.ConnectionString()));
  ASSERT_TRUE(connection->Execute(
      "CREATE TABLE BILLINGCOSTS (UNIQUEID INTEGER, EVENTDATE TIMESTAMP, PERIODBEGIN DATE, PERIODEND DATE, "
      "ITEMTYPE INTEGER, DESCR VARCHAR(80), INSTANCES INTEGER, ITEMVALUE REAL, ITEMTOTAL REAL, SERIALNO VARCHAR(80), "
      "DESCR1 VARCHAR(1024), DESCR2 VARCHAR(1024))"));
  auto costs = complete->GetBillingCostsTable();
  for (const char* column : {"GLA", "GLB"}) EXPECT_TRUE(costs->IsFieldExcluded(costs->IndexOfField(column))) << column;
  for (const char* column : {"SERIALNO", "DESCR1", "DESCR2", "DESCR"})
    EXPECT_FALSE(costs->IsFieldExcluded(costs->IndexOfField(column))) << column;

  ASSERT_TRUE(connection->Execute("ALTER TABLE BILLINGCOSTS ADD GLA VARCHAR(80)"));
  EXPECT_EQ(complete->GetBillingCostsTable(), costs);
  EXPECT_TRUE(costs->IsFieldExcluded(costs->IndexOfField("GLA"))) << "checked once, when made";

  auto data = complete->GetBillingDataTable();
  EXPECT_TRUE(data->IsFieldExcluded(data->IndexOfField("SERIALNO"))) << "no BILLINGDATA table at all";
}

TEST(CompleteObject, TestConnectionRaisesOnAnUnconnectedObject) {
  auto complete = CreateQelComplete();
  EXPECT_EQ(testing::MessageOf([&] { complete->TestConnection(); }), "TQelComplete.TestConnection failed.");
  TempDatabase database;
  ASSERT_TRUE(complete->GetConnectionObj()->Connect(database.ConnectionString()));
  EXPECT_TRUE(complete->TestConnection());
}

TEST(CompleteObject, WorkgroupUsageCountsTheEmployeesOfTheFirstLevels) {
  TempDatabase database;
  auto complete = CreateQelComplete();
  auto connection = complete->GetConnectionObj();
  ASSERT_TRUE(connection->Connect(database.ConnectionString()));
  EXPECT_FALSE(complete->GetWorkgroupUsageInfo(12, 0, 0, nullptr));
  auto kept = complete->GetEmpPITable(4);
  auto employees = std::make_shared<TQelDBTable>(schema::EMPLOYEES());
  employees->SetConnection(connection);
  ASSERT_TRUE(employees->CreateTable());
  std::int32_t fileKey = 0;
  for (int wg1 : {12, 12, 7}) {
    ASSERT_TRUE(connection->Execute("INSERT INTO EMPLOYEES (FILEKEY, WG1, WG2, WG3) VALUES (" +
                                    std::to_string(++fileKey) + ", " + std::to_string(wg1) + ", 3, 0)"));
  }
  struct Case {
    std::int32_t wg1, wg2, wg3;
    std::string line;
  };
  for (const Case& c :
       {Case{12, 0, 0, "Employees Currently Assigned:2=2"}, Case{0, 0, 0, "Employees Currently Assigned:3=3"},
        Case{12, 4, 0, "Employees Currently Assigned:0=0"}}) {
    testing::TextNumberList lines;
    EXPECT_TRUE(complete->GetWorkgroupUsageInfo(c.wg1, c.wg2, c.wg3, &lines));
    EXPECT_EQ(lines.items, std::vector<std::string>{c.line});
  }
  EXPECT_EQ(complete->GetEmpPITable(0), kept);
  EXPECT_FALSE(kept->IsFieldExcluded(kept->IndexOfField("WG7"))) << "the kept table still writes every level";
}

}  // namespace
}  // namespace korvane
