#include "foundation/time/duration_text.h"

#include <limits>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/text/scan_primitives.h"
#include "foundation/text/text_locale.h"

namespace korvane {
namespace {

using scan::CharAt;
using scan::HasChar;
using scan::MatchAt;

constexpr const char* kDurationEncodeError = "Invalid argument to duration encode";

std::int64_t Abs64(std::int32_t v) { return v < 0 ? -static_cast<std::int64_t>(v) : v; }

bool TryEncodeDuration(std::int64_t days, std::int64_t hours, std::int64_t minutes, TDURATION& out) {
  const auto abs = [](std::int64_t v) { return v < 0 ? -v : v; };
  // Each part is at most 2^31 in magnitude here, so the sum cannot overflow 64 bits.
  const std::int64_t sum = abs(days) * MinsPerDay + abs(hours) * 60 + abs(minutes);
  if (sum > std::numeric_limits<std::int32_t>::max()) return false;
  const bool negative = days < 0 || hours < 0 || minutes < 0;
  out = static_cast<TDURATION>(negative ? -sum : sum);
  return true;
}

// Decimal digits to a value no larger than 2^31 - 1; false on overflow.
bool DigitsToInt32(const std::string& digits, std::int64_t& value) {
  value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<std::int32_t>::max()) return false;
  }
  return true;
}

// Hundredths of an hour to minutes, rounded to the nearest.
std::int64_t HundredthsToMinutesRounded(std::int64_t hundredths) { return (hundredths * 60 + 50) / 100; }
// Minutes of an hour to hundredths, rounded to the nearest.
std::int64_t MinutesToHundredthsRounded(std::int64_t minutes) { return (minutes * 100 + 30) / 60; }

struct DurationAlphabet {
  std::string_view NegativeSign;
  std::string_view PositiveSign;
  std::string_view TimeSeparator;
  std::string_view DecimalSeparator;
  std::string_view ThousandsSeparator;  // empty: none
  bool Parentheses;
  bool SplitHoursMinutes;  // "830" is 8:30
};

bool ScanDurationText(std::string_view text, int& pos, TDURATION& result, const DurationAlphabet& a) {
  enum State { Start = 1, AfterSign = 4, InHours = 5, InMinutes = 6 };
  enum class Separator { None, Clock, Hundredths };
  int p = pos;
  int state = Start;
  bool negative = false, parenthesis = false, signSeen = false, anyDigit = false;
  Separator separator = Separator::None;
  std::string hours, minutes;

  scan::SkipBlanks(text, p);
  if (a.Parentheses && HasChar(text, p) && CharAt(text, p) == '(') {
    negative = parenthesis = signSeen = true;
    ++p;
  }
  for (;;) {
    scan::SkipBlanks(text, p);
    if (!HasChar(text, p)) break;
    const char c = CharAt(text, p);
    if (scan::IsDigitChar(c)) {
      if (state == Start || state == InHours) {
        hours.push_back(c);
        state = InHours;
      } else if (state == InMinutes) {
        minutes.push_back(c);
      } else {
        return false;
      }
      anyDigit = true;
      ++p;
      continue;
    }
    if (c == ')') {
      if (!a.Parentheses || !parenthesis || state == Start) return false;
      ++p;
      break;
    }
    const bool isNegative = MatchAt(text, p, a.NegativeSign);
    if (isNegative || MatchAt(text, p, a.PositiveSign)) {
      if (signSeen) return false;
      signSeen = true;
      negative = negative || isNegative;
      if (state == InHours || state == InMinutes) state = AfterSign;
      p += static_cast<int>(isNegative ? a.NegativeSign.size() : a.PositiveSign.size());
      continue;
    }
    const bool isClock = MatchAt(text, p, a.TimeSeparator);
    if (isClock || MatchAt(text, p, a.DecimalSeparator)) {
      if (separator != Separator::None || (state != Start && state != InHours)) return false;
      separator = isClock ? Separator::Clock : Separator::Hundredths;
      if (hours.empty()) hours = "0";
      state = InMinutes;
      p += static_cast<int>(isClock ? a.TimeSeparator.size() : a.DecimalSeparator.size());
      continue;
    }
    if (MatchAt(text, p, a.ThousandsSeparator)) {
      p += static_cast<int>(a.ThousandsSeparator.size());
      continue;
    }
    return false;
  }
  if (!anyDigit) return false;
  if (minutes.empty()) {
    minutes = "0";
    if (separator == Separator::None && a.SplitHoursMinutes && hours.size() >= 3) {
      minutes = hours.substr(hours.size() - 2);
      hours.resize(hours.size() - 2);
    }
  }
  if (separator == Separator::Hundredths && minutes.size() == 1) minutes += '0';
  std::int64_t h = 0, m = 0;
  if (!DigitsToInt32(hours, h) || !DigitsToInt32(minutes, m)) return false;
  if (separator == Separator::Hundredths) m = HundredthsToMinutesRounded(m);
  if (negative) {
    h = -h;
    m = -m;
  }
  TDURATION value;
  if (!TryEncodeDuration(0, h, m, value)) return false;
  result = value;
  pos = p;
  return true;
}

// Whole hours (days folded in) and minutes of the hour, both as magnitudes.
void SplitHoursMinutes(TDURATION duration, std::int64_t& hours, std::int64_t& minutes) {
  std::int32_t d, h, m;
  DecodeDuration(duration, d, h, m);
  hours = Abs64(h) + Abs64(d) * 24;
  minutes = Abs64(m);
}

