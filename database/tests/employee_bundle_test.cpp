// The employee table bundle and the workgroup table group as the
// comprehensive object hands them out.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "database/base_table_intf.h"
#include "database/tables/emp_tables.h"
#include "database/tables/clocks.h"
#include "database/tables/employee_history.h"
#include "database/tables/employee_hr.h"
#include "database/tables/employees.h"
#include "database/tables/lookups.h"
#include "database/tables/pay_classes.h"
#include "database/tables/qel_complete.h"
#include "database/tables/schedule_patterns.h"
#include "database/tables/wg_tables.h"
#include "database/tables/workgroups.h"
#include "database/tests/test_connection.h"

namespace korvane {
namespace {

std::vector<std::shared_ptr<IQelDBTable>> BundleTables(IQelEmpTables& bundle) {
  return {bundle.GetEmpPITable(),        bundle.GetEmpHRTable(),          bundle.GetEmpHCTable(),
          bundle.GetEmpRaiseHistTable(), bundle.GetEmpHomeWGHistTable(),  bundle.GetEmpStatusHistTable(),
          bundle.GetEmpActiveStatusHistTable(), bundle.GetPayClassTable(), bundle.GetClkGroupTable(),
          bundle.GetSchPattTable(),      bundle.GetStatusTypesTable(),
          bundle.GetTerminatedStatusTypesTable(), bundle.GetActiveStatusTypesTable(),
          bundle.GetActivationTypesTable()};
}

bool LeavesOutColumn(const std::shared_ptr<IQelDBTable>& table, const char* column) {
  return table->IsFieldExcluded(table->IndexOfField(column));
}

TEST(EmployeeBundle, EachCallGivesTheCallerItsOwnTables) {
  auto complete = CreateQelComplete();
  auto first = complete->GetEmpTables(1);
  auto second = complete->GetEmpTables(1);
  EXPECT_NE(first->GetEmpPITable(), second->GetEmpPITable());
  EXPECT_EQ(first->GetEmpPITable(), first->GetEmpPITable());
  EXPECT_NE(std::shared_ptr<IQelDBTable>(first->GetEmpPITable()), std::shared_ptr<IQelDBTable>(complete->GetEmpPITable(1)));
  EXPECT_EQ(first->GetConnection(), complete->GetConnectionObj());
  for (const auto& table : BundleTables(*first)) EXPECT_EQ(table->GetConnection(), complete->GetConnectionObj());

  struct {
    std::int32_t levels;
    bool wg4Excluded, wg7Excluded;
  } cases[] = {{0, true, true}, {1, false, true}, {4, false, false}};
  for (const auto& c : cases) {
    TQelEmpTables bundle(c.levels);
    for (const std::shared_ptr<IQelDBTable>& table :
         {std::shared_ptr<IQelDBTable>(bundle.GetEmpPITable()), std::shared_ptr<IQelDBTable>(bundle.GetEmpHomeWGHistTable())}) {
      EXPECT_EQ(LeavesOutColumn(table, "WG4"), c.wg4Excluded) << table->GetTableName() << " at " << c.levels;
      EXPECT_EQ(LeavesOutColumn(table, "WG7"), c.wg7Excluded) << table->GetTableName() << " at " << c.levels;
    }
  }
}

TEST(EmployeeBundle, OneCallMovesEveryTableToAnotherConnection) {
  testing::TempDatabase firstDatabase, secondDatabase;
  auto first = testing::Connected(firstDatabase);
  auto second = testing::Connected(secondDatabase);
  TQelEmpTables bundle(0);
  bundle.SetConnection(first);
  bundle.SetConnection(second);
  EXPECT_EQ(bundle.GetConnection(), second);
  for (const auto& table : BundleTables(bundle)) EXPECT_EQ(table->GetConnection(), second) << table->GetTableName();

  auto personnel = bundle.GetEmpPITable();
  ASSERT_TRUE(personnel->CreateTable());
  auto row = personnel->NewEntry();
  row->SetFileKey(12);
  row->SetLastName("Moved");
  ASSERT_TRUE(row->Save());
  EXPECT_EQ(testing::Rows(*second, "SELECT FILEKEY, LASTNAME FROM EMPLOYEES"), (std::vector<std::string>{"12|Moved"}));
  auto elsewhere = std::make_shared<TQelEmpPITable>(0);
  elsewhere->SetConnection(first);
  EXPECT_FALSE(elsewhere->TableExists());
}

TEST(WorkgroupGroupOfTheObject, IsMadeOncePerLevelCountUserGroupAndMask) {
  auto complete = CreateQelComplete();
  auto group = complete->GetWGTables(2, 1, 0);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(complete->GetWGTables(2, 1, 0), group) << "the same arguments: the kept group";
  EXPECT_NE(complete->GetWGTables(2, 5, 0), group) << "another user group has its own workgroup rows";
  EXPECT_NE(complete->GetWGTables(2, 1, 7), group);
  EXPECT_NE(complete->GetWGTables(0, 1, 0), group);
  EXPECT_EQ(group->GetConnection(), complete->GetConnectionObj());
  EXPECT_EQ(group->GetWG7Table()->GetConnection(), complete->GetConnectionObj());
  EXPECT_FALSE(LeavesOutColumn(group->GetEmployeeTable(), "WG5"));
  EXPECT_TRUE(LeavesOutColumn(group->GetEmployeeTable(), "WG6"));
}

}  // namespace
}  // namespace korvane
