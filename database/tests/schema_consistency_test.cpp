// Whole-schema rules of the data that the generator cannot know: what it
// refuses itself (unknown names, kinds, offsets) its own tests cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "database/field_kinds.h"
#include "database/schema_data.h"
#include "database/schema_indexes.h"

namespace korvane {
namespace {

const TQelDBTableDefinition* FindDefinition(std::string_view name) {
  for (const TQelDBTableDefinition& def : QelTableDefinitions) {
    if (def.TableName == name) return &def;
  }
  return nullptr;
}

bool HasColumn(const TQelDBTableDefinition& def, std::string_view column) {
  return std::any_of(def.FieldDefs.begin(), def.FieldDefs.end(),
                     [&](const TQelDBFieldDefRec& field) { return field.Name == column; });
}

const std::set<std::string_view> kNameOnlyTables = {"CLKMESSAGES", "PAYDESHISTACT", "SCHDESHISTACT", "EMPDIALOGACT",
                                                    "WGXLATE",     "USERPASS",      "EMPREVIEWS"};

// The generator refuses a column without a field kind, a seed on a column that
// is no identity and a wrong offset; what it cannot know is the rule that
// every table starts with its identity and has no other.
TEST(SchemaConsistency, EveryTableStartsWithItsIdentityAndHasNoOther) {
  for (const TQelDBTableDefinition& def : QelTableDefinitions) {
    SCOPED_TRACE(def.TableName);
    ASSERT_FALSE(def.FieldDefs.empty());
    const TQelDBFieldDefRec& id = def.FieldDefs[0];
    EXPECT_EQ(id.Name, "UNIQUEID");
    EXPECT_EQ(FieldKindForSchemaType(id.SchemaType, id.Size).FieldKind, field_kind::AutoInc4);
    EXPECT_EQ(id.IdentitySeed, def.TableName == "USERS" ? 1000 : 1);
    EXPECT_EQ(id.IdentityIncrement, 1);
    for (const TQelDBFieldDefRec& field : def.FieldDefs.subspan(1)) {
      SCOPED_TRACE(field.Name);
      EXPECT_FALSE(field_kind::IsAutoInc(FieldKindForSchemaType(field.SchemaType, field.Size).FieldKind));
    }
  }
}

TEST(SchemaConsistency, IndexNamesAreUniqueAcrossTheDatabase) {
  std::map<std::string, std::string_view> owners;
  for (const TQelDBTableDefinition& def : QelTableDefinitions) {
    for (const TQelIndexDefinition& index : IndexesFromSegments(def.TableName, def.FieldDefs, def.IndexDefs)) {
      auto [it, added] = owners.emplace(index.Name, def.TableName);
      EXPECT_TRUE(added) << index.Name << " of " << def.TableName << " also names an index of " << it->second;
      EXPECT_FALSE(index.Columns.empty()) << index.Name;
    }
  }
}

TEST(SchemaConsistency, OnlyTheTablesOfOneLayoutShareDefinitionArrays) {
  const std::vector<std::vector<std::string_view>> groups = {
      {"NEWEDITS", "NEWEDITHIST", "UNMATCHEDEDITS"},
      {"NEWTRANSACTIONS", "UNMATCHEDTRANS"},
      {"SUPEDITS", "SUPEDITHIST"},
      {"PAYDESHIST", "SCHDESHIST", "PAYDESHISTACT", "SCHDESHISTACT"},
      {"BILLINGDATA", "BILLINGCOSTS"},
      {"WORKGROUP1", "WORKGROUP2", "WORKGROUP3", "WORKGROUP4", "WORKGROUP5", "WORKGROUP6", "WORKGROUP7"}};
  std::map<std::string_view, std::string_view> groupOf;  // table -> first table of its group
  for (const auto& group : groups) {
    const TQelDBTableDefinition* first = FindDefinition(group.front());
    if (first == nullptr) continue;
    for (std::string_view name : group) {
      SCOPED_TRACE(name);
      const TQelDBTableDefinition* def = FindDefinition(name);
      if (def == nullptr) continue;
      EXPECT_EQ(def->FieldDefs.data(), first->FieldDefs.data());
      EXPECT_EQ(def->FieldDefs.size(), first->FieldDefs.size());
      EXPECT_EQ(def->IndexDefs.data(), first->IndexDefs.data());
      EXPECT_EQ(def->IndexDefs.size(), first->IndexDefs.size());
      groupOf[name] = group.front();
    }
  }
  std::map<const TQelDBFieldDefRec*, std::string_view> ownerOfArray;
  for (const TQelDBTableDefinition& def : QelTableDefinitions) {
    const std::string_view group = groupOf.count(def.TableName) ? groupOf[def.TableName] : def.TableName;
    auto [it, added] = ownerOfArray.emplace(def.FieldDefs.data(), group);
    EXPECT_EQ(it->second, group) << def.TableName << " shares the columns of another layout";
  }
}

TEST(SchemaConsistency, OnlyTheNameOnlyTablesAreLeftOutOfTheCatalogueAndFileNamesAreShort) {
  std::set<std::string_view> full;
  for (const TQelMasterTableDefRec& entry : QelMasterTableDefs) full.insert(entry.TableName);
  for (const TQelSQLTableDef& entry : QelSQLTableDefs) {
    SCOPED_TRACE(entry.SQLTableName);
    EXPECT_NE(full.count(entry.SQLTableName), kNameOnlyTables.count(entry.SQLTableName));
    EXPECT_LE(entry.BtrieveFileName.substr(0, entry.BtrieveFileName.find('.')).size(),
              entry.BtrieveFileName == "NEWEDITHIST" ? 11u : 8u);
  }
}

TEST(SchemaConsistency, UpgradeStepsAddATableOnce) {
  std::set<std::string_view> addedTables;
  for (const TQelDBModificationDefinitionRec& step : QelDBModificationDefs) {
    if (step.Kind != kModificationTableAdded) continue;
    EXPECT_TRUE(addedTables.insert(step.TableName).second) << step.TableName;
  }
}

// The generator checks that each table and date column exists.
TEST(SchemaConsistency, WorkgroupTablesHaveWorkgroupColumns) {
  for (const TTableHavingWGFieldsRec& entry : TablesHavingWGFields) {
    SCOPED_TRACE(entry.TableName);
    const TQelDBTableDefinition* def = FindDefinition(entry.TableName);
    ASSERT_NE(def, nullptr);
    EXPECT_TRUE(HasColumn(*def, "WG1"));
    EXPECT_EQ(entry.HasDateColumn == 1, !entry.DateColumn.empty());
  }
}

}  // namespace
}  // namespace korvane
