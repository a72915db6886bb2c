#pragma once
#include <functional>

#include "components/core/editor_settings.h"
#include "foundation/core/api.h"
#include "foundation/time/datetime.h"

// The month page of the date editor's calendar: where a page starts, week
// numbers by the four week rules, day types and the keyboard moves.

namespace korvane::components {

inline constexpr int CalendarFirstYear = 1601;
inline constexpr int CalendarLastYear = 9998;

/// The user's rule for week 1 (week mode wmUser): (week start, year, first day in-out).
using FirstDayOfYearHook = std::function<void(TWBWeekStartDay, int, TDateTime&)>;

/// The date of the first cell of a page: the day before the 1st, moved back
/// to the week start (1 Sunday .. 7 Saturday).
KORVANE_API TDateTime GetMonthStart(int month, int year, int weekStart);
KORVANE_API TDateTime GetFirstDayOfYear(TWBWeekMode mode, int weekStart, int year, const FirstDayOfYearHook& hook = {});
KORVANE_API int GetWeekOfYear(TDateTime date, TWBWeekMode mode, int weekStart, const FirstDayOfYearHook& hook = {});

/// The day type of a cell of the page of (shownMonth, shownYear), by year and month.
KORVANE_API TWBDayType CalendarDayType(TDateTime cellDate, int shownMonth, int shownYear, int selectedDay);

/// The calendar's keyboard and button moves.
enum class CalendarMove {
  WeekBack,
  WeekOn,
  DayBack,
  DayOn,
  YearStart,
  YearEnd,
  MonthBack,
  MonthOn,
  YearBack,
  YearOn,
  Today,
};

struct KORVANE_API CalendarDate {
  int day = 1;
  int month = 1;
  int year = 2000;
  TDateTime Date() const;
  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

/// Applies a move; beeps and leaves the date when it would leave 1601..9998.
/// `today` is the date the Today move takes. Answers whether the date changed.
KORVANE_API bool MoveSelection(CalendarDate& date, CalendarMove move, TDateTime today);
/// Sets the year or the month of the page, clamping the day to the month's length.
KORVANE_API void SetCalendarYear(CalendarDate& date, int year);
KORVANE_API void SetCalendarMonth(CalendarDate& date, int month);

}  // namespace korvane::components
