#include "foundation/sql/sql_clauses.h"

#include <algorithm>
#include <vector>

#include "foundation/core/format.h"
#include "foundation/text/number_text.h"
#include "foundation/collections/qel_lists.h"
#include "foundation/tables/sql_clause_tables.h"
#include "foundation/sql/sql_literals.h"

namespace korvane {
namespace {

using tables::AliasJoinConditions;
using tables::EmployeeFieldCatalogue;
using tables::TableAliases;

constexpr int MaxLevels = 7;

int LevelsInUse(int levels) { return std::clamp(levels, 0, MaxLevels); }

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) text += separator;
    text += parts[i];
  }
  return text;
}

// One formatted item per level 1..levels, joined.
template <typename Item>
std::string PerLevel(int levels, std::string_view separator, Item item) {
  std::vector<std::string> parts;
  for (int n = 1; n <= LevelsInUse(levels); ++n) parts.push_back(item(n));
  return Join(parts, separator);
}

std::string Str(std::string_view text) { return std::string(text); }

}  // namespace

IQelWorkgroupSelection::~IQelWorkgroupSelection() = default;

int EmployeeFieldIndex(std::int32_t id) { return EmployeeFieldCatalogue.IndexOf(id); }

std::string EmployeeFieldExpression(std::int32_t id) {
  return EmployeeFieldCatalogue.TextOf(id, &tables::EmployeeFieldCatalogueRow::expression);
}

std::string EmployeeFieldName(std::int32_t id) { return EmployeeFieldCatalogue.Text(id); }

std::string ExpressionAlias(std::string_view expression) {
  const std::size_t dot = expression.find('.');
  return dot == std::string_view::npos ? std::string() : Str(expression.substr(0, dot));
}

std::string TableNameToAlias(std::string_view tableName) {
  const auto* row = TableAliases.FindText(tableName, &tables::TableAliasesRow::table);
  return row ? Str(row->alias) : std::string();
}

std::string AliasToTableName(std::string_view alias) {
  const auto* row = TableAliases.FindText(alias, &tables::TableAliasesRow::alias);
  return row ? Str(row->table) : std::string();
}

std::string AliasJoinClause(std::string_view alias) {
  const auto* row = AliasJoinConditions.FindText(alias, &tables::AliasJoinConditionsRow::alias);
  return row ? Str(row->condition) : std::string();
}

std::string WorkgroupFieldList(int levels) {
  return PerLevel(levels, ", ", [](int n) { return Format("WG%d", n); });
}

std::string EmployeeWorkgroupFieldList(int levels) {
  return PerLevel(levels, ", ", [](int n) { return Format("E.WG%d", n); });
}

std::string AliasWorkgroupFieldList(std::string_view alias, int levels) {
  const std::string a(alias);
  return PerLevel(levels, ", ", [&](int n) { return Format("%s.WG%d", a.c_str(), n); });
}

std::string WorkgroupTablesList(int levels) {
  return PerLevel(levels, ", ", [](int n) { return Format("WORKGROUP%d W%d", n, n); });
}

std::string WorkgroupJoinClause(int levels) {
  if (LevelsInUse(levels) == 0) return {};
  return " (" + PerLevel(levels, " AND ", [](int n) { return Format("(E.WG%d=W%d.WGNUM)", n, n); }) + ")";
}

std::string UserAccessClause(AccessUser user, int levels, std::string_view condition, std::string_view alias) {
  const std::string c(condition);
  if (user.IsUnrestricted()) return c;
  if (!user.IsKnownUser()) return Format("(%s or (1=0))", c.c_str());
  const std::string a(alias);
  const std::string tests =
      "(" +
      PerLevel(levels, " AND ", [&](int n) { return Format("((U.WG%d=%s.WG%d) OR (U.WG%d=0))", n, a.c_str(), n, n); }) +
      ")";
  return Format("(%s or ((SELECT COUNT(*) FROM USERACCESS U WHERE (U.USERID=%d) AND %s)>0))", c.c_str(), user.UserId(),
                tests.c_str());
}

std::string UserAccessFilter(AccessUser user, int levels, std::uint32_t skipMask) {
  if (user.IsUnrestricted()) return "(1=1)";
  if (!user.IsKnownUser()) return "(1=0)";
  std::vector<std::string> tests;
  for (int n = 1; n <= LevelsInUse(levels); ++n)
    if (!(skipMask & (1u << (n - 1)))) tests.push_back(Format("((U.WG%d=E.WG%d) OR (U.WG%d=0))", n, n, n));
  const std::string list = tests.empty() ? std::string() : " AND (" + Join(tests, " AND ") + ")";
  return Format("((SELECT COUNT(*) FROM USERACCESS U WHERE (U.USERID=%d)%s)>0)", user.UserId(), list.c_str());
}

bool WorkgroupLevelInMask(int level, std::uint32_t mask) {
  if (level < 1 || level > MaxLevels) return true;
  return (mask & (1u << (level - 1))) != 0;
}

std::string BuildWorkgroupFilter(std::string_view alias, std::uint32_t levelMask, IQelSimpleList& items, int levels) {
  const std::string a(alias);
  std::vector<std::string> groups;
  for (int n = 1; n <= LevelsInUse(levels); ++n) {
    if (!WorkgroupLevelInMask(n, levelMask)) continue;
    std::vector<std::string> terms;
    for (std::int32_t i = 0; i < items.Count(); ++i) {
      const auto item = Supports<IQelWorkgroupSelection>(items.GetItem(i));
      if (!item || static_cast<std::int16_t>(item->GetLEVEL()) != n) continue;
      const std::int32_t number = item->GetWGNUM();
      terms.push_back(a.empty() ? Format("(WG%d=%d)", n, number) : Format("(%s.WG%d=%d)", a.c_str(), n, number));
    }
    if (!terms.empty()) groups.push_back("(" + Join(terms, " or ") + ")");
  }
  return groups.empty() ? std::string() : "(" + Join(groups, " and ") + ")";
}

std::string BuildWorkgroupSetsFilter(std::span<const TWGSetArray> sets, std::string_view alias, bool allowZero,
                                     int extraLevels) {
  std::string prefix(alias);
  if (!prefix.empty() && prefix.back() != '.') prefix += '.';
  const int examined = 3 + std::clamp(extraLevels, 0, 4);
  std::vector<std::string> setTerms;
  for (const TWGSetArray& set : sets) {
    std::vector<std::string> terms;
    for (int n = 1; n <= examined; ++n) {
      const int number = set[static_cast<std::size_t>(n - 1)];
      if (number == 0) continue;
      const char* p = prefix.c_str();
      terms.push_back(allowZero ? Format("((%sWG%d=%d) or (%sWG%d=0))", p, n, number, p, n)
                                : Format("(%sWG%d=%d)", p, n, number));
    }
    setTerms.push_back(terms.empty() ? "(1=1)" : "(" + Join(terms, " and ") + ")");
  }
  return setTerms.empty() ? std::string() : " and (" + Join(setTerms, " or ") + ")";
}

std::string SQLMinutesOfDay(std::string_view expression) {
  const std::string e(expression);
  return Format("((datepart(hour,%s)*60)+datepart(minute,%s))", e.c_str(), e.c_str());
}

std::string QuoteSQLText(std::string_view text) { return ConnectedSQLLiterals()->Text(text); }

std::string VariantToSQLText(const Variant& value) { return ConnectedSQLLiterals()->Value(value); }

}  // namespace korvane
