// Whole-schema checks: the rules every table definition keeps, and the
// catalogues, upgrade steps and workgroup tables agreeing with the tables.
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

TEST(SchemaConsistency, EveryTableStartsWithItsIdentityAndEveryColumnHasAFieldKind) {
  for (const TQelDBTableDefinition& def : QelTableDefinitions) {
    SCOPED_TRACE(def.TableName);
    ASSERT_FALSE(def.FieldDefs.empty());
    const TQelDBFieldDefRec& id = def.FieldDefs[0];
    EXPECT_EQ(id.Name, "UNIQUEID");
    EXPECT_EQ(FieldKindForSchemaType(id.SchemaType, id.Size).FieldKind, field_kind::AutoInc4);
    EXPECT_EQ(id.IdentitySeed, def.TableName == "USERS" ? 1000 : 1);
    EXPECT_EQ(id.IdentityIncrement, 1);
    std::set<std::string_view> names;
    int offset = 0;
    for (const TQelDBFieldDefRec& field : def.FieldDefs) {
      SCOPED_TRACE(field.Name);
      EXPECT_TRUE(names.insert(field.Name).second) << "column given twice";
      const std::int32_t kind = FieldKindForSchemaType(field.SchemaType, field.Size).FieldKind;
      EXPECT_NE(kind, field_kind::None);
      if (&field != &id) {
        EXPECT_FALSE(field_kind::IsAutoInc(kind));
        EXPECT_EQ(field.IdentitySeed, 0);
        EXPECT_EQ(field.IdentityIncrement, 0);
      }
      EXPECT_EQ(field.Reserved, 0);
      EXPECT_EQ(field.Flags & ~(kFieldDefUnique | kFieldDefNotNull), 0);
      EXPECT_EQ(field.BtrieveOffset, offset);
      offset += field.Size;
    }
  }
}

TEST(SchemaConsistency, EveryIndexSegmentNamesAColumnOfItsTable) {
  for (const TQelDBTableDefinition& def : QelTableDefinitions) {
    SCOPED_TRACE(def.TableName);
    ASSERT_FALSE(def.IndexDefs.empty());
    EXPECT_EQ(def.IndexDefs[0].Segment, 0u);
    const TQelDBIndexSegmentDefRec* previous = nullptr;
    for (const TQelDBIndexSegmentDefRec& segment : def.IndexDefs) {
      EXPECT_LT(segment.FieldIndex, def.FieldDefs.size());
      EXPECT_EQ(segment.Option, 0);
      EXPECT_TRUE(segment.Name.empty());
      if (previous != nullptr && segment.Segment != 0) {
        EXPECT_EQ(segment.Segment, previous->Segment + 1);
        EXPECT_EQ(segment.Unique, previous->Unique) << "uniqueness changes inside an index";
      }
      previous = &segment;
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

TEST(SchemaConsistency, NameCatalogueAndTableCatalogueAgree) {
  ASSERT_EQ(QelSQLTableDefs.size(), QelTableDefinitions.size());
  std::vector<const TQelDBTableDefinition*> full;
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < QelSQLTableDefs.size(); ++i) {
    const TQelSQLTableDef& entry = QelSQLTableDefs[i];
    const TQelDBTableDefinition& def = QelTableDefinitions[i];
    SCOPED_TRACE(entry.SQLTableName);
    EXPECT_TRUE(names.insert(entry.SQLTableName).second) << "table named twice";
    EXPECT_EQ(def.TableName, entry.SQLTableName);
    EXPECT_EQ(def.BtrieveFileName, entry.BtrieveFileName);
    EXPECT_LE(entry.BtrieveFileName.substr(0, entry.BtrieveFileName.find('.')).size(),
              entry.BtrieveFileName == "NEWEDITHIST" ? 11u : 8u);
    if (!kNameOnlyTables.count(entry.SQLTableName)) full.push_back(&def);
  }
  ASSERT_EQ(QelMasterTableDefs.size(), full.size());
  for (std::size_t i = 0; i < full.size(); ++i) {
    const TQelMasterTableDefRec& entry = QelMasterTableDefs[i];
    SCOPED_TRACE(entry.TableName);
    EXPECT_EQ(entry.TableName, full[i]->TableName);
    EXPECT_EQ(entry.FieldDefs, full[i]->FieldDefs.data());
    EXPECT_EQ(entry.Fields().size(), full[i]->FieldDefs.size());
    EXPECT_EQ(entry.IndexDefs, full[i]->IndexDefs.data());
    EXPECT_EQ(entry.Segments().size(), full[i]->IndexDefs.size());
  }
}

TEST(SchemaConsistency, UpgradeStepsNameExistingTablesAndColumns) {
  std::set<std::string_view> addedTables;
  for (const TQelDBModificationDefinitionRec& step : QelDBModificationDefs) {
    SCOPED_TRACE(std::string(step.TableName) + "." + std::string(step.ColumnName));
    const TQelDBTableDefinition* def = FindDefinition(step.TableName);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(step.Reserved, 0);
    if (step.Kind == kModificationTableAdded) {
      EXPECT_TRUE(addedTables.insert(step.TableName).second) << "table added twice";
      EXPECT_TRUE(step.ColumnName.empty());
      EXPECT_TRUE(step.DefaultValue.empty());
      EXPECT_EQ(step.LastOfGroup, 0);
    } else {
      EXPECT_EQ(step.Kind, kModificationColumnAdded);
      EXPECT_TRUE(HasColumn(*def, step.ColumnName));
      EXPECT_FALSE(step.DefaultValue.empty());
    }
  }
}

TEST(SchemaConsistency, WorkgroupTablesAndTheirDateColumnsExist) {
  for (const TTableHavingWGFieldsRec& entry : TablesHavingWGFields) {
    SCOPED_TRACE(entry.TableName);
    const TQelDBTableDefinition* def = FindDefinition(entry.TableName);
    ASSERT_NE(def, nullptr);
    EXPECT_TRUE(HasColumn(*def, "WG1"));
    EXPECT_EQ(entry.HasDateColumn == 1, !entry.DateColumn.empty());
    if (entry.HasDateColumn) {
      EXPECT_TRUE(HasColumn(*def, entry.DateColumn));
    }
  }
}

}  // namespace
}  // namespace korvane
