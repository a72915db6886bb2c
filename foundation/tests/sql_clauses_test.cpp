#include "foundation/sql/sql_clauses.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/time/datetime.h"
#include "foundation/text/locale_settings.h"
#include "foundation/collections/qel_lists.h"
#include "foundation/core/variant.h"

namespace korvane {
namespace {

TEST(SqlCatalogue, FieldsAliasesAndJoins) {
  EXPECT_EQ(EmployeeFieldExpression(2), "E.LASTNAME+', '+E.FIRSTNAME+' '+E.INITIAL");
  EXPECT_EQ(EmployeeFieldExpression(0), "");
  EXPECT_EQ(EmployeeFieldExpression(67), "");
  EXPECT_EQ(EmployeeFieldName(48), "Workgroup 5 Number");
  EXPECT_EQ(EmployeeFieldExpression(56), "W7.CODE");
  EXPECT_EQ(EmployeeFieldName(66), "Workgroup Supervisor Name");
  EXPECT_EQ(EmployeeFieldName(99), "");
  EXPECT_EQ(EmployeeFieldIndex(1), 0);
  EXPECT_EQ(EmployeeFieldIndex(66), 65);
  EXPECT_EQ(EmployeeFieldIndex(-1), -1);

  EXPECT_EQ(ExpressionAlias("left(E.LASTNAME,1)"), "left(E");
  EXPECT_EQ(ExpressionAlias("UO.FRIENDLYNAME"), "UO");
  EXPECT_EQ(ExpressionAlias("GETDATE()"), "");

  EXPECT_EQ(TableNameToAlias("EMPLOYEES"), "E");
  EXPECT_EQ(TableNameToAlias("employees"), "");
  EXPECT_EQ(TableNameToAlias("WORKGROUP7"), "W7");
  EXPECT_EQ(TableNameToAlias("USERS"), "U");  // the access alias comes first
  EXPECT_EQ(AliasToTableName("CTG"), "CONTROLGROUPS");
  EXPECT_EQ(AliasToTableName("ctg"), "");

  // Every alias that joins has a table, and its join names it.
  for (const char* alias : {"HR", "HC", "S",  "W1", "W7", "PC", "SP",  "CG", "ST",  "PT",  "UO",  "A", "AC",
                            "GS", "PD", "JA", "JT", "JG", "JS", "JSH", "AA", "PDS", "PAR", "CTG", "TC"}) {
    SCOPED_TRACE(alias);
    EXPECT_NE(AliasToTableName(alias), "");
    EXPECT_NE(AliasJoinClause(alias).find(std::string(alias) + "."), std::string::npos);
  }
  EXPECT_EQ(AliasToTableName("UO"), "USERS");
  EXPECT_EQ(AliasJoinClause("UO"), "(WV.USERID=UO.UNIQUEID)");
  EXPECT_EQ(AliasJoinClause("AC"), "(E.ACTIVECONDITION=AC.NUM)");
  EXPECT_EQ(AliasJoinClause("AA"), "((E.ACTIVESTATUS=AA.STATUS) AND (E.ACTIVECONDITION=AA.NUM))");
  EXPECT_EQ(AliasJoinClause("E"), "");
}

TEST(SqlWorkgroupLists, PerLevelTexts) {
  EXPECT_EQ(WorkgroupFieldList(3), "WG1, WG2, WG3");
  EXPECT_EQ(EmployeeWorkgroupFieldList(2), "E.WG1, E.WG2");
  EXPECT_EQ(AliasWorkgroupFieldList("S", 1), "S.WG1");
  EXPECT_EQ(WorkgroupTablesList(2), "WORKGROUP1 W1, WORKGROUP2 W2");
  EXPECT_EQ(WorkgroupJoinClause(2), " ((E.WG1=W1.WGNUM) AND (E.WG2=W2.WGNUM))");
  EXPECT_EQ(WorkgroupFieldList(9), "WG1, WG2, WG3, WG4, WG5, WG6, WG7");  // no level past 7
  for (int levels : {0, -3}) {
    SCOPED_TRACE(levels);
    EXPECT_EQ(WorkgroupFieldList(levels), "");
    EXPECT_EQ(AliasWorkgroupFieldList("E", levels), "");
    EXPECT_EQ(WorkgroupTablesList(levels), "");
    EXPECT_EQ(WorkgroupJoinClause(levels), "");
  }
}

TEST(SqlUserAccess, ClauseAdmitsConditionOrAccessRowsAndFailsClosedForUnknownUsers) {
  EXPECT_EQ(UserAccessClause(AccessUser::Unrestricted(), 2, "C", "E"), "C");
  EXPECT_EQ(UserAccessClause(AccessUser::Restricted(5), 2, "C", "E"),
            "(C or ((SELECT COUNT(*) FROM USERACCESS U WHERE (U.USERID=5) AND (((U.WG1=E.WG1) OR (U.WG1=0)) AND "
            "((U.WG2=E.WG2) OR (U.WG2=0))))>0))");
  EXPECT_EQ(UserAccessClause(AccessUser::Restricted(12), 1, "(S.FLAGS=0)", "S"),
            "((S.FLAGS=0) or ((SELECT COUNT(*) FROM USERACCESS U WHERE (U.USERID=12) AND "
            "(((U.WG1=S.WG1) OR (U.WG1=0))))>0))");
  // A missing user (id 0 not vouched for as an administrator) sees only what the condition admits.
  EXPECT_EQ(UserAccessClause(AccessUser::Restricted(0), 2, "C", "E"), "(C or (1=0))");
  EXPECT_EQ(UserAccessClause(AccessUser::Restricted(-1), 2, "C", "E"), "(C or (1=0))");
}

TEST(SqlUserAccess, FilterTestsLevelsOutsideTheSkipMask) {
  EXPECT_EQ(UserAccessFilter(AccessUser::Restricted(5), 3, 2),
            "((SELECT COUNT(*) FROM USERACCESS U WHERE (U.USERID=5) AND (((U.WG1=E.WG1) OR (U.WG1=0)) AND "
            "((U.WG3=E.WG3) OR (U.WG3=0))))>0)");
  EXPECT_EQ(UserAccessFilter(AccessUser::Restricted(5), 2, 3),
            "((SELECT COUNT(*) FROM USERACCESS U WHERE (U.USERID=5))>0)");
  EXPECT_EQ(UserAccessFilter(AccessUser::Unrestricted(), 3, 0), "(1=1)");
  EXPECT_EQ(UserAccessFilter(AccessUser::Restricted(0), 3, 0), "(1=0)");
}

class Selection : public IQelWorkgroupSelection {
 public:
  Selection(std::int32_t level, std::int32_t number) : level_(level), number_(number) {}
  std::int32_t GetLEVEL() override { return level_; }
  std::int32_t GetWGNUM() override { return number_; }

