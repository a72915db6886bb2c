// Dated bank balances: the day's arithmetic over its actions, carrying a
// balance forward over days and gaps, filling missing days, and the failure
// when a day has no balance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/definitions/bank_balances_intf.h"
#include "foundation/core/exception.h"
#include "foundation/core/trace.h"
#include "foundation/time/datetime.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using testing::Make;

const double kDay1 = EncodeDate(2024, 3, 5);

struct Booking {
  std::int32_t action;
  double hours;
  double dollars;
};

std::shared_ptr<IQelDatedBankBalance> Balance(double date, double sodHours, double sodDollars, bool isHours,
                                              const std::vector<Booking>& bookings) {
  auto balance = Make<IQelDatedBankBalance>(GetQelDatedBankBalanceObj);
  balance->SetBenefit(1);
  balance->SetDate(date);
  balance->SetIsHours(isHours);
  balance->SetStartOfDay(sodHours, sodDollars);
  for (const Booking& b : bookings)
    balance->GetBenefitDateActions()->AddNewAction(1, b.action, date, b.hours, b.dollars, 0, "");
  balance->Recalculate();
  return balance;
}

TEST(DatedBankBalance, RecalculatesTheDayFromItsActions) {
  struct Case {
    const char* name;
    bool isHours;
    std::vector<Booking> bookings;
    double eodHours, eodDollars;
  };
  const Case cases[] = {
      {"credit, debit, information", true, {{1, 8, 5}, {2, 16, 5}, {7, 99, 99}}, 32, 100},
      {"a set after them wins", true, {{1, 8, 0}, {2, 16, 0}, {7, 99, 0}, {0, 10, 3}}, 10, 3},
      {"set balance adjustment", true, {{5, 12, 7}, {1, 1, 0}}, 13, 7},
      {"a money bank ignores hours", false, {{1, 8, 20}, {2, 16, 5}}, 40, 115},
      {"no actions", true, {}, 40, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto balance = Balance(kDay1, 40, 100, c.isHours, c.bookings);
    EXPECT_DOUBLE_EQ(balance->GetEOD_Hours(), c.eodHours);
    EXPECT_DOUBLE_EQ(balance->GetEOD_Dollars(), c.eodDollars);
  }
}

TEST(DatedBankBalance, UsingTimeDebitsTheHoursOfAnyBank) {
  const auto balance = Balance(kDay1, 40, 100, false, {});
  balance->UseMinutes(90, 7, "taken");
  EXPECT_DOUBLE_EQ(balance->GetEOD_Hours(), 38.5);
  std::shared_ptr<IQelBenefitDateAction> action;
  balance->GetBenefitDateActions()->GetItem(0, action);
  EXPECT_EQ(action->GetAction(), 2);
  EXPECT_DOUBLE_EQ(action->GetHours(), 1.5);
  EXPECT_DOUBLE_EQ(action->GetDollars(), 0);
  EXPECT_EQ(action->GetOperation(), 7);
  EXPECT_EQ(action->GetDescr(), "taken");
}

class BankBalances : public ::testing::Test {
 protected:
  void SetUp() override { list_ = Make<IQelDatedBankBalances>(GetQelDatedBankBalancesObj); }

  void Add(const std::shared_ptr<IQelDatedBankBalance>& balance) {
    std::shared_ptr<IQelDatedBankBalance> added;
    list_->Add(balance, added);
  }

  std::shared_ptr<IQelDatedBankBalance> On(double date) {
    std::shared_ptr<IQelDatedBankBalance> balance;
    list_->FindBenefitOnDate(1, date, balance);
    return balance;
  }

  std::shared_ptr<IQelDatedBankBalances> list_;
};

// A made day starts with no actions, so it ends where it starts; the day it
// is made from keeps its own actions and they are counted once.
TEST_F(BankBalances, FilledDaysEndWhereTheyStart) {
  Add(Balance(kDay1, 40, 0, true, {{1, 8, 0}}));
  TraceCapture trace;
  list_->FillDays(1, kDay1, kDay1 + 2);
  ASSERT_EQ(list_->GetCount(), 3);
  for (double day : {kDay1 + 1, kDay1 + 2}) {
    const auto made = On(day);
    ASSERT_NE(made, nullptr);
    EXPECT_DOUBLE_EQ(made->GetDate(), day);
    EXPECT_DOUBLE_EQ(made->GetSOD_Hours(), 48);
    EXPECT_DOUBLE_EQ(made->GetEOD_Hours(), 48);
    EXPECT_EQ(made->GetBenefitDateActions()->GetCount(), 0);
  }
  EXPECT_EQ(On(kDay1)->GetBenefitDateActions()->GetCount(), 1);
  const auto lines = trace.Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[0].find("Today Ben:1; "), std::string::npos);
  EXPECT_NE(lines[0].find("SOD Hrs:48, Dol:0 EOD Hrs:48, Dol:0; 0 Events"), std::string::npos);
  EXPECT_NE(lines[1].find("Yesterday Ben:1; "), std::string::npos);
}

