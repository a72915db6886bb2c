// Dated benefit balances: whole-day searches, debits, the forward fill and
// its bound; projections' fulfilments and dates; the adjustments' exchange.
#include <string>
#include <tuple>
#include <vector>

#include "foundation/core/exception.h"
#include "system/config/benefit_balances_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using testing::Make;
using testing::Stored;

constexpr double kMarch1 = 46082.0;  // 1 March 2026

std::shared_ptr<IQelDatedBenefitBalances> Balances(
    std::initializer_list<std::tuple<std::int32_t, double, std::int32_t>> rows) {
  auto list = Make<IQelDatedBenefitBalances>(GetQelDatedBenefitBalancesObj);
  for (auto [benefit, date, hours] : rows) {
    auto balance = Make<IQelDatedBenefitBalance>(GetQelDatedBenefitBalanceObj);
    balance->SetBenefit(benefit);
    balance->SetDate(date);
    balance->SetBalanceHours(hours);
    balance->SetBalanceDollars(static_cast<float>(hours) / 4);
    list->Add(balance, balance);
  }
  return list;
}

/// (day offset from 1 March, hours) of every balance, in list order.
std::vector<std::pair<double, std::int32_t>> Rows(IQelDatedBenefitBalances& list) {
  std::vector<std::pair<double, std::int32_t>> out;
  std::shared_ptr<IQelDatedBenefitBalance> b;
  for (std::int32_t i = 0; i < list.GetCount(); ++i) {
    list.GetItem(i, b);
    out.emplace_back(b->GetDate() - kMarch1, b->GetBalanceHours());
  }
  return out;
}

TEST(BenefitBalances, SearchesAndDebitsCompareWholeDays) {
  auto list = Balances({{4, kMarch1 + 2, 10}, {5, kMarch1 + 1, 100}, {5, kMarch1 + 2, 100}, {5, kMarch1 + 3, 100}});
  EXPECT_EQ(list->IndexOfBenefitOnDate(5, kMarch1 + 2 + 14.0 / 24), 2) << "3 March at 14:00 finds 3 March";
  EXPECT_EQ(list->IndexOfBenefitOnDate(5, kMarch1 + 9), -1);
  EXPECT_EQ(list->IndexOfBenefit(5), 1);
  std::shared_ptr<IQelDatedBenefitBalance> found;
  list->FindBenefit(6, found);
  EXPECT_EQ(found, nullptr);

  list->DebitHoursFrom(5, kMarch1 + 2 + 0.75, 480);
  EXPECT_EQ(Rows(*list), (std::vector<std::pair<double, std::int32_t>>{{2, 10}, {1, 100}, {2, -380}, {3, -380}}));
  list->DebitDollarsFrom(4, kMarch1, 0.5);
  list->GetItem(0, found);
  EXPECT_EQ(found->GetBalanceDollars(), 2.0f);

  found->ClearBalances();
  EXPECT_EQ(found->GetBalanceHours(), 0);
  EXPECT_EQ(found->GetBalanceDollars(), 0.0f);
  EXPECT_EQ(found->GetBenefit(), 4);
}

TEST(BenefitBalances, FillForwardCarriesTheLatestBalance) {
  auto list = Balances({{5, kMarch1, 100}, {5, kMarch1 + 2, 60}});
  list->FillForward(5, kMarch1, kMarch1 + 4);
  EXPECT_EQ(Rows(*list),
            (std::vector<std::pair<double, std::int32_t>>{{0, 100}, {2, 60}, {1, 100}, {3, 60}, {4, 60}}));

  struct Case {
    const char* what;
    std::int32_t benefit;
    double start, end;
  } unchanged[] = {
      {"no balance on the start day", 7, kMarch1, kMarch1 + 4},
      {"end on the start day", 5, kMarch1, kMarch1 + 0.9},
      {"end before the start", 5, kMarch1, kMarch1 - 3},
  };
  for (const Case& c : unchanged) {
    auto fresh = Balances({{5, kMarch1, 100}});
    fresh->FillForward(c.benefit, c.start, c.end);
    EXPECT_EQ(fresh->GetCount(), 1) << c.what;
  }
  auto bogus = Balances({{5, kMarch1, 100}});
  EXPECT_THROW(bogus->FillForward(5, kMarch1, kMarch1 + 5000000), ERangeError);
  EXPECT_EQ(bogus->GetCount(), 1);
  EXPECT_NO_THROW(bogus->FillForward(5, kMarch1, kMarch1 + 3660));
}

TEST(BenefitBalances, ProjectionsCarryFulfilmentsAndUnstoredDates) {
  auto list = Make<IQelBenefitBalanceProjections>(GetQelBenefitBalanceProjectionsObj);
  list->AddFulfillment(7, true, 240, 0);
  list->SetFirstDate(kMarch1);
  list->SetSecondDate(kMarch1 + 1);
  list->SetUnfulfilledDollars(12.5f);
  auto projection = Make<IQelBenefitBalanceProjection>(GetQelBenefitBalanceProjectionObj);
  projection->SetBenefit(3);
  projection->GetEndBalance()->SetBalanceHours(90);
  list->Add(projection, projection);

  auto again = Make<IQelBenefitBalanceProjections>(GetQelBenefitBalanceProjectionsObj, Stored(*list));
  EXPECT_EQ(again->GetFirstDate(), 0.0);
  EXPECT_EQ(again->GetSecondDate(), 0.0);
  EXPECT_EQ(again->GetUnfulfilledDollars(), 12.5f);
  std::shared_ptr<IQelDatedBenefitBalance> fulfilment;
  ASSERT_EQ(again->GetFulFillments()->GetCount(), 1);
  again->GetFulFillments()->GetItem(0, fulfilment);
  EXPECT_EQ(fulfilment->GetBenefit(), 7);
  EXPECT_EQ(fulfilment->GetBalanceHours(), 240);
  EXPECT_EQ(fulfilment->GetDate(), 0.0);
  again->FindBenefit(3, projection);
  ASSERT_NE(projection, nullptr);
  EXPECT_EQ(projection->GetEndBalance()->GetBalanceHours(), 90);
}

TEST(BenefitBalances, AdjustmentsExchangeWithinTheList) {
  auto list = Make<IQelBenefitAdjustmentRecs>(GetQelBenefitAdjustmentRecsObj);
  for (const char* error : {"first", "second"}) {
    auto rec = Make<IQelBenefitAdjustmentRec>(GetQelBenefitAdjustmentRecObj);
    rec->SetErrorStr(std::string(error) + std::string(300, '.'));
    list->Add(rec, rec);
  }
  list->Exchange(0, 1);
  std::shared_ptr<IQelBenefitAdjustmentRec> rec;
  list->GetItem(0, rec);
  EXPECT_EQ(rec->GetErrorStr().substr(0, 6), "second");
  EXPECT_THROW(list->Exchange(0, 2), ERangeError);
  auto again = Make<IQelBenefitAdjustmentRecs>(GetQelBenefitAdjustmentRecsObj, Stored(*list));
  again->GetItem(1, rec);
  EXPECT_EQ(rec->GetErrorStr().size(), 305u) << "the message is read whole";
}

}  // namespace
}  // namespace korvane
