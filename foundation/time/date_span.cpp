#include "foundation/time/date_span.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/core/format.h"

namespace korvane {
namespace {

std::string Unit(long long n, const char* one, const char* many) { return Format(n == 1 ? one : many, n); }

}  // namespace

void DateDiffYMD(TDateTime a, TDateTime b, int& years, int& months, int& days) {
  if (DateOf(a) > DateOf(b)) std::swap(a, b);
  int year1, month1, day1, year2, month2, day2;
  DecodeDate(a, year1, month1, day1);
  DecodeDate(b, year2, month2, day2);
  int total = (year2 * 12 + month2) - (year1 * 12 + month1);
  if (day2 < day1) --total;  // the last month is not complete
  // The days are counted from the first date moved on by the whole months,
  // its day clipped to the end of a shorter month (31 January + 1 month is
  // 28 February), so they are never negative.
  const int monthIndex = month1 - 1 + total;
  const int anchorYear = year1 + monthIndex / 12;
  const int anchorMonth = monthIndex % 12 + 1;
  const int anchorDay = std::min(day1, DaysInMonth(anchorYear, anchorMonth));
  days = static_cast<int>(DateOf(b) - EncodeDate(anchorYear, anchorMonth, anchorDay));
  years = total / 12;
  months = total % 12;
}

int MonthsBetween(TDateTime a, TDateTime b) {
  int years, months, days;
  DateDiffYMD(a, b, years, months, days);
  return years * 12 + months;
}

int YearsBetween(TDateTime a, TDateTime b) {
  int years, months, days;
  DateDiffYMD(a, b, years, months, days);
  return years;
}

std::string DateSpanText(int flags, TDateTime first, TDateTime second) {
  int years, months, days;
  DateDiffYMD(first, second, years, months, days);
  const auto totalDays = static_cast<long long>(std::trunc(second - first));
  const long long totalMonths = static_cast<long long>(years) * 12 + months;
  switch (flags) {
    case dsDays:
      return Unit(totalDays, "%lld Day", "%lld Days");
    case dsMonths:
      return Unit(totalMonths, "%lld Mon", "%lld Mos");
    case dsYears:
      return Unit(years, "%lld Yr", "%lld Yrs");
    default:
      break;
  }
  std::vector<std::string> parts;
  if ((flags & dsYears) && years > 0) parts.push_back(Unit(years, "%lld Yr", "%lld Yrs"));
  if (flags & dsMonths) {
    const long long shown = (flags & dsYears) ? months : totalMonths;
    if (shown > 0) parts.push_back(Unit(shown, "%lld Mon", "%lld Mos"));
  }
  if (flags & dsDays) {
    const long long shown = (flags & dsMonths) ? days : totalDays;
    if (shown > 0) parts.push_back(Unit(shown, "%lld Day", "%lld Days"));
  }
  std::string out;
  for (const auto& part : parts) {
    if (!out.empty()) out += ' ';
    out += part;
  }
  return out;
}

}  // namespace korvane
