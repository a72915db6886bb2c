// What every typed table and row shares: property reads by row state, the
// standard operations, the two kinds of lists, and the workgroup-aware bases.
#include <gtest/gtest.h>

#include <functional>

#include "database/base_entry_wg.h"
#include "database/base_table_wg.h"
#include "database/db_connection.h"
#include "database/result_set_intf.h"
#include "database/schema_data.h"
#include "database/tables/employee_history.h"
#include "database/tables/file_keys_benefits.h"
#include "database/tables/reasons.h"
#include "database/tables/typed_ops.h"
#include "database/tables/typed_values.h"
#include "database/tests/test_connection.h"
#include "foundation/core/exception.h"

namespace korvane {
namespace {

using testing::MessageOf;
using testing::TempDatabase;

template <class Table, class... Args>
std::shared_ptr<Table> Make(const std::shared_ptr<IQelDBConnection>& connection, Args... args) {
  auto table = std::make_shared<Table>(args...);
  table->SetConnection(connection);
  return table;
}

// A connection that was never connected: every select answers false.
std::shared_ptr<IQelDBConnection> Unconnected() {
  return std::make_shared<TQelDBConnection>(std::make_shared<testing::FakeThreadConnection>());
}

class TypedFamily : public ::testing::Test {
 protected:
  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_ = testing::Connected(database_);
};

TEST_F(TypedFamily, PropertiesReadAsTheRowStateAllows) {
  auto table = Make<TQelEmpStatusHistTable>(connection_);
  auto row = table->NewEntry();
  EXPECT_EQ(row->GetState(), entry_state::New) << "a table without defaults";
  EXPECT_EQ(MessageOf([&] { row->GetComment(); }),
            "New entry does not yet contain any fields, including field COMMENT.");
  EXPECT_EQ(MessageOf([&] { row->GetStatus(); }), "New entry does not yet contain any fields, including field STATUS.");

  row->SetFileKey(5);
  EXPECT_EQ(row->GetState(), entry_state::NewWithValues);
  EXPECT_EQ(row->GetComment(), "0") << "a column not set yet reads as the integer 0";
  EXPECT_EQ(row->GetEffDate(), 0.0);
  EXPECT_EQ(row->GetStatus(), 0);
  EXPECT_EQ(row->GetFileKey(), 5);

  // A stored row whose columns are NULL.
  ASSERT_TRUE(table->CreateTable());
  ASSERT_TRUE(connection_->Execute("INSERT INTO EMPSTATUSHIST (FILEKEY) VALUES (7)"));
  std::shared_ptr<IQelBaseList> rows;
  ASSERT_TRUE(table->GetHistoryForEmployee(7, rows));
  ASSERT_EQ(rows->Count(), 1);
  auto stored = IntfCast<IQelEmpStatusHistEntry>(rows->GetItem(0));
  EXPECT_EQ(stored->GetState(), entry_state::Stored);
  EXPECT_THROW(stored->GetStatus(), EConvertError);
  EXPECT_THROW(stored->GetComment(), EConvertError);
  EXPECT_EQ(typed::GetText(*stored, "COMMENT", true), "") << "a text read that gives \"\" for NULL";
  EXPECT_EQ(stored->GetFileKey(), 7);

  // Setters of a stored row mark it changed; a cut keeps whole characters.
  typed::SetText(*stored, "COMMENT", "na\xC3\xAFve", 3);
  EXPECT_EQ(stored->GetComment(), "na");
  EXPECT_EQ(stored->GetState(), entry_state::Changed);
}

TEST_F(TypedFamily, EntryFromResultSetTakesOnlyARowOfTheResultSet) {
  auto table = Make<TQelEmpHomeWGHistTable>(connection_, 4);
  ASSERT_TRUE(table->CreateTable());
  ASSERT_TRUE(connection_->Execute("INSERT INTO EMPHOMEWGHIST (FILEKEY, WG1) VALUES (1, 10)"));
  ASSERT_TRUE(connection_->Execute("INSERT INTO EMPHOMEWGHIST (FILEKEY, WG1) VALUES (2, 20)"));
  std::shared_ptr<IQelDBResultSet> rows;
  ASSERT_TRUE(table->Select("", "", rows, "FILEKEY"));
  ASSERT_EQ(rows->RecordCount(), 2);

  for (std::int32_t index : {-1, 2}) {
    SCOPED_TRACE(index);
    auto entry = table->NewEntry();
    EXPECT_FALSE(table->EntryFromResultSet(index, rows, entry));
    EXPECT_EQ(entry, nullptr) << "the out row is cleared";
  }
  std::shared_ptr<IQelEmpHomeWGHistEntry> entry;
  EXPECT_FALSE(table->EntryFromResultSet(0, nullptr, entry));
  ASSERT_TRUE(table->EntryFromResultSet(1, rows, entry));
  EXPECT_EQ(entry->GetState(), entry_state::Stored);
  EXPECT_EQ(entry->GetFileKey(), 2);
  EXPECT_EQ(entry->GetWG1(), 20);
  EXPECT_EQ(entry->GetTable(), std::shared_ptr<IQelDBTable>(table));
}

TEST_F(TypedFamily, AFailedSelectHandsOutNoListOrAnEmptyOne) {
  auto connection = Unconnected();
  auto styles = Make<TQelScheduleStylesTable>(connection);
  std::shared_ptr<IQelBaseList> list = std::make_shared<TQelBaseList>();
  EXPECT_FALSE(styles->GetScheduleStyleList(list));
  EXPECT_EQ(list, nullptr) << "a list of the first kind";

  auto callBacks = Make<TQelCallBacksTable>(connection);
  list.reset();
  EXPECT_FALSE(callBacks->GetCallBackList(list));
  ASSERT_NE(list, nullptr) << "a list of the second kind";
  EXPECT_EQ(list->Count(), 0);
}

TEST(TypedWorkgroupTables, LevelCountExcludesTheUnusedWorkgroupColumns) {
  struct Case {
    std::int32_t count;
    std::vector<const char*> excluded;
    std::vector<const char*> kept;
  } cases[] = {
      {0, {"WG4", "WG5", "WG6", "WG7"}, {"WG1", "WG3"}},
      {3, {"WG7"}, {"WG4", "WG6"}},
      {4, {}, {"WG4", "WG7"}},
      {9, {}, {"WG7"}},
      {-2, {"WG4", "WG7"}, {"WG3"}},
  };
  auto connection = Unconnected();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    auto table = Make<TQelEmpHomeWGHistTable>(connection, c.count);
    for (const char* column : c.excluded) EXPECT_TRUE(table->IsFieldExcluded(table->IndexOfField(column))) << column;
    for (const char* column : c.kept) EXPECT_FALSE(table->IsFieldExcluded(table->IndexOfField(column))) << column;
    EXPECT_EQ(table->FieldDefinitionsSQL().find("\"WG4\"") == std::string::npos, c.count <= 0);
  }

