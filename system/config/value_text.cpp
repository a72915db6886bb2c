#include "system/config/value_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "foundation/text/locale_settings.h"
#include "foundation/time/date_text.h"

namespace korvane::config {

namespace {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

bool ReadInteger(std::string_view text, std::int32_t& value) {
  text = Trimmed(text);
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  std::int32_t parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

bool ReadReal(std::string_view text, double& value) {
  std::string plain(Trimmed(text));
  const char separator = CurrentLocale()->DecimalSeparator;
  // Either separator reads; a text holding both is not a number.
  if (separator != '.' && plain.find(separator) != std::string::npos) {
    if (plain.find('.') != std::string::npos) return false;
    for (char& c : plain)
      if (c == separator) c = '.';
  }
  std::string_view digits = plain;
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  double parsed = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(parsed))
    return false;
  value = parsed;
  return true;
}

std::string RealText(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  std::string text = buffer;
  const char separator = CurrentLocale()->DecimalSeparator;
  for (char& c : text)
    if (c == '.') c = separator;
  return text;
}

bool ReadDate(std::string_view text, TDateTime& date) {
  const std::string_view trimmed = Trimmed(text);
  int pos = 1;
  TDateTime read = 0;
  if (trimmed.empty() || !ScanDate(trimmed, pos, read, sdTwoDigitYear)) return false;
  if (pos != static_cast<int>(trimmed.size()) + 1) return false;
  date = read;
  return true;
}

bool ReadTime(std::string_view text, TDateTime& time) {
  const std::string_view trimmed = Trimmed(text);
  int pos = 1;
  TDateTime read = 0;
  if (trimmed.empty() || !ScanTime(trimmed, pos, read)) return false;
  if (pos != static_cast<int>(trimmed.size()) + 1) return false;
  time = read;
  return true;
}

}  // namespace korvane::config
