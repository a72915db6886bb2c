#include "engine/definitions/params_period_classes.h"
#include "system/config/list_search.h"
#include "system/config/tagged_contents_intf.h"

namespace korvane {

namespace {

// A reference-date tag holds the month in its low four bits and, on the first
// month of a quarter, 16 times the quarter above them.
constexpr std::int32_t kMonthBits = 0x0F;
constexpr std::int32_t kQuarterMark = 16;

template <typename Match>
double DateOfFirst(const std::shared_ptr<IQelTaggedContents>& dates, Match&& match) {
  if (!dates) return 0;
  auto item = config::FirstWhere<IQelTaggedContent>(*dates, [&](IQelTaggedContent& it) { return match(it.GetTag()); });
  return item ? item->GetDate() : 0;
}

}  // namespace

double TQelPayPeriodClassParam::FindQuarterRefDate(const std::shared_ptr<IQelTaggedContents>& dates,
                                                   std::int32_t quarter) {
  if (quarter < 1 || quarter > 4) return 0;
  return DateOfFirst(dates, [&](std::int32_t tag) { return (tag & ~kMonthBits) == kQuarterMark * quarter; });
}

double TQelPayPeriodClassParam::FindMonthRefDate(const std::shared_ptr<IQelTaggedContents>& dates,
                                                 std::int32_t month) {
  return DateOfFirst(dates, [&](std::int32_t tag) { return (tag & kMonthBits) == month; });
}

double TQelPayPeriodClassParam::PrevYearQuarterRefDate(std::int32_t quarter) {
  return FindQuarterRefDate(GetPrevYearRefDates(), quarter);
}
double TQelPayPeriodClassParam::CurrYearQuarterRefDate(std::int32_t quarter) {
  return FindQuarterRefDate(GetCurrYearRefDates(), quarter);
}
double TQelPayPeriodClassParam::NextYearQuarterRefDate(std::int32_t quarter) {
  return FindQuarterRefDate(GetNextYearRefDates(), quarter);
}
double TQelPayPeriodClassParam::PrevYearMonthRefDate(std::int32_t month) {
  return FindMonthRefDate(GetPrevYearRefDates(), month);
}
double TQelPayPeriodClassParam::CurrYearMonthRefDate(std::int32_t month) {
  return FindMonthRefDate(GetCurrYearRefDates(), month);
}
double TQelPayPeriodClassParam::NextYearMonthRefDate(std::int32_t month) {
  return FindMonthRefDate(GetNextYearRefDates(), month);
}

}  // namespace korvane
