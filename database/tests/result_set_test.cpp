#include "database/result_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/field_kinds.h"
#include "database/schema_records.h"
#include "foundation/time/datetime.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/text/locale_settings.h"

namespace korvane {
namespace {

std::shared_ptr<TQelDBField> MakeField(const std::string& name, const Variant& value) {
  auto field = std::make_shared<TQelDBField>();
  field->SetName(name);
  field->SetValue(value);
  return field;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  for (std::uint8_t b : bytes) text += Format("%02X", b);
  return text;
}

TEST(FieldLists, AddNumbersEntriesAndNamesAreFoundWithoutCase) {
  TQelDBFieldList list;
  for (const char* name : {"UNIQUEID", "FILEKEY", "FileKey"}) list.Add(MakeField(name, Variant(1)));
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetItem(2)->GetIndex(), 2);
  EXPECT_THROW(list.GetItem(3), Exception);
  EXPECT_THROW(list.GetItem(-1), Exception);

  std::shared_ptr<IQelDBField> found;
  ASSERT_TRUE(list.FindByName("filekey", found));
  EXPECT_EQ(found, list.GetItem(1));  // the first match
  EXPECT_FALSE(list.FindByName("FILEKEYS", found));
  EXPECT_EQ(found, nullptr);

  // Two fields claiming the same Index: the later one answers.
  list.GetItem(0)->SetIndex(7);
  list.GetItem(2)->SetIndex(7);
  ASSERT_TRUE(list.GetFieldByIndexProperty(7, found));
  EXPECT_EQ(found, list.GetItem(2));
  EXPECT_FALSE(list.GetFieldByIndexProperty(0, found));
  EXPECT_EQ(found, nullptr);

