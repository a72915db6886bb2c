#include "database/sql_dialect.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "database/field_kinds.h"
#include "database/result_set.h"
#include "foundation/time/datetime.h"
#include "foundation/core/format.h"
#include "foundation/sql/sql_literals.h"
#include "foundation/text/locale_settings.h"
#include "foundation/core/variant.h"
#include "platform/ado/ado_types.h"

namespace korvane {
namespace {

const TSQLDialect kBtrieve(kProviderBtrieve);
const TSQLDialect kPervasive(kProviderPervasiveSQL);
const TSQLDialect kSQLServer(kProviderSQLServer, std::make_shared<TSqlServerSQLLiterals>());
const TSQLDialect kLayer(kProviderSQLServer, std::make_shared<TStoredFormSQLLiterals>());

// A locale that would break any literal written with it.
LocaleSettings CommaLocale() {
  LocaleSettings locale;
  locale.DecimalSeparator = ',';
  locale.ThousandSeparator = '.';
  locale.DateSeparator = '.';
  locale.TimeSeparator = '.';
  locale.ShortDateFormat = "dd.MM.yyyy";
  return locale;
}

std::shared_ptr<TQelDBFieldProperties> Column(std::int32_t kind, std::int32_t length = 30, bool allowNull = true,
                                              bool unique = false) {
  auto properties = std::make_shared<TQelDBFieldProperties>();
  properties->SetFieldType(kind);
  properties->SetLength(length);
  properties->SetIdentitySeed(1000);
  properties->SetIdentityIncrement(5);
  properties->SetAllowNull(allowNull);
  properties->SetUnique(unique);
  return properties;
}

TEST(SQLDialect, ColumnTypesOfEveryKind) {
  struct Case {
    std::int32_t kind;
    const char* btrieve;
    const char* pervasive;
    const char* sqlServer;
  } cases[] = {
      {1, "INTEGER(1)", "TINYINT", "TINYINT"},
      {4, "INTEGER(8)", "INTEGER", "INTEGER(8)"},
      {10, "UNSIGNED(1)", "UTINYINT", "TINYINT"},
      {13, "UNSIGNED(8)", "UINTEGER", "INTEGER(8)"},
      {20, "FLOAT(4)", "FLOAT", "FLOAT(4)"},
      {21, "FLOAT(8)", "DOUBLE", "FLOAT(8)"},
      {30, "CHARACTER(30)", "CHAR(30)", "CHAR(30)"},
      {31, "ZSTRING(31)", "CHAR(30)", "VARCHAR(30)"},
      {32, "LSTRING(31)", "CHAR(30)", "VARCHAR(30)"},
      {33, "CHARACTER(30)", "VARCHAR(30)", "VARCHAR(30)"},
      {40, "DATE", "DATE", "DATETIME"},
      {41, "TIME", "TIME", "DATETIME"},
      {42, "TIMESTAMP(0)", "TIMESTAMP", "DATETIME"},
      {58, "TIMESTAMP(0)", "TIMESTAMP", "DATETIME"},
      {43, "TIMESTAMP(0)", "TIMESTAMP", "TIMESTAMP"},
      {50, "LOGICAL", "BIT", "BIT"},
      {52, "LVAR(30)", "BLOB", "IMAGE"},
      {53, "AUTOINC(2)", "SMALLIDENTITY", "INT IDENTITY(1000,5) PRIMARY KEY"},
      {56, "AUTOINC(4)", "IDENTITY", "INT IDENTITY(1000,5) PRIMARY KEY"},
      {57, "INTEGER", "CLOB", "TEXT"},
      {0, "INTEGER", "INTEGER", "INTEGER"},
      {99, "INTEGER", "INTEGER", "INTEGER"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    auto column = Column(c.kind);
    EXPECT_EQ(kBtrieve.FieldTypeSQL(*column, true), c.btrieve);
    EXPECT_EQ(kPervasive.FieldTypeSQL(*column, true), c.pervasive);
    EXPECT_EQ(kSQLServer.FieldTypeSQL(*column, false), c.sqlServer);
  }
  // Constraints are SQL Server's alone, NOT NULL before UNIQUE.
  auto identity = Column(field_kind::AutoInc4, 4, false, true);
  identity->SetIdentitySeed(1);
  identity->SetIdentityIncrement(1);
  EXPECT_EQ(kSQLServer.FieldTypeSQL(*identity, true), "INT IDENTITY(1,1) PRIMARY KEY NOT NULL UNIQUE");
  EXPECT_EQ(kPervasive.FieldTypeSQL(*identity, true), "IDENTITY");
}

TEST(SQLDialect, LiteralDelimiters) {
  for (std::int32_t kind = 0; kind <= 60; ++kind) {
    SCOPED_TRACE(kind);
    const bool quoted = kind == 30 || kind == 31 || kind == 32 || kind == 40 || kind == 41 || kind == 42 || kind == 58;
    EXPECT_EQ(TSQLDialect::LiteralPrefix(kind), quoted ? "'" : "");
    EXPECT_EQ(TSQLDialect::LiteralSuffix(kind), quoted ? "'" : "");
  }
  for (std::int32_t type : {129, 130, 200, 201, 202, 203}) EXPECT_EQ(TSQLDialect::ADOLiteralPrefix(type), "'") << type;
  for (std::int32_t type : {0, 3, 7, 128, 135, 204, 205}) EXPECT_EQ(TSQLDialect::ADOLiteralSuffix(type), "") << type;
}

TEST(SQLDialect, ValueLiterals) {
  const TDateTime stamp = EncodeDate(2004, 3, 5) + EncodeTime(14, 7, 9, 250);
  const TDateTime morning = EncodeDate(2004, 3, 5) + EncodeTime(8, 0, 0, 0);
  struct Case {
    const char* name;
    Variant value;
    std::int32_t kind;
    std::string btrieve;
    std::string pervasive;
    std::string sqlServer;  // the SQL Server product
    std::string layer;      // the layer's backends
  } cases[] = {
      {"null", Variant::Null(), 31, "NULL", "NULL", "NULL", "NULL"},
      {"integer", Variant(-42), 3, "-42", "-42", "-42", "-42"},
      {"byte", Variant(std::uint8_t{7}), 1, "7", "7", "7", "7"},
      {"double", Variant(3.5), 21, "3.5", "3.5", "3.5", "3.5"},
      {"currency", Variant(Currency{-12345}), 21, "-1.2345", "-1.2345", "-1.2345", "-1.2345"},
      {"date in a date column", Variant::FromDate(stamp), 40, "03/05/2004", "2004-03-05", "2004-03-05T14:07:09.250",
       "2004-03-05 14:07:09.250"},
      {"date in a time column", Variant::FromDate(stamp), 41, "14:07:09", "14:07", "2004-03-05T14:07:09.250",
       "2004-03-05 14:07:09.250"},
      {"date in a date-time column", Variant::FromDate(morning), 58, "03/05/2004 08:00:00", "2004-03-05 08:00",
       "2004-03-05T08:00:00.000", "2004-03-05 08:00:00.000"},
      {"date in another column", Variant::FromDate(stamp), 3, "", "2004-03-05 14:07", "2004-03-05T14:07:09.250",
       "2004-03-05 14:07:09.250"},
      {"time of day sits on day zero", Variant::FromDate(EncodeTime(7, 30, 0, 0)), 41, "07:30:00", "07:30",
       "1899-12-30T07:30:00.000", "1899-12-30 07:30:00.000"},
      {"apostrophes are doubled everywhere", Variant("O'Brien"), 31, "O''Brien", "O''Brien", "O''Brien", "O''Brien"},
      {"a tab stays without an apostrophe", Variant("a\tb"), 31, "a\tb", "a\tb", "a\tb", "a\tb"},
      {"a tab is a blank beside an apostrophe", Variant("a\tb'"), 31, "a\tb''", "a\tb''", "a b''", "a b''"},
      {"letters beyond ASCII are kept", Variant("Ren\xC3\xA9's"), 31, "Ren\xC3\xA9''s", "Ren\xC3\xA9''s",
       "Ren\xC3\xA9''s", "Ren\xC3\xA9''s"},
      {"text ends at a NUL", Variant(std::string("ab\0c'", 5)), 31, std::string("ab\0c''", 6),
       std::string("ab\0c''", 6), "ab", "ab"},
      {"long text is quoted", Variant("it's"), 57, "it''s", "'it''s'", "'it''s'", "'it''s'"},
      {"boolean", Variant(true), 50, "TRUE", "1", "1", "1"},
      {"byte array", Variant::FromBytes({0x0A, 0, 0}), 52, "'0A0000'", "'0A'", "0x0A0000", "0x0A0000"},
      {"one zero byte is kept", Variant::FromBytes({0}), 52, "'00'", "'00'", "0x00", "0x00"},
      {"no array in a binary column", Variant(5), 52, "5", "'0x00'", "0x00", "0x00"},
      {"empty", Variant(), 3, "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool comma : {false, true}) {
      std::optional<ScopedLocale> locale;
      if (comma) locale.emplace(CommaLocale());
      SCOPED_TRACE(comma ? "comma locale" : "en-US");
      EXPECT_EQ(kBtrieve.FormatSQLValue(c.value, c.kind), c.btrieve);
      EXPECT_EQ(kPervasive.FormatSQLValue(c.value, c.kind), c.pervasive);
      EXPECT_EQ(kSQLServer.FormatSQLValue(c.value, c.kind), c.sqlServer);
      EXPECT_EQ(kLayer.FormatSQLValue(c.value, c.kind), c.layer);
    }
  }
  EXPECT_THROW(kLayer.FormatSQLValue(Variant::FromArray({Variant(1)}), 3), EConvertError);
  EXPECT_THROW(kLayer.FormatSQLValue(Variant::FromDate(-800000.0), 42), EConvertError);
}

TEST(SQLDialect, StatementTexts) {
  struct Case {
    const char* name;
    std::function<std::string(const TSQLDialect&)> build;
    const char* btrieve;
    const char* pervasive;
    const char* sqlServer;
  } cases[] = {
      {"create table", [](const TSQLDialect& d) { return d.CreateTableSQL("JOBS", "(A INTEGER)", "c:\\d's"); },
       "CREATE TABLE \"JOBS\" USING 'c:\\d''s' (A INTEGER)", "CREATE TABLE \"JOBS\" (A INTEGER)",
       "CREATE TABLE [dbo].JOBS (A INTEGER)"},
      {"create table without a location",
       [](const TSQLDialect& d) { return d.CreateTableSQL("JOBS", "(A INTEGER)", ""); },
       "CREATE TABLE \"JOBS\" (A INTEGER)", "CREATE TABLE \"JOBS\" (A INTEGER)", "CREATE TABLE [dbo].JOBS (A INTEGER)"},
      {"insert", [](const TSQLDialect& d) { return d.InsertRecordClassicSQL("JOBS", "A, B", "1, 'x'"); },
       "INSERT INTO JOBS (A, B) VALUES (1, 'x')", "INSERT INTO JOBS (A, B) VALUES (1, 'x')",
       "INSERT INTO \"JOBS\" (A, B) VALUES (1, 'x')"},
      {"create database", [](const TSQLDialect& d) { return d.CreateDatabaseSQL("QEL", "c:\\data"); },
       "CREATE DICTIONARY USING 'c:\\data'", "CREATE DATABASE QEL", "CREATE DATABASE QEL"},
      {"drop database", [](const TSQLDialect& d) { return d.DropDatabaseSQL("QEL", "c:\\data"); },
       "DROP DICTIONARY USING 'c:\\data'", "DROP DATABASE QEL", "DROP DATABASE QEL"},
      {"update", [](const TSQLDialect&) { return TSQLDialect::UpdateRecordsSQL("JOBS", "A=1", "B=2"); },
       "UPDATE JOBS SET A=1 WHERE B=2", "UPDATE JOBS SET A=1 WHERE B=2", "UPDATE JOBS SET A=1 WHERE B=2"},
      {"update everything", [](const TSQLDialect&) { return TSQLDialect::UpdateRecordsSQL("JOBS", "A=1", ""); },
       "UPDATE JOBS SET A=1", "UPDATE JOBS SET A=1", "UPDATE JOBS SET A=1"},
      {"delete", [](const TSQLDialect&) { return TSQLDialect::DeleteRecordsSQL("JOBS", "A=1"); },
       "DELETE FROM JOBS WHERE A=1", "DELETE FROM JOBS WHERE A=1", "DELETE FROM JOBS WHERE A=1"},
      {"delete everything", [](const TSQLDialect&) { return TSQLDialect::DeleteRecordsSQL("JOBS", ""); },
       "DELETE FROM JOBS", "DELETE FROM JOBS", "DELETE FROM JOBS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.build(kBtrieve), c.btrieve);
    EXPECT_EQ(c.build(kPervasive), c.pervasive);
    EXPECT_EQ(c.build(kSQLServer), c.sqlServer);
  }
  EXPECT_EQ(TSQLDialect(7).InsertRecordClassicSQL("JOBS", "A", "1"), "");
  EXPECT_EQ(TSQLDialect::TableExistsSQL("JOBS"),
            "SELECT IsNull(OBJECTPROPERTY(OBJECT_ID(N'[dbo].[JOBS]'), N'IsUserTable'),0)");
  EXPECT_EQ(TSQLDialect::ObjectExistsSQL("JOBS"), "EXECUTE sp_help JOBS");
  EXPECT_EQ(TSQLDialect::DictionaryTableSQL("EMPLOYEES"),
            "select * from \"X$File\" where (\"Xf$Name\"='EMPLOYEES           ')");
  EXPECT_EQ(TSQLDialect::DictionaryProcSQL("A_NAME_LONGER_THAN_TWENTY"),
            "select * from \"X$Proc\" where (\"Xp$Name\"='A_NAME_LONGER_THAN_T')");
  EXPECT_EQ(TSQLDialect::DictionaryTableSQL("O'B"),
            "select * from \"X$File\" where (\"Xf$Name\"='O''B                 ')");
}

class UpdateFromRecord : public ::testing::Test {
 protected:
  void AddColumn(const char* name, std::int32_t type) {
    auto column = std::make_shared<TQelDBFieldProperties>();
    column->SetName(name);
    column->SetFieldType(type);
    resultSet_->AddFieldProperties(column);
  }
  void AddValue(const Variant& value) {
    auto field = std::make_shared<TQelDBField>();
    field->SetValue(value);
    record_->AddField(field);
  }

  std::shared_ptr<TQelDBResultSet> resultSet_ = std::make_shared<TQelDBResultSet>();
  std::shared_ptr<TQelDBRecord> record_ = std::make_shared<TQelDBRecord>();
};

TEST_F(UpdateFromRecord, SetsTheNonNullFieldsAndKeysOnOne) {
  ScopedLocale locale(CommaLocale());
  AddColumn("UNIQUEID", ado::adInteger);
  AddColumn("NAME", ado::adVarChar);
  AddColumn("RATE", ado::adDouble);
  AddColumn("STAMP", ado::adDBTimeStamp);
  AddColumn("NOTE", ado::adVarChar);
  AddValue(Variant(17));
  AddValue(Variant("O'Brien"));
  AddValue(Variant(2.5));
  AddValue(Variant::FromDate(EncodeDate(2004, 3, 5) + EncodeTime(8, 0, 0, 0)));
  AddValue(Variant::Null());
  EXPECT_EQ(kLayer.UpdateRecordFromResultSetSQL("JOBS", *resultSet_, *record_),
            "UPDATE JOBS SET UNIQUEID=17, NAME='O''Brien', RATE=2.5, STAMP='2004-03-05 08:00:00.000' "
            "WHERE UNIQUEID=17");

  // The same row described by field kinds: a text in a column without
  // delimiters is quoted all the same.
  TQelDBFieldPropertiesList kinds;
  for (std::int32_t kind : {55, 33, 21, 42, 31}) {
    auto column = std::make_shared<TQelDBFieldProperties>();
    column->SetName(Format("C%d", kind));
    column->SetFieldType(kind);
    kinds.Add(column);
  }
  EXPECT_EQ(kSQLServer.UpdateRecordFromPropertiesSQL("JOBS", kinds, *record_),
            "UPDATE JOBS SET C55=17, C33='O''Brien', C21=2.5, C42='2004-03-05T08:00:00.000' WHERE C55=17");
}

TEST_F(UpdateFromRecord, OnlyTheKeyIsSetWhenTheRestIsNull) {
  AddColumn("NAME", ado::adVarChar);
  AddColumn("UNIQUEID", ado::adInteger);
  AddValue(Variant());
  AddValue(Variant(4));
  record_->SetKeyFieldIndex(1);
  EXPECT_EQ(kLayer.UpdateRecordFromResultSetSQL("JOBS", *resultSet_, *record_),
            "UPDATE JOBS SET UNIQUEID=4 WHERE UNIQUEID=4");
}

}  // namespace
}  // namespace korvane
