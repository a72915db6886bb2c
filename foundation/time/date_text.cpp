#include "foundation/time/date_text.h"

#include <cstdint>

#include "foundation/time/century_window.h"
#include "foundation/core/format.h"
#include "foundation/text/locale_settings.h"
#include "foundation/text/scan_primitives.h"
#include "foundation/text/text.h"
#include "foundation/text/text_locale.h"

namespace korvane {
namespace {

using scan::CharAt;
using scan::HasChar;
using scan::IsDigitChar;

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

DateOrder OrderOf(std::string_view shortDateFormat) {
  for (char c : shortDateFormat) {
    switch (AsciiUpper(c)) {
      case 'D':
        return DateOrder::DayMonthYear;
      case 'E':
      case 'Y':
        return DateOrder::YearMonthDay;
      case 'M':
        return DateOrder::MonthDayYear;
      default:
        break;
    }
  }
  return DateOrder::MonthDayYear;
}

struct DateElement {
  int Value = 0;
  int Digits = 0;
  bool MonthName = false;
};

bool ScanMonthName(std::string_view text, int& pos, const LocaleSettings& s, int& month) {
  for (int m = 0; m < 12; ++m) {
    if (scan::ScanWord(text, pos, s.LongMonthNames[m]) || scan::ScanWord(text, pos, s.ShortMonthNames[m])) {
      month = m + 1;
      return true;
    }
  }
  return false;
}

bool ScanElement(std::string_view text, int& pos, const LocaleSettings& s, bool allowMonthName, DateElement& e) {
  if (scan::ScanNumber(text, pos, e.Value, e.Digits)) return true;
  if (allowMonthName && ScanMonthName(text, pos, s, e.Value)) {
    e.Digits = 2;
    e.MonthName = true;
    return true;
  }
  return false;
}

bool ScanDateSeparator(std::string_view text, int& pos, char dateSeparator) {
  for (char c : {dateSeparator, '-', '.', '\\', '/', ';', ':', ','})
    if (scan::ScanChar(text, pos, c)) return true;
  if (HasChar(text, pos) && CharAt(text, pos) == ' ') {
    scan::SkipBlanks(text, pos);
    return true;
  }
  return false;
}

// The era named by the text before the first digit.
bool ScanEraName(std::string_view text, int& pos, const LocaleSettings& s, int& offset) {
  int digit = pos;
  while (HasChar(text, digit) && !IsDigitChar(CharAt(text, digit))) ++digit;
  std::string_view name = text.substr(static_cast<std::size_t>(pos) - 1, static_cast<std::size_t>(digit - pos));
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  const std::size_t eras = s.Eras.size() < 7 ? s.Eras.size() : 7;
  for (std::size_t i = 0; i < eras; ++i) {
    if (LocaleSameText(name, s.Eras[i].Name)) {
      offset = s.Eras[i].YearOffset;
      pos = digit;
      return true;
    }
  }
  return false;
}

std::string_view AmText(const LocaleSettings& s) {
  return s.TimeAMString.empty() ? std::string_view("AM") : std::string_view(s.TimeAMString);
}
std::string_view PmText(const LocaleSettings& s) {
  return s.TimePMString.empty() ? std::string_view("PM") : std::string_view(s.TimePMString);
}

// Far-eastern long dates carry words after the day; step over them up to the
// time that may follow.
void SkipFarEastTail(std::string_view text, int& pos, const LocaleSettings& s) {
  if (!s.FarEastLocale || s.ShortDateFormat.find("ddd") == std::string::npos) return;
  const bool timeStartsWithHour = !s.ShortTimeFormat.empty() && AsciiUpper(s.ShortTimeFormat[0]) == 'H';
  if (timeStartsWithHour) {
    while (HasChar(text, pos) && !IsDigitChar(CharAt(text, pos))) ++pos;
    return;
  }
  for (;;) {
    scan::SkipBlanks(text, pos);
    if (!HasChar(text, pos)) return;
    int probe = pos;
    if (scan::ScanWord(text, probe, AmText(s)) || scan::ScanWord(text, probe, PmText(s))) return;
    while (HasChar(text, pos) && CharAt(text, pos) != ' ') ++pos;
  }
}

// Skips blanks and matches a separator string exactly.
bool ScanSeparator(std::string_view text, int& pos, std::string_view separator) {
  int p = pos;
  scan::SkipBlanks(text, p);
  if (!scan::MatchAt(text, p, separator)) return false;
  pos = p + static_cast<int>(separator.size());
  return true;
}

std::string ReplaceYearRuns(std::string_view pattern, std::string_view replacement) {
  std::string out;
  bool quoted = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\'') quoted = !quoted;
    if (!quoted && (c == 'y' || c == 'Y')) {
      while (i + 1 < pattern.size() && (pattern[i + 1] == 'y' || pattern[i + 1] == 'Y')) ++i;
      out += replacement;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::size_t RunLength(std::string_view text, std::size_t i, bool ignoreCase, std::size_t limit) {
  std::size_t n = 1;
  const char c = ignoreCase ? AsciiUpper(text[i]) : text[i];
  while (n < limit && i + n < text.size() && (ignoreCase ? AsciiUpper(text[i + n]) : text[i + n]) == c) ++n;
  return n;
}

}  // namespace

bool ScanDate(std::string_view text, int& pos, TDateTime& date, int flags) {
  const auto state = CurrentTextLocale();
  const LocaleSettings& s = *state->Settings;
  int p = pos;
  const DateOrder order = OrderOf(s.ShortDateFormat);

  bool hasEra = false;
  int eraOffset = 0;
  if (!s.Eras.empty()) {
    if (!s.ShortDateFormat.empty() && s.ShortDateFormat[0] == 'g') {
      if (!ScanEraName(text, p, s, eraOffset)) return false;
      hasEra = true;
    } else if (s.ShortDateFormat.find('e') != std::string::npos) {
      eraOffset = s.Eras[0].YearOffset;
      hasEra = true;
    }
  }

  DateElement e[3];
  int count = 0;
  if (!ScanElement(text, p, s, true, e[0])) return false;
  count = 1;
  if (ScanDateSeparator(text, p, s.DateSeparator)) {
    if (!ScanElement(text, p, s, !e[0].MonthName, e[1])) return false;
    count = 2;
    if (ScanDateSeparator(text, p, s.DateSeparator)) {
      if (!ScanElement(text, p, s, !e[0].MonthName && !e[1].MonthName, e[2])) return false;
      count = 3;
    }
  }

  int year = 0, month = 0, day = 0;
  if (count == 1) {
    if ((flags & (sdDayOnly | sdNoYear)) != (sdDayOnly | sdNoYear) || e[0].MonthName) return false;
    int todayDay;
    DecodeDate(Today(), year, month, todayDay);
    day = e[0].Value;
  } else {
    int monthIndex = 0, dayIndex = 1, yearIndex = 2;
    if (order == DateOrder::DayMonthYear) {
      dayIndex = 0;
      monthIndex = 1;
    } else if (order == DateOrder::YearMonthDay) {
      if (count == 2) return false;  // month and day alone never make a date in this order
      yearIndex = 0;
      monthIndex = 1;
      dayIndex = 2;
    }
    for (int i = 0; i < count; ++i)
      if (e[i].MonthName && i != monthIndex) return false;
    month = e[monthIndex].Value;
    day = e[dayIndex].Value;
    if (count == 2) {
      if (!(flags & sdNoYear)) return false;
      year = CurrentYear();
    } else {
      const DateElement& y = e[yearIndex];
      if (hasEra) {
        year = y.Value + eraOffset;
      } else if (y.Digits <= 2) {
        if (!(flags & sdTwoDigitYear)) return false;
        year = ExpandTwoDigitYear(y.Value);
      } else {
        year = y.Value;
      }
    }
  }

  scan::ScanChar(text, p, s.DateSeparator);
  scan::SkipBlanks(text, p);
  SkipFarEastTail(text, p, s);

  if (year < 1601 || year > 9998) return false;
  TDateTime value;
  if (!TryEncodeDate(year, month, day, value)) return false;
  date = value;
  pos = p;
  return true;
}

bool ScanTime(std::string_view text, int& pos, TDateTime& time, int /*flags*/) {
  const auto state = CurrentTextLocale();
  const LocaleSettings& s = *state->Settings;
  int p = pos;
  int markerOffset = -1;  // hours added by an AM (0) or PM (12) marker
  auto scanMarker = [&] {
    if (scan::ScanWord(text, p, AmText(s)))
      markerOffset = 0;
    else if (scan::ScanWord(text, p, PmText(s)))
      markerOffset = 12;
    return markerOffset >= 0;
  };
  if (scanMarker()) scan::SkipBlanks(text, p);

  int hours = 0, hourDigits = 0;
  if (!scan::ScanNumber(text, p, hours, hourDigits)) return false;

  const std::string& separator = state->ssTimeSeparatorSign;
  const std::string_view alternate = separator == "." ? ":" : ".";
  int minutes = 0, seconds = 0, n = 0, digits = 0;
  bool anySeparator = false;
  if (ScanSeparator(text, p, alternate)) {
    anySeparator = true;
    if (scan::ScanNumber(text, p, n, digits)) minutes = (n * 60 + 50) / 100;  // hundredths of an hour
  } else if (ScanSeparator(text, p, separator)) {
    anySeparator = true;
    if (scan::ScanNumber(text, p, n, digits)) minutes = n;
  }
  if (anySeparator && (ScanSeparator(text, p, alternate) || ScanSeparator(text, p, separator))) {
    if (scan::ScanNumber(text, p, n, digits)) seconds = n;
  }
  if (!anySeparator && (hours >= 100 || hourDigits >= 3)) {
    minutes = hours % 100;
    hours /= 100;
    if (hours > 23 || minutes > 59) return false;
  }
  if (markerOffset < 0) scanMarker();
  if (markerOffset >= 0) {
    if (hours == 0 || hours > 12) return false;
    if (hours == 12) hours = 0;
    hours += markerOffset;
  }
  scan::SkipBlanks(text, p);
  if (hours > 24 || minutes > 60 || seconds > 60) return false;
  const std::int64_t ms = static_cast<std::int64_t>(hours) * 3'600'000 + minutes * 60'000 + seconds * 1'000;
  time = static_cast<double>(ms) / static_cast<double>(MSecsPerDay);
  pos = p;
  return true;
}

bool FormatDatePattern(TDateTime date, std::string_view pattern, const LocaleSettings& locale, std::string& out) {
  int year, month, day;
  if (!DecodeDate(date, year, month, day) || year < 1601) return false;
  const int weekDay = DayOfWeek(date) - 1;
  std::string result;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'') {
      ++i;
      while (i < pattern.size()) {
        if (pattern[i] == '\'') {
          if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
            result.push_back('\'');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        result.push_back(pattern[i++]);
      }
      continue;
    }
    const std::size_t run = (c == 'd' || c == 'M' || c == 'y' || c == 'g') ? RunLength(pattern, i, false, 64) : 1;
    switch (c) {
      case 'd':
        if (run == 1)
          result += Format("%d", day);
        else if (run == 2)
          result += Format("%02d", day);
        else
          result += run == 3 ? locale.ShortDayNames[weekDay] : locale.LongDayNames[weekDay];
        break;
      case 'M':
        if (run == 1)
          result += Format("%d", month);
        else if (run == 2)
          result += Format("%02d", month);
        else
          result += run == 3 ? locale.ShortMonthNames[month - 1] : locale.LongMonthNames[month - 1];
        break;
      case 'y':
        if (run == 1)
          result += Format("%d", year % 100);
        else if (run == 2)
          result += Format("%02d", year % 100);
        else
          result += Format("%04d", year);
        break;
      case 'g':
        if (!locale.Eras.empty()) result += locale.Eras.back().Name;
        break;
      default:
        result.push_back(c);
        break;
    }
    i += run;
  }
  out = std::move(result);
  return true;
}

std::string DateFormat(TDateTime date, int flags) {
  const auto state = CurrentTextLocale();
  const LocaleSettings& s = *state->Settings;
  std::string pattern = s.ShortDateFormat;
  if (flags & dfShortYear)
    pattern = ReplaceYearRuns(pattern, "yy");
  else if (flags & dfLongYear)
    pattern = ReplaceYearRuns(pattern, "yyyy");
  std::string out;
  if (!FormatDatePattern(date, pattern, s, out)) return "Error";
  return out;
}

std::string TimeFormat(TDateTime time, std::string_view format, int flags) {
  const auto state = CurrentTextLocale();
  const LocaleSettings& s = *state->Settings;
  if (format.empty()) format = state->ssTimeFormat;
  if (!(flags & (tf24Hour | tf12Hour))) flags |= state->ssClockType == 0 ? tf12Hour : tf24Hour;
  if (!(flags & (tfNoMarker | tfMarker))) {
    switch (ssDefaultTimeMarker.load()) {
      case 0:
        flags |= (flags & tf12Hour) ? tfMarker : tfNoMarker;
        break;
      case 1:
        flags |= (flags & tf24Hour) ? tfMarker : tfNoMarker;
        break;
      case 2:
        flags |= tfMarker;
        break;
      case 3:
        flags |= tfNoMarker;
        break;
      default:
        break;
    }
  }
  const bool twelveHour = (flags & tf12Hour) != 0;
  int hour, minute, second, msec;
  DecodeTime(time, hour, minute, second, msec);
  const std::string_view marker = hour < 12 ? s.TimeAMString : s.TimePMString;

  std::string out;
  bool formatHasMarker = false;
  char lastLetter = '\0';
  for (std::size_t i = 0; i < format.size();) {
    const char c = format[i];
    const char upper = AsciiUpper(c);
    if (static_cast<unsigned char>(c) >= 0x80) {  // multi-byte characters are not part of a time pattern
      ++i;
      continue;
    }
    if (upper == 'H') {
      const std::size_t run = RunLength(format, i, true, 2);
      int shown = hour;
      if (twelveHour) shown = hour % 12 == 0 ? 12 : hour % 12;
      out += Format("%0*d", static_cast<int>(run), shown);
      lastLetter = 'H';
      i += run;
    } else if (upper == 'N' || (upper == 'M' && lastLetter == 'H')) {
      const std::size_t run = RunLength(format, i, true, 2);
      if (flags & tfMinutes)
        out += Format("%0*d", static_cast<int>(run), minute);
      else
        out += Format("%02d", (minute * 100 + 30) / 60);
      lastLetter = upper;
      i += run;
    } else if (upper == 'S') {
      const std::size_t run = RunLength(format, i, true, 2);
      if (flags & tfSeconds) out += Format("%0*d", static_cast<int>(run), second);
      lastLetter = 'S';
      i += run;
    } else if (upper == 'A' && AsciiSameText(format.substr(i, 4), "AMPM")) {
      if (!(flags & tfNoMarker)) out += marker;
      formatHasMarker = true;
      lastLetter = 'M';
      i += 4;
    } else {
      if (c == ':')
        out += (flags & tfMinutes) ? state->ssTimeSeparatorSign : state->ssNumericDecimalSeparator;
      else if (c == '.')
        out += (flags & tfSeconds) ? state->ssNumericDecimalSeparator : "";
      else if (!(c == ' ' && (flags & tfDropSpaces)))
        out.push_back(c);
      if ((upper >= 'A' && upper <= 'Z')) lastLetter = upper;
      ++i;
    }
  }
  if (twelveHour && !formatHasMarker) {
    out += ' ';
    out += marker;
  }
  std::string_view result = Utf8Cut(out, 256);
  while (!result.empty() && result.front() == ' ') result.remove_prefix(1);
  while (!result.empty() && result.back() == ' ') result.remove_suffix(1);
  return std::string(result);
}

}  // namespace korvane
