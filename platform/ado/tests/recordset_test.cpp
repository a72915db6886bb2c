#include "platform/ado/recordset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "foundation/time/datetime.h"
#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/error.h"
#include "platform/ado/field.h"
#include "platform/ado/tests/test_database.h"

namespace korvane::ado {
namespace {

using testing::TempDatabase;

class RecordsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ = database_.Connect();
    connection_->Execute(
        "CREATE TABLE [dbo].[KINDS] (UNIQUEID INT IDENTITY(1,1) PRIMARY KEY NOT NULL, FLAG BIT, TINY TINYINT, "
        "SMALL SMALLINT, WHOLE INTEGER NOT NULL, SINGLE FLOAT(4), WIDE FLOAT(8), MONEYS MONEY, STAMP DATETIME, "
        "CODE CHAR(5), NAME VARCHAR(30), NOTES TEXT, DATA IMAGE)");
    connection_->Execute(
        "INSERT INTO KINDS (FLAG, TINY, SMALL, WHOLE, SINGLE, WIDE, MONEYS, STAMP, CODE, NAME, NOTES, DATA) VALUES "
        "(1, 200, -300, 70000, 1.5, 2.25, 12.3456, '2004-03-05 14:07:09.250', 'ab', 'Name', 'long text', 0x0102)");
  }

  TempDatabase database_;
  std::shared_ptr<Connection> connection_;
};

TEST_F(RecordsetTest, FieldsTypeTheirValuesByTheDeclaredColumnType) {
  auto recordset = connection_->Execute("SELECT * FROM KINDS");
  auto& fields = recordset->Fields();
  struct Case {
    const char* column;
    DataTypeEnum type;
    long size;
    VarType kind;
    const char* text;
  } cases[] = {
      {"UNIQUEID", adInteger, 4, VarType::Integer, "1"},
      {"FLAG", adBoolean, 2, VarType::Boolean, "True"},
      {"TINY", adUnsignedTinyInt, 1, VarType::Byte, "200"},
      {"SMALL", adSmallInt, 2, VarType::SmallInt, "-300"},
      {"WHOLE", adInteger, 4, VarType::Integer, "70000"},
      {"SINGLE", adSingle, 4, VarType::Single, "1.5"},
      {"WIDE", adDouble, 8, VarType::Double, "2.25"},
      {"MONEYS", adCurrency, 8, VarType::Currency, "12.3456"},
      {"STAMP", adDBTimeStamp, 16, VarType::Date, "2004-03-05 14:07:09.250"},
      {"CODE", adChar, 5, VarType::String, "ab   "},
      {"NAME", adVarChar, 30, VarType::String, "Name"},
      {"NOTES", adLongVarChar, 2147483647, VarType::String, "long text"},
      {"DATA", adLongVarBinary, 2147483647, VarType::ByteArray, nullptr},
  };
  ASSERT_EQ(fields.Count(), static_cast<long>(std::size(cases)));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    Field& field = fields.Item(c.column);
    EXPECT_EQ(field.Name(), c.column);
    EXPECT_EQ(field.Type(), c.type);
    EXPECT_EQ(field.DefinedSize(), c.size);
    EXPECT_EQ(field.Value().Type(), c.kind);
    if (c.text) {
      EXPECT_EQ(field.Value().AsString(), c.text);
    }
  }
  EXPECT_EQ(fields.Item("data").Value().AsBytes(), (std::vector<std::uint8_t>{1, 2}));
  EXPECT_EQ(fields.Item("NOTES").ActualSize(), 9);
  EXPECT_EQ(fields.Item("WHOLE").Attributes() & adFldIsNullable, 0);
  EXPECT_NE(fields.Item("NAME").Attributes() & adFldIsNullable, 0);
  EXPECT_THROW(fields.Item("MISSING"), EOleException);
  EXPECT_THROW(fields.Item(13), EOleException);
}

TEST_F(RecordsetTest, ExpressionsAreUnnamedUnlessAliasedAndTypedByValue) {
  ScopedClock clock(EncodeDate(2004, 3, 5) + EncodeTime(6, 0, 0, 0));
  auto recordset = connection_->Execute(
      "SELECT count(*), GETDATE(), 1.5, 'x' AS Alias, K.NAME, DATEADD(day, 1, STAMP) AS Tomorrow, NULL, "
      "2147483648 FROM KINDS K GROUP BY K.NAME, K.STAMP");
  auto& fields = recordset->Fields();
  struct Case {
    const char* name;
    DataTypeEnum type;
    VarType kind;
  } cases[] = {
      {"", adInteger, VarType::Integer},    {"", adDBTimeStamp, VarType::Date},
      {"", adDouble, VarType::Double},      {"Alias", adVarChar, VarType::String},
      {"NAME", adVarChar, VarType::String}, {"Tomorrow", adDBTimeStamp, VarType::Date},
      {"", adInteger, VarType::Null},       {"", adBigInt, VarType::Int64},
  };
  ASSERT_EQ(fields.Count(), static_cast<long>(std::size(cases)));
  for (long i = 0; i < fields.Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fields.Item(i).Name(), cases[i].name);
    EXPECT_EQ(fields.Item(i).Type(), cases[i].type);
    EXPECT_EQ(fields.Item(i).Value().Type(), cases[i].kind);
  }
  EXPECT_EQ(fields.Item(1).Value().AsDate(), EncodeDate(2004, 3, 5) + EncodeTime(6, 0, 0, 0));
}

