// Table objects: the SQL they build, and that SQL run on the layer's database.
#include "database/base_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "database/base_entry.h"
#include "database/base_list_intf.h"
#include "database/base_table_wg.h"
#include "database/db_connection.h"
#include "database/result_set.h"
#include "database/schema_data.h"
#include "database/schema_indexes.h"
#include "database/tests/test_connection.h"
#include "foundation/time/datetime.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "foundation/core/variant.h"
#include "platform/ado/command.h"
#include "platform/ado/procedure.h"

namespace korvane {
namespace {

using testing::FakeThreadConnection;
using testing::Rows;
using testing::TempDatabase;

// T: the identity, an integer A, a 31-byte string B and a date C; a unique
// index on A and one on (A, B).
constexpr TQelDBFieldDefRec kTFields[] = {
    {"UNIQUEID", 15, 0, 4, 0, 0, 1, 1},
    {"A", 1, 4, 4, 0, 0, 0, 0},
    {"B", 11, 8, 31, 0, 0, 0, 0},
    {"C", 99, 39, 8, 0, 0, 0, 0},
};
constexpr TQelDBIndexSegmentDefRec kTIndexes[] = {{1, 0, 0, 1, {}}, {1, 0, 0, 0, {}}, {2, 0, 1, 0, {}}};
constexpr TQelDBTableDefinition kT{"T", "T.DTA", kTFields, kTIndexes};

// The holder's cache of commands by key, as the per-thread holder keeps it.
class CachingThreadConnection : public FakeThreadConnection {
 public:
  std::shared_ptr<ado::Command> GetCommand(std::intptr_t key) override {
    auto& command = commands_[key];
    if (!command) command = FakeThreadConnection::GetCommand(key);
    return command;
  }

 private:
  std::map<std::intptr_t, std::shared_ptr<ado::Command>> commands_;
};

std::shared_ptr<IQelDBConnection> Connect(const TempDatabase& database) {
  auto connection = std::make_shared<TQelDBConnection>(std::make_shared<CachingThreadConnection>());
  EXPECT_TRUE(connection->Connect(database.ConnectionString()));
  return connection;
}

// The statements the connection sent that begin with one of the verbs.
std::vector<std::string> Sent(const TraceCapture& trace, std::initializer_list<std::string_view> verbs) {
  std::vector<std::string> statements;
  for (const std::string& message : trace.Messages())
    for (std::string_view verb : verbs)
      if (message.rfind(verb, 0) == 0) statements.push_back(message);
  return statements;
}

std::shared_ptr<IQelDBRecord> RecordOf(std::initializer_list<std::pair<std::int32_t, Variant>> fields) {
  auto record = std::make_shared<TQelDBRecord>();
  for (const auto& [position, value] : fields) {
    auto field = std::make_shared<TQelDBField>();
    record->AddField(field);
    field->SetIndex(position);
    field->SetValue(value);
  }
  return record;
}

class BaseTable : public ::testing::Test {
 protected:
  void SetUp() override { connection_ = Connect(database_); }

  std::shared_ptr<TQelDBTable> Table(const TQelDBTableDefinition& definition) {
    auto table = std::make_shared<TQelDBTable>(definition);
    table->SetConnection(connection_);
    return table;
  }

  std::shared_ptr<TQelDBTable> Created(const TQelDBTableDefinition& definition) {
    auto table = Table(definition);
    EXPECT_TRUE(table->CreateTable()) << definition.TableName;
    return table;
  }

  // A new row of the table holding the values.
  static std::shared_ptr<TQelBaseEntry> NewRow(const std::shared_ptr<TQelDBTable>& table,
                                               std::initializer_list<std::pair<const char*, Variant>> values) {
    auto entry = std::make_shared<TQelBaseEntry>();
    entry->SetTable(table);
    for (const auto& [name, value] : values) entry->AssignFieldValueByName(name, value);
    return entry;
  }

