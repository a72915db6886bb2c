#pragma once
#include <string>

#include "foundation/core/api.h"
#include "foundation/text/float_format.h"

namespace korvane {

// Amounts written with a fixed number of decimals, rounded on the decimal text
// so that a visible 5 rounds up: the value is first written at 7 (single) or 12
// (double) significant digits, and the first dropped digit of that text decides
// (2.99995 to 4 decimals is 3.0000, -1.23455 is -1.2346, 1.005 to 2 is 1.01).
// Fixed text: "-", the locale's decimal separator, no grouping. Currency text:
// the locale's currency layout. A value that cannot be written (infinity, NaN)
// gives "0.000?", "0.0?" or "0.?".

KORVANE_API std::string SingleToStrRound4(FloatFormat format, float value);
KORVANE_API std::string SingleToStrRound2(FloatFormat format, float value);
KORVANE_API std::string SingleToStrRound1(FloatFormat format, float value);
KORVANE_API std::string DoubleToStrRound4(FloatFormat format, double value);
KORVANE_API std::string DoubleToStrRound2(FloatFormat format, double value);
KORVANE_API std::string DoubleToStrRound1(FloatFormat format, double value);

KORVANE_API std::string SingleToFixed4(float value);
KORVANE_API std::string SingleToFixed2(float value);
KORVANE_API std::string SingleToFixed1(float value);
KORVANE_API std::string DoubleToFixed4(double value);
KORVANE_API std::string DoubleToFixed2(double value);
KORVANE_API std::string DoubleToFixed1(double value);
/// Mode 1: one decimal; 0 or less, or 2: two; any other mode: four.
KORVANE_API std::string SingleToFixedByMode(int mode, float value);
KORVANE_API std::string DoubleToFixedByMode(int mode, double value);

KORVANE_API std::string SingleToCurrency4(float value);
KORVANE_API std::string SingleToCurrency2(float value);
KORVANE_API std::string DoubleToCurrency4(double value);
KORVANE_API std::string DoubleToCurrency2(double value);
/// Mode 0 or less, or 2: two decimals; any other mode (1 included): four.
KORVANE_API std::string SingleToCurrencyByMode(int mode, float value);
KORVANE_API std::string DoubleToCurrencyByMode(int mode, double value);

}  // namespace korvane
