#include "database/schema_defs.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "database/field_kinds.h"
#include "database/schema_data.h"
#include "database/schema_indexes.h"
#include "foundation/time/datetime.h"
#include "foundation/core/variant.h"

namespace korvane {
namespace {

// A table definition written back in the notation the schema's data file uses:
// "NAME type(size) [unique] [not null] [seed n]" and "[unique ](A, B)".
std::string Describe(const TQelDBTableDefinition& def) {
  static const std::map<int, std::string> notation = {{1, "int"},      {2, "float"},     {3, "date"},   {4, "time"},
                                                      {7, "logical"},  {11, "zstring"},  {12, "note"},  {13, "lvar"},
                                                      {15, "autoinc"}, {99, "datetime"}, {100, "stamp"}};
  std::string text;
  for (const TQelDBFieldDefRec& field : def.FieldDefs) {
    if (!text.empty()) text += ", ";
    text += std::string(field.Name) + " " + notation.at(field.SchemaType) + "(" + std::to_string(field.Size) + ")";
    if (field.IsUnique()) text += " unique";
    if (!field.AllowNull()) text += " not null";
    if (field.IdentityIncrement != 0 && field.IdentitySeed != 1) text += " seed " + std::to_string(field.IdentitySeed);
  }
  text += ". Indexes:";
  for (const TQelIndexDefinition& index : IndexesFromSegments(def.TableName, def.FieldDefs, def.IndexDefs)) {
    text += index.Name + (index.Unique ? " unique (" : " (");
    for (std::size_t i = 0; i < index.Columns.size(); ++i) text += (i ? ", " : "") + index.Columns[i];
    text += ");";
  }
  return text;
}

TEST(SchemaTables, SpotChecksMatchTheTablesAsWritten) {
  struct Case {
    const TQelDBTableDefinition& def;
    const char* file;
    const char* expected;
  };
  const Case cases[] = {
      {schema::EMPLOYEEHC(), "QELEMPHC.DTA",
       "UNIQUEID autoinc(4), FILEKEY int(4), CONTROLGROUP int(4), FTSTATUS int(4), FTSTATUSEFFDATE date(4), "
       "MPBEGINDATE date(4), MPENDDATE date(4), FTPACKAGE lvar(16), MPERIODMODE int(4), DEPTSTR zstring(128), "
       "SERVICEDATE date(4), AUTOAPPLY int(4), NOREVIEW int(4), SUPFLAG int(4), FTSTATUSEFFEND date(4), "
       "AUTHCODE int(4). Indexes:I1_EMPLOYEEHC (UNIQUEID);I2_EMPLOYEEHC (FILEKEY);I3_EMPLOYEEHC (CONTROLGROUP);"
       "I4_EMPLOYEEHC (FILEKEY, NOREVIEW);"},
      {schema::USERS(), "QELUSRS.DTA",
       "UNIQUEID autoinc(4) seed 1000, NAME zstring(30), PASSWORD zstring(129), AUDITING int(1), "
       "WORKSTATION zstring(30), USERGROUP int(4), ACCOUNTTYPE int(4), FRIENDLYNAME zstring(129). "
       "Indexes:I1_USERS (NAME);I2_USERS (USERGROUP);"},
      {schema::VQLOCK(), "QELLCK.DTA",
       "UNIQUEID autoinc(4), LOCKID zstring(129) not null, DTTMSTAMP datetime(4) not null, "
       "WORKSTATION zstring(129) not null. Indexes:I1_VQLOCK unique (LOCKID);"},
      {schema::LEVEL1HELP(), "QELL1H.DTA",
       "UNIQUEID autoinc(4), HELPID int(4), TEMPLATE int(4), HEADSTR zstring(128), BODYSTR note(16). "
       "Indexes:I1_LEVEL1HELP (HELPID);"},
      {schema::EMPDIALOGSTATES(), "QELEDST.DTA",
       "UNIQUEID autoinc(4), NUM int(2) unique, NAME zstring(81), ABB zstring(11), CREATED date(4), "
       "USAGE int(4), APPROVAL int(4). Indexes:I1_EMPDIALOGSTATES (NUM);I2_EMPDIALOGSTATES (NAME);"
       "I3_EMPDIALOGSTATES unique (ABB);"},
      {schema::SCHPATTSCHEDULES(), "QELSPSCH.DTA",
       "UNIQUEID autoinc(4), SCHPATTNUM int(2), OFFSET int(2), STARTTIME time(2), ENDTIME time(2), HOURS int(2), "
       "SCHTYPE int(2), WG1 int(2), WG2 int(2), WG3 int(2), RATE float(4), BENEFIT int(2), PATTERN int(2), "
       "SCHSTYLE int(2), OVERRIDERATE logical(1), OVERRIDEWG logical(1), WG4 int(2), WG5 int(2), WG6 int(2), "
       "WG7 int(2). Indexes:I1_SCHPATTSCHEDULES (SCHPATTNUM);"},
      {schema::EMPCORRACTIONHIST(), "QELCAHT.DTA",
       "UNIQUEID autoinc(4), FILEKEY int(4), CORRECTIVEACTION int(2), EFFDATE date(4), COMMENT zstring(128), "
       "DTTMSTAMP stamp(4). Indexes:I1_EMPCORRACTIONHIS (FILEKEY);I2_EMPCORRACTIONHIS (EFFDATE);"},
      {schema::VERSIONCONTROL(), "QELINF.DTA",
       "UNIQUEID autoinc(4), DBVERSION int(4), CREATED stamp(4), MINAPPMAJOR int(2), MINAPPMINOR int(2). "
       "Indexes:I1_VERSIONCONTROL (DBVERSION);"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.def.TableName);
    EXPECT_EQ(c.def.BtrieveFileName, c.file);
    EXPECT_EQ(Describe(c.def), c.expected);
  }
}

TEST(SchemaTables, EmployeesHaveTheirColumnsAndSixIndexes) {
  const TQelDBTableDefinition& def = schema::EMPLOYEES();
  EXPECT_EQ(def.FieldDefs.size(), 37u);
  EXPECT_EQ(def.FieldDefs[36].Name, "WG7");
  const auto indexes = IndexesFromSegments(def.TableName, def.FieldDefs, def.IndexDefs);
  ASSERT_EQ(indexes.size(), 6u);
  EXPECT_EQ(indexes[0].Name, "I1_EMPLOYEES");
  EXPECT_EQ(indexes[5].Name, "I6_EMPLOYEES");
  EXPECT_EQ(indexes[5].Columns, (std::vector<std::string>{"WG1", "WG2", "WG3"}));
  EXPECT_EQ(indexes[5].FieldIndexes, (std::vector<std::uint32_t>{11, 12, 13}));
  // FILEKEY and IDNUM are unique columns; no index of the table is unique.
  EXPECT_TRUE(def.FieldDefs[1].IsUnique());
  EXPECT_TRUE(def.FieldDefs[2].IsUnique());
  for (const auto& index : indexes) EXPECT_FALSE(index.Unique) << index.Name;

  // An excluded column drops out of its index; names and ordinals stay.
  const auto withoutWG2 =
      IndexesFromSegments(def.TableName, def.FieldDefs, def.IndexDefs, [](std::uint32_t field) { return field == 12; });
  ASSERT_EQ(withoutWG2.size(), 6u);
  EXPECT_EQ(withoutWG2[5].Name, "I6_EMPLOYEES");
  EXPECT_EQ(withoutWG2[5].Columns, (std::vector<std::string>{"WG1", "WG3"}));
}

TEST(SchemaTables, TheEditTablesShareFortyColumnsAndOneIndex) {
  for (const TQelDBTableDefinition* def : {&schema::NEWEDITS(), &schema::NEWEDITHIST(), &schema::UNMATCHEDEDITS()}) {
    SCOPED_TRACE(def->TableName);
    EXPECT_EQ(def->FieldDefs.size(), 40u);
    EXPECT_EQ(def->FieldDefs.data(), schema::NEWEDITS().FieldDefs.data());
    EXPECT_EQ(def->IndexDefs.size(), 1u);
  }
  EXPECT_EQ(schema::NEWEDITHIST().BtrieveFileName, "NEWEDITHIST");
  EXPECT_EQ(schema::UNMATCHEDEDITS().BtrieveFileName, "QELUNE.DTA");
}

TEST(SchemaTables, CataloguesHoldEveryEntryInOrder) {
  EXPECT_EQ(QelSQLTableDefs.size(), 176u);
  EXPECT_EQ(QelSQLTableDefs.front().SQLTableName, "EMPLOYEES");
  EXPECT_EQ(QelSQLTableDefs[174].SQLTableName, "EMPMEASPER");
  EXPECT_EQ(QelSQLTableDefs.back().SQLTableName, "VQLOCK");
  EXPECT_EQ(QelMasterTableDefs.size(), 169u);

  ASSERT_EQ(QelDBModificationDefs.size(), 123u);
  int columnSteps = 0;
  for (const auto& step : QelDBModificationDefs) columnSteps += step.Kind == kModificationColumnAdded;
  EXPECT_EQ(columnSteps, 17);
  EXPECT_EQ(QelDBModificationDefs.front().TableName, "ACCOUNTACTIVITY");
  const TQelDBModificationDefinitionRec& last = QelDBModificationDefs.back();
  EXPECT_EQ(last.Kind, kModificationColumnAdded);
  EXPECT_EQ(last.TableName, "EMPFTSTATUSHIST");
  EXPECT_EQ(last.ColumnName, "EFFEND");
  EXPECT_EQ(last.DefaultValue, "0");
  EXPECT_EQ(last.LastOfGroup, 1);
  int binaryDefaults = 0;
  for (const auto& step : QelDBModificationDefs) {
    if (step.DefaultValue != "0x") continue;
    ++binaryDefaults;
    EXPECT_EQ(step.TableName, "EMPCONTACTS");
    EXPECT_EQ(step.ColumnName, "USERDATA");
  }
  EXPECT_EQ(binaryDefaults, 1);

  ASSERT_EQ(QelDBManualDBQueryDefs.size(), 2u);
  EXPECT_EQ(QelDBManualDBQueryDefs[1].SQL, "alter table BILLINGCOSTS alter column [descr] varchar(80)");
  ASSERT_EQ(QelDBAdditionalStoredProcsDefs.size(), 13u);
  EXPECT_EQ(QelDBAdditionalStoredProcsDefs[5].Name, "spaGetFirstUse");
  EXPECT_EQ(QelDBAdditionalStoredProcsDefs.back().Name, "NEXTPROCESSQUE");
  ASSERT_EQ(TablesHavingWGFields.size(), 29u);
  EXPECT_EQ(TablesHavingWGFields.back().TableName, "WGCROSSREF");
}

TEST(SchemaIndexes, SegmentsNotAboveTheOneBeforeStartANewIndex) {
  const TQelDBFieldDefRec fields[] = {
      {"UNIQUEID", 15, 0, 4, 0, 0, 1, 1}, {"A", 1, 4, 4, 0, 0, 0, 0}, {"B", 1, 8, 4, 0, 0, 0, 0}};
  const TQelDBIndexSegmentDefRec segments[] = {
      {1, 0, 0, 1, {}},
      {2, 0, 1, 1, {}},           // unique (A, B)
      {2, 0, 1, 0, {}},           // 1 again: a new index, though not numbered 0
      {9, 0, 0, 0, "BYNOTHING"},  // a column the table lacks, and a name of its own
  };
  const auto indexes = IndexesFromSegments("AVERYLONGTABLENAMEINDEED", fields, segments);
  ASSERT_EQ(indexes.size(), 3u);
  EXPECT_EQ(indexes[0].Name, "I1_AVERYLONGTABLENA");
  EXPECT_TRUE(indexes[0].Unique);
  EXPECT_EQ(indexes[0].Columns, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(indexes[1].Name, "I2_AVERYLONGTABLENA");
  EXPECT_FALSE(indexes[1].Unique);
  EXPECT_EQ(indexes[1].Columns, (std::vector<std::string>{"B"}));
  EXPECT_EQ(indexes[2].Name, "BYNOTHING");
  EXPECT_TRUE(indexes[2].Columns.empty());
  EXPECT_TRUE(IndexesFromSegments("T", fields, {}).empty());
}

TEST(SchemaDefaults, DefaultValueOfEachKind) {
  const TDateTime now = 45000.5;
  ScopedClock clock(now);
  const Variant fourBytes = Variant::FromBytes({255, 255, 255, 255});
  struct Case {
    std::int32_t kind;
    Variant expected;
  };
  const Case cases[] = {
      {0, Variant::Null()},
      {30, Variant("")},
      {31, Variant("")},
      {33, Variant("")},
      {40, Variant::FromDate(now)},
      {42, Variant::FromDate(now)},
      {43, Variant::FromDate(now)},
      {50, Variant(false)},
      {51, fourBytes},
      {52, fourBytes},
      {1, Variant(std::int32_t{0})},
      {20, Variant(std::int32_t{0})},
      {55, Variant(std::int32_t{0})},
      {57, Variant(std::int32_t{0})},
      {58, Variant(std::int32_t{0})},  // a date-time kind, yet 0
      {-1, Variant(std::int32_t{0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const Variant value = DefaultValueForKind(c.kind);
    EXPECT_EQ(value.Type(), c.expected.Type());
    EXPECT_TRUE(value == c.expected);
  }
}

TEST(SchemaDefaults, WorkgroupDateColumnLookup) {
  struct Case {
    const char* table;
    bool found;
    const char* column;
  };
  const Case cases[] = {
      {"supedits", true, "EFFDATE"},
      {"NewEdits", true, "EFFDATETIME"},
      {"SCHEDULES", true, "SCHDATE"},
      {"schdeshistact", true, "EVENTDATE"},
      {"EMPLOYEES", false, ""},
      {"NOSUCHTABLE", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    std::string column = "stale";
    EXPECT_EQ(FindWGDateColumn(c.table, column), c.found);
    EXPECT_EQ(column, c.column);
  }
}

TEST(FieldKinds, SchemaTypeAndSizeGiveKindSizeAndLength) {
  struct Case {
    std::int32_t type, size, kind, outSize, length;
  };
  const Case cases[] = {
      {schema_type::ZString, 31, field_kind::ZString, 31, 30},
      {schema_type::LString, 5, field_kind::LString, 5, 4},
      {schema_type::FixedString, 10, field_kind::FixedString, 10, 10},
      {schema_type::Integer, 1, field_kind::Integer1, 1, 1},
      {schema_type::Integer, 8, field_kind::Integer8, 8, 8},
      {schema_type::Integer, 3, field_kind::None, 3, 3},
      {schema_type::Unsigned, 4, field_kind::Unsigned4, 4, 4},
      {schema_type::AutoInc, 4, field_kind::AutoInc4, 4, 4},
      {schema_type::AutoInc, 16, field_kind::None, 16, 16},
      {schema_type::Float, 2, field_kind::Float4, 2, 2},
      {schema_type::Date, 4, field_kind::Date, 0, 0},
      {schema_type::Time, 8, field_kind::Time, 0, 0},
      {schema_type::DateTime, 8, field_kind::DateTime, 0, 0},
      {schema_type::Stamp, 4, field_kind::Stamp, 0, 0},
      {schema_type::Logical, 1, field_kind::Logical, 1, 1},
      {schema_type::Note, 16, field_kind::LongText, 16, 16},
      {schema_type::LVar, 4096, field_kind::LongBinary, 4096, 4096},
      {schema_type::Binary, 16, field_kind::Binary, 16, 16},
      {schema_type::VarString, 80, field_kind::VarString, 80, 80},
      {77, 4, field_kind::None, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.size));
    const TFieldKindOfColumn got = FieldKindForSchemaType(c.type, c.size);
    EXPECT_EQ(got.FieldKind, c.kind);
    EXPECT_EQ(got.Size, c.outSize);
    EXPECT_EQ(got.Length, c.length);
  }
}

}  // namespace
}  // namespace korvane
