// Classic pay-class parameter records turned into the bags of the parameter
// objects, from byte fixtures of the fixed little-endian layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "database/tables/parameters.h"
#include "engine/definitions/classic_params.h"
#include "engine/definitions/factory_table.h"
#include "engine/definitions/params_overtime_intf.h"
#include "engine/definitions/params_period_intf.h"
#include "foundation/time/date_helpers.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using testing::BagPtr;
using testing::Dword;
using testing::Image;
using testing::Make;
using testing::Nested;
using testing::Stored;

class FixtureRow final : public definitions::ClassicRow {
 public:
  FixtureRow(std::int32_t kind, std::vector<std::uint8_t> bytes, bool null = false)
      : kind_(kind), bytes_(std::move(bytes)), null_(null) {}
  std::int32_t Kind() override { return kind_; }
  std::string Name() override { return "Plant A"; }
  std::int32_t StoredLength() override { return static_cast<std::int32_t>(bytes_.size()); }
  void Read(std::span<std::uint8_t> buffer) override {
    if (null_) throw std::runtime_error("Invalid variant type conversion");
    std::copy_n(bytes_.begin(), std::min(bytes_.size(), buffer.size()), buffer.begin());
  }

 private:
  std::int32_t kind_;
  std::vector<std::uint8_t> bytes_;
  bool null_;
};

void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::int16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8);
}
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

BagPtr Convert(std::int32_t kind, std::vector<std::uint8_t> bytes) {
  FixtureRow row(kind, std::move(bytes));
  BagPtr bag;
  definitions::ClassicRowToMultiValue(bag, row);
  return bag;
}

TEST(ClassicParams, OvertimeRecordSetsCaptionAndFlsaFields) {
  std::vector<std::uint8_t> record(1497, 0xEE);
  record[4] = 1;
  Put16(record, 5, 2);
  Put16(record, 7, 0);
  auto overtime = Make<IQelOvertimeClassParam>(GetQelOvertimeClassParamObj, Convert(3, record));
  EXPECT_EQ(overtime->GetCaption(), "Plant A");
  EXPECT_TRUE(overtime->GetEnableFLSA());
  EXPECT_EQ(overtime->GetFLSAFormula(), 2);
  EXPECT_EQ(overtime->GetBeginAccrDOW(), 0);
  EXPECT_TRUE(overtime->GetWeeklyOvertimeParam()->GetCalcWklyOvt());
}

TEST(ClassicParams, PayPeriodRecordFillsDatesAndReferenceLists) {
  std::vector<std::uint8_t> record(1036, 0);
  const std::int32_t july = DateToDayNumber(46204.0);
  Put32(record, 0, DateToDayNumber(46000.0));
  Put16(record, 4, 1);
  Put16(record, 6, 5);
  Put32(record, 20, -3);
  for (int m = 0; m < 12; ++m) Put32(record, 838 + 4 * static_cast<std::size_t>(m), july - 6 * 31 + m * 31);
  Put16(record, 934, static_cast<std::int16_t>(14));
  auto period = Make<IQelPayPeriodClassParam>(GetQelPayPeriodClassParamObj, Convert(6, record));
  EXPECT_DOUBLE_EQ(period->GetRefDate(), 46000.0);
  EXPECT_EQ(period->GetPeriodLen(), 1);
  EXPECT_EQ(period->GetDaysUntilPost(), 5);
  EXPECT_EQ(period->GetCurrStart(), 0.0);
  EXPECT_EQ(period->GetAvePeriodLen(), 14);
  EXPECT_EQ(period->GetCaption(), "Pay Period Class Parameters");

  auto starts = period->GetPayPerStartDates();
  ASSERT_EQ(starts->GetCount(), 200);
  std::shared_ptr<IQelTaggedContent> item;
  for (std::int32_t i : {0, 199}) {
    starts->GetItem(i, item);
    EXPECT_EQ(item->GetTag(), 0);
    EXPECT_EQ(item->GetDate(), 0.0);
    EXPECT_EQ(testing::TypeOf(Stored(*item), "Date"), 0) << "a zero date is not stored";
  }
  auto current = period->GetCurrYearRefDates();
  ASSERT_EQ(current->GetCount(), 12);
  const std::int32_t tags[] = {17, 2, 3, 36, 5, 6, 55, 8, 9, 74, 11, 12};
  for (std::int32_t m = 0; m < 12; ++m) {
    current->GetItem(m, item);
    EXPECT_EQ(item->GetTag(), tags[m]) << m;
  }
  EXPECT_DOUBLE_EQ(period->CurrYearQuarterRefDate(3), 46204.0);
  EXPECT_EQ(period->GetNextYearRefDates()->GetCount(), 12);
  EXPECT_EQ(period->GetPrevYearRefDates()->GetCount(), 0);
}

