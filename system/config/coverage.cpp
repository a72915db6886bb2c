// How a coverage budget item renders and highlights a value, and the budget
// list's look-up by coverage type.
#include "system/config/coverage_classes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/text/locale_settings.h"
#include "system/config/list_search.h"

namespace korvane {

namespace {

constexpr int kMaxPrecision = 18;
// Past this many integer digits a value is written in scientific notation.
constexpr double kFixedLimit = 1e7;

/// The value rounded to 7 significant digits.
double SevenDigits(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.6e", value);
  return std::strtod(text, nullptr);
}

}  // namespace

// Fixed point with exactly FloatPrecision decimals (clamped to 0..18) and the
// process locale's decimal separator; from eight integer digits on, the form
// "1.234568E+07" (seven significant digits). Infinities and NaN give "Error".
void TQelCoverageBudget::FormatFloatValue(float value, std::string& text) {
  if (!std::isfinite(value)) {
    text = "Error";
    return;
  }
  const double rounded = SevenDigits(value);
  const int precision = std::clamp(GetFloatPrecision(), 0, kMaxPrecision);
  char buffer[64];
  if (std::fabs(rounded) >= kFixedLimit)
    std::snprintf(buffer, sizeof buffer, "%.6E", rounded);
  else
    std::snprintf(buffer, sizeof buffer, "%.*f", precision, rounded);
  text = buffer;
  const char separator = CurrentLocale()->DecimalSeparator;
  std::replace(text.begin(), text.end(), '.', separator);
}

void TQelCoverageBudget::FormatIntValue(std::int32_t value, std::string& text) { text = std::to_string(value); }

std::int32_t TQelCoverageBudget::HighlightColor(std::int32_t defaultColor, float value) {
  // Compared as stored: single precision, both bounds included.
  const float low = GetHighlightMin();
  const float high = GetHighlightMax();
  const std::int32_t color1 = GetHighlightColor1();
  switch (GetHighlightMode()) {
    case 1:
      return low <= value && value <= high ? color1 : defaultColor;
    case 2:
      return value < low || value > high ? color1 : defaultColor;
    case 3:
      return value < low ? color1 : defaultColor;
    case 4:
      return value > high ? color1 : defaultColor;
    case 5:
      if (value > high) return GetHighlightColor2();
      return value < low ? color1 : defaultColor;
    default:
      return defaultColor;
  }
}

void TQelCoverageBudgets::FindByCoverageType(std::int32_t coverageType, std::shared_ptr<IQelCoverageBudget>& budget) {
  budget = config::FirstWhere<IQelCoverageBudget>(
      *this, [&](IQelCoverageBudget& b) { return b.GetCoverageType() == coverageType; });
}

}  // namespace korvane