  // Every row of the table as stored rows, by identity.
  static std::vector<std::shared_ptr<TQelBaseEntry>> StoredRows(const std::shared_ptr<TQelDBTable>& table) {
    std::shared_ptr<IQelDBResultSet> rows;
    EXPECT_TRUE(table->Select("", "", rows, "UNIQUEID"));
    std::vector<std::shared_ptr<TQelBaseEntry>> entries;
    for (std::int32_t i = 0; rows && i < rows->RecordCount(); ++i) {
      auto entry = std::make_shared<TQelBaseEntry>();
      entry->SetTable(table);
      entry->SetRecord(rows->GetRecord(i));
      entries.push_back(entry);
    }
    return entries;
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_;
};

// ---- Texts ----

TEST_F(BaseTable, SelectTexts) {
  auto employees = Table(schema::EMPLOYEES());
  struct Case {
    const char* name;
    std::string sql;
    const char* expected;
  } cases[] = {
      {"all columns", employees->BuildSelectSQL("", "FILEKEY=5", "", "LASTNAME"),
       "SELECT * FROM EMPLOYEES E WHERE FILEKEY=5 ORDER BY LASTNAME"},
      {"listed columns", employees->BuildSelectSQL("LASTNAME,FIRSTNAME", ""),
       "SELECT LASTNAME,FIRSTNAME FROM EMPLOYEES E"},
      {"grouped", employees->BuildSelectSQL("WG1,COUNT(*)", "STATUS=1", "WG1", "WG1"),
       "SELECT WG1,COUNT(*) FROM EMPLOYEES E WHERE STATUS=1 GROUP BY WG1 ORDER BY WG1"},
      {"no lock", employees->BuildSelectNoLockSQL("", "FILEKEY=5"),
       "SELECT * FROM EMPLOYEES with (NOLOCK) WHERE FILEKEY=5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.sql, c.expected);
  }

  ASSERT_TRUE(employees->CreateTable());
  TraceCapture trace;
  std::shared_ptr<IQelDBResultSet> rows;
  EXPECT_TRUE(employees->Select("", "FILEKEY=5", rows, "LASTNAME"));
  EXPECT_EQ(Sent(trace, {"SELECT"}),
            std::vector<std::string>{"SELECT * FROM EMPLOYEES E WHERE FILEKEY=5 ORDER BY LASTNAME"});
  EXPECT_EQ(rows->RecordCount(), 0);
}

TEST_F(BaseTable, CreateTableAndIndexTexts) {
  TraceCapture trace;
  EXPECT_TRUE(Table(kT)->CreateTable());
  EXPECT_EQ(Sent(trace, {"CREATE"}), (std::vector<std::string>{
                                         "CREATE TABLE [dbo].T (\"UNIQUEID\" INT IDENTITY(1,1) PRIMARY KEY, \"A\" "
                                         "INTEGER, \"B\" VARCHAR(30), \"C\" DATETIME)",
                                         "CREATE UNIQUE INDEX I1_T ON T(A)",
                                         "CREATE INDEX I2_T ON T(A, B)",
                                     }));
  EXPECT_FALSE(Table(kT)->CreateTable()) << "the table exists";

  auto employees = Table(schema::EMPLOYEES());
  employees->ExcludeField("WG2");
  trace.Clear();
  EXPECT_TRUE(employees->CreateTable());
  const std::vector<std::string> sent = Sent(trace, {"CREATE"});
  ASSERT_EQ(sent.size(), 7u);
  EXPECT_EQ(sent[0].find("\"WG2\""), std::string::npos);
  EXPECT_EQ(std::vector<std::string>(sent.begin() + 1, sent.end()),
            (std::vector<std::string>{
                "CREATE INDEX I1_EMPLOYEES ON EMPLOYEES(FILEKEY)",
                "CREATE INDEX I2_EMPLOYEES ON EMPLOYEES(IDNUM)",
                "CREATE INDEX I3_EMPLOYEES ON EMPLOYEES(BADGE)",
                "CREATE INDEX I4_EMPLOYEES ON EMPLOYEES(AUXBADGE)",
                "CREATE INDEX I5_EMPLOYEES ON EMPLOYEES(SSN)",
                "CREATE INDEX I6_EMPLOYEES ON EMPLOYEES(WG1, WG3)",
            }));

  trace.Clear();
  employees->DropIndexes();
  EXPECT_EQ(Sent(trace, {"DROP"}).size(), 6u);
  EXPECT_EQ(Sent(trace, {"DROP"}).front(), "DROP INDEX EMPLOYEES.I1_EMPLOYEES");
  EXPECT_TRUE(employees->CreateIndexes()) << "the indexes were dropped";
}

TEST_F(BaseTable, InsertProcedureText) {
  auto t = Table(kT);
  t->ExcludeField("C");
  TraceCapture trace;
  EXPECT_TRUE(t->CreateTable());
  EXPECT_TRUE(t->CreateInsertProcedure());
  EXPECT_EQ(Sent(trace, {"CREATE PROCEDURE"}),
            std::vector<std::string>{"CREATE PROCEDURE [dbo].SPIT @V_A INTEGER, @V_B VARCHAR(30) AS INSERT INTO T "
                                     "(\"A\",\"B\") VALUES ( @V_A, @V_B) RETURN @@IDENTITY"});

  // A second object finds the procedure and creates nothing.
  trace.Clear();
  auto again = Table(kT);
  again->ExcludeField("C");
  std::int32_t id = 0;
  EXPECT_TRUE(again->InsertViaTableCommandObj(RecordOf({{1, Variant(7)}, {2, Variant("seven")}}).get(), id));
  EXPECT_EQ(id, 1);
  EXPECT_TRUE(Sent(trace, {"CREATE"}).empty());

  TQelDBTable longName("ABCDEFGHIJKLMNOPQRSTUV", "X.DTA", kTFields, {});
  EXPECT_EQ(longName.InsertProcedureName(), "SPIABCDEFGHIJKLMNOPQ");

  EXPECT_TRUE(t->DropTable());
  EXPECT_FALSE(connection_->StoredProcExists("SPIT")) << "the procedure goes with its table";
}

TEST_F(BaseTable, RecordTexts) {
  auto t = Table(kT);
  auto record = RecordOf({{0, Variant(9)}, {1, Variant(5)}, {2, Variant("O'Brien")}, {3, Variant::Null()}});
  EXPECT_EQ(t->BuildInsertSQL(*record), "INSERT INTO T (A,B,C) VALUES (5,'O''Brien',NULL)");
  EXPECT_EQ(t->BuildWhereSQL(*record), "WHERE ((A=5) and (B='O''Brien') and (C=NULL))");
  EXPECT_EQ(t->BuildValueSignature(*record), "5|'O''Brien'|NULL");
  t->ExcludeField("B");
  EXPECT_EQ(t->BuildInsertSQL(*record), "INSERT INTO T (A,C) VALUES (5,NULL)");
  EXPECT_EQ(t->BuildValueSignature(*record), "5|NULL");
}

TEST_F(BaseTable, ValueLiterals) {
  auto t = Table(kT);
  const TDateTime noon = EncodeDate(2024, 2, 29) + 0.5;
  struct Case {
    const char* name;
    std::int32_t column;
    Variant value;
    bool delimited;
    const char* expected;
  } cases[] = {
      {"integer", 1, Variant(42), true, "42"},
      {"text", 2, Variant("O'Brien"), true, "'O''Brien'"},
      {"text bare", 2, Variant("O'Brien"), false, "O''Brien"},
      {"null", 2, Variant::Null(), true, "NULL"},
      {"date", 3, Variant::FromDate(noon), true, "'2024-02-29 12:00:00.000'"},
      {"date bare", 3, Variant::FromDate(noon), false, "2024-02-29 12:00:00.000"},
      {"text in a number column is quoted", 1, Variant("1) OR (1=1"), true, "'1) OR (1=1'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(t->DataItemForField(c.column, c.value, c.delimited), c.expected);
  }
  EXPECT_EQ(t->FormatValueByName("b", Variant("it's")), "'it''s'");
  try {
    t->FormatValueByName("NOPE", Variant(1));
    ADD_FAILURE() << "an unknown column";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Field NOPE not part of result set.");
  }
  try {
    t->DataItemForField(4, Variant(1), true);
    ADD_FAILURE() << "a column out of range";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "DataItemForField Index 4; [FieldDataType Index 4; [Index 4 out Of Range]]");
  }
}

TEST_F(BaseTable, ColumnsByPositionAndName) {
  auto t = Table(kT);
  for (std::int32_t bad : {-1, 4}) {
    try {
      t->FieldName(bad);
      ADD_FAILURE() << bad;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), Format("FieldName Index %d; [Index %d out Of Range]", bad, bad));
    }
  }
  EXPECT_EQ(t->FieldIndexByName("b"), 2);
  EXPECT_EQ(t->FieldIndexByName("NOPE"), -1);
  EXPECT_EQ(t->AutoIncFieldIndex(), 0);
  EXPECT_FALSE(t->HasBinaryField());
  EXPECT_TRUE(Table(schema::EMPCONTACTS())->HasBinaryField());