// The buffer starts zero-filled: a stored record shorter than the layout
// reads zeros past its end.
TEST(ClassicParams, ShortRecordReadsZerosPastItsEnd) {
  std::vector<std::uint8_t> record(8, 0);
  Put16(record, 4, 3);
  auto period = Make<IQelPayPeriodClassParam>(GetQelPayPeriodClassParamObj, Convert(6, record));
  EXPECT_EQ(period->GetPeriodLen(), 3);
  EXPECT_EQ(period->GetAvePeriodLen(), 0);
  EXPECT_EQ(period->GetNextEnd(), 0.0);
  auto overtime = Make<IQelOvertimeClassParam>(GetQelOvertimeClassParamObj, Convert(3, {0, 0, 0, 0, 1}));
  EXPECT_TRUE(overtime->GetEnableFLSA());
  EXPECT_EQ(overtime->GetBeginAccrDOW(), 0);
}

TEST(ClassicParams, ExceptionRecordKeepsFlagBytesAndSignedThresholds) {
  std::vector<std::uint8_t> record(141, 0);
  record[3] = 2;
  Put16(record, 4, -15);
  record[39] = 1;
  const BagPtr bag = Convert(7, record);
  const BagPtr late = Nested(bag, "ArrivedLateException");
  ASSERT_NE(late, nullptr);
  std::uint8_t enable = 0;
  late->ReadBoolean("Enable", 0, enable);
  EXPECT_EQ(enable, 2);
  EXPECT_EQ(Dword(late, "Hours"), -15);
  std::uint8_t missing = 0;
  bag->ReadBoolean("MissingPunch", 0, missing);
  EXPECT_EQ(missing, 1);
}

TEST(ClassicParams, OtherKindsGiveDefaultBagsOrNil) {
  const std::vector<std::uint8_t> record(200, 0x41);
  for (const auto& [kind, factory] : {std::pair{4, "GetQelLunchClassParamObj"},
                                      std::pair{5, "GetQelRoundingClassParamObj"},
                                      std::pair{8, "GetQelHolidayClassParamObj"},
                                      std::pair{9, "GetQelPremiumClassParamObj"},
                                      std::pair{10, "GetQelTransferClassParamObj"},
                                      std::pair{11, "GetQelRestrictionClassParamObj"},
                                      std::pair{12, "GetQelShiftClassParamObj"},
                                      std::pair{13, "GetQelCallbackClassParamObj"},
                                      std::pair{14, "GetQelAutoPayClassParamObj"}}) {
    testing::FixedGuids guids;
    const BagPtr bag = Convert(kind, record);
    testing::FixedGuids same;
    ASSERT_NE(bag, nullptr) << kind;
    EXPECT_EQ(Image(bag), Image(Stored(*definitions::CreateByFactory(factory, nullptr)))) << kind;
  }
  for (std::int32_t kind : {0, 1, 2, 15, -1}) EXPECT_EQ(Convert(kind, record), nullptr) << kind;
}

TEST(ClassicParams, MissingRecordDataRaisesAndLeavesTheBagNil) {
  FixtureRow row(6, {}, true);
  BagPtr bag = testing::NewBag();
  EXPECT_THROW(definitions::ClassicRowToMultiValue(bag, row), std::exception);
  EXPECT_EQ(bag, nullptr);
}

// The exported form reads a row of the class-parameters table.
TEST(ClassicParams, TableRowIsReadThroughItsColumns) {
  auto table = std::make_shared<TQelParameterTable>();
  auto entry = table->NewEntry();
  entry->SetCLASSTYPE(3);
  entry->SetCLASSNAME("Night crew");
  std::vector<std::uint8_t> record(9, 0);
  Put16(record, 7, 4);
  entry->SetRECLEN(9);
  entry->WriteRECDATA(record);
  BagPtr bag;
  ClassicParamsToMultiValue(bag, entry);
  auto overtime = Make<IQelOvertimeClassParam>(GetQelOvertimeClassParamObj, bag);
  EXPECT_EQ(overtime->GetCaption(), "Night crew");
  EXPECT_EQ(overtime->GetBeginAccrDOW(), 4);

  entry->SetRECDATA(Variant::Null());
  EXPECT_THROW(ClassicParamsToMultiValue(bag, entry), std::exception);
  EXPECT_EQ(bag, nullptr);
}

}  // namespace
}  // namespace korvane