  TQelDBFieldPropertiesList columns;
  for (const char* name : {"A", "B"}) {
    auto properties = std::make_shared<TQelDBFieldProperties>();
    properties->SetName(name);
    columns.Add(properties);
  }
  EXPECT_EQ(columns.IndexOfName("b"), 1);
  EXPECT_EQ(columns.GetByName("b")->GetIndex(), 1);
  EXPECT_EQ(columns.IndexOfName("X"), -1);
  try {
    columns.GetByName("X");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Field X not part of result set.");
  }
}

TEST(FieldProperties, BuiltFromSchemaColumns) {
  struct Case {
    std::int16_t schemaType, size, flags;
    std::int32_t kind, expectedSize, length;
    bool allowNull, unique, autoIncrement;
  } cases[] = {
      {schema_type::AutoInc, 4, 0, 55, 4, 4, true, false, true},
      {schema_type::ZString, 30, kFieldDefNotNull, 31, 30, 29, false, false, false},
      {schema_type::LString, 5, kFieldDefUnique, 32, 5, 4, true, true, false},
      {schema_type::Date, 4, 0, 40, 0, 0, true, false, false},
      {schema_type::Stamp, 8, 0, 58, 0, 0, true, false, false},
      {schema_type::Unsigned, 2, 0, 11, 2, 2, true, false, false},
      {schema_type::Integer, 3, 0, 0, 3, 3, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Format("type %d size %d", c.schemaType, c.size));
    const TQelDBFieldDefRec definition{"COL", c.schemaType, 0, c.size, 0, c.flags, 1000, 1};
    auto properties = TQelDBFieldProperties::FromFieldDef(definition);
    EXPECT_EQ(properties->GetName(), "COL");
    EXPECT_EQ(properties->GetFieldType(), c.kind);
    EXPECT_EQ(properties->GetSize(), c.expectedSize);
    EXPECT_EQ(properties->GetLength(), c.length);
    EXPECT_EQ(properties->GetAllowNull(), c.allowNull);
    EXPECT_EQ(properties->GetUnique(), c.unique);
    EXPECT_EQ(properties->IsAutoIncrement(), c.autoIncrement);
    EXPECT_EQ(properties->GetIdentitySeed(), 1000);
    EXPECT_EQ(properties->GetIdentityIncrement(), 1);
    EXPECT_EQ(properties->GetIndex(), -1);
    EXPECT_EQ(properties->GetAttributes(), 0);
  }
  EXPECT_EQ(TQelDBFieldProperties().GetIndex(), 0);

  const TQelDBIndexSegmentDefRec segment{3, 9, 1, 1, "I2_T"};
  TQelDBIndexProperties index(segment);
  EXPECT_EQ(index.GetName(), "I2_T");
  EXPECT_EQ(index.GetFieldIndex(), 3u);
  EXPECT_EQ(index.GetSegment(), 1u);
  EXPECT_TRUE(index.IsUnique());
  EXPECT_EQ(index.GetOption(), 9);
}

TEST(Records, BackReferencesAreWeak) {
  auto record = std::make_shared<TQelDBRecord>();
  auto field = MakeField("A", Variant(5));
  field->SetRecord(record);
  record->AddField(field);
  {
    auto resultSet = std::make_shared<TQelDBResultSet>();
    record->SetResultSet(resultSet);
    resultSet->AddRecord(record);
    EXPECT_EQ(record->GetResultSet(), resultSet);
    EXPECT_EQ(record->GetIndex(), 0);
  }
  // The result set held the record; the record never kept the set alive.
  EXPECT_EQ(record->GetResultSet(), nullptr);
  EXPECT_EQ(field->GetRecord(), record);
  EXPECT_EQ(record->GetValue("a").AsInteger(), 5);
  EXPECT_TRUE(record->GetValue("B").IsEmpty());
  std::shared_ptr<IQelDBField> quiet;
  record->FindFieldQuiet("missing", quiet);
  EXPECT_EQ(quiet, nullptr);
  EXPECT_EQ(record->GetKeyFieldIndex(), 0);
}

TEST(Records, PackBufferLaysOutABtrieveRecord) {
  const TDateTime leapDay = EncodeDate(2000, 2, 29);
  const TDateTime afternoon = leapDay + EncodeTime(14, 7, 9, 0);
  struct Case {
    const char* name;
    std::int16_t schemaType;
    std::int16_t size;
    Variant value;
    const char* hex;
  } cases[] = {
      {"fixed text is blank padded", schema_type::FixedString, 5, Variant("AB"), "4142202020"},
      {"fixed text is cut", schema_type::VarString, 3, Variant("ABCDEFG"), "414243"},
      {"length byte counts the whole text", schema_type::LString, 5, Variant("ABCDEFG"), "0741424344"},
      {"zstring keeps its terminator", schema_type::ZString, 5, Variant("ABCDEFG"), "4142434400"},
      {"int 2", schema_type::Integer, 2, Variant(-2), "FEFF"},
      {"int 4", schema_type::Integer, 4, Variant(0x01020304), "04030201"},
      {"int 8 keeps its value", schema_type::Integer, 8, Variant(std::int64_t{0x0102030405060708}), "0807060504030201"},
      {"autoinc", schema_type::AutoInc, 4, Variant(7), "07000000"},
      {"single", schema_type::Float, 4, Variant(1.5f), "0000C03F"},
      {"single in two bytes stays in its field", schema_type::Float, 2, Variant(1.5f), "0000"},
      {"double", schema_type::Double, 8, Variant(1.5), "000000000000F83F"},
      {"date", schema_type::Date, 4, Variant::FromDate(leapDay), "1D02D007"},
      {"time", schema_type::Time, 4, Variant::FromDate(afternoon), "0009070E"},
      {"date and time", schema_type::DateTime, 8, Variant::FromDate(afternoon), "1D02D0070009070E"},
      {"date and time in four bytes stays in its field", schema_type::DateTime, 4, Variant::FromDate(afternoon),
       "1D02D007"},
      {"logical", schema_type::Logical, 1, Variant(true), "01"},
      {"note is left alone", schema_type::Note, 2, Variant("x"), "EEEE"},
      {"unknown type is zero", 42, 2, Variant("x"), "0000"},
      {"a value that does not convert is zero", schema_type::Integer, 2, Variant("seven"), "0000"},
      {"null text is zero", schema_type::FixedString, 2, Variant::Null(), "0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TQelDBRecord record;
    record.AddField(MakeField("F", c.value));
    const TQelDBFieldDefRec definition{"F", c.schemaType, 0, c.size, 0, 0, 0, 0};
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(c.size), 0xEE);
    EXPECT_TRUE(record.PackBuffer(buffer, 1, std::span(&definition, 1)));
    EXPECT_EQ(Hex(buffer), c.hex);
  }
}

TEST(Records, PackBufferStopsAtAFieldThatDoesNotFit) {
  TQelDBRecord record;
  record.AddField(MakeField("A", Variant(1)));
  record.AddField(MakeField("B", Variant(2)));
  const TQelDBFieldDefRec definitions[] = {{"A", schema_type::Integer, 0, 4, 0, 0, 0, 0},
                                           {"B", schema_type::Double, 4, 8, 0, 0, 0, 0}};
  std::vector<std::uint8_t> buffer(10, 0xEE);
  EXPECT_FALSE(record.PackBuffer(buffer, 2, definitions));
  EXPECT_EQ(Hex(buffer), "01000000EEEEEEEEEEEE");
  // A count beyond the definitions packs the definitions there are; a record
  // with fewer fields than definitions leaves the rest zero.
  std::vector<std::uint8_t> wide(12, 0xEE);
  TQelDBRecord shortRecord;
  shortRecord.AddField(MakeField("A", Variant(1)));
  EXPECT_TRUE(shortRecord.PackBuffer(wide, 99, definitions));
  EXPECT_EQ(Hex(wide), "010000000000000000000000");
}

TEST(Fields, TextOfEachValueKind) {
  LocaleSettings german;
  german.DecimalSeparator = ',';
  german.ShortDateFormat = "dd.MM.yyyy";
  german.LongTimeFormat = "HH:mm:ss";
  german.TimeSeparator = ':';
  const TDateTime date = EncodeDate(2004, 3, 5);
  struct Case {
    const char* name;
    Variant value;
    const char* us;
    const char* de;
  } cases[] = {
      {"small integer", Variant(std::int16_t{-12}), "-12", "-12"},
      {"byte", Variant(std::uint8_t{200}), "200", "200"},
      {"double", Variant(3.5), "3.5", "3,5"},
      {"double of 15 digits", Variant(1.0 / 3.0), "0.333333333333333", "0,333333333333333"},
      {"currency", Variant(Currency{12345}), "1.2345", "1,2345"},
      {"date at midnight", Variant::FromDate(date), "3/5/2004", "05.03.2004"},
      {"date and time", Variant::FromDate(date + EncodeTime(14, 7, 9, 0)), "3/5/2004 2:07:09 PM",
       "05.03.2004 14:07:09"},
      {"boolean", Variant(false), "FALSE", "FALSE"},
      {"text", Variant("O'Brien"), "O'Brien", "O'Brien"},
      {"null", Variant::Null(), "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto field = MakeField("F", c.value);
    EXPECT_EQ(field->GetAsString(), c.us);
    ScopedLocale locale(german);
    EXPECT_EQ(field->GetAsString(), c.de);
  }
  EXPECT_TRUE(MakeField("F", Variant())->IsNull());
  EXPECT_TRUE(MakeField("F", Variant::Null())->IsNull());
  EXPECT_FALSE(MakeField("F", Variant(""))->IsNull());
}

TEST(Rows, GrowToTheIndexSet) {
  TQelDBRow row;
  row.SetValue(5, Variant(9));
  EXPECT_EQ(row.Count(), 6);
  EXPECT_TRUE(row.GetValue(4).IsEmpty());
  EXPECT_EQ(row.GetValue(5).AsInteger(), 9);
  EXPECT_EQ(row.GetValue(6), Variant(""));
  EXPECT_THROW(row.GetValue(-1), Exception);

  TQelDBRecordSet set;
  set.SetRow(2, std::make_shared<TQelDBRow>());
  EXPECT_EQ(set.Count(), 3);
  EXPECT_EQ(set.GetRow(0), nullptr);
  EXPECT_NE(set.GetRow(2), nullptr);
  EXPECT_EQ(set.GetRow(3), nullptr);
  EXPECT_THROW(set.SetRow(-1, nullptr), Exception);
}

}  // namespace
}  // namespace korvane
