#include "foundation/time/hours_text.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "foundation/core/format.h"
#include "foundation/text/short_forms.h"

namespace korvane {
namespace {

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

std::int32_t ClampToInt32(std::int64_t value) {
  if (value < kInt32Min) return std::numeric_limits<std::int32_t>::min();
  if (value > kInt32Max) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

std::int64_t Magnitude(std::int64_t value) { return value < 0 ? -value : value; }

std::string TwoDigits(std::int64_t value) { return Format("%02lld", static_cast<long long>(value)); }

// Reads the parts of a typed time. Each part may carry the a/p marker: 'A'
// sets the morning flag from this part alone, 'P' switches the afternoon
// offset on for good.
class TimeTextReader {
 public:
  std::int64_t ReadPart(std::string_view part) {
    morning_ = part.find('A') != std::string_view::npos;
    if (part.find('P') != std::string_view::npos) afternoonOffset_ = 12;
    lastDigitCount_ = 0;
    std::string cleaned;
    for (char c : part) {
      if (c == '-' || (c >= '0' && c <= '9')) cleaned.push_back(c);
      if (c >= '0' && c <= '9') ++lastDigitCount_;
    }
    return LeadingInteger(cleaned);
  }

  /// Digits of the part read last.
  int LastDigitCount() const { return lastDigitCount_; }

  std::int64_t AdjustHour(std::int64_t hour) const {
    if (hour >= 1 && hour <= 11) return hour + afternoonOffset_;
    if (hour == 12 && morning_) return 0;
    return hour;
  }

 private:
  // The signed integer that the leading characters give; reading stops at the
  // first character that does not fit, a digit that would leave the 32-bit
  // range included. An empty or sign-only text reads 0.
  static std::int64_t LeadingInteger(std::string_view text) {
    size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++pos;
    const std::int64_t limit = negative ? -kInt32Min : kInt32Max;
    std::int64_t value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
      const std::int64_t next = value * 10 + (text[pos] - '0');
      if (next > limit) break;
      value = next;
    }
    return negative ? -value : value;
  }

  bool morning_ = false;
  std::int64_t afternoonOffset_ = 0;
  int lastDigitCount_ = 0;
};

std::int64_t TimeTextToMinutes64(std::string_view text) {
  std::string upper;
  upper.reserve(text.size());
  for (char c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    upper.push_back(c == 'O' ? '0' : c);
  }
  TimeTextReader reader;
  const std::string_view all(upper);

  if (const size_t dot = all.find('.'); dot != std::string_view::npos) {
    const std::int64_t hours = Magnitude(reader.ReadPart(all.substr(0, dot)));
    std::string rest(all.substr(dot + 1));
    if (rest.size() < 2) rest.append(2 - rest.size(), '0');
    const std::int64_t hundredths = reader.ReadPart(rest);
    return HundredthsToMinutes(static_cast<std::int32_t>(hundredths)) + reader.AdjustHour(hours) * 60;
  }
  if (const size_t colon = all.find(':'); colon != std::string_view::npos) {
    const std::int64_t hours = Magnitude(reader.ReadPart(all.substr(0, colon)));
    const std::int64_t minutes = reader.ReadPart(all.substr(colon + 1));
    return minutes + reader.AdjustHour(hours) * 60;
  }
  const std::int64_t value = Magnitude(reader.ReadPart(all));
  // One or two digits are whole hours, more are HHMM. Only digits count, so
  // "-10" is ten hours as "10" is.
  if (reader.LastDigitCount() <= 2) return reader.AdjustHour(value) * 60;
  return reader.AdjustHour(value / 100) * 60 + value % 100;
}

std::string SignOf(std::int32_t minutes) { return minutes < 0 ? "-" : ""; }

using MinutePartWriter = std::string (*)(std::int64_t minuteOfHour);

std::string ClockText(std::int32_t minutes, bool separator, bool twelveHour, bool wholeHourOo, bool wholeHourBlank,
                      MinutePartWriter minutePart, const char* separatorText) {
  const std::int64_t m = Magnitude(minutes);
  const auto hour = static_cast<std::int32_t>(m / 60);
  const std::int64_t minuteOfHour = m % 60;

  std::string hourPart;
  if (twelveHour) {
    hourPart = Hour12Text(hour);
  } else {
    // Padded to two characters but never cut: 100 hours must not read "10".
    hourPart = LongToStr(hour);
    if (hourPart.size() < 2) PadLeft(hourPart, 2);
  }
  std::string minuteText = minutePart(minuteOfHour);
  if (minuteOfHour == 0) {
    if (wholeHourOo) minuteText = "oo";
    if (wholeHourBlank) minuteText.clear();
  }
  return SignOf(minutes) + hourPart + (separator ? separatorText : "") + minuteText +
         (twelveHour ? AmPmLetter(hour) : "");
}

std::string MinutesAsTwoDigits(std::int64_t minuteOfHour) { return TwoDigits(minuteOfHour); }

std::string MinutesAsHundredths(std::int64_t minuteOfHour) {
  return TwoDigits(MinutesToHundredths(static_cast<std::int32_t>(minuteOfHour)));
}

}  // namespace

std::int32_t MinutesToHundredths(std::int32_t minutes) {
  const std::int64_t a = Magnitude(minutes);
  const std::int64_t x = (a % 60) * 100;
  std::int64_t result = (a / 60) * 100 + x / 60;
  if ((x / 6) % 10 >= 5) ++result;
  return ClampToInt32(minutes < 0 ? -result : result);
}

std::int32_t HundredthsToMinutes(std::int32_t hundredths) {
  const std::int64_t h = hundredths;
  const std::int64_t r = h % 100;
  std::int64_t result = (h / 100) * 60 + (r * 60) / 100;
  if ((r * 6) % 10 >= 5) ++result;
  return static_cast<std::int32_t>(result);  // |result| < |hundredths|
}

std::int32_t HoursToHundredths(float hours) {
  const double scaled = std::nearbyint(static_cast<double>(hours) * 100.0);
  if (std::isnan(scaled)) return 0;
  if (scaled <= static_cast<double>(kInt32Min)) return std::numeric_limits<std::int32_t>::min();
  if (scaled >= static_cast<double>(kInt32Max)) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(scaled);
}

std::int32_t TimeTextToMinutes(std::string_view text) {
  std::int64_t result = TimeTextToMinutes64(text);
  if (text.find('-') != std::string_view::npos) result = -Magnitude(result);
  return ClampToInt32(result);
}

std::string Hour12Text(std::int32_t hour) {
  std::string text = LongToStr(hour == 0 || hour == 12 ? 12 : hour % 12);
  PadLeft(text, 2);
  return text;
}

std::string AmPmLetter(std::int32_t hour) { return hour <= 11 ? "a" : "p"; }

std::string MinutesToClockText(std::int32_t minutes, bool separator, bool twelveHour, bool wholeHourOo,
                               bool wholeHourBlank) {
  return ClockText(minutes, separator, twelveHour, wholeHourOo, wholeHourBlank, MinutesAsTwoDigits, ":");
}

std::string MinutesToDecimalClockText(std::int32_t minutes, bool separator, bool twelveHour, bool wholeHourOo,
                                      bool wholeHourBlank) {
  return ClockText(minutes, separator, twelveHour, wholeHourOo, wholeHourBlank, MinutesAsHundredths, ".");
}

std::string MinutesToHoursMinutesText(std::int32_t minutes) {
  const std::int64_t m = Magnitude(minutes);
  return SignOf(minutes) + std::to_string(m / 60) + ":" + TwoDigits(m % 60);
}

std::string MinutesToDecimalHoursText(std::int32_t minutes) {
  const std::int64_t m = Magnitude(minutes);
  return SignOf(minutes) + std::to_string(m / 60) + "." + MinutesAsHundredths(m % 60);
}

std::string FormatHoursMinutes(std::int32_t minutes) { return MinutesToHoursMinutesText(minutes); }
std::string FormatDecimalHours(std::int32_t minutes) { return MinutesToDecimalHoursText(minutes); }

std::string FormatClockTime24(std::int32_t minutes) { return MinutesToClockText(minutes, true, false, false, false); }
std::string FormatClockTime24Decimal(std::int32_t minutes) {
  return MinutesToDecimalClockText(minutes, true, false, false, false);
}
std::string FormatClockTime12(std::int32_t minutes) { return MinutesToClockText(minutes, true, true, false, false); }
std::string FormatClockTime12Decimal(std::int32_t minutes) {
  return MinutesToDecimalClockText(minutes, true, true, false, false);
}

std::string HoursToHoursMinutesText(float hours) {
  return MinutesToHoursMinutesText(HundredthsToMinutes(HoursToHundredths(hours)));
}

std::string HoursToDecimalHoursText(float hours) {
  return MinutesToDecimalHoursText(HundredthsToMinutes(HoursToHundredths(hours)));
}

}  // namespace korvane
