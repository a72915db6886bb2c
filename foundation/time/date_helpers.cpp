#include "foundation/time/date_helpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "foundation/time/century_window.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/text/locale_settings.h"
#include "foundation/text/text.h"

namespace korvane {
namespace {

TDateTime DayZero() {
  static const TDateTime day = EncodeDate(1600, 1, 1);
  return day;
}

// A whole text of decimal digits; throws the platform's conversion message.
int ReadInteger(std::string_view part) {
  std::string_view digits = part;
  while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
  while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
  bool ok = !digits.empty() && digits.size() <= 9;
  for (char c : digits) ok = ok && c >= '0' && c <= '9';
  if (!ok) throw EConvertError(Format("'%s' is not a valid integer value", std::string(part).c_str()));
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

int ReadIntegerOrZero(std::string_view part) { return part.empty() ? 0 : ReadInteger(part); }

TDateTime Combine(TDateTime date, TDateTime time) { return date < 0 ? date - time : date + time; }

}  // namespace

std::string DayAbbrev(int n) {
  static constexpr const char* kDays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
  return kDays[((n % 7) + 7) % 7];
}

TDateTime DayNumberToDate(std::int32_t dayNumber) { return dayNumber <= 0 ? 0.0 : DayZero() + dayNumber; }

std::int32_t DateToDayNumber(TDateTime date) { return static_cast<std::int32_t>(DateOf(date) - DayZero()); }

std::int32_t AddMonthsYearsTrunc(std::int32_t dayNumber, int months, int years) {
  const std::int64_t first = DayNumber(1600, 1, 1);
  int year = 0, month = 0, day = 0;
  if (dayNumber < 0 || !DayNumberToDate(first + dayNumber, year, month, day)) return -1;
  const std::int64_t total = std::int64_t{year} * 12 + (month - 1) + months + std::int64_t{years} * 12;
  if (total < 1600 * 12 || total > std::int64_t{9999} * 12 + 11) return -1;
  const int toYear = static_cast<int>(total / 12), toMonth = static_cast<int>(total % 12) + 1;
  const int toDay = std::min(day, DaysInMonth(toYear, toMonth));
  return static_cast<std::int32_t>(DayNumber(toYear, toMonth, toDay) - first);
}

int DaysInMonthTwoDigit(int month, int twoDigitYear) {
  switch (month) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: return twoDigitYear % 4 == 0 ? 29 : 28;
    default: return 31;
  }
}

void NormalizeMDY(TMonthDayYear& date) {
  date.Year = static_cast<std::int16_t>(ExpandTwoDigitYear(date.Year));
  if (date.Month < 1 || date.Month > 12) date.Month = 1;
  if (date.Day < 1 || date.Day > 31) date.Day = 1;
}

TDateTime MDYToDateTime(TMonthDayYear date) {
  NormalizeMDY(date);
  TDateTime value;
  if (TryEncodeDate(date.Year, date.Month, date.Day, value)) return value;
  return EncodeDate(1980, 1, 1);
}

TMonthDayYear DateTimeToMDY(TDateTime date) {
  int year, month, day;
  TMonthDayYear out;
  if (DecodeDate(date, year, month, day)) {
    out.Month = static_cast<std::int16_t>(month);
    out.Day = static_cast<std::int16_t>(day);
    out.Year = static_cast<std::int16_t>(year);
  }
  return out;
}

TDateTime MinutesToDateTime(std::int32_t minutes) {
  const std::int32_t rest = minutes % MinsPerDay;
  TDateTime time;
  if (rest < 0 || !TryEncodeTime(rest / 60, rest % 60, 0, 0, time)) return 0;
  return static_cast<TDateTime>(minutes / MinsPerDay) + time;
}

std::int32_t TimeToMinutes(TDateTime time) {
  int hour, minute, second, msec;
  DecodeTime(time, hour, minute, second, msec);
  return hour * 60 + minute;
}

namespace {

// What a clock shows of a moment: year, month, day, hour, minute, second.
std::array<int, 6> ClockFields(TDateTime value) {
  std::array<int, 6> f{};
  int msec = 0;
  DecodeDate(value, f[0], f[1], f[2]);
  DecodeTime(value, f[3], f[4], f[5], msec);
  return f;
}

}  // namespace

bool SameClockDateTime(TDateTime a, TDateTime b) {
  auto fa = ClockFields(a), fb = ClockFields(b);
  fa[0] %= 100;
  fb[0] %= 100;
  return fa == fb;
}

std::int32_t MinutesBetween(TDateTime a, TDateTime b) {
  if (b < a) std::swap(a, b);
  const auto day = [](TDateTime t) { return static_cast<std::int64_t>(std::trunc(t)); };
  const std::int64_t minutes = (day(b) - day(a)) * 1440 + TimeToMinutes(b) - TimeToMinutes(a);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(minutes, 0, INT32_MAX));
}

