#include "foundation/text/float_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "foundation/text/locale_settings.h"

namespace korvane {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void StripLeadingZeros(std::string& digits) {
  std::size_t first = 0;
  while (first + 1 < digits.size() && digits[first] == '0') ++first;
  digits.erase(0, first);
  if (digits.empty()) digits = "0";
}

// Splits to_chars scientific output ("-1.2345e+02") into mantissa digits and
// the exponent of its first digit.
void SplitScientific(const char* first, const char* last, std::string& digits, int& exponent, bool& negative) {
  negative = false;
  digits.clear();
  const char* p = first;
  if (p < last && *p == '-') {
    negative = true;
    ++p;
  }
  for (; p < last && *p != 'e'; ++p)
    if (IsDigit(*p)) digits.push_back(*p);
  exponent = 0;
  if (p < last) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), last, exponent);
}

// Places mantissa digits d0.d1d2... x 10^exponent as integer and fraction.
void PlaceDigits(const std::string& digits, int exponent, DecimalDigits& out) {
  const long point = static_cast<long>(exponent) + 1;  // digits before the point
  const long count = static_cast<long>(digits.size());
  if (point <= 0) {
    out.Integer = "0";
    out.Fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (point >= count) {
    out.Integer = digits + std::string(static_cast<std::size_t>(point - count), '0');
    out.Fraction.clear();
  } else {
    out.Integer = digits.substr(0, static_cast<std::size_t>(point));
    out.Fraction = digits.substr(static_cast<std::size_t>(point));
  }
  StripLeadingZeros(out.Integer);
}

std::string GroupDigits(const std::string& digits, int grouping, std::string_view separator) {
  std::vector<int> sizes;
  for (char c : std::to_string(grouping < 0 ? 0 : grouping)) sizes.push_back(c - '0');
  bool repeatLast = true;
  if (!sizes.empty() && sizes.back() == 0) {
    sizes.pop_back();
    repeatLast = false;
  }
  if (sizes.empty() || separator.empty()) return digits;
  std::vector<std::string> groups;
  std::size_t end = digits.size();
  for (std::size_t i = 0; end > 0; ++i) {
    std::size_t size = end;  // no further grouping takes the rest
    if (i < sizes.size() && sizes[i] > 0)
      size = static_cast<std::size_t>(sizes[i]);
    else if (i >= sizes.size() && repeatLast)
      size = static_cast<std::size_t>(sizes.back());
    if (size > end) size = end;
    groups.push_back(digits.substr(end - size, size));
    end -= size;
  }
  std::string out;
  for (std::size_t i = groups.size(); i-- > 0;) {
    out += groups[i];
    if (i > 0) out += separator;
  }
  return out;
}

// The unsigned text of a number already rounded to numDigits decimals.
std::string LayoutDigits(const DecimalDigits& number, int numDigits, bool leadingZero, int grouping,
                         std::string_view decimalSep, std::string_view thousandSep) {
  std::string out;
  if (number.Integer != "0" || leadingZero || numDigits == 0) out = GroupDigits(number.Integer, grouping, thousandSep);
  if (numDigits > 0) {
    out += decimalSep;
    out += number.Fraction;
  }
  return out;
}

// Fills a layout pattern: T the number, S the currency symbol, '-' the sign.
std::string FillPattern(std::string_view pattern, std::string_view text, std::string_view symbol,
                        std::string_view negativeSign) {
  std::string out;
  for (char c : pattern) {
    if (c == 'T')
      out += text;
    else if (c == 'S')
      out += symbol;
    else if (c == '-')
      out += negativeSign;
    else
      out.push_back(c);
  }
  return out;
}

constexpr std::string_view kNegativeNumber[] = {"(T)", "-T", "- T", "T-", "T -"};
constexpr std::string_view kPositiveCurrency[] = {"ST", "TS", "S T", "T S"};
constexpr std::string_view kNegativeCurrency[] = {"(ST)",  "-ST",   "S-T",   "ST-",  "(TS)",  "-TS",
                                                  "T-S",   "TS-",   "-T S",  "-S T", "T S-", "S T-",
                                                  "S -T",  "T- S",  "(S T)", "(T S)"};

std::string CurrencyLayout(const DecimalDigits& rounded, const TCurrencyFmt& fmt, std::string_view negativeSign) {
  const std::string text = LayoutDigits(rounded, fmt.NumDigits, fmt.LeadingZero != 0, fmt.Grouping, fmt.DecimalSep,
                                        fmt.ThousandSep);
  if (rounded.Negative && !rounded.IsZero())
    return FillPattern(kNegativeCurrency[fmt.NegativeOrder], text, fmt.CurrencySymbol, negativeSign);
  return FillPattern(kPositiveCurrency[fmt.PositiveOrder], text, fmt.CurrencySymbol, negativeSign);
}

std::string CharText(char c) { return c == '\0' ? std::string() : std::string(1, c); }

}  // namespace

bool DecimalDigits::IsZero() const {
  for (char c : Integer)
    if (c != '0') return false;
  for (char c : Fraction)
    if (c != '0') return false;
  return true;
}