  // Exclusions: an unknown name adds -1 and changes no column; including
  // takes back one exclusion at a time.
  t->ExcludeField("NOPE");
  EXPECT_TRUE(t->IsFieldExcluded(-1));
  t->ExcludeField("B");
  t->ExcludeField("b");
  t->IncludeField("B");
  EXPECT_TRUE(t->IsFieldExcluded(2));
  t->IncludeField("B");
  EXPECT_FALSE(t->IsFieldExcluded(2));
  EXPECT_EQ(t->FieldCount(), 4);

  auto unknown = std::make_shared<TQelDBTable>();
  EXPECT_EQ(unknown->GetTableName(), "UNKNOWN");
  EXPECT_EQ(unknown->FieldCount(), 0);
  EXPECT_THROW(unknown->TableExists(), Exception) << "no connection";
}

TEST_F(BaseTable, WorkgroupBasesExcludeTheLevelsNotInUse) {
  struct Case {
    std::int32_t extraLevels;
    std::vector<std::int32_t> excluded;  // levels
  } cases[] = {{0, {7, 6, 5, 4}}, {1, {7, 6, 5}}, {4, {}}, {9, {}}, {-2, {7, 6, 5, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extraLevels);
    TQelDBPrevWGTable edits(schema::NEWEDITS(), c.extraLevels);
    TQelDBWGTable employees(schema::EMPLOYEES(), c.extraLevels);
    for (std::int32_t level = 1; level <= 7; ++level) {
      const bool excluded = std::find(c.excluded.begin(), c.excluded.end(), level) != c.excluded.end();
      EXPECT_EQ(employees.IsFieldExcluded(employees.IndexOfField(Format("WG%d", level))), excluded) << level;
      EXPECT_EQ(edits.IsFieldExcluded(edits.IndexOfField(Format("WG%d", level))), excluded) << level;
      EXPECT_EQ(edits.IsFieldExcluded(edits.IndexOfField(Format("PREVWG%d", level))), excluded) << level;
    }
  }
}

// ---- On the database ----

TEST_F(BaseTable, EveryTableOfTheSchemaIsCreatedWithItsIndexes) {
  std::size_t indexes = 0;
  ASSERT_TRUE(connection_->BeginTransaction());
  for (const TQelDBTableDefinition& definition : QelTableDefinitions) {
    Created(definition);
    indexes += IndexesFromSegments(definition.TableName, definition.FieldDefs, definition.IndexDefs).size();
  }
  ASSERT_TRUE(connection_->EndTransaction());
  for (const TQelDBTableDefinition& definition : QelTableDefinitions) {
    auto table = Table(definition);
    EXPECT_TRUE(table->TableExists()) << definition.TableName;
    EXPECT_TRUE(table->ColumnExists(definition.FieldDefs.back().Name)) << definition.TableName;
  }
  EXPECT_EQ(Rows(*connection_, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite%'"),
            std::vector<std::string>{std::to_string(indexes)});
  EXPECT_FALSE(Table(schema::EMPLOYEES())->ColumnExists("NOPE"));
}

TEST_F(BaseTable, RowsAreInsertedUpdatedRefreshedAndDeleted) {
  auto users = Created(schema::USERS());
  auto first = NewRow(users, {{"NAME", Variant("Ann")}, {"AUDITING", Variant(1)}});
  auto second = NewRow(users, {{"NAME", Variant("O'Brien")}});
  EXPECT_TRUE(first->Save());
  EXPECT_TRUE(second->Save());
  EXPECT_EQ(first->GetUniqueID(), 1000);
  EXPECT_EQ(second->GetUniqueID(), 1001);
  EXPECT_EQ(first->GetState(), entry_state::Stored);
  EXPECT_EQ(users->RecordCount(), 2);
  EXPECT_EQ(Rows(*connection_, "SELECT UNIQUEID, NAME, AUDITING, USERGROUP FROM USERS ORDER BY 1"),
            (std::vector<std::string>{"1000|Ann|1|0", "1001|O'Brien|0|0"}))
      << "columns the row does not hold take their kind's default";

  // Update writes the changed row by its identity, leaving out skipped columns.
  auto stored = StoredRows(users);
  ASSERT_EQ(stored.size(), 2u);
  stored[1]->AssignFieldValueByName("FRIENDLYNAME", Variant("Pat's"));
  stored[1]->AssignFieldValueByName("WORKSTATION", Variant("kept out"));
  stored[1]->AddSkipField(users->FieldIndexByName("WORKSTATION"));
  EXPECT_EQ(stored[1]->GetState(), entry_state::Changed);
  TraceCapture trace;
  EXPECT_TRUE(stored[1]->Save());
  EXPECT_EQ(Sent(trace, {"UPDATE"}),
            std::vector<std::string>{"UPDATE USERS SET NAME='O''Brien',PASSWORD='',AUDITING=0,USERGROUP=0,"
                                     "ACCOUNTTYPE=0,FRIENDLYNAME='Pat''s' WHERE (UNIQUEID=1001)"});
  EXPECT_EQ(stored[1]->GetState(), entry_state::Stored);

  // Refresh reads what another writer stored.
  EXPECT_TRUE(users->UpdateWhere("AUDITING=5", "UNIQUEID=1000"));
  EXPECT_TRUE(first->Refresh());
  EXPECT_EQ(first->GetFieldValueByName("AUDITING").AsInteger(), 5);
  EXPECT_EQ(first->GetState(), entry_state::Stored);

  // Delete: marked, saved once, then nothing more to do.
  first->MarkDeleted();
  trace.Clear();
  EXPECT_TRUE(first->Save());
  EXPECT_EQ(Sent(trace, {"DELETE"}), std::vector<std::string>{"DELETE FROM USERS WHERE (UNIQUEID=1000)"});
  EXPECT_EQ(first->GetState(), entry_state::Deleted);
  trace.Clear();
  EXPECT_TRUE(first->Save());
  EXPECT_FALSE(first->DeleteFromDB());
  EXPECT_FALSE(first->Refresh());
  EXPECT_TRUE(Sent(trace, {"DELETE", "SELECT"}).empty());
  EXPECT_EQ(users->RecordCount(), 1);

  // A refresh that finds no row answers false and still leaves the row stored.
  EXPECT_TRUE(users->DeleteWhere("UNIQUEID=1001"));
  EXPECT_FALSE(stored[1]->Refresh());
  EXPECT_EQ(stored[1]->GetState(), entry_state::Stored);
}

TEST_F(BaseTable, AnInsertProcedureRolledBackWithItsTransactionIsMadeAgain) {
  auto users = Created(schema::USERS());
  ASSERT_TRUE(connection_->BeginTransaction());
  EXPECT_TRUE(NewRow(users, {{"NAME", Variant("Ann")}})->Save());
  ASSERT_TRUE(connection_->AbortTransaction());
  EXPECT_FALSE(connection_->StoredProcExists("SPIUSERS"));

  EXPECT_TRUE(NewRow(users, {{"NAME", Variant("Bob")}})->Save());
  EXPECT_EQ(Rows(*connection_, "SELECT NAME FROM USERS"), std::vector<std::string>{"Bob"});
}

TEST_F(BaseTable, UpdateAndDeleteNeedAnIdentity) {
  constexpr TQelDBFieldDefRec kNoIdentity[] = {{"A", 1, 0, 4, 0, 0, 0, 0}};
  auto table =
      std::make_shared<TQelDBTable>("NOID", "NOID.DTA", kNoIdentity, std::span<const TQelDBIndexSegmentDefRec>{});
  table->SetConnection(connection_);
  auto row = NewRow(table, {{"A", Variant(1)}});
  row->SetState(entry_state::Changed);
  TraceCapture trace;
  EXPECT_FALSE(row->Save());
  EXPECT_TRUE(Sent(trace, {"UPDATE"}).empty());
  try {
    table->Delete(*row);
    ADD_FAILURE() << "no identity";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "No AutoInc field for table NOID");
  }

  // A row with nothing to write besides its identity has nothing to update.
  auto users = Created(schema::USERS());
  auto bare = NewRow(users, {{"UNIQUEID", Variant(1000)}});
  bare->SetState(entry_state::Changed);
  EXPECT_TRUE(bare->Save());
  EXPECT_TRUE(Sent(trace, {"UPDATE"}).empty());

  // A field that names no column stops the update.
  auto stray = std::make_shared<TQelBaseEntry>();
  stray->SetTable(users);
  auto record = RecordOf({{0, Variant(1000)}});
  record->GetField(0)->SetName("UNIQUEID");
  auto other = std::make_shared<TQelDBField>();
  other->SetName("NOPE");
  record->AddField(other);
  stray->SetRecord(record);
  try {
    users->Update(*stray);
    ADD_FAILURE() << "a stray field";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Update [Index 1 FieldName NOPE FieldIndex -1 [Unknown Field]]");
  }
}

TEST_F(BaseTable, InsertProcedureErrorsNameTheStageAndTheValues) {
  auto locks = Created(schema::VQLOCK());
  const TDateTime stamp = EncodeDate(2024, 3, 1);
  auto lock = NewRow(
      locks, {{"LOCKID", Variant("L1")}, {"DTTMSTAMP", Variant::FromDate(stamp)}, {"WORKSTATION", Variant("PC1")}});
  EXPECT_TRUE(lock->Save());
  auto duplicate = NewRow(
      locks, {{"LOCKID", Variant("L1")}, {"DTTMSTAMP", Variant::FromDate(stamp)}, {"WORKSTATION", Variant("PC2")}});
  try {
    duplicate->Save();
    ADD_FAILURE() << "a second lock of one name";
  } catch (const Exception& e) {
    const std::string message = e.Message();
    EXPECT_EQ(message.rfind("InsertViaTableCommandObj [[2 AutoID] [[1 AutoID] [", 0), 0u) << message;
    EXPECT_NE(message.find(" with \"Fields: ,0) L1,1) 2024-03-01 00:00:00.000,2) PC2\"] on SPIVQLOCK]]"),
              std::string::npos)
        << message;
  }
  EXPECT_EQ(duplicate->GetState(), entry_state::NewWithValues);
  EXPECT_EQ(locks->RecordCount(), 1);
}

// Every table object of one class on one thread connection shares one
// command; each insert still reaches its own table's procedure.
TEST_F(BaseTable, TheSharedInsertCommandServesEveryTableOfTheClass) {
  auto users = Created(schema::USERS());
  auto locks = Created(schema::VQLOCK());
  EXPECT_EQ(users->GetCommand(), locks->GetCommand());

  ado::ProcedureDefinition bulk;
  bulk.Name = "SPIVQLOCK_BULKINSERT";
  for (auto [name, type] : {std::pair{"@Value1", ado::adInteger},
                            {"@Date2", ado::adDBTimeStamp},
                            {"@Date3", ado::adDBTimeStamp},
                            {"@Value4", ado::adInteger},
                            {"@Text5", ado::adVarChar}}) {
    ado::ProcedureParameter& parameter = bulk.Parameters.emplace_back();
    parameter.Name = name;
    parameter.Type = type;
  }
  bulk.Routine = [](ado::ProcedureCall& call) -> int {
    call.Execute("INSERT INTO VQLOCK (LOCKID, DTTMSTAMP, WORKSTATION) VALUES (?, ?, ?)",
                 {call.Arg("@Text5"), call.Arg("@Date2"), Variant(call.Arg("@Value1").AsString())});
    return call.Arg("@Value4").AsInteger();
  };
  ado::RegisterProcedure(bulk);
  connection_->Execute("CREATE PROCEDURE SPIVQLOCK_BULKINSERT AS RETURN 0");

  std::int32_t id = 0;
  EXPECT_TRUE(users->InsertViaTableCommandObj(RecordOf({{1, Variant("Ann")}}).get(), id));
  EXPECT_EQ(id, 1000);
  EXPECT_TRUE(locks->InsertViaTableCommandObj(
      RecordOf({{1, Variant("L1")}, {2, Variant::FromDate(EncodeDate(2024, 1, 1))}, {3, Variant("PC")}}).get(), id));
  EXPECT_EQ(id, 1);
  EXPECT_TRUE(locks->ExecuteBulkInsertProc(7, 0, EncodeDate(2024, 1, 2), 0, "BULK"));
  EXPECT_FALSE(locks->ExecuteBulkInsertProc(7, 1, EncodeDate(2024, 1, 2), 0, "BULK2")) << "the procedure answered 1";
  EXPECT_TRUE(users->InsertViaTableCommandObj(RecordOf({{1, Variant("Bob")}}).get(), id));
  EXPECT_EQ(id, 1001);
  EXPECT_EQ(Rows(*connection_, "SELECT NAME FROM USERS ORDER BY 1"), (std::vector<std::string>{"Ann", "Bob"}));
  EXPECT_EQ(Rows(*connection_, "SELECT LOCKID, WORKSTATION FROM VQLOCK ORDER BY 1"),
            (std::vector<std::string>{"BULK|7", "BULK2|7", "L1|PC"}));
  try {
    locks->ExecuteBulkInsertProcEx(1, 2, 3, 0, 0, "x");
    ADD_FAILURE() << "six values for a procedure of five";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().rfind("ExecuteBulkInsertProcEx [", 0), 0u) << e.Message();
  }
  ado::UnregisterProcedure("SPIVQLOCK_BULKINSERT");
}

TEST_F(BaseTable, PlainInsertsAndIdentityInsert) {
  auto t = Created(kT);
  EXPECT_TRUE(t->InsertRecord(*RecordOf({{0, Variant(50)}, {1, Variant(1)}, {2, Variant("a")}})));
  EXPECT_TRUE(t->IdentityInsertOn());
  EXPECT_TRUE(t->InsertFast(*RecordOf({{0, Variant(60)}, {1, Variant(2)}})));
  EXPECT_TRUE(t->InsertRecordAll(*RecordOf({{0, Variant(70)}, {1, Variant(3)}})));
  EXPECT_TRUE(t->IdentityInsertOff());
  const std::string_view names[] = {"a", "B", "UNIQUEID"};
  const Variant values[] = {Variant(4), Variant("it's"), Variant(99)};
  EXPECT_TRUE(t->InsertFromArgs(names, values));
  EXPECT_EQ(Rows(*connection_, "SELECT UNIQUEID, A, B FROM T ORDER BY A"),
            (std::vector<std::string>{"1|1|a", "60|2|NULL", "70|3|NULL", "71|4|it's"}))
      << "identity columns are written only while identity insert is on, or by InsertRecordAll";

  const std::string_view unknown[] = {"NOPE"};
  const Variant one[] = {Variant(1)};
  try {
    t->InsertFromArgs(unknown, one);
    ADD_FAILURE() << "an unknown column";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Field NOPE not part of table T");
  }
  std::shared_ptr<IQelBaseEntry> entry;
  try {
    const std::string_view columnA[] = {"A"};
    const Variant array[] = {Variant::FromArray({Variant(1)})};
    t->BuildEntryRecordFromArgs(columnA, array, entry);
    ADD_FAILURE() << "an array value";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "BuildEntryRecordFromArgs [Field A passed as pointer not value for insert into T]");
  }
  EXPECT_TRUE(t->BuildEntryRecordFromArgs(names, values, entry));
  EXPECT_EQ(entry->GetState(), entry_state::NewWithValues);
  EXPECT_EQ(entry->GetFieldValueByName("B").AsString(), "it's");
  EXPECT_EQ(entry->GetFieldValueByName("UNIQUEID").AsInteger(), 0) << "identity columns are skipped";
  EXPECT_FALSE(t->InsertFromArgsViaTableResultSet(names, values));
  EXPECT_EQ(t->RecordCount(), 4);

