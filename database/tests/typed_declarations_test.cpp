// Every typed table declaration held against the schema: the tables and
// columns it names exist, each property's type fits its column, property
// names follow the naming rule, and the comprehensive object reaches every
// schema table.
#include "database/tables/typed_declarations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "database/field_kinds.h"
#include "database/schema_data.h"
#include "database/tables/qel_complete.h"
#include "foundation/text/text.h"

namespace korvane {
namespace {

const TQelDBTableDefinition* FindDeclaredDefinition(std::string_view name) {
  for (const TQelDBTableDefinition& definition : QelTableDefinitions)
    if (definition.TableName == name) return &definition;
  return nullptr;
}

const TTypedTableDecl* FindTableDecl(std::string_view tableClass) {
  for (const TTypedTableDecl& table : TypedTableDecls)
    if (table.TableClass == tableClass) return &table;
  return nullptr;
}

bool DeclaresColumn(const TQelDBTableDefinition& definition, std::string_view column) {
  return std::any_of(definition.FieldDefs.begin(), definition.FieldDefs.end(),
                     [&](const TQelDBFieldDefRec& field) { return field.Name == column; });
}

// The field kinds a property of each value type may stand on.
bool KindFits(typed::ValueType type, std::int32_t kind, bool onTextColumn) {
  using namespace field_kind;
  const bool integer = (kind >= Integer1 && kind <= Integer8) || (kind >= Unsigned1 && kind <= Unsigned8);
  const bool text = (kind >= FixedString && kind <= VarString) || kind == LongText;
  switch (type) {
    case typed::ValueType::Integer:
    case typed::ValueType::SmallInt:
      return integer || (onTextColumn && text);
    case typed::ValueType::Text:
      return text;
    case typed::ValueType::DateTime:
      return (kind >= Date && kind <= TimeStamp) || kind == Stamp;
    case typed::ValueType::Float:
      return kind == Float4 || kind == Float8;
    case typed::ValueType::Boolean:
      return kind == Logical;
    case typed::ValueType::Binary:
      return kind == Binary || kind == LongBinary;
  }
  return false;
}

TEST(TypedDeclarations, EveryDeclarationMatchesTheSchema) {
  ASSERT_FALSE(TypedTableDecls.empty());
  std::set<std::string_view> tables;
  for (const TTypedTableDecl& table : TypedTableDecls) {
    SCOPED_TRACE(std::string(table.TableClass));
    EXPECT_TRUE(tables.insert(table.SQLTable).second) << "one class per table";
    const TQelDBTableDefinition* definition = FindDeclaredDefinition(table.SQLTable);
    ASSERT_NE(definition, nullptr);
    EXPECT_TRUE(table.TableClass.starts_with("TQel") && table.TableClass.ends_with("Table"));
    EXPECT_TRUE(table.EntryClass.starts_with("TQel") && table.EntryClass.ends_with("Entry"));
    for (int level = 1; level <= 7; ++level) {
      const std::string wg = "WG" + std::to_string(level);
      if (table.Base == TTypedBase::WG || table.Base == TTypedBase::PrevWG) {
        EXPECT_TRUE(DeclaresColumn(*definition, wg)) << wg;
      }
      if (table.Base == TTypedBase::PrevWG) {
        EXPECT_TRUE(DeclaresColumn(*definition, "PREV" + wg)) << wg;
      }
    }
  }

  std::set<std::pair<std::string_view, std::string_view>> columns;
  for (const TTypedPropertyDecl& property : TypedPropertyDecls) {
    SCOPED_TRACE(std::string(property.TableClass) + "." + std::string(property.Property));
    const TTypedTableDecl* table = FindTableDecl(property.TableClass);
    ASSERT_NE(table, nullptr);
    const TQelDBTableDefinition& definition = *FindDeclaredDefinition(table->SQLTable);
    ASSERT_GE(property.Position, 0);
    ASSERT_LT(static_cast<std::size_t>(property.Position), definition.FieldDefs.size());
    const TQelDBFieldDefRec& field = definition.FieldDefs[static_cast<std::size_t>(property.Position)];
    EXPECT_EQ(field.Name, property.Column);
    const std::int32_t kind = FieldKindForSchemaType(field.SchemaType, field.Size).FieldKind;
    EXPECT_FALSE(field_kind::IsAutoInc(kind)) << "the key has no typed property";
    EXPECT_TRUE(KindFits(property.Type, kind, property.OnTextColumn)) << "field kind " << kind;
    if (!property.NamedApart) {
      EXPECT_EQ(AsciiUpperCase(property.Property), property.Column) << "named after its column in mixed case";
    }
    EXPECT_TRUE(property.Property[0] >= 'A' && property.Property[0] <= 'Z');
    EXPECT_TRUE(columns.insert({property.TableClass, property.Column}).second) << "one property per column";
  }
}

TEST(TypedDeclarations, TheComprehensiveObjectReachesEverySchemaTable) {
  ASSERT_EQ(QelTableAccessors.size(), QelTableDefinitions.size());
  std::size_t typed = 0;
  for (std::size_t i = 0; i < QelTableAccessors.size(); ++i) {
    const TQelTableAccessor& accessor = QelTableAccessors[i];
    SCOPED_TRACE(std::string(accessor.TableName));
    EXPECT_EQ(accessor.TableName, QelTableDefinitions[i].TableName) << "catalogue order";
    const bool declared = std::any_of(TypedTableDecls.begin(), TypedTableDecls.end(),
                                      [&](const TTypedTableDecl& t) { return t.SQLTable == accessor.TableName; });
    EXPECT_EQ(accessor.Get != nullptr, declared);
    typed += declared ? 1 : 0;
  }
  EXPECT_EQ(typed, TypedTableDecls.size());
}

}  // namespace
}  // namespace korvane
