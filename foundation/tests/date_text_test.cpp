#include "foundation/time/date_text.h"

#include <gtest/gtest.h>

#include "foundation/text/text_locale.h"
#include "text_form_locales.h"

namespace korvane {
namespace {

using testing::DayMonthYear;
using testing::TestNow;
using testing::UsEnglish;

struct DateCase {
  const char* text;
  int flags;
  int year, month, day;  // year 0: the scan fails
};

void ExpectDates(const DateCase* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const DateCase& c = cases[i];
    SCOPED_TRACE(::testing::Message() << '"' << c.text << "\" flags " << c.flags);
    int pos = 1;
    TDateTime date = -1;
    const bool ok = ScanDate(c.text, pos, date, c.flags);
    ASSERT_EQ(ok, c.year != 0);
    if (ok) {
      EXPECT_EQ(date, EncodeDate(c.year, c.month, c.day));
    }
  }
}

TEST(ScanDate, ReadsMonthDayYearTexts) {
  ScopedClock clock(TestNow());
  ScopedLocale locale(UsEnglish());
  static const DateCase cases[] = {
      {"7/4/2011", 0, 2011, 7, 4},
      {"07-04-2011", 0, 2011, 7, 4},
      {" 7 / 4 / 2011", 0, 2011, 7, 4},
      {"Jul 4 2011", 0, 2011, 7, 4},
      {"July 4, 2011", 0, 2011, 7, 4},
      {"JULY 4 2011", 0, 2011, 7, 4},
      {"4-Jul-2011", 0, 0, 0, 0},  // a month name only in the first place
      {"7/4", 0, 0, 0, 0},
      {"7/4", sdNoYear, 2025, 7, 4},
      {"4", sdNoYear, 0, 0, 0},
      {"4", sdNoYear | sdDayOnly, 2025, 6, 4},
      {"Jul", sdNoYear | sdDayOnly, 0, 0, 0},
      {"7/4/11", 0, 0, 0, 0},
      {"7/4/11", sdTwoDigitYear, 2011, 7, 4},
      {"7/4/74", sdTwoDigitYear, 2074, 7, 4},  // window of 50 around 2025
      {"7/4/75", sdTwoDigitYear, 1975, 7, 4},
      {"2/29/2024", 0, 2024, 2, 29},
      {"2/29/2023", 0, 0, 0, 0},
      {"13/1/2011", 0, 0, 0, 0},
      {"1/1/1601", 0, 1601, 1, 1},
      {"12/31/1600", 0, 0, 0, 0},
      {"1/1/9999", 0, 0, 0, 0},
      {"", sdTwoDigitYear | sdNoYear | sdDayOnly, 0, 0, 0},
      {"/4/2011", 0, 0, 0, 0},
  };
  ExpectDates(cases, std::size(cases));
}

TEST(ScanDate, ReadsDayMonthYearTextsWithLocaleMonthNames) {
  ScopedClock clock(TestNow());
  ScopedLocale locale(DayMonthYear());
  static const DateCase cases[] = {
      {"04.07.2011", 0, 2011, 7, 4},
      {"4-Jul-2011", 0, 2011, 7, 4},
      {"4 Juli 2011", 0, 2011, 7, 4},
      {"4. M\xC3\x84RZ 2011", 0, 2011, 3, 4},  // locale case folding beyond ASCII
      {"Jul 4 2011", 0, 0, 0, 0},
      {"4.7", sdNoYear, 2025, 7, 4},
      {"4.7.", sdNoYear, 0, 0, 0},  // a separator promises a year
      {"4.7.11", sdTwoDigitYear, 2011, 7, 4},
  };
  ExpectDates(cases, std::size(cases));
}

TEST(ScanDate, YearMonthDayNeedsAllThreeParts) {
  ScopedClock clock(TestNow());
  LocaleSettings iso;
  iso.ShortDateFormat = "yyyy-MM-dd";
  iso.DateSeparator = '-';
  ScopedLocale locale(iso);
  static const DateCase cases[] = {
      {"2011-07-04", 0, 2011, 7, 4},
      {"2011 Jul 4", 0, 2011, 7, 4},
      {"07-04", sdNoYear, 0, 0, 0},
  };
  ExpectDates(cases, std::size(cases));
}

TEST(ScanDate, AWindowOfZeroKeepsTheCurrentCentury) {
  ScopedClock clock(TestNow());
  LocaleSettings settings;
  settings.TwoDigitYearCenturyWindow = 0;
  ScopedLocale locale(settings);
  static const DateCase cases[] = {
      {"7/4/11", sdTwoDigitYear, 2011, 7, 4},
      {"7/4/99", sdTwoDigitYear, 2099, 7, 4},
  };
  ExpectDates(cases, std::size(cases));
}

TEST(ScanDate, LeavesThePositionAtWhatFollows) {
  ScopedLocale locale(UsEnglish());
  const std::string text = "7/4/2011/ 8:30";
  int pos = 1;
  TDateTime date;
  ASSERT_TRUE(ScanDate(text, pos, date, 0));
  EXPECT_EQ(text.substr(static_cast<std::size_t>(pos) - 1), "8:30");
  TDateTime time;
  ASSERT_TRUE(ScanTime(text, pos, time));
  EXPECT_EQ(DateTimeToMSecs(time), 510 * 60'000);
  EXPECT_EQ(pos, static_cast<int>(text.size()) + 1);
}

TEST(ScanDate, StepsOverDayNamesOfFarEasternDates) {
  LocaleSettings settings;
  settings.ShortDateFormat = "yyyy/M/d ddd";
  settings.ShortTimeFormat = "H:mm";
  const std::string text = "2011/7/4 Mon 8:30";
  for (bool farEast : {false, true}) {
    SCOPED_TRACE(farEast);
    settings.FarEastLocale = farEast;
    ScopedLocale locale(settings);
    int pos = 1;
    TDateTime date;
    ASSERT_TRUE(ScanDate(text, pos, date, 0));
    EXPECT_EQ(text.substr(static_cast<std::size_t>(pos) - 1), farEast ? "8:30" : "Mon 8:30");
  }
}

TEST(ScanDate, ReadsTheEraOfTheLocale) {
  LocaleSettings settings;
  settings.ShortDateFormat = "gg y/M/d";
  settings.Eras = {{"Heisei", 1988}, {"Reiwa", 2018}};
  ScopedLocale locale(settings);
  int pos = 1;
  TDateTime date;
  ASSERT_TRUE(ScanDate("Reiwa 7/6/15", pos, date, 0));  // no two-digit flag needed in an era
  EXPECT_EQ(date, EncodeDate(2025, 6, 15));
  pos = 1;
  EXPECT_FALSE(ScanDate("Showa 7/6/15", pos, date, 0));
}

struct TimeCase {
  const char* text;
  std::int64_t msecs;  // -1: the scan fails
};

void ExpectTimes(const TimeCase* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(cases[i].text);
    int pos = 1;
    TDateTime time = -1;
    const bool ok = ScanTime(cases[i].text, pos, time);
    ASSERT_EQ(ok, cases[i].msecs >= 0);
    if (ok) {
      EXPECT_EQ(DateTimeToMSecs(time), cases[i].msecs);
    }
  }
}

constexpr std::int64_t Ms(int h, int m, int s = 0) { return ((h * 60LL + m) * 60 + s) * 1000; }

TEST(ScanTime, ReadsClockAndHundredthsForms) {
  ScopedLocale locale(UsEnglish());
  static const TimeCase cases[] = {
      {"8:30", Ms(8, 30)},      {"8:30:15", Ms(8, 30, 15)}, {"24:00", Ms(24, 0)},
      {"12 AM", Ms(0, 0)},      {"12 PM", Ms(12, 0)},       {"0 PM", -1},
      {"13 AM", -1},            {"8:30 pm", Ms(20, 30)},    {"PM 8:30", Ms(20, 30)},
      {"830", Ms(8, 30)},       {"0830", Ms(8, 30)},        {"830 PM", Ms(20, 30)},
      {"2400", -1},             {"1260", -1},               {"8.5", Ms(8, 3)},
      {"8.50", Ms(8, 30)},      {"8.25", Ms(8, 15)},        {"8:", Ms(8, 0)},
      {"25:00", -1},            {"", -1},                   {"AM", -1},
  };
  ExpectTimes(cases, std::size(cases));
}

TEST(ScanTime, ReadsTwentyFourHourLocale) {
  ScopedLocale locale(DayMonthYear());
  static const TimeCase cases[] = {{"20:15", Ms(20, 15)}, {"8.50", Ms(8, 30)}, {"8 PM", Ms(20, 0)}};
  ExpectTimes(cases, std::size(cases));
}

TEST(LocaleState, DerivesTheDefaultTimeFormatAndClock) {
  {
    ScopedLocale locale(UsEnglish());
    EXPECT_EQ(CurrentTextLocale()->ssTimeFormat, "h:nn.ss AMPM");
    EXPECT_EQ(CurrentTextLocale()->ssClockType, 0);
  }
  {
    ScopedLocale locale(DayMonthYear());
    EXPECT_EQ(CurrentTextLocale()->ssTimeFormat, "hh:nn.ss");
    EXPECT_EQ(CurrentTextLocale()->ssClockType, 1);
    EXPECT_EQ(CurrentTextLocale()->ssNumericDecimalSeparator, ",");
  }
  LocaleSettings markerFirst;
  markerFirst.LongTimeFormat = "AMPM hh:mm:ss";
  markerFirst.PositiveSign = "";
  ScopedLocale locale(markerFirst);
  InitializeLocaleStrings();
  EXPECT_EQ(CurrentTextLocale()->ssTimeFormat, "AMPM hh:nn.ss");
  EXPECT_EQ(CurrentTextLocale()->ssPositiveSign, "+");  // the fallback of an empty item
}

TEST(DateFormat, WritesTheShortDateWithTheYearFlags) {
  const TDateTime date = EncodeDate(2011, 7, 4);
  {
    ScopedLocale locale(UsEnglish());
    EXPECT_EQ(DateFormat(date), "7/4/2011");
    EXPECT_EQ(DateFormat(date, dfShortYear), "7/4/11");
    EXPECT_EQ(DateFormat(EncodeDate(2007, 1, 2), dfShortYear), "1/2/07");
    EXPECT_EQ(DateFormat(EncodeDate(1600, 12, 31)), "Error");
  }
  ScopedLocale locale(DayMonthYear());
  EXPECT_EQ(DateFormat(date), "04.07.2011");
  EXPECT_EQ(DateFormat(date, dfShortYear), "04.07.11");
  LocaleSettings shortYear = DayMonthYear();
  shortYear.ShortDateFormat = "d.M.yy 'yy'";
  ScopedLocale quoted(shortYear);
  EXPECT_EQ(DateFormat(date), "4.7.11 yy");
  EXPECT_EQ(DateFormat(date, dfLongYear), "4.7.2011 yy");
}

TEST(DateFormat, PatternsNameDaysAndMonths) {
  const TDateTime date = EncodeDate(2011, 7, 4);  // a Monday
  struct Case {
    const char* pattern;
    const char* expected;
  } cases[] = {
      {"dddd, MMMM d, yyyy", "Monday, July 4, 2011"},
      {"ddd dd-MMM-yy", "Mon 04-Jul-11"},
      {"'Week of' d/M 'o''clock'", "Week of 4/7 o'clock"},
      {"y", "11"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::string out;
    ASSERT_TRUE(FormatDatePattern(date, c.pattern, UsEnglish(), out));
    EXPECT_EQ(out, c.expected);
  }
}

struct TimeFormatCase {
  std::int64_t msecs;
  const char* format;
  int flags;
  const char* expected;
};

void ExpectTimeTexts(const TimeFormatCase* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const TimeFormatCase& c = cases[i];
    SCOPED_TRACE(::testing::Message() << c.format << " flags " << c.flags);
    EXPECT_EQ(TimeFormat(MSecsToDateTime(c.msecs), c.format, c.flags), c.expected);
  }
}

TEST(TimeFormat, WritesHundredthsOrMinutesUnderTheLocaleClock) {
  ScopedLocale locale(UsEnglish());
  static const TimeFormatCase cases[] = {
      {Ms(8, 30), "", 0, "8.50 AM"},
      {Ms(8, 30), "", tfMinutes, "8:30 AM"},
      {Ms(0, 0), "", tfMinutes, "12:00 AM"},
      {Ms(12, 59), "", 0, "12.98 PM"},
      {Ms(20, 5, 9), "", tfMinutes | tfSeconds, "8:05.09 PM"},
      {Ms(20, 5, 9), "", tf24Hour | tfMinutes, "20:05"},
      {Ms(8, 30), "hh:mm", tfMinutes, "08:30 AM"},  // a 12-hour clock always shows its marker
      {Ms(8, 30), "h:nn AMPM", tfMinutes | tfDropSpaces, "8:30AM"},
      {Ms(8, 30), "h:nn AMPM", tfMinutes | tfNoMarker, "8:30"},
      {Ms(8, 5), "H:M", tf24Hour | tfMinutes, "8:5"},
  };
  ExpectTimeTexts(cases, std::size(cases));
}

TEST(TimeFormat, FollowsTheDefaultMarkerRule) {
  ScopedLocale locale(UsEnglish());
  struct MarkerReset {
    ~MarkerReset() { ssDefaultTimeMarker = 0; }
  } reset;
  ssDefaultTimeMarker = 2;
  EXPECT_EQ(TimeFormat(MSecsToDateTime(Ms(20, 5)), "", tf24Hour | tfMinutes), "20:05 PM");
  ssDefaultTimeMarker = 3;
  EXPECT_EQ(TimeFormat(MSecsToDateTime(Ms(20, 5)), "", tfMinutes), "8:05");
}

TEST(TimeFormat, UsesTheSeparatorsOfADayMonthYearLocale) {
  ScopedLocale locale(DayMonthYear());
  static const TimeFormatCase cases[] = {
      {Ms(8, 30), "", 0, "08,50"},
      {Ms(8, 30), "", tfMinutes, "08:30"},
      {Ms(20, 5, 9), "", tfMinutes | tfSeconds, "20:05,09"},
  };
  ExpectTimeTexts(cases, std::size(cases));
}

}  // namespace
}  // namespace korvane