 private:
  std::int32_t level_, number_;
};

class NotASelection : public IInterface {};

TEST(SqlWorkgroupFilters, LevelMaskAndSelectionList) {
  for (int level : {0, 8, -1}) EXPECT_TRUE(WorkgroupLevelInMask(level, 0)) << level;
  EXPECT_TRUE(WorkgroupLevelInMask(3, 4));
  EXPECT_FALSE(WorkgroupLevelInMask(2, 4));

  auto items = std::make_shared<TQelSimpleList>();
  items->Add(std::make_shared<Selection>(2, 40));
  items->Add(std::make_shared<Selection>(1, 7));
  items->Add(std::make_shared<NotASelection>());
  items->Add(std::make_shared<Selection>(1, 9));
  items->Add(std::make_shared<Selection>(3, 5));
  items->Add(nullptr);
  EXPECT_EQ(BuildWorkgroupFilter("E", 0x3, *items, 7), "(((E.WG1=7) or (E.WG1=9)) and ((E.WG2=40)))");
  EXPECT_EQ(BuildWorkgroupFilter("", 0x7F, *items, 2), "(((WG1=7) or (WG1=9)) and ((WG2=40)))");
  EXPECT_EQ(BuildWorkgroupFilter("E", 0x8, *items, 7), "");
  EXPECT_EQ(BuildWorkgroupFilter("E", 0x7F, *std::make_shared<TQelSimpleList>(), 7), "");
}

TEST(SqlWorkgroupFilters, SetsFilter) {
  const TWGSetArray first{3, 0, 7, 0, 0, 0, 0};
  const TWGSetArray second{0, 2, 0, 0, 9, 0, 0};
  const TWGSetArray any{};
  struct Case {
    std::vector<TWGSetArray> sets;
    const char* alias;
    bool allowZero;
    int extra;
    const char* expected;
  };
  const Case cases[] = {
      {{first}, "E", false, 0, " and (((E.WG1=3) and (E.WG3=7)))"},
      {{first}, "E.", true, 0, " and ((((E.WG1=3) or (E.WG1=0)) and ((E.WG3=7) or (E.WG3=0))))"},
      {{first, second}, "", false, 2, " and (((WG1=3) and (WG3=7)) or ((WG2=2) and (WG5=9)))"},
      {{second}, "", false, 0, " and (((WG2=2)))"},              // level 5 is not examined
      {{second}, "", false, 9, " and (((WG2=2) and (WG5=9)))"},  // at most seven levels
      {{any, first}, "E", false, 0, " and ((1=1) or ((E.WG1=3) and (E.WG3=7)))"},
      {{}, "E", false, 4, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(BuildWorkgroupSetsFilter(c.sets, c.alias, c.allowZero, c.extra), c.expected);
  }
}

TEST(SqlValues, ExpressionsQuotingAndValueTexts) {
  EXPECT_EQ(SQLMinutesOfDay("T.PUNCH"), "((datepart(hour,T.PUNCH)*60)+datepart(minute,T.PUNCH))");
  EXPECT_EQ(QuoteSQLText("O'Brien's"), "O''Brien''s");

  // A locale with other separators must not reach SQL text.
  LocaleSettings german;
  german.DecimalSeparator = ',';
  german.DateSeparator = '.';
  german.TimeSeparator = '.';
  ScopedLocale locale(german);

  const TDateTime noon = EncodeDate(2024, 3, 9) + EncodeTime(12, 0, 0, 0);
  struct Case {
    const char* name;
    Variant value;
    const char* expected;
  };
  const Case cases[] = {
      {"text", Variant("O'Brien"), "O''Brien"},
      {"true", Variant(true), "1"},
      {"false", Variant(false), "0"},
      {"small", Variant(std::int16_t{-12}), "-12"},
      {"byte", Variant(std::uint8_t{200}), "200"},
      {"integer", Variant(std::int32_t{123456}), "123456"},
      {"int64", Variant(std::int64_t{9000000000}), "9000000000"},
      {"double", Variant(1.5), "1.5"},
      {"third", Variant(1.0 / 3), "0.333333333333333"},
      {"huge", Variant(1e20), "1E+20"},
      {"single", Variant(0.25f), "0.25"},
      {"currency", Variant(Currency{-12345}), "-1.2345"},
      {"date", Variant::FromDate(noon), "2024-03-09 12:00:00.000"},
      {"date ms", Variant::FromDate(noon + EncodeTime(0, 0, 1, 250)), "2024-03-09 12:00:01.250"},
      {"bytes", Variant::FromBytes({0x0A, 0xFF, 0x00}), "0x0AFF00"},
      {"array", Variant::FromArray({Variant(std::int32_t{1}), Variant(std::int32_t{171})}), "0x01AB"},
      {"null", Variant::Null(), ""},
      {"empty", Variant(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VariantToSQLText(c.value), c.expected);
  }
}

}  // namespace
}  // namespace korvane
