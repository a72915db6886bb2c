#include "foundation/text/rounded_number.h"

#include "foundation/text/locale_settings.h"

namespace korvane {
namespace {

constexpr int kSinglePrecision = 7;
constexpr int kDoublePrecision = 12;

std::string RoundedText(FloatFormat format, double value, int precision, int decimals, const char* failureText) {
  DecimalDigits number;
  if (!DoubleToDecimal(value, precision, number)) return failureText;
  // Rounded once, on the significant digits: a first dropped digit of 5 or
  // more carries into the kept decimals. (Rounding to one more decimal first
  // would turn 1.0049 into 1.005 and then 1.01.)
  RoundDecimal(number, decimals);
  return DecimalToText(number, format, decimals, *CurrentLocale());
}

int FixedDecimalsOfMode(int mode) {
  if (mode == 1) return 1;
  if (mode <= 0 || mode == 2) return 2;
  return 4;
}

int CurrencyDecimalsOfMode(int mode) { return (mode <= 0 || mode == 2) ? 2 : 4; }

std::string SingleRounded(FloatFormat format, float value, int decimals) {
  static constexpr const char* kFailure[] = {"0.?", "0.?", "0.0?", "0.0?", "0.000?"};
  return RoundedText(format, value, kSinglePrecision, decimals, kFailure[decimals]);
}

std::string DoubleRounded(FloatFormat format, double value, int decimals) {
  static constexpr const char* kFailure[] = {"0.?", "0.?", "0.0?", "0.0?", "0.000?"};
  return RoundedText(format, value, kDoublePrecision, decimals, kFailure[decimals]);
}

}  // namespace

std::string SingleToStrRound4(FloatFormat format, float value) { return SingleRounded(format, value, 4); }
std::string SingleToStrRound2(FloatFormat format, float value) { return SingleRounded(format, value, 2); }
std::string SingleToStrRound1(FloatFormat format, float value) { return SingleRounded(format, value, 1); }
std::string DoubleToStrRound4(FloatFormat format, double value) { return DoubleRounded(format, value, 4); }
std::string DoubleToStrRound2(FloatFormat format, double value) { return DoubleRounded(format, value, 2); }
std::string DoubleToStrRound1(FloatFormat format, double value) { return DoubleRounded(format, value, 1); }

std::string SingleToFixed4(float value) { return SingleToStrRound4(FloatFormat::Fixed, value); }
std::string SingleToFixed2(float value) { return SingleToStrRound2(FloatFormat::Fixed, value); }
std::string SingleToFixed1(float value) { return SingleToStrRound1(FloatFormat::Fixed, value); }
std::string DoubleToFixed4(double value) { return DoubleToStrRound4(FloatFormat::Fixed, value); }
std::string DoubleToFixed2(double value) { return DoubleToStrRound2(FloatFormat::Fixed, value); }
std::string DoubleToFixed1(double value) { return DoubleToStrRound1(FloatFormat::Fixed, value); }

std::string SingleToFixedByMode(int mode, float value) {
  return SingleRounded(FloatFormat::Fixed, value, FixedDecimalsOfMode(mode));
}
std::string DoubleToFixedByMode(int mode, double value) {
  return DoubleRounded(FloatFormat::Fixed, value, FixedDecimalsOfMode(mode));
}

std::string SingleToCurrency4(float value) { return SingleToStrRound4(FloatFormat::Currency, value); }
std::string SingleToCurrency2(float value) { return SingleToStrRound2(FloatFormat::Currency, value); }
std::string DoubleToCurrency4(double value) { return DoubleToStrRound4(FloatFormat::Currency, value); }
std::string DoubleToCurrency2(double value) { return DoubleToStrRound2(FloatFormat::Currency, value); }

std::string SingleToCurrencyByMode(int mode, float value) {
  return SingleRounded(FloatFormat::Currency, value, CurrencyDecimalsOfMode(mode));
}
std::string DoubleToCurrencyByMode(int mode, double value) {
  return DoubleRounded(FloatFormat::Currency, value, CurrencyDecimalsOfMode(mode));
}

}  // namespace korvane
