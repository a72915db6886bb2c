#include "foundation/text/short_forms.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "foundation/text/locale_settings.h"
#include "foundation/text/text.h"

namespace korvane {
namespace {

// Fixed-point text of value with the given decimals, rounded half up on its
// first `precision` significant decimal digits (not on the binary value), so
// 2.99995 with 4 decimals gives 3.0000 and -1.23455 gives -1.2346.
std::string RoundedFixedText(double value, int precision, int decimals, char decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

  char buffer[64];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision - 1);
  std::string_view text(buffer, static_cast<size_t>(written.ptr - buffer));
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  const size_t exponentAt = text.find('e');
  std::string digits;
  for (char c : text.substr(0, exponentAt))
    if (c != '.') digits.push_back(c);
  const int exponent = std::atoi(std::string(text.substr(exponentAt + 1)).c_str());

  // digits stand for 0.d1d2... x 10^(exponent + 1).
  int integerDigits = value == 0 ? 1 : exponent + 1;
  const int keep = integerDigits + decimals;
  if (keep < 0) {
    digits.clear();
  } else if (keep < static_cast<int>(digits.size())) {
    const bool roundUp = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (roundUp) {
      int i = keep - 1;
      for (; i >= 0 && digits[static_cast<size_t>(i)] == '9'; --i) digits[static_cast<size_t>(i)] = '0';
      if (i >= 0) {
        ++digits[static_cast<size_t>(i)];
      } else {
        digits.insert(digits.begin(), '1');
        ++integerDigits;
      }
    }
  } else {
    digits.append(static_cast<size_t>(keep) - digits.size(), '0');
  }
  if (integerDigits < 1) {
    digits.insert(0, static_cast<size_t>(1 - integerDigits), '0');
    integerDigits = 1;
  }
  digits.resize(static_cast<size_t>(integerDigits + decimals), '0');

  std::string integerPart = digits.substr(0, static_cast<size_t>(integerDigits));
  const size_t firstSignificant = integerPart.find_first_not_of('0');
  integerPart = firstSignificant == std::string::npos ? "0" : integerPart.substr(firstSignificant);
  const bool isZero = digits.find_first_not_of('0') == std::string::npos;

  std::string result = negative && !isZero ? "-" : "";
  result += integerPart;
  if (decimals > 0) {
    result.push_back(decimalSeparator);
    result += digits.substr(static_cast<size_t>(integerDigits));
  }
  return result;
}

constexpr int kSingleSignificantDigits = 7;

}  // namespace

std::string BoolToYesNo(bool value) { return value ? "Yes" : "No"; }

std::string LongToStr(std::int32_t value) { return std::to_string(value); }

void PadLeft(std::string& text, int width) { PadLeftWith(text, width, ' '); }

void PadLeftWith(std::string& text, int width, char fill) {
  const size_t target = width > 0 ? static_cast<size_t>(width) : 0;
  if (text.size() > target) text.resize(Utf8Cut(text, target).size());
  if (text.size() < target) text.insert(0, target - text.size(), fill);
}

bool WordBitIsSet(int bit, std::uint16_t word) { return bit >= 0 && bit <= 15 && ((word >> bit) & 1u) != 0; }

void SetWordBit(int bit, std::uint16_t& word) {
  if (bit >= 0 && bit <= 15) word = static_cast<std::uint16_t>(word | (1u << bit));
}

bool NextCsvField(std::string& line, std::string& field) {
  field.clear();
  if (line.empty()) return false;
  if (line.front() == ',') line.erase(0, 1);
  if (line.empty()) return false;

  if (line.front() == '"') {
    line.erase(0, 1);
    const size_t closing = line.find('"');
    if (closing == std::string::npos) return false;
    field = line.substr(0, closing);
    line.erase(0, closing + 1);
    return true;
  }
  const size_t comma = line.find(',');
  if (comma == std::string::npos) {
    field.swap(line);
    line.clear();
    return true;
  }
  field = line.substr(0, comma);
  line.erase(0, comma);  // the comma stays for the next call to drop
  return true;
}

std::string SingleToPaddedFixed4(float value) {
  std::string text = RoundedFixedText(value, kSingleSignificantDigits, 4, CurrentLocale()->DecimalSeparator);
  if (text.size() < 6) text.insert(0, 6 - text.size(), ' ');
  return text;
}

}  // namespace korvane