  TQelDBPrevWGTable supEdits(schema::SUPEDITS(), 1);
  for (const char* column : {"WG5", "WG6", "WG7", "PREVWG5", "PREVWG6", "PREVWG7"})
    EXPECT_TRUE(supEdits.IsFieldExcluded(supEdits.IndexOfField(column))) << column;
  for (const char* column : {"WG4", "PREVWG4", "PREVWG1"})
    EXPECT_FALSE(supEdits.IsFieldExcluded(supEdits.IndexOfField(column))) << column;
}

TEST(TypedWorkgroupRows, WorkgroupsGoThroughTheLevelColumns) {
  auto table = std::make_shared<TQelEmpHomeWGHistTable>(4);
  auto row = table->NewEntry();
  EXPECT_EQ(row->GetState(), entry_state::NewWithValues) << "WG4 to WG7 are set to 0";
  for (auto get : {&IQelBaseWGEntry::GetWG4, &IQelBaseWGEntry::GetWG7}) EXPECT_EQ(((*row).*get)(), 0);

  TWORKGROUP three;
  three.Count = 3;
  three.Codes = {1, 2, 3, 9, 9, 9, 9, 9};
  row->SetTWorkgroup(three);
  TWORKGROUP read;
  read.Codes[10] = 77;
  row->GetTWorkgroup(read);
  EXPECT_EQ(read.Count, 7);
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(read.Codes[i], i < 3 ? i + 1 : 0u) << i;
  EXPECT_EQ(read.Codes[10], 77) << "codes beyond the seventh are left as they were";

  const TWorkgroupLevels levels = {-1, 12, 0, 4, -32768, 6, 32767};
  row->SetWorkgroup(levels);
  EXPECT_EQ(row->GetFieldValueByName("WG1").AsInteger(), 65535) << "a negative code is stored plus 65536";
  EXPECT_EQ(row->GetFieldValueByName("WG5").AsInteger(), 32768);
  TWorkgroupLevels back{};
  row->GetWorkgroup(back);
  EXPECT_EQ(back, levels);

  // The previous workgroup has columns of its own.
  auto supEdits = std::make_shared<TQelDBPrevWGTable>(schema::SUPEDITS(), 4);
  auto edit = std::make_shared<TQelBasePrevWGEntry>();
  edit->SetTable(supEdits);
  edit->SetWorkgroup({1, 2, 3, 4, 5, 6, 7});
  edit->SetPrevWorkgroup({-7, 0, 0, 0, 0, 0, 1});
  EXPECT_EQ(edit->GetPrevWG1(), 65529);
  EXPECT_EQ(edit->GetWG1(), 1);
  TWorkgroupLevels previous{};
  edit->GetPrevWorkgroup(previous);
  EXPECT_EQ(previous, (TWorkgroupLevels{-7, 0, 0, 0, 0, 0, 1}));
}

TEST_F(TypedFamily, CountByWorkgroupLevelCountsCurrentAndPreviousWorkgroups) {
  auto history = Make<TQelEmpHomeWGHistTable>(connection_, 4);
  ASSERT_TRUE(history->CreateTable());
  for (std::int16_t wg2 : {15, 15, 16}) {
    auto row = history->NewEntry();
    row->SetFileKey(1);
    row->SetWorkgroup({1, wg2, 0, 0, 0, 0, 0});
    ASSERT_TRUE(row->Save());
  }
  EXPECT_EQ(history->CountByWorkgroupLevel(2, 15), 2);
  EXPECT_EQ(history->CountByWorkgroupLevel(1, 15), 0);

  auto supEdits = Make<TQelDBPrevWGTable>(connection_, schema::SUPEDITS(), 4);
  ASSERT_TRUE(supEdits->CreateTable());
  struct Edit {
    std::int16_t wg2, prevWG2;
  } edits[] = {{15, 15}, {15, 3}, {4, 15}, {4, 4}};
  for (const Edit& e : edits) {
    auto row = std::make_shared<TQelBasePrevWGEntry>();
    row->SetTable(supEdits);
    row->SetWorkgroup({1, e.wg2, 0, 0, 0, 0, 0});
    row->SetPrevWorkgroup({1, e.prevWG2, 0, 0, 0, 0, 0});
    ASSERT_TRUE(row->Save());
  }
  EXPECT_EQ(supEdits->CountByWorkgroupLevel(2, 15), 4) << "the row with both counts twice";
  EXPECT_EQ(supEdits->CountByWorkgroupLevel(2, 4), 3);
  EXPECT_EQ(supEdits->CountByWorkgroupLevel(2, 99), 0);

  auto connection = Unconnected();
  EXPECT_EQ(Make<TQelEmpHomeWGHistTable>(connection, 4)->CountByWorkgroupLevel(2, 15), -1);
  EXPECT_EQ(Make<TQelDBPrevWGTable>(connection, schema::SUPEDITS(), 4)->CountByWorkgroupLevel(2, 15), -1);
}

TEST_F(TypedFamily, HelperOperationsCountNumberAndWrapWritesInATransaction) {
  auto reasons = Make<TQelReasonsTable>(connection_);
  ASSERT_TRUE(reasons->CreateTable());
  EXPECT_EQ(typed::NextNumber(*reasons, TQelReasonsTable::Col::NUM), 1) << "an empty table";
  const auto add = [&](std::int32_t num) { ASSERT_TRUE(reasons->AddReason(num, "R", false)); };

  EXPECT_FALSE(typed::InTransaction(*reasons, [&] {
    add(4);
    return false;
  }));
  EXPECT_THROW(typed::InTransaction(*reasons,
                                    [&]() -> bool {
                                      add(5);
                                      throw Exception("stop");
                                    }),
               Exception);
  EXPECT_TRUE(typed::InTransaction(*reasons, [&] {
    add(7);
    add(2);
    return true;
  }));
  std::int32_t count = -1;
  EXPECT_TRUE(typed::CountWhere(*reasons, "", count));
  EXPECT_EQ(count, 2) << "only the committed rows";
  EXPECT_TRUE(typed::CountWhere(*reasons, typed::EqualsNumber(*reasons, TQelReasonsTable::Col::NUM, 7), count));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(typed::NextNumber(*reasons, TQelReasonsTable::Col::NUM), 8);

  auto connection = Unconnected();
  auto unconnected = Make<TQelReasonsTable>(connection);
  EXPECT_EQ(typed::NextNumber(*unconnected, TQelReasonsTable::Col::NUM), 1);
  EXPECT_FALSE(typed::CountWhere(*unconnected, "", count));
  EXPECT_EQ(count, 0);

  EXPECT_EQ(MessageOf([] { typed::Wrapped("NextPayDesNum", []() -> int { throw EConvertError("bad"); }); }),
            "NextPayDesNum [bad]");
  EXPECT_EQ(typed::Wrapped("NextPayDesNum", [] { return 3; }), 3);
}

}  // namespace
}  // namespace korvane
