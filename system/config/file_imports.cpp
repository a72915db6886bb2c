// Finding an import definition by title and the record test of an import
// filter: a lookup table or an inclusive range of the filter's data type.
#include "system/config/file_imports_classes.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "foundation/text/locale_settings.h"
#include "foundation/text/text.h"
#include "foundation/time/date_text.h"
#include "foundation/time/hours_text.h"
#include "system/config/list_search.h"
#include "system/config/tagged_contents_intf.h"

namespace korvane {

std::int32_t TQelBrowserImports::IndexOfTitle(std::string_view title) {
  return config::IndexWhere<IQelBrowserImport>(
      *this, [&](IQelBrowserImport& i) { return AsciiSameText(i.GetImportTitle(), title); });
}

namespace {

enum FilterFormula : std::int32_t { kLookupTable = 0, kWithinRange = 1 };
enum FilterDataType : std::int32_t { kNumber = 0, kDate = 1, kTime = 2, kDecimal = 3, kDuration = 4 };

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

// A whole decimal integer of the 32-bit range; anything else (also an
// overflowing number) gives nothing.
std::optional<std::int32_t> ReadInteger(std::string_view text) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A decimal number with the locale's decimal separator, as single precision.
std::optional<float> ReadDecimal(std::string_view text, const LocaleSettings& locale) {
  std::string plain(Trimmed(text));
  for (char& c : plain) {
    if (c == locale.DecimalSeparator) c = '.';
    else if (c == '.') c = ',';  // a dot is no separator here: make it unreadable
  }
  if (!plain.empty() && plain.front() == '+') plain.erase(0, 1);
  double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (plain.empty() || error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  const float single = static_cast<float>(value);
  if (!std::isfinite(single)) return std::nullopt;
  return single;
}

// The whole text read by a date or time scanner.
template <typename Scan>
std::optional<double> ReadWhole(std::string_view text, Scan&& scan) {
  text = Trimmed(text);
  int pos = 1;
  TDateTime value = 0;
  if (text.empty() || !scan(text, pos, value) || pos != static_cast<int>(text.size()) + 1) return std::nullopt;
  return value;
}

template <typename T>
bool Within(const std::optional<T>& value, T low, T high) {
  return value && low <= *value && *value <= high;
}

}  // namespace

bool TQelImportFilter::MatchesValue(std::string_view value) {
  if (!GetEnableFilter()) return false;
  if (GetFilterFormula() == kLookupTable) {
    auto table = std::dynamic_pointer_cast<IQelTaggedContents>(GetMatchingValues());
    return table && config::IndexWhere<IQelTaggedContent>(
                        *table, [&](IQelTaggedContent& entry) { return entry.GetContent() == value; }) >= 0;
  }
  if (GetFilterFormula() != kWithinRange) return false;
  // One snapshot of the locale for the whole test.
  const auto locale = CurrentLocale();
  switch (GetDataType()) {
    case kNumber: return Within(ReadInteger(value), GetNumberMin(), GetNumberMax());
    case kDate:
      return Within(ReadWhole(value, [](std::string_view t, int& p, TDateTime& d) { return ScanDate(t, p, d, 0); }),
                    GetDateMin(), GetDateMax());
    case kTime:
      return Within(ReadWhole(value, [](std::string_view t, int& p, TDateTime& d) { return ScanTime(t, p, d); }),
                    GetTimeMin(), GetTimeMax());
    case kDecimal: return Within(ReadDecimal(value, *locale), GetFloatMin(), GetFloatMax());
    case kDuration: {
      if (Trimmed(value).empty()) return false;
      return Within(std::optional<std::int32_t>(TimeTextToMinutes(value)), GetDurationMin(), GetDurationMax());
    }
    default: return false;
  }
}

}  // namespace korvane
