#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane {

// Integers, 64-bit integers, floats ("extended", held as double) and currency
// (a 64-bit integer scaled by 10,000: 12345 is 1.2345) in three text forms:
//  - locale: grouping, the locale's signs, separators, currency string and
//    negative orders, as users see and type them;
//  - simple: "-" and "." only, no grouping, no exponent, for stored text;
//  - locale-simple: the simple form with the locale's sign and decimal separator.
// Scanners take a 1-based position that they advance and answer false, never
// throwing, for bad text or a value out of range. Blanks inside are ignored.

KORVANE_API bool ScanInteger(std::string_view text, int& pos, std::int32_t& value);
KORVANE_API bool ScanInt64(std::string_view text, int& pos, std::int64_t& value);
KORVANE_API bool ScanExtended(std::string_view text, int& pos, double& value);
/// Fraction digits past the fourth are rounded, 5 or more up.
KORVANE_API bool ScanCurrency(std::string_view text, int& pos, std::int64_t& scaledValue);

KORVANE_API bool ScanSimpleInteger(std::string_view text, int& pos, std::int32_t& value);
KORVANE_API bool ScanSimpleInt64(std::string_view text, int& pos, std::int64_t& value);
KORVANE_API bool ScanSimpleExtended(std::string_view text, int& pos, double& value);
KORVANE_API bool ScanSimpleCurrency(std::string_view text, int& pos, std::int64_t& scaledValue);

// Locale formatters; "Error" where the value cannot be written.
KORVANE_API std::string IntegerFormat(std::int32_t value, int flags = 0);
KORVANE_API std::string Int64Format(std::int64_t value, int flags = 0);
/// digits < 0: the locale's number of fraction digits; rounds 5 or more up.
KORVANE_API std::string ExtendedFormat(double value, int digits);
KORVANE_API std::string CurrencyFormat(std::int64_t scaledValue, int digits);

/// Always true.
KORVANE_API bool SimpleIntegerFormat(std::int32_t value, std::string& text);
KORVANE_API bool SimpleInt64Format(std::int64_t value, std::string& text);
/// The shortest digits that read back to the value, never an exponent; false
/// with the text "Error" for infinities, NaN, and magnitudes needing more than
/// 25 zeros before or after the digits.
KORVANE_API bool SimpleExtendedFormat(double value, std::string& text);
KORVANE_API bool SimpleCurrencyFormat(std::int64_t scaledValue, std::string& text);

KORVANE_API bool LocaleSimpleIntegerFormat(std::int32_t value, std::string& text);
KORVANE_API bool LocaleSimpleInt64Format(std::int64_t value, std::string& text);
KORVANE_API bool LocaleSimpleExtendedFormat(double value, std::string& text);
KORVANE_API bool LocaleSimpleCurrencyFormat(std::int64_t scaledValue, std::string& text);

/// Append the locale-simple form of simple text to destination; false at the
/// first character outside digits, "-" and (not for integers) "."; what was
/// converted before it stays appended.
KORVANE_API bool SimpleIntegerToLocaleSimple(std::string_view simple, std::string& destination);
KORVANE_API bool SimpleInt64ToLocaleSimple(std::string_view simple, std::string& destination);
KORVANE_API bool SimpleExtendedToLocaleSimple(std::string_view simple, std::string& destination);
KORVANE_API bool SimpleCurrencyToLocaleSimple(std::string_view simple, std::string& destination);

}  // namespace korvane
