// Pay designations and badges on a database file: the default set, the
// packed record, and the numbers each table proposes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "database/base_list.h"
#include "database/db_connection.h"
#include "database/schema_data.h"
#include "database/tables/pay_des_badges.h"
#include "database/tests/test_connection.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::Rows;
using testing::TempDatabase;

// Refuses the insert of one chosen call.
class RefusingInsertConnection : public TQelDBConnection {
 public:
  RefusingInsertConnection() : TQelDBConnection(std::make_shared<testing::FakeThreadConnection>()) {}
  bool InsertRecordClassic(std::string_view table, std::string_view columns, std::string_view values) override {
    return ++calls != refuse && TQelDBConnection::InsertRecordClassic(table, columns, values);
  }
  int calls = 0;
  int refuse = 0;
};

class PayDesAndBadgeTables : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ = testing::Connected(database_);
    payDes_ = testing::TableOn<TQelPayDesTable>(connection_);
    badges_ = testing::TableOn<TQelBadgeTable>(connection_);
  }

  void PayDes(std::int16_t number) {
    auto row = payDes_->NewEntry();
    row->SetPayDesNum(number);
    row->SetName("N" + std::to_string(number));
    ASSERT_TRUE(row->InsertFast());
  }

  void Badge(std::int32_t number, std::int16_t status) {
    auto row = badges_->NewEntry();
    row->SetBadgeNum(number);
    row->SetBadgeStatus(status);
    row->SetIssued(EncodeDate(2024, 1, 31 - number));
    ASSERT_TRUE(row->InsertFast());
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_;
  std::shared_ptr<TQelPayDesTable> payDes_;
  std::shared_ptr<TQelBadgeTable> badges_;
};

TEST_F(PayDesAndBadgeTables, DefaultDesignationsReplaceTheTable) {
  PayDes(150);
  ASSERT_TRUE(payDes_->CreateDefaultPayDesignations());
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*), MIN(PAYDESNUM), MAX(PAYDESNUM) FROM PAYDESIGNATIONS"),
            std::vector<std::string>{"99|1|99"});
  std::shared_ptr<IQelPayDesEntry> row;
  ASSERT_TRUE(payDes_->FindByPayDesNum(42, row));
  EXPECT_EQ(row->GetName(), "PayDes42");
  EXPECT_EQ(row->GetAbb(), "P42");
  EXPECT_EQ(row->GetRate(), 1.0f);
  EXPECT_TRUE(row->GetIsHours() && row->GetMembrReg() && !row->GetMembrOvt() && !row->GetMembrSpl());
  testing::TextNumberList names;
  ASSERT_TRUE(payDes_->LoadPayDesNameList(true, &names));
  ASSERT_EQ(names.items.size(), 99u);
  EXPECT_EQ(names.items[1], "P2=2");
  EXPECT_FALSE(payDes_->LoadPayDesNameList(true, nullptr));
}

TEST_F(PayDesAndBadgeTables, AFailedDefaultLeavesTheRowsAsTheyWere) {
  PayDes(150);
  auto refusing = std::make_shared<RefusingInsertConnection>();
  ASSERT_TRUE(refusing->Connect(database_.ConnectionString()));
  refusing->refuse = 60;
  auto table = testing::TableOn<TQelPayDesTable>(refusing);
  EXPECT_FALSE(table->CreateDefaultPayDesignations());
  EXPECT_EQ(Rows(*connection_, "SELECT PAYDESNUM FROM PAYDESIGNATIONS"), std::vector<std::string>{"150"});
}

TEST_F(PayDesAndBadgeTables, ThePackedRecordHasWholeFieldsAtTheirOffsets) {
  auto row = payDes_->NewEntry();
  row->SetPayDesNum(-2);
  row->SetAbb("ABCD");
  row->SetName("Overtime 1.5x");
  row->SetRate(1.5f);
  row->SetIsHours(true);
  row->SetMembrOvt(true);
  ASSERT_TRUE(row->InsertFast());
  const std::int32_t id = row->GetUniqueID();
  std::array<std::uint8_t, 32> buffer;
  buffer.fill(0xEE);
  ASSERT_TRUE(row->CopyToBuffer(buffer));
  std::array<std::uint8_t, 32> expected{};
  std::memcpy(&expected[0], &id, 4);
  expected[4] = 0xFE, expected[5] = 0xFF;
  std::memcpy(&expected[6], "ABC", 3);
  std::memcpy(&expected[10], "Overtime 1", 10);
  const float rate = 1.5f;
  std::memcpy(&expected[21], &rate, 4);
  expected[25] = 1, expected[26] = 0, expected[27] = 1, expected[28] = 0;
  expected[29] = expected[30] = expected[31] = 0xEE;
  EXPECT_EQ(buffer, expected);

  // A short buffer takes the leading fields that fit whole.
  std::array<std::uint8_t, 12> shortBuffer;
  shortBuffer.fill(0xEE);
  ASSERT_TRUE(row->CopyToBuffer(shortBuffer));
  EXPECT_TRUE(std::equal(shortBuffer.begin(), shortBuffer.begin() + 10, expected.begin()));
  EXPECT_EQ(shortBuffer[10], 0xEE);
  EXPECT_FALSE(row->CopyToBuffer({}));
}

