// Parameter classes, class parameters and static data on a database file;
// the pay-period classes read from their stored records; the pay-period
// object's text form.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/base_list.h"
#include "database/pay_period_info.h"
#include "database/tables/parameters.h"
#include "database/tables/qel_complete.h"
#include "database/tests/test_connection.h"
#include "foundation/collections/qel_lists.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::MessageOf;
using testing::Rows;
using testing::TempDatabase;

std::vector<std::uint8_t> FromHex(std::string_view hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

class ParameterTables : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ = testing::Connected(database_);
    parameters_ = testing::TableOn<TQelParameterTable>(connection_);
  }

  void StoreClass(int classType, int number, const std::string& name, const std::vector<std::uint8_t>& record = {}) {
    auto row = parameters_->NewEntry();
    row->SetCLASSTYPE(classType);
    row->SetCLASSNUM(number);
    row->SetCLASSNAME(name);
    row->SetRECVER(0);
    row->SetRECLEN(static_cast<std::int32_t>(record.size()));
    row->WriteRECDATA(record);
    ASSERT_TRUE(row->InsertFast());
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_;
  std::shared_ptr<TQelParameterTable> parameters_;
};

TEST_F(ParameterTables, TheFifteenDefaultClasses) {
  StoreClass(9, 9, "old");
  ASSERT_TRUE(parameters_->CreateDefaults());
  const std::vector<std::string> rows =
      Rows(*connection_, "SELECT CLASSTYPE, CLASSNUM, CLASSNAME, RECLEN FROM PARAMETERS ORDER BY CLASSTYPE");
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_EQ(rows[0], "1|0|A New Class|4096");
  EXPECT_EQ(rows[1], "2|0|A New Class|4096");
  EXPECT_EQ(rows[2], "3|1|A New Class|4096");
  EXPECT_EQ(rows[14], "15|1|A New Class|4096");
  std::shared_ptr<IQelParameterEntry> row;
  ASSERT_TRUE(parameters_->FindByTypeAndNumber(15, 1, row));
  EXPECT_EQ(row->GetRECDATASize(), 4096);
  EXPECT_EQ(row->GetRECDATA().AsBytes(), std::vector<std::uint8_t>(4096, 0));
}

TEST_F(ParameterTables, NumbersFillTheFirstGapOrFollowTheHighest) {
  EXPECT_EQ(parameters_->NextClassNumForClassType(4), 1);
  for (int number : {1, 2, 4}) StoreClass(4, number, "Class " + std::to_string(number));
  StoreClass(5, 3, "Other type");
  EXPECT_EQ(parameters_->NextClassNumForClassType(4), 3);
  EXPECT_TRUE(parameters_->ClassExists(4, 2));
  EXPECT_FALSE(parameters_->ClassExists(4, 3));

  auto classes = testing::TableOn<TQelClassParamTable>(connection_);
  EXPECT_EQ(classes->NextClassNum(4), 1);
  for (int number : {1, 2, 4}) {
    auto row = classes->NewEntry();
    row->SetCLASSTYPE(4);
    row->SetCLASSNUM(number);
    ASSERT_TRUE(row->InsertFast());
  }
  EXPECT_EQ(classes->NextClassNum(4), 5);

  testing::TextNumberList names;
  ASSERT_TRUE(parameters_->LoadClassNameList(4, &names));
  EXPECT_EQ(names.items, (std::vector<std::string>{"Class 1=1", "Class 2=2", "Class 4=4"}));
  EXPECT_FALSE(parameters_->LoadClassNameList(12, &names));
  EXPECT_TRUE(names.items.empty());

  connection_->Execute("DROP TABLE PARAMETERS");
  EXPECT_NE(MessageOf([&] { parameters_->NextClassNumForClassType(4); }), "(nothing raised)");
}