TEST_F(RecordsetTest, ForwardOnlyReadingAndStaticReading) {
  connection_->Execute("INSERT INTO KINDS (WHOLE) VALUES (2), (3)");
  auto forward = connection_->Execute("SELECT WHOLE FROM KINDS ORDER BY WHOLE");
  EXPECT_EQ(forward->RecordCount(), -1);
  EXPECT_FALSE(forward->Supports(adMovePrevious));
  EXPECT_THROW(forward->MovePrevious(), EOleException);
  std::vector<std::int32_t> seen;
  for (; !forward->Eof(); forward->MoveNext()) seen.push_back(forward->Fields().Item(0L).Value().AsInteger());
  EXPECT_EQ(seen, (std::vector<std::int32_t>{2, 3, 70000}));
  EXPECT_THROW(forward->MoveNext(), EOleException);
  EXPECT_THROW(forward->Fields().Item(0L).Value(), EOleException);

  Recordset scroll;
  scroll.SetCursorLocation(adUseClient);
  scroll.Open("SELECT WHOLE FROM KINDS ORDER BY WHOLE", connection_, adOpenStatic, adLockReadOnly, adCmdText);
  EXPECT_EQ(scroll.RecordCount(), 3);
  EXPECT_TRUE(scroll.Supports(adMovePrevious));
  scroll.MoveLast();
  EXPECT_EQ(scroll.Fields().Item(0L).Value().AsInteger(), 70000);
  scroll.MovePrevious();
  EXPECT_EQ(scroll.Fields().Item(0L).Value().AsInteger(), 3);
  scroll.MoveFirst();
  EXPECT_FALSE(scroll.Bof());
  scroll.MovePrevious();
  EXPECT_TRUE(scroll.Bof());
  scroll.Close();
  EXPECT_THROW(scroll.Eof(), EOleException);

  auto empty = connection_->Execute("SELECT WHOLE FROM KINDS WHERE 1 = 0");
  EXPECT_TRUE(empty->Eof());
  EXPECT_TRUE(empty->Bof());
  EXPECT_EQ(empty->Fields().Count(), 1);
}

TEST_F(RecordsetTest, NextRecordsetWalksEveryResultOfABatch) {
  auto first = connection_->Execute(
      "INSERT INTO KINDS (WHOLE) VALUES (5) SELECT WHOLE FROM KINDS WHERE WHOLE = 5 SELECT count(*) FROM KINDS");
  EXPECT_EQ(first->State(), adStateClosed);
  EXPECT_EQ(first->RecordsAffected(), 1);
  long affected = 0;
  auto second = first->NextRecordset(&affected);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(affected, -1);
  EXPECT_EQ(second->Fields().Item("WHOLE").Value().AsInteger(), 5);
  auto third = second->NextRecordset();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->Fields().Item(0L).Value().AsInteger(), 2);
  EXPECT_EQ(third->NextRecordset(), nullptr);
}

TEST_F(RecordsetTest, OpensATableByName) {
  Recordset table;
  table.Open("[dbo].[KINDS]", connection_, adOpenKeyset, adLockOptimistic, adCmdTable);
  EXPECT_EQ(table.Fields().Count(), 13);
  EXPECT_EQ(table.CursorType(), adOpenKeyset);
  EXPECT_EQ(table.LockType(), adLockOptimistic);
  EXPECT_FALSE(table.Eof());
}

}  // namespace
}  // namespace korvane::ado

namespace korvane::ado {
namespace {

// A zone without summer time: two hours east of UTC.
class ZoneTwoHoursEast {
 public:
  ZoneTwoHoursEast() {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    setenv("TZ", "KVT-2", 1);
    tzset();
  }
  ~ZoneTwoHoursEast() {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

TEST(ServerClock, UtcDateIsTheLocalClockLessTheZoneOffset) {
  testing::TempDatabase database;
  auto connection = database.Connect();
  ZoneTwoHoursEast zone;
  ScopedClock clock(EncodeDate(2004, 3, 5) + EncodeTime(1, 30, 0, 0));
  EXPECT_EQ(testing::Rows(*connection, "SELECT GETDATE(), GETUTCDATE()"),
            std::vector<std::string>{"2004-03-05 01:30:00.000|2004-03-04 23:30:00.000"});
}

}  // namespace
}  // namespace korvane::ado
