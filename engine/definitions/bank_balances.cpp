#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/definitions/bank_balances_classes.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "foundation/time/date_text.h"
#include "foundation/time/datetime.h"
#include "system/config/list_search.h"

namespace korvane {

namespace {

// Kinds of benefit actions that change a balance; the others are recorded only.
constexpr std::int32_t kSetBalance = 0;
constexpr std::int32_t kCreditBalance = 1;
constexpr std::int32_t kDebitBalance = 2;
constexpr std::int32_t kSetBalanceAdj = 5;

std::string FloatText(double value) { return Format("%.15g", value); }

std::string BalanceLine(IQelDatedBankBalance& balance) {
  return Format("Ben:%d; %s SOD Hrs:%s, Dol:%s EOD Hrs:%s, Dol:%s; %d Events", balance.GetBenefit(),
                DateFormat(balance.GetDate()).c_str(), FloatText(balance.GetSOD_Hours()).c_str(),
                FloatText(balance.GetSOD_Dollars()).c_str(), FloatText(balance.GetEOD_Hours()).c_str(),
                FloatText(balance.GetEOD_Dollars()).c_str(), balance.GetBenefitDateActions()->GetCount());
}

[[noreturn]] void RaiseUnavailable(std::int32_t benefit, double date) {
  RaiseFormat("Running Benefit balance Obj Unavailable for Ben:%d on %s", benefit, DateFormat(date).c_str());
}

}  // namespace

// ---- benefit date actions ----

void TQelBenefitDateActions::AddNewAction(std::int32_t benefit, std::int32_t action, double date, double hours,
                                          double dollars, std::int32_t operation, std::string_view description) {
  config::AppendNew<IQelBenefitDateAction>(*this, "BenefitDateAction", [&](IQelBenefitDateAction& item) {
    item.SetBenefit(benefit);
    item.SetAction(action);
    item.SetDate(date);
    item.SetHours(hours);
    item.SetDollars(dollars);
    item.SetOperation(operation);
    item.SetDescr(description);
  });
}

// ---- one balance ----

void TQelDatedBankBalance::ClearStartOfDay() { SetStartOfDay(0, 0); }

void TQelDatedBankBalance::UseMinutes(std::int32_t minutes, std::int32_t operation, std::string_view description) {
  UseHours(operation, description, minutes / 60.0);
}

void TQelDatedBankBalance::UseHours(std::int32_t operation, std::string_view description, double hours) {
  SetEOD_Hours(GetEOD_Hours() - hours);
  GetBenefitDateActions()->AddNewAction(GetBenefit(), kDebitBalance, GetDate(), hours, 0, operation, description);
}

void TQelDatedBankBalance::UseDollars(std::int32_t operation, std::string_view description, double dollars) {
  SetEOD_Dollars(GetEOD_Dollars() - dollars);
  GetBenefitDateActions()->AddNewAction(GetBenefit(), kDebitBalance, GetDate(), 0, dollars, operation, description);
}

void TQelDatedBankBalance::SetStartOfDay(double hours, double dollars) {
  SetSOD_Hours(hours);
  SetSOD_Dollars(dollars);
}

void TQelDatedBankBalance::SetEndOfDay(double hours, double dollars) {
  SetEOD_Hours(hours);
  SetEOD_Dollars(dollars);
}

// A bank counts either hours or money; adding and subtracting touch that one only.
void TQelDatedBankBalance::AddStartOfDay(double hours, double dollars) {
  if (GetIsHours())
    SetSOD_Hours(GetSOD_Hours() + hours);
  else
    SetSOD_Dollars(GetSOD_Dollars() + dollars);
}

void TQelDatedBankBalance::AddEndOfDay(double hours, double dollars) {
  if (GetIsHours())
    SetEOD_Hours(GetEOD_Hours() + hours);
  else
    SetEOD_Dollars(GetEOD_Dollars() + dollars);
}

void TQelDatedBankBalance::SubtractStartOfDay(double hours, double dollars) { AddStartOfDay(-hours, -dollars); }

void TQelDatedBankBalance::SubtractEndOfDay(double hours, double dollars) { AddEndOfDay(-hours, -dollars); }

void TQelDatedBankBalance::Recalculate() {
  SetEndOfDay(GetSOD_Hours(), GetSOD_Dollars());
  config::ForEach<IQelBenefitDateAction>(*GetBenefitDateActions(), [&](IQelBenefitDateAction& action) {
    switch (action.GetAction()) {
      case kSetBalance:
      case kSetBalanceAdj:
        SetEndOfDay(action.GetHours(), action.GetDollars());
        break;
      case kCreditBalance:
        AddEndOfDay(action.GetHours(), action.GetDollars());
        break;
      case kDebitBalance:
        SubtractEndOfDay(action.GetHours(), action.GetDollars());
        break;
      default:
        break;
    }
  });
}

void TQelDatedBankBalance::StartFromPrevious(const std::shared_ptr<IQelDatedBankBalance>& previous) {
  SetStartOfDay(previous->GetEOD_Hours(), previous->GetEOD_Dollars());
  Recalculate();
}

void TQelDatedBankBalance::StartNewDay(const std::shared_ptr<IQelDatedBankBalance>& previous, double date) {
  StartFromPrevious(previous);
  SetDate(date);
  GetBenefitDateActions()->SetCount(0);
}

// ---- the balances of several benefits over days ----

std::int32_t TQelDatedBankBalances::IndexOfBenefit(std::int32_t benefit) {
  return config::IndexWhere<IQelDatedBankBalance>(
      *this, [&](IQelDatedBankBalance& balance) { return balance.GetBenefit() == benefit; });
}

void TQelDatedBankBalances::FindBenefit(std::int32_t benefit, std::shared_ptr<IQelDatedBankBalance>& balance) {
  balance = config::FirstWhere<IQelDatedBankBalance>(
      *this, [&](IQelDatedBankBalance& item) { return item.GetBenefit() == benefit; });
}

std::int32_t TQelDatedBankBalances::IndexOfBenefitOnDate(std::int32_t benefit, double date) {
  const double day = DateOf(date);
  return config::IndexWhere<IQelDatedBankBalance>(*this, [&](IQelDatedBankBalance& balance) {
    return balance.GetBenefit() == benefit && DateOf(balance.GetDate()) == day;
  });
}

void TQelDatedBankBalances::FindBenefitOnDate(std::int32_t benefit, double date,
                                              std::shared_ptr<IQelDatedBankBalance>& balance) {
  balance.reset();
  const std::int32_t index = IndexOfBenefitOnDate(benefit, date);
  if (index >= 0) GetItem(index, balance);
}

void TQelDatedBankBalances::UseMinutesOn(std::int32_t benefit, double date, std::int32_t minutes,
                                         std::int32_t operation, std::string_view description) {
  std::shared_ptr<IQelDatedBankBalance> balance;
  FindBenefitOnDate(benefit, date, balance);
  if (!balance) RaiseUnavailable(benefit, date);
  balance->UseMinutes(minutes, operation, description);
  RollForward(benefit, date);
}

void TQelDatedBankBalances::UseDollarsOn(std::int32_t benefit, double date, std::int32_t operation, double dollars,
                                         std::string_view description) {
  std::shared_ptr<IQelDatedBankBalance> balance;
  FindBenefitOnDate(benefit, date, balance);
  if (!balance) RaiseUnavailable(benefit, date);
  balance->UseDollars(operation, description, dollars);
  RollForward(benefit, date);
}

double TQelDatedBankBalances::LastDateOf(std::int32_t benefit) {
  double last = 0;
  bool found = false;
  config::ForEach<IQelDatedBankBalance>(*this, [&](IQelDatedBankBalance& balance) {
    if (balance.GetBenefit() != benefit) return;
    if (!found || DateOf(balance.GetDate()) >= DateOf(last)) last = balance.GetDate();
    found = true;
  });
  return last;
}

// Carries the end of each day into the start of the next day the benefit has
// a balance on; days without one are passed over. Only the days that hold a
// balance are visited, in order, so a long gap costs nothing.
void TQelDatedBankBalances::RollForward(std::int32_t benefit, double date) {
  std::shared_ptr<IQelDatedBankBalance> previous;
  FindBenefitOnDate(benefit, date, previous);
  if (!previous) RaiseUnavailable(benefit, date);
  const double last = LastDateOf(benefit);
  if (last == 0) return;
  const double first = DateOf(date);
  std::vector<double> days;
  config::ForEach<IQelDatedBankBalance>(*this, [&](IQelDatedBankBalance& balance) {
    const double day = DateOf(balance.GetDate());
    if (balance.GetBenefit() == benefit && day > first && day <= DateOf(last)) days.push_back(day);
  });
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  for (double day : days) {
    std::shared_ptr<IQelDatedBankBalance> balance;
    FindBenefitOnDate(benefit, day, balance);
    balance->StartFromPrevious(previous);
    previous = balance;
  }
}

void TQelDatedBankBalances::DeleteBetween(std::int32_t benefit, double fromDate, double toDate) {
  const double from = DateOf(fromDate), to = DateOf(toDate);
  for (std::int32_t i = GetCount() - 1; i >= 0; --i) {
    std::shared_ptr<IQelDatedBankBalance> balance;
    GetItem(i, balance);
    if (!balance || balance->GetBenefit() != benefit) continue;
    const double day = DateOf(balance->GetDate());
    if (day >= from && day <= to) Delete(i);
  }
}

void TQelDatedBankBalances::BookAction(std::int32_t action, std::int32_t benefit, double date, bool isHours,
                                       double hours, double dollars) {
  TraceBenefit(benefit);
  std::shared_ptr<IQelDatedBankBalance> balance;
  FindBenefitOnDate(benefit, date, balance);
  if (!balance) {
    balance = config::AppendNew<IQelDatedBankBalance>(*this, "DatedBankBalance", [&](IQelDatedBankBalance& made) {
      made.SetBenefit(benefit);
      made.SetDate(date);
      made.SetIsHours(isHours);
    });
  }
  balance->GetBenefitDateActions()->AddNewAction(benefit, action, date, hours, dollars, 0, "");
  TraceBenefit(benefit);
}

// A day the benefit has no balance on is made from the day before and starts
// with no actions of its own, so it ends where it starts. (Making it from the
// previous day's bag with that day's actions would book them a second time.)
void TQelDatedBankBalances::FillDays(std::int32_t benefit, double fromDate, double toDate) {
  std::shared_ptr<IQelDatedBankBalance> previous;
  FindBenefitOnDate(benefit, fromDate, previous);
  if (!previous) RaiseUnavailable(benefit, fromDate);
  for (double day = DateOf(fromDate) + 1; day <= DateOf(toDate); ++day) {
    std::shared_ptr<IQelDatedBankBalance> today;
    FindBenefitOnDate(benefit, day, today);
    if (today) {
      today->StartFromPrevious(previous);
    } else {
      std::shared_ptr<IDataRegistryMultiValue> bag;
      previous->AsMultiValue(bag);
      GetQelDatedBankBalanceObj(today, bag);
      today->GetBenefitDateActions()->SetCount(0);
      today->StartNewDay(previous, day);
      std::shared_ptr<IQelDatedBankBalance> added;
      Add(today, added);
    }
    if (TraceEnabled()) {
      DebugOut("Today " + BalanceLine(*today));
      DebugOut("Yesterday " + BalanceLine(*previous));
    }
    previous = today;
  }
}

void TQelDatedBankBalances::ClearActionsBetween(double fromDate, double toDate) {
  const double from = DateOf(fromDate), to = DateOf(toDate);
  config::ForEach<IQelDatedBankBalance>(*this, [&](IQelDatedBankBalance& balance) {
    const double day = DateOf(balance.GetDate());
    if (day >= from && day <= to) balance.GetBenefitDateActions()->SetCount(0);
  });
}

void TQelDatedBankBalances::TraceBenefit(std::int32_t benefit) {
  if (!TraceEnabled()) return;
  config::ForEach<IQelDatedBankBalance>(*this, [&](IQelDatedBankBalance& balance) {
    if (balance.GetBenefit() == benefit) DebugOut(BalanceLine(balance));
  });
}

}  // namespace korvane
