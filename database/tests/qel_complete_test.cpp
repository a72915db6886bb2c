// The comprehensive database object: its connection, its kept tables, tables
// reached by name, and the database version read through it.
#include "database/tables/qel_complete.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "database/base_table_wg.h"
#include "database/db_connection.h"
#include "database/schema_data.h"
#include "database/tables/employee_history.h"
#include "database/tables/processes_events_versions.h"
#include "database/tables/reasons.h"
#include "database/tests/test_connection.h"
#include "foundation/core/trace.h"

namespace korvane {
namespace {

using testing::TempDatabase;

// Lines of the trace that begin with the text, without the thread id.
std::vector<std::string> TracedLines(const TraceCapture& trace, std::string_view begin) {
  std::vector<std::string> lines;
  for (const std::string& message : trace.Messages())
    if (message.rfind(begin, 0) == 0) lines.push_back(message);
  return lines;
}

TEST(QelComplete, OwnsItsConnectionAndTracesItsLife) {
  TraceCapture trace;
  {
    auto complete = CreateQelComplete();
    auto connection = complete->GetConnectionObj();
    ASSERT_NE(connection, nullptr);
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_EQ(complete->GetConnectionObj(), connection);
    auto reasons = complete->GetReasonsTable();
    EXPECT_EQ(reasons->GetConnection(), connection);
  }
  const auto created = TracedLines(trace, "TQelComplete.Create RefCount 0 Allocated ");
  const auto destroyed = TracedLines(trace, "TQelComplete.Destroy RefCount 0 Allocated ");
  EXPECT_EQ(created.size(), 1u);
  EXPECT_EQ(destroyed.size(), 1u);
}

TEST(QelComplete, KeepsEachTableFromItsFirstRequest) {
  auto complete = CreateQelComplete();
  auto reasons = complete->GetReasonsTable();
  EXPECT_EQ(complete->GetReasonsTable(), reasons);

  auto history = complete->GetEmpHomeWGHistTable(0);
  EXPECT_EQ(complete->GetEmpHomeWGHistTable(4), history) << "a later level count has no effect";
  EXPECT_EQ(std::dynamic_pointer_cast<TQelDBWGTable>(history)->ExtraWGLevels(), 0);
  EXPECT_TRUE(history->IsFieldExcluded(history->IndexOfField("WG4")));

  // Any schema table without a typed class of its own.
  const auto untyped = std::find_if(QelTableAccessors.begin(), QelTableAccessors.end(),
                                    [](const TQelTableAccessor& accessor) { return accessor.Get == nullptr; });
  ASSERT_NE(untyped, QelTableAccessors.end());
  auto plain = complete->GetPlainTable(untyped->TableName);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetTableName(), untyped->TableName);
  EXPECT_EQ(plain->GetConnection(), complete->GetConnectionObj());
  EXPECT_EQ(complete->GetPlainTable(untyped->TableName), plain);
  EXPECT_EQ(complete->GetPlainTable("REASONS"), nullptr) << "a typed table comes from its own accessor";
  EXPECT_EQ(complete->GetPlainTable("NOSUCHTABLE"), nullptr);
}

TEST(QelComplete, TablesByNameMatchTheSchemaNamesExactly) {
  auto complete = CreateQelComplete();
  std::shared_ptr<IQelDBTable> table = complete->GetReasonsTable();
  GetDBTableByName(*complete, "employees", table);
  EXPECT_EQ(table, nullptr) << "names compare with case";
  GetDBTableByName(*complete, "EMPLOYEES", table);
  ASSERT_NE(table, nullptr);
  std::shared_ptr<IQelDBTable> again;
  GetDBTableByName(*complete, "EMPLOYEES", again);
  EXPECT_EQ(again, table);

  GetDBTableByName(*complete, "REASONS", table);
  EXPECT_EQ(table, std::shared_ptr<IQelDBTable>(complete->GetReasonsTable())) << "the typed table object";
  GetDBTableByName(*complete, "EMPHOMEWGHIST", table);
  EXPECT_FALSE(table->IsFieldExcluded(table->IndexOfField("WG7"))) << "reached by name: every level kept";

  for (const TQelDBTableDefinition& definition : QelTableDefinitions) {
    SCOPED_TRACE(std::string(definition.TableName));
    GetDBTableByName(*complete, definition.TableName, table);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetTableName(), definition.TableName);
    EXPECT_EQ(table->GetConnection(), complete->GetConnectionObj());
  }
}

TEST(QelComplete, ReadsTheHighestDatabaseVersion) {
  TempDatabase database;
  auto complete = CreateQelComplete();
  ASSERT_TRUE(complete->GetConnectionObj()->Connect(database.ConnectionString()));
  auto versions = complete->GetVersionTable();
  EXPECT_EQ(versions->GetHighestVersion(), -1) << "no VERSIONCONTROL table";

  ASSERT_TRUE(versions->CreateTable());
  EXPECT_EQ(versions->GetHighestVersion(), 0) << "no row";

  ScopedClock clock(EncodeDate(2020, 2, 3));
  for (std::int32_t version : {3, 7, 5}) {
    auto row = versions->NewEntry();
    EXPECT_EQ(row->GetCreated(), EncodeDate(2020, 2, 3));
    EXPECT_EQ(row->GetMinAppMajor(), 0);
    row->SetDBVersion(version);
    ASSERT_TRUE(row->Save());
  }
  EXPECT_EQ(versions->GetHighestVersion(), 7);

  // A query that raises is swallowed: this table has no DBVERSION.
  auto connection = complete->GetConnectionObj();
  ASSERT_TRUE(connection->Execute("DROP TABLE VERSIONCONTROL"));
  ASSERT_TRUE(connection->Execute("CREATE TABLE VERSIONCONTROL (UNIQUEID INT)"));
  EXPECT_EQ(versions->GetHighestVersion(), 0);
}

}  // namespace
}  // namespace korvane
