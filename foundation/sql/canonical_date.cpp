#include "foundation/sql/canonical_date.h"

#include <cmath>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"

namespace korvane {
namespace {

bool ReadDigits(std::string_view text, size_t& pos, size_t count, int& out) {
  if (pos + count > text.size()) return false;
  out = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  pos += count;
  return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

// Writes value as count decimal digits, zero-padded.
void PutDigits(char* at, int count, int value) {
  for (int i = count - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

std::int64_t LinearMSecs(TDateTime value) {
  if (!std::isfinite(value)) return 0;
  const double whole = std::trunc(value);
  const double fraction = std::fabs(value - whole);
  return static_cast<std::int64_t>(whole) * MSecsPerDay +
         static_cast<std::int64_t>(std::nearbyint(fraction * static_cast<double>(MSecsPerDay)));
}

TDateTime FromLinearMSecs(std::int64_t msecs) {
  std::int64_t day = msecs / MSecsPerDay;
  std::int64_t rest = msecs % MSecsPerDay;
  if (rest < 0) {
    rest += MSecsPerDay;
    --day;
  }
  const double time = static_cast<double>(rest) / static_cast<double>(MSecsPerDay);
  return day >= 0 ? static_cast<double>(day) + time : static_cast<double>(day) - time;
}

bool FormatCanonicalDate(std::int64_t linearMSecs, std::string& out) {
  std::int64_t day = linearMSecs / MSecsPerDay;
  std::int64_t rest = linearMSecs % MSecsPerDay;
  if (rest < 0) {
    rest += MSecsPerDay;
    --day;
  }
  int year = 0, month = 0, dayOfMonth = 0;
  if (!DayNumberToDate(day + DateDelta, year, month, dayOfMonth)) return false;
  if (year < 0 || year > 9999) {
    out =
        Format("%04d-%02d-%02d %02d:%02d:%02d.%03d", year, month, dayOfMonth, static_cast<int>(rest / 3'600'000),
               static_cast<int>(rest / 60'000 % 60), static_cast<int>(rest / 1000 % 60), static_cast<int>(rest % 1000));
    return true;
  }
  // Every bound value and bulk text goes through here: digits by hand, no
  // format parsing.
  char text[] = "0000-00-00 00:00:00.000";
  PutDigits(text, 4, year);
  PutDigits(text + 5, 2, month);
  PutDigits(text + 8, 2, dayOfMonth);
  PutDigits(text + 11, 2, static_cast<int>(rest / 3'600'000));
  PutDigits(text + 14, 2, static_cast<int>(rest / 60'000 % 60));
  PutDigits(text + 17, 2, static_cast<int>(rest / 1000 % 60));
  PutDigits(text + 20, 3, static_cast<int>(rest % 1000));
  out.assign(text, sizeof text - 1);
  return true;
}

std::string FormatCanonicalDate(TDateTime value) {
  std::string text;
  if (!FormatCanonicalDate(LinearMSecs(value), text)) throw EConvertError(Format("%g is not a valid date", value));
  return text;
}

bool ParseCanonicalDate(std::string_view text, std::int64_t& linearMSecs) {
  size_t pos = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
      !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day))
    return false;
  if (pos < text.size()) {
    if (text[pos] != ' ' && text[pos] != 'T') return false;
    ++pos;
    if (!ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute)) return false;
    if (pos < text.size()) {
      if (!Expect(text, pos, ':') || !ReadDigits(text, pos, 2, second)) return false;
      if (pos < text.size()) {
        if (!Expect(text, pos, '.')) return false;
        const size_t digits = text.size() - pos;
        if (digits < 1 || digits > 3 || !ReadDigits(text, pos, digits, msec)) return false;
        for (size_t i = digits; i < 3; ++i) msec *= 10;
      }
    }
  }
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59)
    return false;
  linearMSecs = (DayNumber(year, month, day) - DateDelta) * MSecsPerDay +
                ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + msec;
  return true;
}

bool ParseCanonicalDate(std::string_view text, TDateTime& value) {
  std::int64_t msecs = 0;
  if (!ParseCanonicalDate(text, msecs)) return false;
  value = FromLinearMSecs(msecs);
  return true;
}

TDateTime ReadCanonicalDate(std::string_view text) {
  TDateTime value = 0;
  if (!ParseCanonicalDate(text, value))
    throw EConvertError(Format("'%.*s' is not a valid date and time", static_cast<int>(text.size()), text.data()));
  return value;
}

std::string FormatCanonicalDay(TDateTime value) { return FormatCanonicalDate(DateOf(value)).substr(0, 10); }

}  // namespace korvane
