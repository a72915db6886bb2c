#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/api.h"

namespace korvane {

/// The regional settings the text forms of dates, times, numbers and money are
/// written and read with. One immutable snapshot is current at a time; nothing
/// here reads the process's C locale. Defaults are those of en-US.
struct KORVANE_API LocaleSettings {
  // Dates and times. Patterns use d, dd, ddd, dddd, M, MM, MMM, MMMM, yy, yyyy,
  // h, hh, H, HH, m, mm, s, ss, AM/PM and AMPM as the system's formatter reads them.
  std::string ShortDateFormat = "M/d/yyyy";
  std::string LongDateFormat = "dddd, MMMM d, yyyy";
  std::string ShortTimeFormat = "h:mm AMPM";
  std::string LongTimeFormat = "h:mm:ss AMPM";
  char DateSeparator = '/';
  char TimeSeparator = ':';
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames{"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
  /// Index 0 is Sunday.
  std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  /// Two-digit years fall in the hundred years that start this many years
  /// before the current year (a sliding window; 0 means the current century).
  int TwoDigitYearCenturyWindow = 50;
  /// The first day of the week, 0 (Sunday) .. 6.
  int FirstDayOfWeek = 0;
  /// Calendar eras (name and the offset added to a year written in that era);
  /// empty for the Gregorian-only locales.
  struct Era {
    std::string Name;
    int YearOffset = 0;
  };
  std::vector<Era> Eras;
  /// Set for the far-eastern locales whose long dates carry text after the day.
  bool FarEastLocale = false;

  // Numbers.
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
  /// Negative number layout as the platform numbers it: 0 "(1.1)", 1 "-1.1",
  /// 2 "- 1.1", 3 "1.1-", 4 "1.1 -".
  int NegNumberFormat = 1;
  std::string NegativeSign = "-";
  std::string PositiveSign = "+";
  /// Digit grouping as the platform writes it: group sizes from the decimal
  /// point leftwards, ';'-separated, a final "0" meaning the last size repeats.
  std::string NumberGrouping = "3;0";
  /// Fraction digits of a plain decimal number.
  int NumberDecimals = 2;
  /// "0.5" rather than ".5".
  bool LeadingZero = true;

  // Money.
  std::string CurrencyString = "$";
  /// Positive layout: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
  int CurrencyFormat = 0;
  /// Negative layout 0..15 as the platform numbers them; 0 is "($1)".
  int NegCurrFormat = 0;
  int CurrencyDecimals = 2;
  char CurrencyDecimalSeparator = '.';
  char CurrencyThousandSeparator = ',';
  std::string CurrencyGrouping = "3;0";
};

/// The current snapshot; cheap, thread-safe, never null.
KORVANE_API std::shared_ptr<const LocaleSettings> CurrentLocale();
/// Publishes a new snapshot and answers the one it replaces.
KORVANE_API std::shared_ptr<const LocaleSettings> SetLocaleSettings(LocaleSettings settings);

/// Makes a snapshot current for its lifetime (tests).
class KORVANE_API ScopedLocale {
 public:
  explicit ScopedLocale(LocaleSettings settings);
  ~ScopedLocale();
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  std::shared_ptr<const LocaleSettings> previous_;
};

}  // namespace korvane
