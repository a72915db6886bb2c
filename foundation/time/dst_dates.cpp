#include "foundation/time/dst_dates.h"

namespace korvane {
namespace {

constexpr int kSunday = 1;
constexpr int kLastRuleYearOfApril = 2006;

// The first Sunday on or after the given day of a month.
TDateTime FirstSundayFrom(int year, int month, int day) {
  const TDateTime start = EncodeDate(year, month, day);
  return start + (7 + kSunday - DayOfWeek(start)) % 7;
}

}  // namespace

TDateTime DSTStartDate(int year) {
  return year > kLastRuleYearOfApril ? FirstSundayFrom(year, 3, 8) : FirstSundayFrom(year, 4, 1);
}

TDateTime DSTEndDate(int year) {
  return year > kLastRuleYearOfApril ? FirstSundayFrom(year, 11, 1) : FirstSundayFrom(year, 10, 25);
}

bool NextDSTChange(TMonthDayYear& date, std::int32_t& changeMinutes, std::int32_t& shiftMinutes) {
  NormalizeMDY(date);
  const TDateTime day = MDYToDateTime(date);
  int year, month, dayOfMonth;
  DecodeDate(day, year, month, dayOfMonth);
  TDateTime change = DSTStartDate(year);
  shiftMinutes = 60;
  if (day > change) {
    change = DSTEndDate(year);
    if (day > change) {
      change = DSTStartDate(year + 1);
    } else {
      shiftMinutes = -60;
    }
  }
  date = DateTimeToMDY(change);
  changeMinutes = 120;
  return true;
}

}  // namespace korvane
