// Result sets read through the connection, and stored-procedure calls.
#include <gtest/gtest.h>

#include "database/db_connection.h"
#include "database/result_set.h"
#include "database/tests/test_connection.h"
#include "foundation/time/datetime.h"
#include "foundation/core/exception.h"
#include "foundation/core/trace.h"
#include "platform/ado/ado_types.h"
#include "platform/ado/connection.h"
#include "platform/ado/field.h"
#include "platform/ado/procedure.h"
#include "platform/ado/recordset.h"

namespace korvane {
namespace {

using testing::Connected;
using testing::FakeThreadConnection;
using testing::FlakyProcedure;
using testing::MessageOf;
using testing::Rows;
using testing::TempDatabase;

class QueryResults : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ = Connected(database_);
    connection_->Execute(
        "CREATE TABLE JOBS (UNIQUEID INT IDENTITY(1,1) PRIMARY KEY, NAME VARCHAR(20), STARTED DATETIME, DATA IMAGE)");
    connection_->Execute(
        "INSERT INTO JOBS (NAME, STARTED, DATA) VALUES ('first', '2004-03-05 08:00:00.000', 0x0102), "
        "('second', NULL, NULL), ('third', NULL, NULL), ('fourth', NULL, NULL)");
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_;
};

TEST_F(QueryResults, RowsAreCopiedWithTheirColumnDescriptions) {
  for (std::int32_t kind : {0, 1}) {
    SCOPED_TRACE(kind);
    std::shared_ptr<IQelDBResultSet> rows;
    ASSERT_TRUE(connection_->ExecuteAndGetResultSet("SELECT * FROM JOBS ORDER BY UNIQUEID", kind, rows));
    EXPECT_EQ(rows->GetConnection(), connection_);
    ASSERT_EQ(rows->RecordCount(), 4);
    auto columns = rows->GetFieldPropertiesList();
    ASSERT_EQ(columns->Count(), 4);
    struct Column {
      const char* name;
      std::int32_t type;
      std::int32_t length;
    } expected[] = {{"UNIQUEID", ado::adInteger, 4},
                    {"NAME", ado::adVarChar, 20},
                    {"STARTED", ado::adDBTimeStamp, 16},
                    {"DATA", ado::adLongVarBinary, 2147483647}};
    for (std::int32_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(expected[i].name);
      auto column = columns->GetItem(i);
      EXPECT_EQ(column->GetName(), expected[i].name);
      EXPECT_EQ(column->GetFieldType(), expected[i].type);
      EXPECT_EQ(column->GetLength(), expected[i].length);
      EXPECT_EQ(column->GetIndex(), i);
    }
    EXPECT_EQ(columns->GetItem(1)->GetSize(), 5);  // the bytes of "first"
    EXPECT_EQ(rows->IndexOfField("started"), 2);

    auto first = rows->GetRecord(0);
    EXPECT_EQ(first->GetIndex(), 0);
    EXPECT_EQ(first->GetResultSet(), rows);
    EXPECT_EQ(first->GetValue("NAME").AsString(), "first");
    EXPECT_EQ(DateTimeToMSecs(first->GetValue("STARTED").AsDate()),
              DateTimeToMSecs(EncodeDate(2004, 3, 5) + EncodeTime(8, 0, 0, 0)));
    EXPECT_EQ(first->GetValue("DATA").AsBytes(), (std::vector<std::uint8_t>{1, 2}));
    auto name = first->GetField(1);
    EXPECT_EQ(name->GetName(), "NAME");
    EXPECT_EQ(name->GetIndex(), 1);
    EXPECT_EQ(name->GetRecord(), first);
    EXPECT_TRUE(rows->GetRecord(3)->GetField(2)->IsNull());
    EXPECT_EQ(rows->GetRecord(3)->GetValue("NAME").AsString(), "fourth");
  }
}

TEST_F(QueryResults, NoRowsGiveAnEmptySet) {
  for (const char* sql : {"SELECT * FROM JOBS WHERE 1 = 0", "UPDATE JOBS SET NAME = NAME WHERE 1 = 0"}) {
    SCOPED_TRACE(sql);
    std::shared_ptr<IQelDBResultSet> rows;
    ASSERT_TRUE(connection_->ReadOnlyResultSet(sql, rows));
    EXPECT_EQ(rows->RecordCount(), 0);
    EXPECT_EQ(rows->GetFieldPropertiesList()->Count(), 0);
  }
  std::shared_ptr<IQelDBResultSet> rows;
  ASSERT_TRUE(connection_->TableResultSet("JOBS", rows));
  EXPECT_EQ(rows->RecordCount(), 1);
  EXPECT_EQ(rows->GetFieldPropertiesList()->Count(), 4);
  EXPECT_EQ(MessageOf([&] {
              connection_->TableResultSet("NOWHERE", rows);
            }).rfind("DEVONLY TQelDBConnection.TableResultSet [", 0),
            0u);
}

TEST_F(QueryResults, AClosedConnectionAnswersFalse) {
  connection_->Disconnect();
  auto rows = std::shared_ptr<IQelDBResultSet>(std::make_shared<TQelDBResultSet>());
  TraceCapture trace;
  EXPECT_FALSE(connection_->ExecuteAndGetResultSet("SELECT 1", 0, rows));
  EXPECT_EQ(rows, nullptr);
  EXPECT_TRUE(trace.Contains("TQelDBConnection.ExecuteAndGetResultSet Unconnnected. Status=0 (SELECT 1)"));
}

TEST_F(QueryResults, OnlyReadOnlyQueriesRetryADeadlock) {
  FlakyProcedure procedure(*connection_);
  FlakyProcedure::message = "chosen as the deadlock victim";
  FlakyProcedure::calls = 0;
  FlakyProcedure::failures = 2;
  std::shared_ptr<IQelDBResultSet> rows;
  ASSERT_TRUE(connection_->ReadOnlyResultSet("EXEC test_flaky", rows));
  EXPECT_EQ(rows->GetRecord(0)->GetValue("calls").AsInteger(), 3);

  FlakyProcedure::calls = 0;
  FlakyProcedure::failures = 5;
  EXPECT_EQ(MessageOf([&] { connection_->ReadOnlyResultSet("EXEC test_flaky", rows); }),
            "ReadOnlyResultSet [chosen as the deadlock victim on EXEC test_flaky]");
  EXPECT_EQ(FlakyProcedure::calls, 3);

  FlakyProcedure::calls = 0;
  EXPECT_EQ(MessageOf([&] { connection_->ExecuteAndGetResultSet("EXEC test_flaky", 1, rows); }),
            "DEVONLY TQelDBConnection.UpdatableResultSet [chosen as the deadlock victim on EXEC test_flaky]");
  EXPECT_EQ(FlakyProcedure::calls, 1);
}

TEST_F(QueryResults, ProgressIsReportedWhileRowsAreRead) {
  struct Case {
    const char* name;
    int cancelAt;  // the percent at which the callee stops the read, 0 for never
    std::vector<std::int32_t> reports;
    std::int32_t rows;
    bool result;
  } cases[] = {
      {"to the end", 0, {25, 50, 75, 100, 100}, 4, true},
      {"cancelled", 50, {25, 50, 100}, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::int32_t> reports;
    IQelDBConnection* sender = nullptr;
    auto callback = [&](IQelDBConnection& from, std::int32_t, std::int32_t percent, std::int32_t, bool& cancel) {
      sender = &from;
      reports.push_back(percent);
      if (percent == c.cancelAt) cancel = true;
    };
    std::shared_ptr<IQelDBRecordSet> read;
    EXPECT_EQ(connection_->ReadOnlyResultSetProgressCallback("SELECT UNIQUEID, NAME FROM JOBS ORDER BY UNIQUEID", read,
                                                             callback),
              c.result);
    EXPECT_EQ(sender, connection_.get());
    EXPECT_EQ(reports, c.reports);
    ASSERT_EQ(read->Count(), c.rows);
    EXPECT_EQ(read->GetRow(1)->GetValue(1).AsString(), "second");
  }
  std::vector<std::int32_t> reports;
  std::shared_ptr<IQelDBRecordSet> read;
  EXPECT_EQ(MessageOf([&] {
              connection_->ReadOnlyResultSetProgressCallback("SELECT * FROM NOWHERE", read,
                                                             [&](IQelDBConnection&, std::int32_t, std::int32_t percent,
                                                                 std::int32_t, bool&) { reports.push_back(percent); });
            }),
            "DEVONLY TQelDBConnection.ReadOnlyResultSetProgressCallback [no such table: NOWHERE on SELECT * FROM "
            "NOWHERE]");
  EXPECT_EQ(reports, std::vector<std::int32_t>{100});
}

TEST_F(QueryResults, PreambleAndPostambleRunAroundTheQuery) {
  std::shared_ptr<IQelDBResultSet> rows;
  ASSERT_TRUE(connection_->ExecuteAndGetResultSetPreamblePostamble("INSERT INTO JOBS (NAME) VALUES ('extra')",
                                                                   "SELECT count(*) FROM JOBS", rows, 0,
                                                                   "DELETE FROM JOBS WHERE NAME = 'extra'"));
  EXPECT_EQ(rows->GetRecord(0)->GetField(0)->GetValue().AsInteger(), 5);
  EXPECT_EQ(Rows(*connection_, "SELECT count(*) FROM JOBS"), std::vector<std::string>{"4"});
  EXPECT_EQ(MessageOf([&] {
              connection_->ExecuteAndGetResultSetPreamblePostamble("SELECT 1", "SELECT * FROM NOWHERE", rows, 0, "");
            }).rfind("ExecuteAndGetResultSetPreamblePostamble [ReadOnlyResultSet [", 0),
            0u);
}

// A procedure in the shape of the system's insert procedures: it stores its
// arguments and answers the new row's identity, or -1 for a negative owner.
class StoredProcedures : public QueryResults {
 protected:
  void SetUp() override {
    QueryResults::SetUp();
    ado::ProcedureDefinition definition;
    definition.Name = "test_add_job";
    definition.Parameters = {{"@Name", ado::adVarChar, 20, ado::adParamInput, false, {}},
                             {"@Started", ado::adDBTimeStamp, 8, ado::adParamInput, true, Variant::Null()},
                             {"@Data", ado::adVarBinary, 10, ado::adParamInput, true, Variant::Null()}};
    definition.Routine = [](ado::ProcedureCall& call) -> int {
      if (call.Arg("@Name").AsString().empty()) return -1;
      call.Execute("INSERT INTO JOBS (NAME, STARTED, DATA) VALUES (?, ?, ?)", {call.Arg(0), call.Arg(1), call.Arg(2)});
      return call.Query("SELECT @@IDENTITY")->Fields().Item(0L).Value().AsInteger();
    };
    ado::RegisterProcedure(definition);
    connection_->Execute(
        "CREATE PROCEDURE test_add_job @Name varchar(20), @Started datetime = NULL, "
        "@Data varbinary(10) = NULL AS RETURN 0");
  }
  void TearDown() override { ado::UnregisterProcedure("test_add_job"); }
};

TEST_F(StoredProcedures, ArgumentsGoInByPositionAndTheReturnValueComesBack) {
  const TDateTime started = EncodeDate(2004, 3, 5) + EncodeTime(14, 7, 9, 250);
  std::int32_t autoId = 99;
  ASSERT_TRUE(connection_->ExecuteStoredProcInsert(
      "test_add_job",
      Variant::FromArray({Variant("it's new"), Variant::FromDate(started), Variant::FromBytes({0xCA, 0xFE})}), autoId));
  EXPECT_EQ(autoId, 5);
  EXPECT_EQ(Rows(*connection_, "SELECT NAME, STARTED, DATA FROM JOBS WHERE UNIQUEID = 5"),
            std::vector<std::string>{"it's new|2004-03-05 14:07:09.250|0xCAFE"});

  EXPECT_FALSE(connection_->ExecuteStoredProcInsert("test_add_job", Variant::FromArray({Variant("")}), autoId));
  EXPECT_EQ(autoId, -1);

  Variant result(7);
  EXPECT_TRUE(connection_->ExecuteStoredProc("test_add_job", Variant::FromArray({Variant("x")}), Variant(), result));
  EXPECT_TRUE(result.IsEmpty());
  EXPECT_FALSE(connection_->ExecuteStoredProc("test_add_job", Variant::FromArray({Variant("")}), Variant(), result));
  // Values that are not an array run nothing.
  EXPECT_FALSE(connection_->ExecuteStoredProc("test_add_job", Variant("y"), Variant(), result));
  EXPECT_EQ(Rows(*connection_, "SELECT count(*) FROM JOBS"), std::vector<std::string>{"6"});

  EXPECT_EQ(MessageOf([&] {
              connection_->ExecuteStoredProc("test_missing", Variant::FromArray({}), Variant(), result);
            }).rfind("DEVONLY ExecuteStoredProc [", 0),
            0u);
}

TEST_F(StoredProcedures, CustomCallsTakeTheParametersTheServerDescribes) {
  TraceCapture trace;
  const Variant values[] = {Variant("custom")};
  EXPECT_EQ(connection_->ExecuteCustomStProc("test_add_job", values), 5);
  EXPECT_TRUE(trace.Contains("ExecuteCustomStProc 4 Params"));
  EXPECT_TRUE(trace.Contains("ExecuteCustomStProc Returns:5 "));
  EXPECT_EQ(connection_->SelectIdentity(), 5);

  const Variant tooMany[] = {Variant("a"), Variant(), Variant(), Variant(1)};
  EXPECT_EQ(
      MessageOf([&] { connection_->ExecuteCustomStProc("test_add_job", tooMany); }).rfind("ExecuteCustomStProc [", 0),
      0u);
}

TEST_F(QueryResults, IdentityOfTheLastInsert) {
  connection_->Execute("INSERT INTO JOBS (NAME) VALUES ('fifth')");
  EXPECT_EQ(connection_->SelectIdentity(), 5);
  // A fresh session has generated nothing yet.
  auto other = Connected(database_);
  EXPECT_EQ(MessageOf([&] { other->SelectIdentity(); }), "SelectIdentity [Unable to return IDENTITY [Nil Returned]]");
}

}  // namespace
}  // namespace korvane
