// Dated benefit balances: whole-day searches, debits from a day on, and the
// day-by-day fill; the projections' fulfilments; the adjustments' exchange.
#include "system/config/benefit_balances_classes.h"

#include <cmath>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "system/config/list_search.h"

namespace korvane {

namespace {

/// The most days one FillForward may add (ten years and a little).
constexpr int kMaxFillForwardDays = 3660;

/// Balances compare by whole days: the date's fraction cut off towards zero.
double WholeDay(double date) { return std::trunc(date); }

bool OnDay(IQelDatedBenefitBalance& balance, std::int32_t benefit, double day) {
  return balance.GetBenefit() == benefit && WholeDay(balance.GetDate()) == day;
}

/// A new balance loaded from another's bag.
std::shared_ptr<IQelDatedBenefitBalance> CopyOf(IQelDatedBenefitBalance& balance) {
  config::BagPtr bag;
  balance.AsMultiValue(bag);
  std::shared_ptr<IQelDatedBenefitBalance> copy;
  GetQelDatedBenefitBalanceObj(copy, bag);
  return copy;
}

}  // namespace

void TQelDatedBenefitBalance::ClearBalances() {
  SetBalanceHours(0);
  SetBalanceDollars(0);
}

void TQelDatedBenefitBalance::DebitHours(std::int32_t hours) {
  // Wraps as the stored 32-bit figure does, without undefined overflow.
  SetBalanceHours(static_cast<std::int32_t>(static_cast<std::uint32_t>(GetBalanceHours()) -
                                            static_cast<std::uint32_t>(hours)));
}

void TQelDatedBenefitBalance::DebitDollars(float dollars) { SetBalanceDollars(GetBalanceDollars() - dollars); }

std::int32_t TQelDatedBenefitBalances::IndexOfBenefit(std::int32_t benefit) {
  return config::IndexWhere<IQelDatedBenefitBalance>(
      *this, [&](IQelDatedBenefitBalance& b) { return b.GetBenefit() == benefit; });
}

void TQelDatedBenefitBalances::FindBenefit(std::int32_t benefit, std::shared_ptr<IQelDatedBenefitBalance>& balance) {
  balance.reset();
  balance = config::FirstWhere<IQelDatedBenefitBalance>(
      *this, [&](IQelDatedBenefitBalance& b) { return b.GetBenefit() == benefit; });
}

std::int32_t TQelDatedBenefitBalances::IndexOfBenefitOnDate(std::int32_t benefit, double date) {
  const double day = WholeDay(date);
  return config::IndexWhere<IQelDatedBenefitBalance>(
      *this, [&](IQelDatedBenefitBalance& b) { return OnDay(b, benefit, day); });
}

void TQelDatedBenefitBalances::FindBenefitOnDate(std::int32_t benefit,
                                                 std::shared_ptr<IQelDatedBenefitBalance>& balance, double date) {
  balance.reset();
  const double day = WholeDay(date);
  balance = config::FirstWhere<IQelDatedBenefitBalance>(
      *this, [&](IQelDatedBenefitBalance& b) { return OnDay(b, benefit, day); });
}

void TQelDatedBenefitBalances::DebitHoursFrom(std::int32_t benefit, double fromDate, std::int32_t hours) {
  const double from = WholeDay(fromDate);
  config::ForEach<IQelDatedBenefitBalance>(*this, [&](IQelDatedBenefitBalance& b) {
    if (b.GetBenefit() == benefit && WholeDay(b.GetDate()) >= from) b.DebitHours(hours);
  });
}

void TQelDatedBenefitBalances::DebitDollarsFrom(std::int32_t benefit, double fromDate, double dollars) {
  const double from = WholeDay(fromDate);
  const float amount = static_cast<float>(dollars);
  config::ForEach<IQelDatedBenefitBalance>(*this, [&](IQelDatedBenefitBalance& b) {
    if (b.GetBenefit() == benefit && WholeDay(b.GetDate()) >= from) b.DebitDollars(amount);
  });
}

void TQelDatedBenefitBalances::FillForward(std::int32_t benefit, double startDate, double endDate) {
  const double start = WholeDay(startDate), end = WholeDay(endDate);
  if (!(end > start)) return;
  // One object per day: a bogus end date must not make millions of them.
  if (end - start > kMaxFillForwardDays)
    throw ERangeError(Format("FillForward: %.0f days from %.0f are more than the %d a fill may cover", end - start,
                             start, kMaxFillForwardDays));
  const std::int32_t first = IndexOfBenefitOnDate(benefit, start);
  if (first < 0) return;
  std::shared_ptr<IQelDatedBenefitBalance> known;
  GetItem(first, known);
  const auto pattern = CopyOf(*known);
  for (double day = start + 1; day <= end; ++day) {
    std::shared_ptr<IQelDatedBenefitBalance> onDay;
    FindBenefitOnDate(benefit, onDay, day);
    if (onDay) {
      config::BagPtr figures;
      onDay->AsMultiValue(figures);
      pattern->PopulateFromMultiValue(figures);
      continue;
    }
    auto added = CopyOf(*pattern);
    added->SetDate(day);
    Add(added, added);
  }
}

void TQelBenefitBalanceProjections::FindBenefit(std::int32_t benefit,
                                                std::shared_ptr<IQelBenefitBalanceProjection>& projection) {
  projection.reset();
  projection = config::FirstWhere<IQelBenefitBalanceProjection>(
      *this, [&](IQelBenefitBalanceProjection& p) { return p.GetBenefit() == benefit; });
}

void TQelBenefitBalanceProjections::AddFulfillment(std::int32_t benefit, bool isHours, std::int32_t hours,
                                                   float dollars) {
  auto fulfilments = GetFulFillments();
  if (!fulfilments) {
    GetQelDatedBenefitBalancesObj(fulfilments, nullptr);
    SetFulFillments(fulfilments);
  }
  std::shared_ptr<IQelDatedBenefitBalance> balance;
  GetQelDatedBenefitBalanceObj(balance, nullptr);
  balance->SetIsHours(isHours);
  balance->SetBenefit(benefit);
  balance->SetBalanceHours(hours);
  balance->SetBalanceDollars(dollars);
  fulfilments->Add(balance, balance);
}

void TQelBenefitBalanceProjections::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>&) {
  SetFirstDate(0);
  SetSecondDate(0);
}

void TQelBenefitBalanceProjections::AfterStore(IDataRegistryMultiValue&) const {}

void TQelBenefitAdjustmentRecs::Exchange(std::int32_t index1, std::int32_t index2) { state_.Swap(index1, index2); }

}  // namespace korvane