// Two pay-period class records: a whole one whose period runs from
// 2015-01-01 to 2015-01-14 and is posted on 2015-01-20, and one cut short
// after its current start.
constexpr const char* kBiweekly =
    "0000000000000000"
    "2b500200"   // next post     2015-01-20
    "0a500200"   // previous start 2014-12-18
    "17500200"   // previous end   2014-12-31
    "18500200"   // current start  2015-01-01
    "25500200"   // current end    2015-01-14
    "26500200"   // next start     2015-01-15
    "33500200";  // next end       2015-01-28
constexpr const char* kShort =
    "0000000000000000"
    "25500200"
    "00000000"
    "00000000"
    "18500200";

TEST_F(ParameterTables, PayPeriodClassesComeFromTheirRecords) {
  std::vector<std::uint8_t> whole = FromHex(kBiweekly);
  whole.resize(1036, 0);
  StoreClass(6, 1, "Biweekly", whole);
  StoreClass(6, 2, "Cut short", FromHex(kShort));
  StoreClass(6, 3, "No record");
  StoreClass(5, 4, "Not a pay period", whole);
  std::shared_ptr<IQelSimpleList> list;
  ASSERT_TRUE(parameters_->LoadPayPeriodClasses(list));
  ASSERT_EQ(list->Count(), 3);

  auto biweekly = IntfCast<IQelPayPeriodInfo>(list->GetItem(0));
  EXPECT_EQ(biweekly->GetCurrStart(), EncodeDate(2015, 1, 1));
  EXPECT_EQ(biweekly->GetCurrEnd(), EncodeDate(2015, 1, 14));
  EXPECT_EQ(biweekly->GetPrevStart(), EncodeDate(2014, 12, 18));
  EXPECT_EQ(biweekly->GetNextEnd(), EncodeDate(2015, 1, 28));
  EXPECT_EQ(biweekly->GetNextPost(), EncodeDate(2015, 1, 20));
  EXPECT_EQ(biweekly->GetLC_PayPeriodLength(), 14);
  EXPECT_TRUE(biweekly->GetPosted());
  EXPECT_EQ(biweekly->GetPayClassNum(), 1);
  std::string name;
  biweekly->GetPayClassName(name);
  EXPECT_EQ(name, "Biweekly");

  auto cut = IntfCast<IQelPayPeriodInfo>(list->GetItem(1));
  EXPECT_EQ(cut->GetCurrStart(), EncodeDate(2015, 1, 1));
  EXPECT_EQ(cut->GetCurrEnd(), 0.0) << "past the record's end reads as no date";
  EXPECT_EQ(cut->GetPrevStart(), 0.0);

  auto none = IntfCast<IQelPayPeriodInfo>(list->GetItem(2));
  EXPECT_EQ(none->GetCurrStart(), 0.0);
  EXPECT_FALSE(none->GetPosted());
  EXPECT_EQ(none->GetPayClassNum(), 3);

  connection_->Execute("DELETE FROM PARAMETERS WHERE CLASSTYPE = 6");
  EXPECT_FALSE(parameters_->LoadPayPeriodClasses(list));
  EXPECT_EQ(list->Count(), 0);
}

TEST_F(ParameterTables, StaticDataOfAUser) {
  auto statics = testing::TableOn<TQelStaticTable>(connection_);
  auto fresh = statics->NewEntry();
  EXPECT_EQ(fresh->GetRECDATA().AsBytes(), std::vector<std::uint8_t>(4, 0));
  for (const char* path : {"2024-02-28", "2024-03-01", "2024-03-15", "layout"}) {
    auto row = statics->NewEntry();
    row->SetUSERNAME("ann");
    row->SetSTATICPATH(path);
    row->SetCATEGORY(std::string(path) == "layout" ? "screens" : "daily");
    ASSERT_TRUE(row->InsertFast());
  }
  std::shared_ptr<IQelStaticEntry> found;
  ASSERT_TRUE(statics->FindByUserPathAndCategory("ann", "layout", "screens", found));
  EXPECT_FALSE(statics->FindByUserAndPath("bob", "layout", found));
  ASSERT_TRUE(statics->DeleteForUserAndCategoryFrom("ann", "daily", EncodeDate(2024, 3, 1)));
  EXPECT_EQ(Rows(*connection_, "SELECT STATICPATH FROM STATICDATA ORDER BY STATICPATH"),
            (std::vector<std::string>{"2024-02-28", "layout"}));
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(statics->LoadForUserAndCategory("ann", "screens", list));
  EXPECT_EQ(list->Count(), 1);
  ASSERT_TRUE(statics->DeleteForUser("ann"));
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM STATICDATA"), std::vector<std::string>{"0"});
}

