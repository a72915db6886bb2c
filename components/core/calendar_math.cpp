#include "components/core/calendar_math.h"

#include <algorithm>

#include "components/core/ui_ground.h"

namespace korvane::components {

namespace {

// Days from January 1 forward to the next week start: k (0 when January 1 is
// one). The larger-half rule moves week 1 only when k <= 3.
int DaysToWeekStart(int weekStart, int januaryFirstWeekday) { return (weekStart - januaryFirstWeekday + 7) % 7; }

TDateTime MoveBackToWeekday(TDateTime t, int weekday) {
  while (DayOfWeek(t) != weekday) t -= 1;
  return t;
}

}  // namespace

TDateTime CalendarDate::Date() const { return EncodeDate(year, month, day); }

TDateTime GetMonthStart(int month, int year, int weekStart) {
  return MoveBackToWeekday(EncodeDate(year, month, 1) - 1, weekStart);
}

TDateTime GetFirstDayOfYear(TWBWeekMode mode, int weekStart, int year, const FirstDayOfYearHook& hook) {
  TDateTime t = EncodeDate(year, 1, 1);
  const int k = DaysToWeekStart(weekStart, DayOfWeek(t));
  switch (mode) {
    case TWBWeekMode::wmJanuary1st:
      break;
    case TWBWeekMode::wmLargerHalf:
      t += k <= 3 ? k : 0;
      break;
    case TWBWeekMode::wmSevenDays:
      t += k;
      break;
    case TWBWeekMode::wmUser:
      if (hook) hook(static_cast<TWBWeekStartDay>(weekStart - 1), year, t);
      break;
  }
  return MoveBackToWeekday(t, weekStart);
}

int GetWeekOfYear(TDateTime date, TWBWeekMode mode, int weekStart, const FirstDayOfYearHook& hook) {
  int year = 0, month = 0, day = 0;
  DecodeDate(date, year, month, day);
  const TDateTime first = GetFirstDayOfYear(mode, weekStart, year, hook);
  const TDateTime next = GetFirstDayOfYear(mode, weekStart, year + 1, hook);
  const TDateTime base = date >= next ? next : first;
  const auto days = static_cast<long long>(DateOf(date)) - static_cast<long long>(DateOf(base));
  return static_cast<int>(days / 7 + 1);
}

TWBDayType CalendarDayType(TDateTime cellDate, int shownMonth, int shownYear, int selectedDay) {
  int year = 0, month = 0, day = 0;
  DecodeDate(cellDate, year, month, day);
  const int cell = year * 12 + month;
  const int shown = shownYear * 12 + shownMonth;
  if (cell < shown) return TWBDayType::dtPreviousMonth;
  if (cell > shown) return TWBDayType::dtNextMonth;
  return day == selectedDay ? TWBDayType::dtCurrentDay : TWBDayType::dtCurrentMonth;
}

namespace {

bool StepMonth(int& month, int& year, int step) {
  int m = month + step;
  int y = year;
  if (m < 1) {
    m = 12;
    --y;
  } else if (m > 12) {
    m = 1;
    ++y;
  }
  if (y < CalendarFirstYear || y > CalendarLastYear) {
    Beep();
    return false;
  }
  month = m;
  year = y;
  return true;
}

}  // namespace

bool MoveSelection(CalendarDate& date, CalendarMove move, TDateTime today) {
  int day = date.day, month = date.month, year = date.year;
  switch (move) {
    case CalendarMove::WeekBack:
      day -= 7;
      break;
    case CalendarMove::WeekOn:
      day += 7;
      break;
    case CalendarMove::DayBack:
      day -= 1;
      break;
    case CalendarMove::DayOn:
      day += 1;
      break;
    case CalendarMove::YearStart:
      month = 1;
      day = 1;
      break;
    case CalendarMove::YearEnd:
      month = 12;
      day = 31;
      break;
    case CalendarMove::MonthBack:
    case CalendarMove::MonthOn:
      if (!StepMonth(month, year, move == CalendarMove::MonthBack ? -1 : 1)) return false;
      day = std::min(day, DaysInMonth(year, month));
      break;
    case CalendarMove::YearBack:
    case CalendarMove::YearOn: {
      const int y = year + (move == CalendarMove::YearBack ? -1 : 1);
      if (y < CalendarFirstYear || y > CalendarLastYear) {
        Beep();
        return false;
      }
      year = y;
      day = std::min(day, DaysInMonth(year, month));
      break;
    }
    case CalendarMove::Today:
      DecodeDate(today, year, month, day);
      break;
  }
  // A move across a month's edge lands on the edge day of the neighbour.
  if (day < 1) {
    if (!StepMonth(month, year, -1)) return false;
    day = DaysInMonth(year, month);
  } else if (day > DaysInMonth(year, month)) {
    if (!StepMonth(month, year, 1)) return false;
    day = 1;
  }
  const CalendarDate moved{day, month, year};
  if (moved == date) return false;
  date = moved;
  return true;
}

void SetCalendarYear(CalendarDate& date, int year) {
  date.year = std::clamp(year, CalendarFirstYear, CalendarLastYear);
  date.day = std::min(date.day, DaysInMonth(date.year, date.month));
}

void SetCalendarMonth(CalendarDate& date, int month) {
  date.month = std::clamp(month, 1, 12);
  date.day = std::min(date.day, DaysInMonth(date.year, date.month));
}

}  // namespace korvane::components