std::string SimpleForm(TDURATION duration, int flags, std::string_view negativeSign, std::string_view timeSeparator,
                       std::string_view decimalSeparator) {
  std::int64_t hours, minutes;
  SplitHoursMinutes(duration, hours, minutes);
  const bool hundredths = (flags & dfHundredths) != 0;
  std::string text = duration < 0 ? std::string(negativeSign) : std::string();
  text += Format("%lld", static_cast<long long>(hours));
  text += hundredths ? decimalSeparator : timeSeparator;
  text += Format("%02lld", static_cast<long long>(hundredths ? MinutesToHundredthsRounded(minutes) : minutes));
  return text;
}

}  // namespace

TDURATION EncodeDuration(std::int32_t days, std::int32_t hours, std::int32_t minutes) {
  TDURATION out;
  if (!TryEncodeDuration(days, hours, minutes, out)) throw EConvertError(kDurationEncodeError);
  return out;
}

void DecodeDuration(TDURATION duration, std::int32_t& days, std::int32_t& hours, std::int32_t& minutes) {
  const std::int64_t magnitude = Abs64(duration);
  const int sign = duration < 0 ? -1 : 1;
  days = static_cast<std::int32_t>(sign * (magnitude / MinsPerDay));
  hours = static_cast<std::int32_t>(sign * (magnitude % MinsPerDay / 60));
  minutes = static_cast<std::int32_t>(sign * (magnitude % 60));
}

std::int32_t DurationToTHours(TDURATION duration) {
  std::int32_t d, h, m;
  DecodeDuration(duration, d, h, m);
  return static_cast<std::int32_t>(static_cast<std::int64_t>(d) * MinsPerDay + static_cast<std::int64_t>(h) * 60 + m);
}

std::int32_t DurationToTLongHours(TDURATION duration) { return DurationToTHours(duration); }

TDURATION THoursToDuration(std::int32_t minutes) { return EncodeDuration(0, minutes / 60, minutes % 60); }
TDURATION TLongHoursToDuration(std::int32_t minutes) { return THoursToDuration(minutes); }

std::int32_t TimeToTHours(TDateTime time) {
  int hour, minute, second, msec;
  DecodeTime(time, hour, minute, second, msec);
  return hour * 60 + minute;
}

TDateTime THoursToTime(std::int32_t minutes) {
  if (minutes < 0 || minutes >= MinsPerDay) throw EConvertError("Invalid argument to time encode");
  return EncodeTime(minutes / 60, minutes % 60, 0, 0);
}

bool ScanDuration(std::string_view text, int& pos, TDURATION& minutes, int /*flags*/) {
  const auto state = CurrentTextLocale();
  const DurationAlphabet alphabet{state->ssNegativeSign,      state->ssPositiveSign,
                                  state->ssTimeSeparatorSign, state->ssNumericDecimalSeparator,
                                  state->ssNumericThousandsSeparator, true, true};
  return ScanDurationText(text, pos, minutes, alphabet);
}

bool ScanSimpleDuration(std::string_view text, int& pos, TDURATION& minutes) {
  static constexpr DurationAlphabet kSimple{"-", "+", ":", ".", {}, false, false};
  return ScanDurationText(text, pos, minutes, kSimple);
}

std::string DurationFormat(TDURATION minutes, int flags) {
  const auto state = CurrentTextLocale();
  std::int64_t hours, rest;
  SplitHoursMinutes(minutes, hours, rest);
  std::string hoursText;
  if (!FormatNumberText(std::to_string(hours), state->ssIntNumberFormat, state->ssNegativeSign, hoursText))
    hoursText = std::to_string(hours);
  const bool hundredths = (flags & dfHundredths) != 0;
  const std::string text =
      Format("%s%s%.2d", hoursText.c_str(),
             (hundredths ? state->ssNumericDecimalSeparator : state->ssTimeSeparatorSign).c_str(),
             static_cast<int>(hundredths ? MinutesToHundredthsRounded(rest) : rest));
  if (minutes >= 0) return text;
  const char* sign = state->ssNegativeSign.c_str();
  switch (state->ssNegativeFormat) {
    case 1:
      return Format("%s%s", sign, text.c_str());
    case 2:
      return Format("%s %s", sign, text.c_str());
    case 3:
      return Format("%s%s", text.c_str(), sign);
    case 4:
      return Format("%s %s", text.c_str(), sign);
    default:
      return Format("(%s)", text.c_str());
  }
}

bool SimpleDurationFormat(TDURATION minutes, std::string& text, int flags) {
  text = SimpleForm(minutes, flags, "-", ":", ".");
  return true;
}

bool LocaleSimpleDurationFormat(TDURATION minutes, std::string& text, int flags) {
  const auto state = CurrentTextLocale();
  text = SimpleForm(minutes, flags, state->ssNegativeSign, state->ssTimeSeparatorSign,
                    state->ssNumericDecimalSeparator);
  return true;
}

bool SimpleDurationToLocaleSimple(std::string_view simple, std::string& destination) {
  const auto state = CurrentTextLocale();
  for (char c : simple) {
    if (c == '-')
      destination += state->ssNegativeSign;
    else if (c == '.')
      destination += state->ssNumericDecimalSeparator;
    else if (c == ':')
      destination += state->ssTimeSeparatorSign;
    else if (scan::IsDigitChar(c))
      destination.push_back(c);
    else
      return false;
  }
  return true;
}

}  // namespace korvane