TEST_F(PayDesAndBadgeTables, DesignationNumbersFillTheFirstGapOrFollowTheHighest) {
  EXPECT_EQ(payDes_->NextPayDesNum(), 1);
  EXPECT_EQ(payDes_->MaxPayDesNumPlusOne(), 1);
  for (std::int16_t n : {1, 2, 4}) PayDes(n);
  EXPECT_EQ(payDes_->NextPayDesNum(), 3);
  EXPECT_EQ(payDes_->MaxPayDesNumPlusOne(), 5);
  std::shared_ptr<IQelPayDesNames> names;
  ASSERT_TRUE(payDes_->GetPayDesNames(names));
  EXPECT_EQ(names->IndexOfPayDesNum(4), 2);
  EXPECT_EQ(names->IndexOfPayDesNum(3), -1);
  std::string sql;
  payDes_->SelectByPayDesNumSQL(7, sql);
  EXPECT_EQ(sql, "SELECT * FROM PAYDESIGNATIONS WHERE PAYDESNUM=7");
}

TEST_F(PayDesAndBadgeTables, TheNameListAnswersByNumberWithTextsForNumbersWithoutARow) {
  // Numbers compare as 16 bits: 65535 finds designation -1.
  for (std::int16_t number : {3, -1}) {
    auto row = payDes_->NewEntry();
    row->SetPayDesNum(number);
    row->SetName(number == 3 ? "Overtime" : "Minus");
    row->SetAbb(number == 3 ? "OT" : "M");
    row->SetIsHours(number == 3);
    row->SetMembrReg(number == 3);
    row->SetMembrOvt(number == 3);
    row->SetMembrSpl(false);
    ASSERT_TRUE(row->InsertFast());
  }
  std::shared_ptr<IQelPayDesNames> names;
  ASSERT_TRUE(payDes_->GetPayDesNames(names));
  struct Case {
    std::int32_t number;
    std::string name, abb;
    bool hours;
    std::vector<bool> groups;  // 1, 2, 3, 4
  };
  for (const Case& c : {Case{3, "Overtime", "OT", true, {true, true, false, false}},
                        Case{12, "PayDes 12", "PD12", false, {false, false, false, false}},
                        Case{65535, "Minus", "M", false, {false, false, false, false}}}) {
    SCOPED_TRACE(c.number);
    std::string name, abb;
    names->GetPayDesName(c.number, name);
    names->GetPayDesAbb(c.number, abb);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(abb, c.abb);
    EXPECT_EQ(names->IsHoursPayDes(c.number), c.hours);
    std::vector<bool> groups;
    for (std::int32_t group : {1, 2, 3, 4}) groups.push_back(names->IsPayDesMember(c.number, group));
    EXPECT_EQ(groups, c.groups);
  }
}

TEST(BadgeFile, BadgesKeepAFileOfTheirOwn) {
  std::string_view badges;
  for (const TQelSQLTableDef& table : QelSQLTableDefs)
    if (table.SQLTableName == "BADGES") badges = table.BtrieveFileName;
  ASSERT_FALSE(badges.empty());
  for (const TQelSQLTableDef& table : QelSQLTableDefs) {
    if (table.SQLTableName != "BADGES") {
      EXPECT_NE(table.BtrieveFileName, badges) << table.SQLTableName;
    }
  }
}

TEST_F(PayDesAndBadgeTables, BadgeProposals) {
  std::int32_t number = -1;
  ASSERT_TRUE(badges_->NextBadgeNum(number));
  EXPECT_EQ(number, 1);
  ASSERT_TRUE(badges_->FirstAvailableBadgeNum(number));
  EXPECT_EQ(number, 1);
  Badge(3, 0);
  Badge(7, 1);
  Badge(9, 1);
  Badge(12, 0);
  ASSERT_TRUE(badges_->FirstAvailableBadgeNum(number));
  EXPECT_EQ(number, 7);
  ASSERT_TRUE(badges_->FirstAvailableBadgeNumFrom(8, number));
  EXPECT_EQ(number, 9);
  ASSERT_TRUE(badges_->FirstAvailableBadgeNumFrom(10, number));
  EXPECT_EQ(number, 10);
  ASSERT_TRUE(connection_->Execute("UPDATE BADGES SET BADGESTATUS=0"));
  ASSERT_TRUE(badges_->FirstAvailableBadgeNum(number));
  EXPECT_EQ(number, 13);

  ASSERT_TRUE(connection_->Execute("UPDATE BADGES SET BADGESTATUS=1 WHERE BADGENUM IN (7, 9)"));
  struct Case {
    std::int32_t order;
    std::uint8_t flags;
    std::vector<std::int32_t> badges;
  };
  for (const Case& c : {Case{0, 0, {3, 7, 9, 12}}, Case{0, 2, {7, 9}}, Case{0, 3, {3, 7, 9, 12}},
                        Case{1, 0, {12, 9, 7, 3}}, Case{0, 4, {}}}) {
    SCOPED_TRACE(::testing::Message() << c.order << " " << int(c.flags));
    std::shared_ptr<IQelBaseList> list;
    ASSERT_TRUE(badges_->GetBadgeList(c.order, c.flags, list));
    std::vector<std::int32_t> numbers;
    for (std::int32_t i = 0; i < list->Count(); ++i)
      numbers.push_back(IntfCast<IQelBadgeEntry>(list->GetItem(i))->GetBadgeNum());
    EXPECT_EQ(numbers, c.badges);
  }
}

}  // namespace
}  // namespace korvane
