#include "foundation/time/date_helpers.h"

#include <gtest/gtest.h>

#include "foundation/time/century_window.h"
#include "foundation/core/exception.h"
#include "text_form_locales.h"

namespace korvane {
namespace {

using testing::DayMonthYear;
using testing::Mdy;
using testing::TestNow;
using testing::UsEnglish;

TEST(CenturyWindow, SlidesWithTheCurrentYear) {
  struct Case {
    int currentYear, window, year, expected;
  } cases[] = {
      {2025, 50, 74, 2074}, {2025, 50, 75, 1975}, {2025, 50, 16, 2016}, {2025, 50, 0, 2000},
      {2025, 0, 99, 2099},  {2025, 0, 0, 2000},   {2060, 20, 39, 2139}, {2060, 20, 40, 2040},
      {2025, 50, 100, 100}, {2025, 50, 1999, 1999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.currentYear << " window " << c.window << " year " << c.year);
    ScopedClock clock(EncodeDate(c.currentYear, 6, 1));
    LocaleSettings settings;
    settings.TwoDigitYearCenturyWindow = c.window;
    ScopedLocale locale(settings);
    EXPECT_EQ(ExpandTwoDigitYear(c.year), c.expected);
  }
}

TEST(DateHelpers, CountsDayNumbersFrom1600) {
  EXPECT_EQ(DateToDayNumber(EncodeDate(1600, 1, 1)), 0);
  EXPECT_EQ(DateToDayNumber(EncodeDate(2011, 7, 4) + 0.75), 150299);
  EXPECT_EQ(DayNumberToDate(150299), EncodeDate(2011, 7, 4));
  EXPECT_EQ(DayNumberToDate(0), 0);
  EXPECT_EQ(DayNumberToDate(-5), 0);
  EXPECT_EQ(DayAbbrev(-1), "SAT");
  EXPECT_EQ(DayAbbrev(7), "SUN");
}

TEST(DateHelpers, MonthsAndYearsMoveADayNumberAndCutTheDay) {
  const auto day = [](int y, int m, int d) { return DateToDayNumber(EncodeDate(y, m, d)); };
  struct Case {
    std::int32_t from;
    int months, years;
    std::int32_t to;
  } cases[] = {
      {day(2023, 1, 31), 1, 0, day(2023, 2, 28)},   // cut to the end of February
      {day(2024, 1, 31), 1, 0, day(2024, 2, 29)},   // a leap year's February
      {day(2024, 2, 29), 0, 1, day(2025, 2, 28)},
      {day(2024, 3, 31), -1, 0, day(2024, 2, 29)},
      {day(2024, 1, 15), -13, 2, day(2024, 12, 15)},  // months and years together
      {day(1600, 1, 1), -1, 0, -1},                 // before day 0
      {day(9999, 12, 1), 1, 0, -1},                 // past the calendar
      {-3, 1, 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(AddMonthsYearsTrunc(c.from, c.months, c.years), c.to) << c.from;
  EXPECT_EQ(DaysInMonthTwoDigit(2, 0), 29) << "00 divides by 4";
  EXPECT_EQ(DaysInMonthTwoDigit(2, 99), 28);
  EXPECT_EQ(DaysInMonthTwoDigit(9, 24), 30);
  EXPECT_EQ(DaysInMonthTwoDigit(12, 23), 31);
}

TEST(DateHelpers, MonthDayYearRecordsNormaliseAndFallBack) {
  ScopedClock clock(TestNow());
  ScopedLocale locale(UsEnglish());
  struct Case {
    TMonthDayYear record;
    TDateTime expected;
  } cases[] = {
      {Mdy(7, 4, 15), EncodeDate(2015, 7, 4)},
      {Mdy(7, 4, 16), EncodeDate(2016, 7, 4)},  // inside the window, not 1916
      {Mdy(7, 4, 80), EncodeDate(1980, 7, 4)},
      {Mdy(7, 4, 2011), EncodeDate(2011, 7, 4)},
      {Mdy(7, 4, 1950), EncodeDate(1950, 7, 4)},  // a full year is kept
      {Mdy(13, 0, 2011), EncodeDate(2011, 1, 1)},
      {Mdy(2, 30, 2011), EncodeDate(1980, 1, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.record.Month << '/' << c.record.Day << '/' << c.record.Year);
    EXPECT_EQ(MDYToDateTime(c.record), c.expected);
  }
  const TMonthDayYear back = DateTimeToMDY(EncodeDate(2011, 7, 4) + 0.5);
  EXPECT_EQ((std::array<int, 3>{back.Month, back.Day, back.Year}), (std::array<int, 3>{7, 4, 2011}));
}

TEST(DateHelpers, MinutesAndClockComparisons) {
  EXPECT_EQ(MinutesToDateTime(480), EncodeTime(8, 0, 0, 0));
  EXPECT_EQ(MinutesToDateTime(1500), 1 + EncodeTime(1, 0, 0, 0));
  EXPECT_EQ(MinutesToDateTime(-1), 0);
  EXPECT_EQ(TimeToMinutes(EncodeDate(2011, 7, 4) + EncodeTime(8, 30, 59, 0)), 510);
  const TDateTime t = EncodeTime(8, 30, 15, 0);
  EXPECT_TRUE(SameClockDateTime(EncodeDate(1911, 7, 4) + t, EncodeDate(2011, 7, 4) + t + 0.4 / 86400));
  EXPECT_FALSE(SameClockDateTime(EncodeDate(2011, 7, 4) + t, EncodeDate(2011, 7, 4) + t + 1.0 / 86400));
}

TEST(DateHelpers, MinutesBetweenDropsSecondsAndNeverGoesNegative) {
  const TDateTime day = EncodeDate(2011, 7, 4);
  struct Case {
    TDateTime a, b;
    std::int32_t minutes;
  } const cases[] = {
      {day + EncodeTime(8, 0, 50, 0), day + EncodeTime(8, 1, 10, 0), 1},
      {day + EncodeTime(8, 1, 10, 0), day + EncodeTime(8, 0, 50, 0), 1},  // either order
      {day + EncodeTime(22, 0, 0, 0), day + 1 + EncodeTime(6, 0, 0, 0), 480},  // borrows a day
      {day + EncodeTime(8, 0, 0, 0), day + EncodeTime(8, 0, 59, 0), 0},
      {day, day + 3, 3 * 1440},
      {0, 1e7, INT32_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(MinutesBetween(c.a, c.b), c.minutes) << c.a << " " << c.b;
}

TEST(DateHelpers, SameClockMinuteComparesTheFullYear) {
  const TDateTime t = EncodeTime(8, 30, 15, 0);
  EXPECT_TRUE(SameClockMinute(EncodeDate(2011, 7, 4) + t, EncodeDate(2011, 7, 4) + EncodeTime(8, 30, 59, 0)));
  EXPECT_FALSE(SameClockMinute(EncodeDate(1911, 7, 4) + t, EncodeDate(2011, 7, 4) + t));
  EXPECT_FALSE(SameClockMinute(EncodeDate(2011, 7, 4) + t, EncodeDate(2011, 7, 4) + EncodeTime(8, 31, 0, 0)));
}

TEST(DateHelpers, IsoWeeksAcrossTheNewYear) {
  struct Case {
    int y, m, d;
    TYearWeekDay expected;
  } cases[] = {
      {2004, 12, 31, {2004, 53, 5}}, {2005, 1, 1, {2004, 53, 6}},  {2005, 1, 2, {2004, 53, 7}},
      {2005, 1, 3, {2005, 1, 1}},    {2007, 12, 31, {2008, 1, 1}}, {2008, 12, 29, {2009, 1, 1}},
      {2009, 12, 31, {2009, 53, 4}}, {2010, 1, 3, {2009, 53, 7}},  {2026, 1, 1, {2026, 1, 4}},
      {2027, 1, 1, {2026, 53, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.y << '-' << c.m << '-' << c.d);
    TYearWeekDay week;
    DateToYearWeekDay(EncodeDate(c.y, c.m, c.d) + 0.9, week);
    EXPECT_EQ(week.Year, c.expected.Year);
    EXPECT_EQ(week.Week, c.expected.Week);
    EXPECT_EQ(week.Day, c.expected.Day);
    EXPECT_EQ(ISODayOfWeek(EncodeDate(c.y, c.m, c.d)), c.expected.Day);
  }
}

TEST(DateHelpers, NamesDaysAndElapsedTimes) {
  {
    ScopedLocale locale(UsEnglish());
    EXPECT_EQ(DayFlagsToText(0x41, 2), "Su, Sa");
    EXPECT_EQ(DayFlagsToText(0x7F, 3), "Sun, Mon, Tue, Wed, Thu, Fri, Sat");
    EXPECT_EQ(DayFlagsToText(0x80, 3), "");
  }
  ScopedLocale locale(DayMonthYear());
  EXPECT_EQ(DayFlagsToText(0x03, 100), "Sonntag, Montag");

  struct Case {
    TDateTime span;
    const char* text;
  } cases[] = {
      {EncodeTime(1, 0, 1, 0), "One Hour, One Second"},
      {EncodeTime(2, 5, 0, 0), "2 Hours, 5 Minutes"},
      {3 + EncodeTime(0, 1, 0, 0), "One Minute"},
      {0.5 / 86400, "500 Milliseconds"},
      {0, "Under One Second"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ElapsedTimeText(c.span), c.text);
  }
}

TEST(DateHelpers, StrToDateTimeISOReadsTheExchangeForm) {
  EXPECT_EQ(StrToDateTimeISO(""), 0);
  EXPECT_EQ(StrToDateTimeISO("2011-07-04"), EncodeDate(2011, 7, 4));
  EXPECT_EQ(StrToDateTimeISO("2011-07-04T08:30:00"), EncodeDate(2011, 7, 4) + EncodeTime(8, 30, 0, 0));
  EXPECT_EQ(StrToDateTimeISO("2011-07-04 08:30:15.123"), EncodeDate(2011, 7, 4) + EncodeTime(8, 30, 15, 0));
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {
      {"2011-7-4", "Date Time supplied in invalid format "},
      {"2011-7-04x", "'7-' is not a valid integer value"},
      {"2011-02-30", "Invalid argument to date encode"},
      {"2011-07-04T25:00:00", "Invalid argument to time encode"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      StrToDateTimeISO(c.text);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), std::string("StrToDateTimeISO \"") + c.text + "\" yyyy-mm-ddThh:nn:ss is requlred [" +
                                 c.reason + "]");
    }
  }
}

TEST(DateHelpers, TextToDateReadsTypedDates) {
  ScopedClock clock(TestNow());
  ScopedLocale locale(DayMonthYear());  // typed dates do not follow the locale
  struct Case {
    const char* text;
    TDateTime expected;
  } cases[] = {
      {"12/25/07", EncodeDate(2007, 12, 25)}, {"12-25-07", EncodeDate(2007, 12, 25)},
      {"12.25.07", EncodeDate(2007, 12, 25)}, {"1/2/24", EncodeDate(2024, 1, 2)},
      {"1/2/25", EncodeDate(2025, 1, 2)},     {"1/2/76", EncodeDate(1976, 1, 2)},
      {"122507", EncodeDate(2007, 12, 25)},   {"12252007", EncodeDate(2007, 12, 25)},
      {"", EncodeDate(2025, 6, 15)},          {" 7 / 4 / 2011", EncodeDate(2011, 7, 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToDate(c.text), c.expected);
  }
  for (const char* bad : {"1225", "12/25", "ab/cd/ef", "2/30/2011", "12/25/10000", "12-2x-07", "0/1/2011"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(TextToDate(bad), EConvertError);
  }
}

}  // namespace
}  // namespace korvane