bool ParseSimpleDecimal(std::string_view text, DecimalDigits& out) {
  out = DecimalDigits{};
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    out.Negative = true;
    ++i;
  }
  std::string integer;
  while (i < text.size() && IsDigit(text[i])) integer.push_back(text[i++]);
  bool anyDigit = !integer.empty();
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) out.Fraction.push_back(text[i++]);
    anyDigit = anyDigit || !out.Fraction.empty();
  }
  if (i != text.size() || !anyDigit) return false;
  out.Integer = integer;
  StripLeadingZeros(out.Integer);
  return true;
}

void RoundDecimal(DecimalDigits& number, int decimals) {
  const std::size_t keep = decimals < 0 ? 0 : static_cast<std::size_t>(decimals);
  if (number.Fraction.size() <= keep) {
    number.Fraction.append(keep - number.Fraction.size(), '0');
    return;
  }
  const bool roundUp = number.Fraction[keep] >= '5';
  number.Fraction.resize(keep);
  if (!roundUp) return;
  std::string all = number.Integer + number.Fraction;
  std::size_t i = all.size();
  while (i > 0) {
    --i;
    if (all[i] == '9') {
      all[i] = '0';
    } else {
      ++all[i];
      break;
    }
    if (i == 0) all.insert(all.begin(), '1');
  }
  number.Integer = all.substr(0, all.size() - keep);
  number.Fraction = all.substr(all.size() - keep);
  StripLeadingZeros(number.Integer);
}

bool DoubleToDecimal(double value, int precision, DecimalDigits& out) {
  if (!std::isfinite(value)) return false;
  if (precision < 1) precision = 1;
  if (precision > 17) precision = 17;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision - 1);
  std::string digits;
  int exponent = 0;
  bool negative = false;
  SplitScientific(buffer, result.ptr, digits, exponent, negative);
  out = DecimalDigits{};
  out.Negative = negative;
  PlaceDigits(digits, exponent, out);
  return true;
}

bool DoubleToShortestDigits(double value, std::string& digits, int& exponent, bool& negative) {
  if (!std::isfinite(value)) return false;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  SplitScientific(buffer, result.ptr, digits, exponent, negative);
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  exponent += 1;
  if (digits.empty()) exponent = 0;
  return true;
}

int GroupingFromLocale(std::string_view grouping) {
  std::string digits;
  for (char c : grouping)
    if (IsDigit(c)) digits.push_back(c);
  if (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (digits.empty() || digits.size() > 9) return 0;
  return std::atoi(digits.c_str());
}

bool FormatNumberText(std::string_view simple, const TNumberFmt& fmt, std::string_view negativeSign,
                      std::string& out) {
  if (fmt.NumDigits < 0 || fmt.NumDigits > 9 || fmt.NegativeOrder < 0 || fmt.NegativeOrder > 4) return false;
  DecimalDigits number;
  if (!ParseSimpleDecimal(simple, number)) return false;
  RoundDecimal(number, fmt.NumDigits);
  const std::string text = LayoutDigits(number, fmt.NumDigits, fmt.LeadingZero != 0, fmt.Grouping, fmt.DecimalSep,
                                        fmt.ThousandSep);
  out = number.Negative && !number.IsZero() ? FillPattern(kNegativeNumber[fmt.NegativeOrder], text, {}, negativeSign)
                                            : text;
  return true;
}

bool FormatCurrencyText(std::string_view simple, const TCurrencyFmt& fmt, std::string_view negativeSign,
                        std::string& out) {
  if (fmt.NumDigits < 0 || fmt.NumDigits > 9 || fmt.NegativeOrder < 0 || fmt.NegativeOrder > 15 ||
      fmt.PositiveOrder < 0 || fmt.PositiveOrder > 3)
    return false;
  DecimalDigits number;
  if (!ParseSimpleDecimal(simple, number)) return false;
  RoundDecimal(number, fmt.NumDigits);
  out = CurrencyLayout(number, fmt, negativeSign);
  return true;
}

std::string DecimalToText(const DecimalDigits& number, FloatFormat format, int digits, const LocaleSettings& locale) {
  if (digits < 0) digits = 0;
  if (digits > 18) digits = 18;
  DecimalDigits rounded = number;
  RoundDecimal(rounded, digits);
  if (format == FloatFormat::Fixed) {
    std::string text = rounded.Negative && !rounded.IsZero() ? "-" : "";
    text += LayoutDigits(rounded, digits, true, 0, CharText(locale.DecimalSeparator), {});
    return text;
  }
  TCurrencyFmt fmt;
  fmt.NumDigits = digits;
  fmt.DecimalSep = CharText(locale.DecimalSeparator);
  fmt.ThousandSep = CharText(locale.ThousandSeparator);
  fmt.NegativeOrder = locale.NegCurrFormat >= 0 && locale.NegCurrFormat <= 15 ? locale.NegCurrFormat : 0;
  fmt.PositiveOrder = locale.CurrencyFormat >= 0 && locale.CurrencyFormat <= 3 ? locale.CurrencyFormat : 0;
  fmt.CurrencySymbol = locale.CurrencyString;
  return CurrencyLayout(rounded, fmt, "-");
}

bool FloatToText(double value, FloatFormat format, int precision, int digits, const LocaleSettings& locale,
                 std::string& out) {
  DecimalDigits number;
  if (!DoubleToDecimal(value, precision, number)) return false;
  RoundDecimal(number, digits);
  out = DecimalToText(number, format, digits, locale);
  return true;
}

}  // namespace korvane
