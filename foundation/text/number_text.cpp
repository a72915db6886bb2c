#include "foundation/text/number_text.h"

#include <charconv>
#include <limits>

#include "foundation/text/float_format.h"
#include "foundation/text/scan_primitives.h"
#include "foundation/text/text_locale.h"

namespace korvane {
namespace {

using scan::CharAt;
using scan::HasChar;
using scan::MatchAt;

enum class NumberKind { Integer, Int64, Extended, Currency };

bool HasFraction(NumberKind kind) { return kind == NumberKind::Extended || kind == NumberKind::Currency; }

struct NumberAlphabet {
  std::string_view NegativeSign;
  std::string_view PositiveSign;
  std::string_view ThousandsSeparator;
  std::string_view DecimalSeparator;
  std::string_view CurrencySymbol;  // empty: none
  bool Parentheses;
};

// The sign, integer digits and fraction digits of a number in text.
bool ScanNumberText(std::string_view text, int& pos, NumberKind kind, const NumberAlphabet& a, DecimalDigits& out) {
  enum State { Start = 1, InInteger = 2, InFraction = 3, AfterSign = 4 };
  int p = pos;
  int state = Start;
  bool negative = false, parenthesis = false, signSeen = false, currencySeen = false, anyDigit = false;
  std::string integer, fraction;

  scan::SkipBlanks(text, p);
  if (a.Parentheses && HasChar(text, p) && CharAt(text, p) == '(') {
    negative = parenthesis = signSeen = true;
    ++p;
  }
  const auto advance = [&](std::string_view matched) { p += static_cast<int>(matched.size()); };
  for (;;) {
    scan::SkipBlanks(text, p);
    if (!HasChar(text, p)) break;
    const char c = CharAt(text, p);
    if (scan::IsDigitChar(c)) {
      if (state == Start || state == InInteger) {
        integer.push_back(c);
        state = InInteger;
      } else if (state == InFraction) {
        fraction.push_back(c);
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
    if (kind == NumberKind::Currency && MatchAt(text, p, a.CurrencySymbol)) {
      if (currencySeen) return false;
      currencySeen = true;
      if (state == InInteger || state == InFraction) state = AfterSign;
      advance(a.CurrencySymbol);
      continue;
    }
    const bool isNegative = MatchAt(text, p, a.NegativeSign);
    if (isNegative || MatchAt(text, p, a.PositiveSign)) {
      if (signSeen) return false;
      signSeen = true;
      negative = negative || isNegative;
      if (state == InInteger || state == InFraction) state = AfterSign;
      advance(isNegative ? a.NegativeSign : a.PositiveSign);
      continue;
    }
    if (MatchAt(text, p, a.ThousandsSeparator)) {
      if (state != InInteger) return false;
      advance(a.ThousandsSeparator);
      continue;
    }
    if (HasFraction(kind) && MatchAt(text, p, a.DecimalSeparator)) {
      if (state == Start)
        integer = "0";
      else if (state != InInteger)
        return false;
      state = InFraction;
      advance(a.DecimalSeparator);
      continue;
    }
    return false;
  }
  if (!anyDigit) return false;
  out = DecimalDigits{};
  out.Negative = negative;
  out.Integer = integer;
  out.Fraction = fraction.empty() ? "0" : fraction;
  pos = p;
  return true;
}

// Integer digits to a value within [-2^(bits-1), 2^(bits-1) - 1].
bool DigitsToInteger(const DecimalDigits& number, int bits, std::int64_t& value) {
  const std::uint64_t limit = (std::uint64_t{1} << (bits - 1)) - (number.Negative ? 0 : 1);
  std::uint64_t magnitude = 0;
  for (char c : number.Integer) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (magnitude > (limit - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  value = number.Negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

bool DigitsToDouble(const DecimalDigits& number, double& value) {
  const std::string text = (number.Negative ? "-" : "") + number.Integer + "." + number.Fraction;
  double parsed = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

bool DigitsToCurrency(DecimalDigits number, std::int64_t& scaled) {
  RoundDecimal(number, 4);
  number.Integer += number.Fraction;
  number.Fraction.clear();
  return DigitsToInteger(number, 64, scaled);
}

bool ConvertInt32(const DecimalDigits& number, std::int32_t& value) {
  std::int64_t wide;
  if (!DigitsToInteger(number, 32, wide)) return false;
  value = static_cast<std::int32_t>(wide);
  return true;
}

NumberAlphabet LocaleAlphabet(const TextLocaleState& s, NumberKind kind) {
  const bool currency = kind == NumberKind::Currency;
  return NumberAlphabet{s.ssNegativeSign,
                        s.ssPositiveSign,
                        currency ? s.ssCurrencyThousandsSeparator : s.ssNumericThousandsSeparator,
                        currency ? s.ssCurrencyDecimalSign : s.ssNumericDecimalSeparator,
                        currency ? std::string_view(s.ssCurrencySymbol) : std::string_view(),
                        true};
}

constexpr NumberAlphabet kSimpleAlphabet{"-", "+", ",", ".", {}, false};

bool ScanLocale(std::string_view text, int& pos, NumberKind kind, DecimalDigits& out) {
  const auto state = CurrentTextLocale();
  return ScanNumberText(text, pos, kind, LocaleAlphabet(*state, kind), out);
}

// Writes 0.digits x 10^exponent without an exponent.
bool PlaceDecimal(const std::string& digits, int exponent, bool negative, std::string_view negativeSign,
                  std::string_view decimalSeparator, std::string& text) {
  constexpr int kMaxZeros = 25;
  if (digits.empty()) {
    text = "0";
    return true;
  }
  const int count = static_cast<int>(digits.size());
  std::string body;
  if (exponent > 0 && exponent < count) {
    body = digits.substr(0, static_cast<std::size_t>(exponent));
    body += decimalSeparator;
    body += digits.substr(static_cast<std::size_t>(exponent));
  } else if (exponent > 0) {
    if (exponent > kMaxZeros) return false;
    body = digits + std::string(static_cast<std::size_t>(exponent - count), '0');
  } else {
    if (-exponent > kMaxZeros) return false;
    body = "0";
    body += decimalSeparator;
    body += std::string(static_cast<std::size_t>(-exponent), '0') + digits;
  }
  text = negative ? std::string(negativeSign) + body : body;
  return true;
}

bool ExtendedText(double value, std::string_view negativeSign, std::string_view decimalSeparator, std::string& text) {
  std::string digits;
  int exponent = 0;
  bool negative = false;
  if (!DoubleToShortestDigits(value, digits, exponent, negative) ||
      !PlaceDecimal(digits, exponent, negative, negativeSign, decimalSeparator, text)) {
    text = "Error";
    return false;
  }
  return true;
}

bool CurrencyText(std::int64_t scaled, std::string_view negativeSign, std::string_view decimalSeparator,
                  std::string& text) {
  const bool negative = scaled < 0;
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
  std::string digits = std::to_string(magnitude);
  const int exponent = static_cast<int>(digits.size()) - 4;
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return PlaceDecimal(digits, exponent, negative, negativeSign, decimalSeparator, text);
}

std::string IntegerText(std::int64_t value, std::string_view negativeSign) {
  const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return (value < 0 ? std::string(negativeSign) : std::string()) + std::to_string(magnitude);
}

std::string FormatInteger(std::int64_t value) {
  const auto state = CurrentTextLocale();
  std::string out;
  if (!FormatNumberText(IntegerText(value, "-"), state->ssIntNumberFormat, state->ssNegativeSign, out)) return "Error";
  return out;
}

bool ToLocaleSimple(std::string_view simple, bool allowDecimal, std::string_view decimalSeparator,
                    std::string& destination) {
  const auto state = CurrentTextLocale();
  for (char c : simple) {
    if (c == '-')
      destination += state->ssNegativeSign;
    else if (c == '.' && allowDecimal)
      destination += decimalSeparator;
    else if (scan::IsDigitChar(c))
      destination.push_back(c);
    else
      return false;
  }
  return true;
}

}  // namespace

bool ScanInteger(std::string_view text, int& pos, std::int32_t& value) {
  DecimalDigits number;
  int p = pos;
  if (!ScanLocale(text, p, NumberKind::Integer, number) || !ConvertInt32(number, value)) return false;
  pos = p;
  return true;
}

bool ScanInt64(std::string_view text, int& pos, std::int64_t& value) {
  DecimalDigits number;
  int p = pos;
  if (!ScanLocale(text, p, NumberKind::Int64, number) || !DigitsToInteger(number, 64, value)) return false;
  pos = p;
  return true;
}

bool ScanExtended(std::string_view text, int& pos, double& value) {
  DecimalDigits number;
  int p = pos;
  if (!ScanLocale(text, p, NumberKind::Extended, number) || !DigitsToDouble(number, value)) return false;
  pos = p;
  return true;
}

bool ScanCurrency(std::string_view text, int& pos, std::int64_t& scaledValue) {
  DecimalDigits number;
  int p = pos;
  if (!ScanLocale(text, p, NumberKind::Currency, number) || !DigitsToCurrency(number, scaledValue)) return false;
  pos = p;
  return true;
}

bool ScanSimpleInteger(std::string_view text, int& pos, std::int32_t& value) {
  DecimalDigits number;
  int p = pos;
  if (!ScanNumberText(text, p, NumberKind::Integer, kSimpleAlphabet, number) || !ConvertInt32(number, value))
    return false;
  pos = p;
  return true;
}

bool ScanSimpleInt64(std::string_view text, int& pos, std::int64_t& value) {
  DecimalDigits number;
  int p = pos;
  if (!ScanNumberText(text, p, NumberKind::Int64, kSimpleAlphabet, number) || !DigitsToInteger(number, 64, value))
    return false;
  pos = p;
  return true;
}

bool ScanSimpleExtended(std::string_view text, int& pos, double& value) {
  DecimalDigits number;
  int p = pos;
  if (!ScanNumberText(text, p, NumberKind::Extended, kSimpleAlphabet, number) || !DigitsToDouble(number, value))
    return false;
  pos = p;
  return true;
}

bool ScanSimpleCurrency(std::string_view text, int& pos, std::int64_t& scaledValue) {
  DecimalDigits number;
  int p = pos;
  if (!ScanNumberText(text, p, NumberKind::Currency, kSimpleAlphabet, number) ||
      !DigitsToCurrency(number, scaledValue))
    return false;
  pos = p;
  return true;
}

std::string IntegerFormat(std::int32_t value, int /*flags*/) { return FormatInteger(value); }
std::string Int64Format(std::int64_t value, int /*flags*/) { return FormatInteger(value); }

std::string ExtendedFormat(double value, int digits) {
  std::string simple;
  if (!SimpleExtendedFormat(value, simple)) return simple;
  const auto state = CurrentTextLocale();
  TNumberFmt fmt = state->ssDecNumberFormat;
  if (digits >= 0) fmt.NumDigits = digits;
  std::string out;
  if (!FormatNumberText(simple, fmt, state->ssNegativeSign, out)) return "Error";
  return out;
}

std::string CurrencyFormat(std::int64_t scaledValue, int digits) {
  std::string simple;
  if (!SimpleCurrencyFormat(scaledValue, simple)) return simple;
  const auto state = CurrentTextLocale();
  TCurrencyFmt fmt = state->ssCurNumberFormat;
  if (digits >= 0) fmt.NumDigits = digits;
  std::string out;
  if (!FormatCurrencyText(simple, fmt, state->ssNegativeSign, out)) return "Error";
  return out;
}

bool SimpleIntegerFormat(std::int32_t value, std::string& text) {
  text = IntegerText(value, "-");
  return true;
}

bool SimpleInt64Format(std::int64_t value, std::string& text) {
  text = IntegerText(value, "-");
  return true;
}

bool SimpleExtendedFormat(double value, std::string& text) { return ExtendedText(value, "-", ".", text); }

bool SimpleCurrencyFormat(std::int64_t scaledValue, std::string& text) {
  return CurrencyText(scaledValue, "-", ".", text);
}

bool LocaleSimpleIntegerFormat(std::int32_t value, std::string& text) {
  text = IntegerText(value, CurrentTextLocale()->ssNegativeSign);
  return true;
}

bool LocaleSimpleInt64Format(std::int64_t value, std::string& text) {
  text = IntegerText(value, CurrentTextLocale()->ssNegativeSign);
  return true;
}

bool LocaleSimpleExtendedFormat(double value, std::string& text) {
  const auto state = CurrentTextLocale();
  return ExtendedText(value, state->ssNegativeSign, state->ssNumericDecimalSeparator, text);
}

bool LocaleSimpleCurrencyFormat(std::int64_t scaledValue, std::string& text) {
  const auto state = CurrentTextLocale();
  return CurrencyText(scaledValue, state->ssNegativeSign, state->ssCurrencyDecimalSign, text);
}

bool SimpleIntegerToLocaleSimple(std::string_view simple, std::string& destination) {
  return ToLocaleSimple(simple, false, {}, destination);
}

bool SimpleInt64ToLocaleSimple(std::string_view simple, std::string& destination) {
  return ToLocaleSimple(simple, false, {}, destination);
}

bool SimpleExtendedToLocaleSimple(std::string_view simple, std::string& destination) {
  return ToLocaleSimple(simple, true, CurrentTextLocale()->ssNumericDecimalSeparator, destination);
}

bool SimpleCurrencyToLocaleSimple(std::string_view simple, std::string& destination) {
  return ToLocaleSimple(simple, true, CurrentTextLocale()->ssCurrencyDecimalSign, destination);
}

}  // namespace korvane
