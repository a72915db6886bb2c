#include "foundation/time/datetime_format.h"

#include <cctype>
#include <cstdio>

#include "foundation/text/locale_settings.h"
#include "foundation/text/text.h"

namespace korvane {

namespace {

bool StartsNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
  return text.size() - at >= prefix.size() && AsciiCompareNoCase(text.substr(at, prefix.size()), prefix) == 0;
}

// A 12-hour clock applies to an hour when an am/pm marker follows it before
// the next hour, outside quotes.
bool TwelveHourAhead(std::string_view format, std::size_t at) {
  char quote = 0;
  for (; at < format.size(); ++at) {
    const char c = format[at];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == 'h' || c == 'H') {
      return false;
    } else if (c == 'a' || c == 'A') {
      return StartsNoCase(format, at, "am/pm") || StartsNoCase(format, at, "a/p") || StartsNoCase(format, at, "ampm");
    }
  }
  return false;
}

void AppendNumber(std::string& out, int value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", digits, value);
  out += text;
}

}  // namespace

std::string FormatDateTime(std::string_view format, TDateTime value, const LocaleSettings& locale) {
  int year = 0, month = 0, day = 0, dayOfWeek = 1, hour = 0, minute = 0, second = 0, msec = 0;
  DecodeDateFully(value, year, month, day, dayOfWeek);
  DecodeTime(value, hour, minute, second, msec);
  std::string out;
  char lastToken = ' ';
  std::size_t at = 0;
  while (at < format.size()) {
    const char starter = format[at];
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(starter)));
    char token = letter;
    std::size_t count = 1;
    const auto countRun = [&] {
      while (at + count < format.size() && std::toupper(static_cast<unsigned char>(format[at + count])) == letter) {
        ++count;
      }
    };
    if (token >= 'A' && token <= 'Z') {
      if (token == 'M' && lastToken == 'H') token = 'N';
      lastToken = token;
    }
    switch (token) {
      case 'Y':
        countRun();
        if (count <= 2) {
          AppendNumber(out, year % 100, 2);
        } else {
          AppendNumber(out, year, 4);
        }
        break;
      case 'M':
        countRun();
        if (count <= 2) {
          AppendNumber(out, month, static_cast<int>(count));
        } else if (month >= 1) {
          out += count == 3 ? locale.ShortMonthNames[month - 1] : locale.LongMonthNames[month - 1];
        }
        break;
      case 'D':
        countRun();
        if (count <= 2) {
          AppendNumber(out, day, static_cast<int>(count));
        } else {
          out += count == 3 ? locale.ShortDayNames[dayOfWeek - 1] : locale.LongDayNames[dayOfWeek - 1];
        }
        break;
      case 'H': {
        countRun();
        int h = hour;
        if (TwelveHourAhead(format, at + count)) {
          h = hour % 12;
          if (h == 0) h = 12;
        }
        AppendNumber(out, h, count >= 2 ? 2 : 1);
        break;
      }
      case 'N':
        countRun();
        AppendNumber(out, minute, count >= 2 ? 2 : 1);
        break;
      case 'S':
        countRun();
        AppendNumber(out, second, count >= 2 ? 2 : 1);
        break;
      case 'A':
        if (StartsNoCase(format, at, "am/pm")) {
          out += hour >= 12 ? format.substr(at + 3, 2) : format.substr(at, 2);
          count = 5;
        } else if (StartsNoCase(format, at, "a/p")) {
          out += hour >= 12 ? format[at + 2] : format[at];
          count = 3;
        } else if (StartsNoCase(format, at, "ampm")) {
          out += hour >= 12 ? locale.TimePMString : locale.TimeAMString;
          count = 4;
        } else {
          out += starter;
        }
        break;
      case '/': out += locale.DateSeparator; break;
      case ':': out += locale.TimeSeparator; break;
      case '\'':
      case '"': {
        const std::size_t end = format.find(starter, at + 1);
        const std::size_t stop = end == std::string_view::npos ? format.size() : end;
        out.append(format.substr(at + 1, stop - at - 1));
        count = stop - at + (end == std::string_view::npos ? 0 : 1);
        break;
      }
      default: out += starter; break;
    }
    at += count;
  }
  return out;
}

std::string FormatDateTime(std::string_view format, TDateTime value) {
  return FormatDateTime(format, value, *CurrentLocale());
}

}  // namespace korvane
