#pragma once
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane {

struct LocaleSettings;

/// A number held as decimal text, so that "5 or more rounds up" works on the
/// digits a user sees rather than on the binary value.
struct KORVANE_API DecimalDigits {
  bool Negative = false;
  /// At least one digit, no leading zeros.
  std::string Integer = "0";
  /// Fraction digits; may end in zeros.
  std::string Fraction;

  bool IsZero() const;
};

/// Reads "[-]digits[.digits]" or "[-].digits" (the input of the number and
/// currency formatters). False for anything else, out is then unspecified.
KORVANE_API bool ParseSimpleDecimal(std::string_view text, DecimalDigits& out);

/// Rounds to exactly `decimals` fraction digits (negative counts as 0): a
/// dropped first digit of 5 or more rounds the magnitude up. Pads with zeros.
KORVANE_API void RoundDecimal(DecimalDigits& number, int decimals);

/// The value of a finite double rounded to `precision` significant digits
/// (clamped to 1..17). False for infinities and NaN.
KORVANE_API bool DoubleToDecimal(double value, int precision, DecimalDigits& out);

/// Shortest digits and decimal exponent that read back to the same double:
/// value = 0.digits x 10^exponent; digits is empty for zero. False for
/// infinities and NaN.
KORVANE_API bool DoubleToShortestDigits(double value, std::string& digits, int& exponent, bool& negative);

/// Layout of the platform's number formatter (the fields of its NUMBERFMT).
struct KORVANE_API TNumberFmt {
  int NumDigits = 0;
  int LeadingZero = 1;
  /// Group sizes as one number, e.g. 3 (threes), 32 (three then twos), 30
  /// (one group of three), 0 (no grouping).
  int Grouping = 3;
  std::string DecimalSep = ".";
  std::string ThousandSep = ",";
  /// 0 "(1.1)", 1 "-1.1", 2 "- 1.1", 3 "1.1-", 4 "1.1 -".
  int NegativeOrder = 1;
};

/// Layout of the platform's currency formatter (the fields of its CURRENCYFMT).
struct KORVANE_API TCurrencyFmt {
  int NumDigits = 2;
  int LeadingZero = 1;
  int Grouping = 3;
  std::string DecimalSep = ".";
  std::string ThousandSep = ",";
  /// 0..15 as the platform numbers them; 0 is "($1.1)", 1 "-$1.1".
  int NegativeOrder = 0;
  /// 0 "$1.1", 1 "1.1$", 2 "$ 1.1", 3 "1.1 $".
  int PositiveOrder = 0;
  std::string CurrencySymbol = "$";
};

/// Regional grouping text ("3;0", "3;2;0", "3") to the record's number:
/// separators removed and a trailing "0" dropped; nothing left gives 0.
KORVANE_API int GroupingFromLocale(std::string_view grouping);

/// The number formatter: rounds simple text ("-1234.5") to fmt.NumDigits,
/// groups it and applies the negative order with negativeSign. False for
/// malformed text, a digit count outside 0..9 or an unknown order.
KORVANE_API bool FormatNumberText(std::string_view simple, const TNumberFmt& fmt, std::string_view negativeSign,
                                  std::string& out);
/// The currency formatter, as FormatNumberText with the currency orders.
KORVANE_API bool FormatCurrencyText(std::string_view simple, const TCurrencyFmt& fmt, std::string_view negativeSign,
                                    std::string& out);

/// The two layouts of float-to-text with the regional settings.
enum class FloatFormat {
  /// "-1234.50": no grouping, the locale's decimal separator.
  Fixed,
  /// The locale's currency string, positive and negative layouts, thousand
  /// and decimal separators, grouped by threes.
  Currency,
};

/// Writes a rounded number with exactly `digits` decimals (0..18) in a layout.
KORVANE_API std::string DecimalToText(const DecimalDigits& number, FloatFormat format, int digits,
                                      const LocaleSettings& locale);

/// Float-to-text: the value at `precision` significant digits, then rounded on
/// its text to `digits` decimals (0..18), in a layout. False for infinities and
/// NaN.
KORVANE_API bool FloatToText(double value, FloatFormat format, int precision, int digits, const LocaleSettings& locale,
                             std::string& out);

}  // namespace korvane