bool SameClockMinute(TDateTime a, TDateTime b) {
  auto fa = ClockFields(a), fb = ClockFields(b);
  fa[5] = fb[5] = 0;
  return fa == fb;
}

int ISODayOfWeek(TDateTime date) {
  const int day = DayOfWeek(date);  // 1 Sunday .. 7 Saturday
  return day == 1 ? 7 : day - 1;
}

void DateToYearWeekDay(TDateTime date, TYearWeekDay& out) {
  const int isoDay = ISODayOfWeek(date);
  // The Thursday of the date's week decides the week-based year.
  const TDateTime thursday = DateOf(date) - isoDay + 4;
  int year, month, day;
  DecodeDate(thursday, year, month, day);
  const auto dayOfYear = static_cast<int>(thursday - EncodeDate(year, 1, 1));
  out.Year = static_cast<std::uint16_t>(year);
  out.Week = static_cast<std::uint16_t>(dayOfYear / 7 + 1);
  out.Day = static_cast<std::uint16_t>(isoDay);
}

std::string DayFlagsToText(std::uint8_t flags, int length) {
  const auto locale = CurrentLocale();
  const std::size_t cut = length < 0 ? 0 : static_cast<std::size_t>(length);
  std::string out;
  for (int bit = 0; bit < 7; ++bit) {
    if (!(flags & (1u << bit))) continue;
    if (!out.empty()) out += ", ";
    out += Utf8Cut(locale->LongDayNames[bit], cut);
  }
  return out;
}

std::string ElapsedTimeText(TDateTime span) {
  int hours, minutes, seconds, msec;
  DecodeTime(span, hours, minutes, seconds, msec);
  std::string out;
  const auto add = [&out](int n, const char* one, const char* many) {
    if (n == 0) return;
    if (!out.empty()) out += ", ";
    out += n == 1 ? std::string(one) : Format(many, n);
  };
  add(hours, "One Hour", "%d Hours");
  add(minutes, "One Minute", "%d Minutes");
  add(seconds, "One Second", "%d Seconds");
  if (!out.empty()) return out;
  return msec == 0 ? "Under One Second" : Format("%d Milliseconds", msec);
}

TDateTime StrToDateTimeISO(std::string_view text) {
  if (text.empty()) return 0;
  try {
    if (text.size() < 10) throw EConvertError("Date Time supplied in invalid format ");
    // Parts are read in order so that an error names the first bad one.
    const int year = ReadInteger(text.substr(0, 4));
    const int month = ReadInteger(text.substr(5, 2));
    const int day = ReadInteger(text.substr(8, 2));
    const TDateTime date = EncodeDate(year, month, day);
    if (text.size() < 19) return date;
    const int hour = ReadInteger(text.substr(11, 2));
    const int minute = ReadInteger(text.substr(14, 2));
    const int second = ReadInteger(text.substr(17, 2));
    return Combine(date, EncodeTime(hour, minute, second, 0));
  } catch (const Exception& e) {
    throw EConvertError(Format("StrToDateTimeISO \"%s\" yyyy-mm-ddThh:nn:ss is requlred [%s]",
                               std::string(text).c_str(), e.Message().c_str()));
  }
}

TDateTime TextToDate(std::string_view text) {
  if (text.empty()) return Today();
  char separator = '\0';
  for (char candidate : {'/', '-', '.'}) {
    if (text.find(candidate) != std::string_view::npos) {
      separator = candidate;
      break;
    }
  }
  int month = 0, day = 0, year = 0;
  if (separator != '\0') {
    std::string_view rest = text;
    const auto takePart = [&rest, separator] {
      const std::size_t at = rest.find(separator);
      if (at == std::string_view::npos) return std::string_view();  // a missing part reads as empty
      const std::string_view part = rest.substr(0, at);
      rest.remove_prefix(at + 1);
      return part;
    };
    month = ReadIntegerOrZero(takePart());
    day = ReadIntegerOrZero(takePart());
    year = ReadIntegerOrZero(rest);
  } else if (text.size() >= 6) {
    month = ReadInteger(text.substr(0, 2));
    day = ReadInteger(text.substr(2, 2));
    year = ReadInteger(text.substr(4));
  } else {
    throw EConvertError(Format("'%s' is not a valid date", std::string(text).c_str()));
  }
  return EncodeDate(ExpandTwoDigitYear(year), month, day);
}

}  // namespace korvane
