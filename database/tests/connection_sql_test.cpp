// The connection's provider-specific statements run on the layer's database.
#include <gtest/gtest.h>

#include "database/db_connection.h"
#include "database/result_set.h"
#include "database/schema_data.h"
#include "database/tests/test_connection.h"
#include "foundation/time/datetime.h"
#include "foundation/core/exception.h"
#include "foundation/text/locale_settings.h"
#include "foundation/core/trace.h"
#include "foundation/core/variant.h"
#include "platform/ado/procedure.h"

namespace korvane {
namespace {

using testing::Connected;
using testing::Rows;
using testing::TempDatabase;

class ConnectionSQL : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ = Connected(database_);
    for (const TQelDBFieldDefRec& definition : schema::VQLOCK().FieldDefs)
      columns_.Add(TQelDBFieldProperties::FromFieldDef(definition));
  }

  // The parenthesised column list a table object builds.
  std::string Definition() {
    std::string text;
    for (std::int32_t i = 0; i < columns_.Count(); ++i) {
      auto column = columns_.GetItem(i);
      text += (i ? ", " : "(") + column->GetName() + " " + connection_->GetFieldTypeSQL(*column, true);
    }
    return text + ")";
  }

  // A value between the delimiters of its column.
  std::string Literal(const Variant& value, const char* column) {
    const std::int32_t kind = columns_.GetByName(column)->GetFieldType();
    return connection_->GetLiteralPrefix(kind) + connection_->FormatSQLValue(value, kind) +
           connection_->GetLiteralSuffix(kind);
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_;
  TQelDBFieldPropertiesList columns_;
};

TEST_F(ConnectionSQL, TablesAreCreatedOnceAndDropped) {
  EXPECT_EQ(Definition(),
            "(UNIQUEID INT IDENTITY(1,1) PRIMARY KEY, LOCKID VARCHAR(128) NOT NULL, DTTMSTAMP DATETIME NOT NULL, "
            "WORKSTATION VARCHAR(128) NOT NULL)");
  TraceCapture trace;
  EXPECT_TRUE(connection_->CreateTable("VQLOCK", Definition(), ""));
  EXPECT_TRUE(trace.Contains("1 TableExists:VQLOCK No"));
  EXPECT_TRUE(connection_->TableExists("VQLOCK"));
  EXPECT_TRUE(trace.Contains("1 TableExists:VQLOCK Yes"));
  trace.Clear();
  EXPECT_FALSE(connection_->CreateTable("VQLOCK", Definition(), ""));
  EXPECT_FALSE(trace.Contains("CREATE TABLE"));
  EXPECT_TRUE(connection_->ObjectExists("VQLOCK"));

  EXPECT_TRUE(connection_->DropTable("VQLOCK"));
  EXPECT_FALSE(connection_->TableExists("VQLOCK"));
  trace.Clear();
  EXPECT_FALSE(connection_->ObjectExists("VQLOCK"));
  EXPECT_TRUE(trace.Contains("ObjectExists VQLOCK [TQelDBConnection.Execute [The object 'VQLOCK' does not exist"));
  EXPECT_TRUE(connection_->DropTable("VQLOCK"));  // nothing to drop
}

TEST_F(ConnectionSQL, LiteralsWrittenUnderAnyLocaleFindTheirRows) {
  LocaleSettings comma;
  comma.DecimalSeparator = ',';
  comma.DateSeparator = '.';
  comma.TimeSeparator = '.';
  comma.ShortDateFormat = "dd.MM.yyyy";
  ScopedLocale locale(comma);
  ASSERT_TRUE(connection_->CreateTable("VQLOCK", Definition(), ""));
  const TDateTime stamp = EncodeDate(2004, 3, 5) + EncodeTime(14, 7, 9, 250);
  const std::string lock = "O'Brien's lock";
  const std::string station = "Zo\xC3\xAB";
  EXPECT_TRUE(connection_->InsertRecordClassic("VQLOCK", "LOCKID, DTTMSTAMP, WORKSTATION",
                                               Literal(Variant(lock), "LOCKID") + ", " +
                                                   Literal(Variant::FromDate(stamp), "DTTMSTAMP") + ", " +
                                                   Literal(Variant(station), "WORKSTATION")));
  // A date literal compares equal to the stored date.
  EXPECT_EQ(Rows(*connection_, "SELECT LOCKID, WORKSTATION, DTTMSTAMP FROM VQLOCK WHERE DTTMSTAMP = " +
                                   Literal(Variant::FromDate(stamp), "DTTMSTAMP")),
            std::vector<std::string>{lock + "|" + station + "|2004-03-05 14:07:09.250"});
  EXPECT_EQ(Rows(*connection_, "SELECT count(*) FROM VQLOCK WHERE DTTMSTAMP > " +
                                   Literal(Variant::FromDate(stamp - 1.0 / 86400000), "DTTMSTAMP")),
            std::vector<std::string>{"1"});

  EXPECT_TRUE(connection_->UpdateRecords("VQLOCK", "WORKSTATION='B'", "LOCKID=" + Literal(Variant(lock), "LOCKID")));
  EXPECT_EQ(Rows(*connection_, "SELECT WORKSTATION FROM VQLOCK"), std::vector<std::string>{"B"});
  try {
    connection_->InsertRecordClassic("NOWHERE", "A", "1");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("InsertRecordClassic Table NOWHERE [TQelDBConnection.Execute [", 0), 0u)
        << e.what();
  }
  EXPECT_TRUE(connection_->DeleteRecords("VQLOCK", "WORKSTATION='B'"));
  EXPECT_EQ(Rows(*connection_, "SELECT count(*) FROM VQLOCK"), std::vector<std::string>{"0"});
}

