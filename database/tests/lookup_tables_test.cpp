// The lookup tables on a database file: every table's built-in rows exactly,
// names in name order, the next number after the highest, and finding by
// number.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "database/base_list.h"
#include "database/tables/lookups.h"
#include "database/tables/qel_complete.h"
#include "database/tests/test_connection.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::Rows;
using testing::TempDatabase;

class LookupTables : public ::testing::Test {
 protected:
  void SetUp() override { connection_ = testing::Connected(database_); }

  template <class Table>
  std::vector<std::string> Defaults(const std::string& columns) {
    auto table = testing::TableOn<Table>(connection_);
    EXPECT_TRUE(table->CreateDefaults());
    EXPECT_TRUE(table->CreateDefaults()) << "a second run starts from an empty table";
    return Rows(*connection_, "SELECT " + columns + " FROM " + table->GetTableName() + " ORDER BY UNIQUEID");
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_;
};

TEST_F(LookupTables, EachTableHoldsItsBuiltInRowsExactly) {
  EXPECT_EQ(Defaults<TQelStatusTypesTable>("NUM, NAME"), (std::vector<std::string>{"0|Full Time", "1|Part Time"}));
  EXPECT_EQ(Defaults<TQelActiveStatusTypesTable>("NUM, NAME"),
            (std::vector<std::string>{"1| Normal", "2|Probation", "3|Training"}));
  EXPECT_EQ(Defaults<TQelTerminatedStatusTypesTable>("NUM, NAME"),
            (std::vector<std::string>{"1|Permanent", "2|On Leave", "3|Disciplinary Action"}));
  EXPECT_EQ(Defaults<TQelActivationConditionsTable>("NUM, NAME, STATUS"),
            (std::vector<std::string>{"1|Normal|0", "2|Probation|0", "3|Training|0", "0|Undefined|1", "4|Permanent|1",
                                      "5|On Leave|1", "6|Disiplinary Action|1"}));
  EXPECT_EQ(Defaults<TQelActivationTypesTable>("NUM, NAME"), (std::vector<std::string>{"0|Active", "1|Terminated"}));
  EXPECT_EQ(Defaults<TQelPayTypesTable>("NUM, NAME"), (std::vector<std::string>{"0|Hourly", "1|Salaried"}));
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM STATUSTYPES WHERE CREATED IS NULL"),
            std::vector<std::string>{"0"});
}

TEST_F(LookupTables, NamesComeInNameOrderAndTypeListsCarryNoKey) {
  auto payTypes = testing::TableOn<TQelPayTypesTable>(connection_);
  testing::TextNumberList names;
  EXPECT_FALSE(payTypes->LoadNames(&names));
  EXPECT_TRUE(names.items.empty());
  ASSERT_TRUE(payTypes->CreateDefaults());
  auto extra = payTypes->NewEntry();
  extra->SetNUM(2);
  extra->SetNAME("Commission");
  ASSERT_TRUE(extra->InsertFast());
  ASSERT_TRUE(payTypes->LoadNames(&names));
  EXPECT_EQ(names.items, (std::vector<std::string>{"Commission=2", "Hourly=0", "Salaried=1"}));
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(payTypes->LoadAll(list));
  ASSERT_EQ(list->Count(), 3);
  auto first = IntfCast<IQelPayTypeEntry>(list->GetItem(0));
  EXPECT_EQ(first->GetNAME(), "Commission");
  EXPECT_EQ(first->GetUniqueID(), 0) << "only NAME and NUM were selected";
}

TEST_F(LookupTables, ANewNamedRowTakesTheNumberAfterTheHighest) {
  auto statusTypes = testing::TableOn<TQelStatusTypesTable>(connection_);
  EXPECT_EQ(statusTypes->NewNamedEntry()->GetNUM(), 1) << "an empty table";
  auto plain = statusTypes->NewEntry();
  EXPECT_NE(testing::MessageOf([&] { plain->GetNAME(); }), "(nothing raised)") << "a plain new row has no values";

  auto actions = testing::TableOn<TQelCorrectiveActionsTable>(connection_);
  auto seventh = actions->NewEntry();
  seventh->SetNUM(7);
  ASSERT_TRUE(seventh->InsertFast());
  auto next = actions->NewEntry();
  EXPECT_EQ(next->GetNUM(), 8);
  EXPECT_EQ(next->GetNAME(), "New Corrective Action");
  EXPECT_EQ(std::trunc(next->GetCREATED()), std::trunc(Now()));

  auto skills = testing::TableOn<TQelSkillsTable>(connection_);
  auto skill = skills->NewNamedEntry();
  EXPECT_EQ(skill->GetNAME(), "New Skill");
  EXPECT_EQ(skill->GetABB(), "");
  std::int32_t highest = -1;
  ASSERT_TRUE(skills->GetMaxNum(highest));
  EXPECT_EQ(highest, 0);

  ASSERT_TRUE(statusTypes->CreateDefaults());
  std::shared_ptr<IQelStatusTypeEntry> found;
  ASSERT_TRUE(statusTypes->FindByNum(1, found));
  EXPECT_EQ(found->GetNAME(), "Part Time");
  EXPECT_FALSE(statusTypes->FindByNum(5, found));
}

TEST(LookupTablesObject, TheComprehensiveObjectHandsOutEachOnce) {
  auto complete = CreateQelComplete();
  EXPECT_EQ(complete->GetStatusTypesTable(), complete->GetStatusTypesTable());
  EXPECT_EQ(complete->GetPayTypesTable()->GetTableName(), "PAYTYPES");
  EXPECT_EQ(complete->GetActivationConditionsTable()->GetTableName(), "ACTIVECONDITIONS");
}

}  // namespace
}  // namespace korvane