TEST(PayPeriodInfo, TheTextFormReadsBackItsFields) {
  TQelPayPeriodInfo fresh;
  std::string text;
  fresh.AsText(text);
  EXPECT_EQ(text,
            "TQelPayPeriodInfo,1899-12-30,1899-12-30,1899-12-30,1899-12-30,1899-12-30,1899-12-30,1899-12-30,0,0,0,"
            "1899-12-30,1899-12-30,0,0,0,0\r");

  TQelPayPeriodInfo info;
  info.SetPrevStart(EncodeDate(2015, 1, 1) + 0.75);  // the time of day is not written
  info.SetCurrEnd(EncodeDate(2015, 1, 14));
  info.SetNextPost(EncodeDate(2015, 1, 20));
  info.SetPosted(true);
  info.SetLC_PayPeriodLength(-14);
  info.SetLC_WasEmployeeApproved(true);
  info.SetThisPEREnd(EncodeDate(2015, 2, 28));
  info.SetPayClassNum(7);
  info.SetCompType(3);
  info.SetPayClassOption(99);
  info.AsText(text);
  ASSERT_EQ(text.back(), '\r');

  TQelPayPeriodInfo back;
  back.SetPayClassOption(5);
  back.FromText("noise,more," + text.substr(0, text.size() - 1));
  EXPECT_EQ(back.GetPrevStart(), EncodeDate(2015, 1, 1));
  EXPECT_EQ(back.GetCurrEnd(), EncodeDate(2015, 1, 14));
  EXPECT_EQ(back.GetNextPost(), EncodeDate(2015, 1, 20));
  EXPECT_TRUE(back.GetPosted());
  EXPECT_EQ(back.GetLC_PayPeriodLength(), -14);
  EXPECT_TRUE(back.GetLC_WasEmployeeApproved());
  EXPECT_FALSE(back.GetLC_WasApproved());
  EXPECT_EQ(back.GetThisPEREnd(), EncodeDate(2015, 2, 28));
  EXPECT_EQ(back.GetPayClassNum(), 7);
  EXPECT_EQ(back.GetCompType(), 3);
  EXPECT_EQ(back.GetPayClassOption(), 5) << "not part of the text";

  TQelPayPeriodInfo withLineEnd;
  EXPECT_NE(MessageOf([&] { withLineEnd.FromText(text); }), "(nothing raised)");
  EXPECT_EQ(withLineEnd.GetPayClassNum(), 7) << "the fields before the bad one are read";

  TQelPayPeriodInfo partial;
  partial.SetNextPost(EncodeDate(2020, 5, 5));
  partial.FromText("TQelPayPeriodInfo,2015-01-01,2015-01-02,2015-01-03");
  EXPECT_EQ(partial.GetCurrStart(), EncodeDate(2015, 1, 3));
  EXPECT_EQ(partial.GetNextPost(), EncodeDate(2020, 5, 5));
  partial.FromText("2015-01-09,7");
  EXPECT_EQ(partial.GetPrevStart(), EncodeDate(2015, 1, 1)) << "no class name, nothing read";
}

TEST(ParameterTablesObject, TheComprehensiveObjectHandsOutEachOnce) {
  auto complete = CreateQelComplete();
  EXPECT_EQ(complete->GetParameterTable(), complete->GetParameterTable());
  EXPECT_EQ(complete->GetClassParamTable()->GetTableName(), "CLASSPARAMS");
  EXPECT_EQ(complete->GetStaticTable()->GetTableName(), "STATICDATA");
}

}  // namespace
}  // namespace korvane