  auto list = t->NewList();
  list->Add(NewRow(t, {{"A", Variant(5)}}));
  list->Add(NewRow(t, {{"A", Variant(6)}}));
  EXPECT_TRUE(list->InsertAllFast());
  EXPECT_EQ(list->GetItem(1)->GetState(), entry_state::Stored);
  list->Add(NewRow(t, {{"A", Variant(6)}}));
  EXPECT_THROW(list->InsertAllFast(), Exception) << "the unique index on A";
  EXPECT_EQ(t->RecordCount(), 6);
}

class NameList : public IQelNameNumberList {
 public:
  void Clear() override { items.clear(); }
  void Add(std::string_view text, std::int32_t number) override { items.emplace_back(text, number); }
  std::vector<std::pair<std::string, std::int32_t>> items{{"stale", 0}};
};

TEST_F(BaseTable, NameListsCountsAndEmptying) {
  auto users = Created(schema::USERS());
  for (const char* name : {"Cy", "Al", "Bo"}) NewRow(users, {{"NAME", Variant(name)}})->Save();

  TraceCapture trace;
  EXPECT_FALSE(users->LoadNameList("NAME", "UNIQUEID", nullptr, "", "NAME"));
  EXPECT_TRUE(Sent(trace, {"SELECT"}).empty());
  NameList list;
  EXPECT_TRUE(users->LoadNameList("NAME", "UNIQUEID", &list, "UNIQUEID>1000", "NAME"));
  EXPECT_EQ(list.items, (std::vector<std::pair<std::string, std::int32_t>>{{"Al", 1001}, {"Bo", 1002}}));
  EXPECT_FALSE(users->LoadNameList("NAME", "UNIQUEID", &list, "UNIQUEID>2000", "NAME"));
  EXPECT_TRUE(list.items.empty());

  EXPECT_EQ(users->RecordCount(), 3);
  EXPECT_TRUE(users->EmptyTable());
  EXPECT_EQ(users->RecordCount(), 0);
  EXPECT_TRUE(users->DropTable());
  EXPECT_EQ(users->RecordCount(), 0) << "a missing table counts no rows";
  EXPECT_TRUE(users->ClearTable()) << "emptying a missing table creates it";
  EXPECT_TRUE(users->TableExists());
}

// ---- Tab-separated rows ----

TEST_F(BaseTable, TabSeparatedRows) {
  constexpr TQelDBFieldDefRec kAbc[] = {{"A", 1, 0, 4, 0, 0, 0, 0},
                                        {"B", 11, 4, 31, 0, 0, 0, 0},
                                        {"C", 1, 35, 4, 0, 0, 0, 0},
                                        {"D", 1, 39, 4, 0, 0, 0, 0}};
  auto abc = std::make_shared<TQelDBTable>("ABC", "ABC.DTA", std::span(kAbc).first(3),
                                           std::span<const TQelDBIndexSegmentDefRec>{});
  abc->SetConnection(connection_);
  auto row = NewRow(abc, {{"A", Variant(5)}, {"B", Variant("x")}, {"C", Variant::Null()}});
  EXPECT_EQ(row->ValuesAsTabDelimited(), "5\tx\tNULL");

  auto four = std::make_shared<TQelDBTable>("ABCD", "ABCD.DTA", kAbc, std::span<const TQelDBIndexSegmentDefRec>{});
  four->SetConnection(connection_);
  auto target = NewRow(four, {{"A", Variant(1)}});
  try {
    target->ValuesFromTabDelimited("1\t2\t3");
    ADD_FAILURE() << "three parts for four columns";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "ValuesFromTabDelimited [3 parts for 4 fields]");
  }
  EXPECT_EQ(target->GetFieldValueByName("A").AsInteger(), 1) << "a bad line leaves the row as it was";

