#pragma once
// The two regional settings the text-form tests run under: en-US (the
// defaults) and a day-month-year locale with "," decimals, "." grouping, a
// 24-hour clock and a trailing currency sign.
#include "foundation/time/date_helpers.h"
#include "foundation/time/datetime.h"
#include "foundation/text/locale_settings.h"

namespace korvane::testing {

inline LocaleSettings UsEnglish() { return LocaleSettings{}; }

inline LocaleSettings DayMonthYear() {
  LocaleSettings s;
  s.ShortDateFormat = "dd.MM.yyyy";
  s.LongDateFormat = "dddd, d. MMMM yyyy";
  s.ShortTimeFormat = "HH:mm";
  s.LongTimeFormat = "HH:mm:ss";
  s.DateSeparator = '.';
  s.TimeSeparator = ':';
  s.TimeAMString = "";
  s.TimePMString = "";
  s.ShortMonthNames = {"Jan", "Feb", "M\xC3\xA4r", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
  s.LongMonthNames = {"Januar", "Februar",   "M\xC3\xA4rz", "April",    "Mai",      "Juni",
                      "Juli",   "August",    "September",   "Oktober",  "November", "Dezember"};
  s.ShortDayNames = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
  s.LongDayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
  s.FirstDayOfWeek = 1;
  s.DecimalSeparator = ',';
  s.ThousandSeparator = '.';
  s.NegNumberFormat = 1;
  s.CurrencyString = "\xE2\x82\xAC";  // euro sign
  s.CurrencyFormat = 3;                // "1 €"
  s.NegCurrFormat = 8;                 // "-1 €"
  s.CurrencyDecimalSeparator = ',';
  s.CurrencyThousandSeparator = '.';
  return s;
}

/// 2025-06-15 10:00, a Sunday: the "today" and "current year" of the tests.
inline TDateTime TestNow() { return EncodeDate(2025, 6, 15) + EncodeTime(10, 0, 0, 0); }

/// A month, day and year as the clock forms hold them.
inline TMonthDayYear Mdy(int month, int day, int year) {
  TMonthDayYear r;
  r.Month = static_cast<std::int16_t>(month);
  r.Day = static_cast<std::int16_t>(day);
  r.Year = static_cast<std::int16_t>(year);
  return r;
}

}  // namespace korvane::testing
