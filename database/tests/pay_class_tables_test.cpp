// Pay classes and their benefit tables on a database file: the default pay
// class, the two ways of numbering a new one, and the class benefits'
// replace as a whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/base_list.h"
#include "database/tables/pay_classes.h"
#include "database/tables/qel_complete.h"
#include "database/tests/test_connection.h"

namespace korvane {
namespace {

using testing::MessageOf;
using testing::Rows;
using testing::TempDatabase;

class PayClassTables : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ = testing::Connected(database_);
    classes_ = testing::TableOn<TQelPayClassTable>(connection_);
  }

  void StoreClasses(std::initializer_list<int> numbers) {
    for (int number : numbers) {
      auto row = classes_->NewEntry();
      row->SetPAYCLASSNUM(number);
      row->SetNAME("Class " + std::string(1, static_cast<char>('Z' - number)));
      ASSERT_TRUE(row->InsertFast());
    }
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_;
  std::shared_ptr<TQelPayClassTable> classes_;
};

TEST_F(PayClassTables, TheDefaultPayClass) {
  StoreClasses({4, 7});
  ASSERT_TRUE(classes_->CreateDefaults());
  EXPECT_EQ(Rows(*connection_,
                 "SELECT PAYCLASSNUM, NAME, LUNCLASS, JOBCLASS, ACCRUALCLASS, CL3CLASS, CL4CLASS, CL5CLASS FROM "
                 "PAYCLASSES"),
            std::vector<std::string>{"1|New Pay Class|1|1|1|NULL|NULL|NULL"});
}

TEST_F(PayClassTables, AGapIsReusedWhileTheNewNamedRowFollowsTheHighest) {
  EXPECT_EQ(classes_->NextPayClassNum(), 1);
  std::int32_t highest = -1;
  ASSERT_TRUE(classes_->GetMaxNum(highest));
  EXPECT_EQ(highest, 0);
  StoreClasses({1, 2, 4});
  EXPECT_EQ(classes_->NextPayClassNum(), 3);
  auto named = classes_->NewNamedEntry();
  EXPECT_EQ(named->GetPAYCLASSNUM(), 5);
  EXPECT_EQ(named->GetCL5CLASS(), 1);
  EXPECT_EQ(named->GetNAME(), "New Pay Class");

  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(classes_->LoadAllByName(list));
  EXPECT_EQ(IntfCast<IQelPayClassEntry>(list->GetItem(0))->GetPAYCLASSNUM(), 4) << "Class V first";
  ASSERT_TRUE(classes_->LoadAllByNumber(list));
  EXPECT_EQ(IntfCast<IQelPayClassEntry>(list->GetItem(0))->GetPAYCLASSNUM(), 1);
  std::shared_ptr<IQelPayClassEntry> found;
  ASSERT_TRUE(classes_->FindByNum(2, found));
  EXPECT_FALSE(classes_->FindByNum(3, found));

  connection_->Execute("DROP TABLE PAYCLASSES");
  EXPECT_NE(MessageOf([&] { classes_->NextPayClassNum(); }), "(nothing raised)");
}

TEST_F(PayClassTables, NamesComeInNumberOrder) {
  StoreClasses({2, 1});
  testing::TextNumberList names;
  ASSERT_TRUE(classes_->LoadNames(&names));
  EXPECT_EQ(names.items, (std::vector<std::string>{"Class Y=1", "Class X=2"}));
}

TEST_F(PayClassTables, ClassBenefitsAreReplacedAsAWhole) {
  auto benefits = testing::TableOn<TQelClassBenefitsTable>(connection_);
  TQelBaseList first;
  for (int benefit : {3, 1}) {
    auto row = benefits->NewEntry();
    row->SetCLASS(2);
    row->SetBENEFIT(benefit);
    first.Add(row);
  }
  ASSERT_TRUE(benefits->ReplaceForClass(2, first));
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(benefits->ListForClass(2, list));
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(IntfCast<IQelClassBenefitsEntry>(list->GetItem(0))->GetBENEFIT(), 1);
  if (!ado::testing::OnPostgres()) {
    // A row of a table that does not exist: its insert fails and the class keeps its benefits.
    auto missing = std::make_shared<TQelPayDesSummsTable>();
    missing->SetConnection(connection_);
    TQelBaseList second;
    second.Add(benefits->NewEntry());
    second.Add(missing->NewEntry());
    EXPECT_NE(MessageOf([&] { benefits->ReplaceForClass(2, second); }), "(nothing raised)");
    EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM CLASSBENEFITS WHERE CLASS = 2"), std::vector<std::string>{"2"});
  }
  TQelBaseList none;
  ASSERT_TRUE(benefits->ReplaceForClass(2, none));
  ASSERT_TRUE(benefits->ListAll(list));
  EXPECT_EQ(list->Count(), 0);
}

TEST_F(PayClassTables, NewRowsOfTheSmallTables) {
  auto payDes = testing::TableOn<TQelBenefitPayDesTable>(connection_);
  auto row = payDes->NewEntry();
  EXPECT_EQ(row->GetCLASS(), 1);
  EXPECT_FALSE(row->GetISDEFAULT());
  row->SetBENEFIT(6);
  row->SetPAYDESNUM(9);
  ASSERT_TRUE(row->Save());
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(payDes->ListForClassAndBenefit(1, 5, list));
  EXPECT_EQ(list->Count(), 0);
  ASSERT_TRUE(payDes->ListForClassAndBenefit(1, 6, list));
  EXPECT_EQ(list->Count(), 1);
  ASSERT_TRUE(payDes->DeleteForClass(1));
  ASSERT_TRUE(payDes->ListAll(list));
  EXPECT_EQ(list->Count(), 0);

  auto summations = testing::TableOn<TQelPayDesSummsTable>(connection_);
  auto sum = summations->NewEntry();
  EXPECT_EQ(sum->GetCLASS() * 1000 + sum->GetDESTPAYDES() + sum->GetSOURCEPAYDES() + sum->GetFORMULA(), 1000);
  std::shared_ptr<IQelPayDesSummsEntry> found;
  EXPECT_FALSE(summations->FindByUniqueID(77, found));
}

TEST(PayClassTablesObject, TheComprehensiveObjectHandsOutEachOnce) {
  auto complete = CreateQelComplete();
  EXPECT_EQ(complete->GetPayClassTable(), complete->GetPayClassTable());
  EXPECT_EQ(complete->GetPayDesSummsTable()->GetTableName(), "PAYDESSUMMS");
  EXPECT_EQ(complete->GetBenefitPayDesTable()->GetTableName(), "BENEFITPAYDES");
  EXPECT_EQ(complete->GetClassBenefitsTable()->GetTableName(), "CLASSBENEFITS");
}

}  // namespace
}  // namespace korvane