TEST_F(ConnectionSQL, RecordsReadBackAreWrittenBack) {
  ASSERT_TRUE(connection_->CreateTable("VQLOCK", Definition(), ""));
  connection_->Execute(
      "INSERT INTO VQLOCK (LOCKID, DTTMSTAMP, WORKSTATION) VALUES ('a', '2004-03-05 08:00:00.000', 'one')");
  std::shared_ptr<IQelDBResultSet> rows;
  ASSERT_TRUE(connection_->ReadOnlyResultSet("SELECT * FROM VQLOCK", rows));
  auto record = rows->GetRecord(0);
  std::shared_ptr<IQelDBField> field;
  ASSERT_TRUE(record->FindField("WORKSTATION", field));
  field->SetValue(Variant("it's two"));
  EXPECT_TRUE(connection_->UpdateRecordFromResultSet("VQLOCK", *rows, *record));
  EXPECT_EQ(Rows(*connection_, "SELECT LOCKID, DTTMSTAMP, WORKSTATION FROM VQLOCK"),
            std::vector<std::string>{"a|2004-03-05 08:00:00.000|it's two"});

  ASSERT_TRUE(record->FindField("DTTMSTAMP", field));
  field->SetValue(Variant::FromDate(EncodeDate(2005, 1, 2) + EncodeTime(9, 30, 0, 5)));
  EXPECT_TRUE(connection_->UpdateRecordFromProperties("VQLOCK", columns_, *record));
  EXPECT_EQ(Rows(*connection_, "SELECT count(*) FROM VQLOCK WHERE DTTMSTAMP = '2005-01-02 09:30:00.005'"),
            std::vector<std::string>{"1"});
}

TEST_F(ConnectionSQL, StoredProceduresExistOnceInstalled) {
  ado::ProcedureDefinition definition;
  definition.Name = "test_nothing";
  definition.Routine = [](ado::ProcedureCall&) { return 0; };
  ado::RegisterProcedure(definition);
  EXPECT_FALSE(connection_->StoredProcExists("test_nothing"));
  connection_->Execute("CREATE PROCEDURE test_nothing AS RETURN 0");
  EXPECT_TRUE(connection_->StoredProcExists("test_nothing"));
  ado::UnregisterProcedure("test_nothing");
}

}  // namespace
}  // namespace korvane