  // With a column excluded the line holds the others, and each value goes
  // back to its own column.
  four->ExcludeField("C");
  target->ValuesFromTabDelimited("1\tO''Brien\t4");
  EXPECT_EQ(target->GetState(), entry_state::NewWithValues);
  EXPECT_EQ(target->GetFieldValueByName("B").AsString(), "O'Brien");
  EXPECT_EQ(target->GetFieldValueByName("D").AsInteger(), 4);
  EXPECT_EQ(target->ValuesAsTabDelimited(), "1\tO''Brien\t4");
}

// A table written out as lines and read into an empty database compares equal.
TEST_F(BaseTable, ExportedRowsImportIntoAnEmptyDatabase) {
  const TDateTime hired = EncodeDate(2019, 7, 1);
  ScopedClock clock(EncodeDate(2024, 5, 6) + 0.75);  // the default of the dates no row sets
  auto employees = Created(schema::EMPLOYEES());
  auto memos = Created(schema::MEMODATA());
  auto contacts = Created(schema::EMPCONTACTS());
  NewRow(employees, {{"FILEKEY", Variant(1)},
                     {"IDNUM", Variant("E1")},
                     {"LASTNAME", Variant("O'Neil")},
                     {"HIRED", Variant::FromDate(hired)},
                     {"RATE", Variant(12.5)},
                     {"SSN", Variant::Null()}})
      ->Save();
  NewRow(employees, {{"FILEKEY", Variant(2)}, {"IDNUM", Variant("E2")}, {"FIRSTNAME", Variant("Zoë")}})->Save();
  NewRow(
      memos,
      {{"FILEKEY", Variant(1)}, {"MEMOTEXT", Variant("a 'long'\nnote")}, {"MODIFIER", Variant::FromDate(hired + 0.25)}})
      ->Save();
  memos->DeleteWhere("UNIQUEID=1");
  NewRow(memos, {{"FILEKEY", Variant(2)}, {"MEMOTEXT", Variant("second")}})->Save();
  NewRow(contacts, {{"FILEKEY", Variant(1)}, {"USERDATA", Variant::FromBytes({0x00, 0xFF, 0x10})}})->Save();

  auto exported = [&](const std::shared_ptr<TQelDBTable>& table) {
    std::vector<std::string> lines;
    for (const auto& row : StoredRows(table)) lines.push_back(row->ValuesAsTabDelimited());
    return lines;
  };
  const auto employeeLines = exported(employees);
  const auto memoLines = exported(memos);
  const auto contactLines = exported(contacts);
  ASSERT_EQ(memoLines.size(), 1u);
  EXPECT_EQ(memoLines[0].rfind("2\t2\t", 0), 0u) << "the identity 2: row 1 was deleted";

  TempDatabase other;
  connection_ = Connect(other);
  auto importedEmployees = Created(schema::EMPLOYEES());
  auto importedMemos = Created(schema::MEMODATA());
  auto importedContacts = Created(schema::EMPCONTACTS());
  // Through the insert procedure (identities follow on from the seed) ...
  for (const std::string& line : employeeLines) {
    auto row = NewRow(importedEmployees, {});
    row->ValuesFromTabDelimited(line);
    EXPECT_TRUE(row->Save());
  }
  for (const std::string& line : contactLines) {
    auto row = NewRow(importedContacts, {});
    row->ValuesFromTabDelimited(line);
    EXPECT_TRUE(row->Save());
  }
  // ... and with the identities as they stand.
  ASSERT_TRUE(importedMemos->IdentityInsertOn());
  for (const std::string& line : memoLines) {
    auto row = NewRow(importedMemos, {});
    row->ValuesFromTabDelimited(line);
    EXPECT_TRUE(importedMemos->InsertRecordAll(*row->GetRecord()));
  }
  ASSERT_TRUE(importedMemos->IdentityInsertOff());

  EXPECT_EQ(exported(importedEmployees), employeeLines);
  EXPECT_EQ(exported(importedMemos), memoLines);
  EXPECT_EQ(exported(importedContacts), contactLines);
  EXPECT_EQ(Rows(*connection_, "SELECT LASTNAME, RATE, SSN FROM EMPLOYEES WHERE FILEKEY = 1"),
            std::vector<std::string>{"O'Neil|12.5|NULL"});
  connection_.reset();  // before its database goes
}

}  // namespace
}  // namespace korvane
