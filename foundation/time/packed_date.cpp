#include "foundation/time/packed_date.h"

#include "foundation/time/century_window.h"

namespace korvane {
namespace {

struct UnpackedDate {
  int Year, Month, Day;
};

UnpackedDate Unpack(TPackedDate date) {
  const auto bits = static_cast<std::uint32_t>(date);
  return {static_cast<int>(bits >> 16), static_cast<int>((bits >> 8) & 0xFF), static_cast<int>(bits & 0xFF)};
}

TPackedDate Pack(int year, int month, int day) {
  return static_cast<TPackedDate>((static_cast<std::uint32_t>(year) & 0xFFFF) << 16 |
                                  (static_cast<std::uint32_t>(month) & 0xFF) << 8 |
                                  (static_cast<std::uint32_t>(day) & 0xFF));
}

TPackedTime PackTime(int hour, int minute, int second) {
  return static_cast<TPackedTime>((static_cast<std::uint32_t>(hour) & 0xFF) << 24 |
                                  (static_cast<std::uint32_t>(minute) & 0xFF) << 16 |
                                  (static_cast<std::uint32_t>(second) & 0xFF) << 8);
}

TMonthDayYear Record(int year, int month, int day) {
  TMonthDayYear out;
  out.Month = static_cast<std::int16_t>(month);
  out.Day = static_cast<std::int16_t>(day);
  out.Year = static_cast<std::int16_t>(year);
  return out;
}

int SplitCentury(int year, int month, int day, TMonthDayYear& out) {
  out = Record(year % 100, month, day);
  return year / 100;
}

std::int32_t DayNumberOf(int year, int month, int day) {
  TDateTime date;
  if (!TryEncodeDate(TwoDigitYearToFull(year), month, day, date)) return BadDayNumber;
  return DateToDayNumber(date);
}

TDateTime DateOfDayNumber(std::int32_t dayNumber) { return EncodeDate(1600, 1, 1) + dayNumber; }

constexpr std::int32_t kDaysInTwoDigitCentury = 36'525;  // 2000..2099: 25 leap years

}  // namespace

TDateTime PackedDateToDateTime(TPackedDate date) {
  const UnpackedDate d = Unpack(date);
  TMonthDayYear record = Record(d.Year, d.Month, d.Day);
  NormalizeMDY(record);
  TDateTime value;
  if (TryEncodeDate(record.Year, record.Month, record.Day, value)) return value;
  return Today();
}

TDateTime PackedTimeToDateTime(TPackedTime time) {
  const auto bits = static_cast<std::uint32_t>(time);
  TDateTime value;
  if (TryEncodeTime(static_cast<int>((bits >> 24) % 24), static_cast<int>(((bits >> 16) & 0xFF) % 60),
                    static_cast<int>((bits >> 8) & 0xFF), 0, value))
    return value;
  const std::int64_t msOfDay = DateTimeToMSecs(Now()) % MSecsPerDay;
  return MSecsToDateTime(msOfDay < 0 ? -msOfDay : msOfDay);
}

TPackedDate DateTimeToPackedDate(TDateTime date) {
  int year, month, day;
  DecodeDate(date, year, month, day);
  return Pack(year, month, day);
}

TPackedTime DateTimeToPackedTime(TDateTime time) {
  int hour, minute, second, msec;
  DecodeTime(time, hour, minute, second, msec);
  return PackTime(hour, minute, second);
}

int PackedDateToMDY(TPackedDate date, TMonthDayYear& out) {
  const UnpackedDate d = Unpack(date);
  return SplitCentury(TwoDigitYearToFull(d.Year), d.Month, d.Day, out);
}

TPackedDate MDYToPackedDate(TMonthDayYear date) {
  NormalizeMDY(date);
  return Pack(date.Year, date.Month, date.Day);
}

std::int32_t PackedTimeToMinutes(TPackedTime time) {
  const auto bits = static_cast<std::uint32_t>(time);
  return static_cast<std::int32_t>((bits >> 24) * 60 + ((bits >> 16) & 0xFF));
}

TPackedTime MinutesToPackedTime(std::int32_t minutes) {
  const std::int32_t ofDay = ((minutes % MinsPerDay) + MinsPerDay) % MinsPerDay;
  return PackTime(ofDay / 60, ofDay % 60, 0);
}

int TwoDigitYearToFull(int year) { return ExpandTwoDigitYear(year); }

TDateTime EngMDYToDate(TMonthDayYear date) {
  return EncodeDate(TwoDigitYearToFull(date.Year), date.Month, date.Day);
}

std::int32_t MDYToDayNumber(TMonthDayYear date) { return DayNumberOf(date.Year, date.Month, date.Day); }

std::int32_t PackedDateToDayNumber(TPackedDate date) {
  const UnpackedDate d = Unpack(date);
  return DayNumberOf(d.Year, d.Month, d.Day);
}

int DateToMDY2(TDateTime date, TMonthDayYear& out) {
  int year, month, day;
  DecodeDate(date, year, month, day);
  return SplitCentury(year, month, day, out);
}

int DayNumberToMDY2(std::int32_t dayNumber, TMonthDayYear& out) { return DateToMDY2(DateOfDayNumber(dayNumber), out); }

TPackedDate DayNumberToPackedDate(std::int32_t dayNumber) {
  if (dayNumber < 0) return 0;
  return DateTimeToPackedDate(DateOfDayNumber(dayNumber));
}

TPackedTime StTimeToPackedTime(std::int32_t secondsOfDay) {
  const std::int32_t seconds = ((secondsOfDay % SecsPerDay) + SecsPerDay) % SecsPerDay;
  return PackTime(seconds / 3600, seconds / 60 % 60, 0);
}

void IncMDYDays(TMonthDayYear& date, std::int32_t n) {
  // Two-digit years follow the calendar of 2000..2099 (every fourth year a
  // leap year, 00 included): step within that century and fold back.
  const int year = 2000 + ((date.Year % 100) + 100) % 100;
  const int month = (date.Month < 1 || date.Month > 12) ? 1 : date.Month;
  int day = date.Day < 1 ? 1 : date.Day;
  if (day > DaysInMonth(year, month)) day = DaysInMonth(year, month);
  const TDateTime first = EncodeDate(2000, 1, 1);
  const auto start = static_cast<std::int32_t>(EncodeDate(year, month, day) - first);
  const std::int32_t index =
      ((start + n % kDaysInTwoDigitCentury) % kDaysInTwoDigitCentury + kDaysInTwoDigitCentury) %
      kDaysInTwoDigitCentury;
  int y, m, d;
  DecodeDate(first + index, y, m, d);
  date = Record(y - 2000, m, d);
}

}  // namespace korvane