TEST_F(BankBalances, UsingTimeRollsTheChangeOverAGapOfDays) {
  Add(Balance(kDay1, 40, 0, true, {{1, 8, 0}}));
  Add(Balance(kDay1 + 3, 0, 0, true, {{2, 8, 0}}));
  list_->UseMinutesOn(1, kDay1 + 0.6, 90, 0, "");
  EXPECT_DOUBLE_EQ(On(kDay1)->GetEOD_Hours(), 46.5);
  EXPECT_DOUBLE_EQ(On(kDay1 + 3)->GetSOD_Hours(), 46.5);
  EXPECT_DOUBLE_EQ(On(kDay1 + 3)->GetEOD_Hours(), 38.5);
  EXPECT_DOUBLE_EQ(list_->LastDateOf(1), kDay1 + 3);
  EXPECT_DOUBLE_EQ(list_->LastDateOf(2), 0);
}

TEST_F(BankBalances, ADayWithoutABalanceRaisesAndChangesNothing) {
  Add(Balance(kDay1, 40, 0, true, {}));
  const std::vector<std::uint8_t> before = testing::Image(testing::Stored(*list_));
  try {
    list_->UseMinutesOn(1, kDay1 + 1, 60, 0, "");
    FAIL() << "nothing raised";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Running Benefit balance Obj Unavailable for Ben:1 on ", 0), 0u) << e.what();
  }
  EXPECT_THROW(list_->FillDays(2, kDay1, kDay1 + 1), Exception);
  EXPECT_THROW(list_->RollForward(1, kDay1 - 1), Exception);
  EXPECT_EQ(testing::Image(testing::Stored(*list_)), before);
}

TEST_F(BankBalances, BookingMakesTheDayAndDeletingKeepsOtherBenefits) {
  list_->BookAction(1, 1, kDay1 + 0.5, false, 0, 25);
  list_->BookAction(2, 1, kDay1, false, 0, 5);
  list_->BookAction(1, 2, kDay1, true, 4, 0);
  ASSERT_EQ(list_->GetCount(), 2);
  const auto money = On(kDay1);
  EXPECT_FALSE(money->GetIsHours());
  EXPECT_EQ(money->GetBenefitDateActions()->GetCount(), 2);
  EXPECT_DOUBLE_EQ(money->GetEOD_Dollars(), 0);  // booking does not recalculate
  list_->DeleteBetween(1, kDay1 + 1, kDay1);     // an empty range
  EXPECT_EQ(list_->GetCount(), 2);
  list_->DeleteBetween(1, kDay1, kDay1);
  ASSERT_EQ(list_->GetCount(), 1);
  EXPECT_EQ(list_->IndexOfBenefit(2), 0);
}

}  // namespace
}  // namespace korvane
