#include "components/core/control_texts.h"

#include <cstdlib>

#include "components/core/tables/color_combo.h"
#include "foundation/text/locale_settings.h"

namespace korvane::components {

int ColorEntryCount() { return static_cast<int>(tables::ColorComboEntries.Size()); }

std::string ColorEntry(int index) {
  if (index < 0 || index >= ColorEntryCount()) return {};
  return std::string(tables::ColorComboEntries.Rows()[static_cast<std::size_t>(index)].entry);
}

void GetColorInfo(const std::string& entry, std::string& name, TColor& color) {
  const auto bar = entry.find('|');
  if (bar == std::string::npos) {
    name.clear();
    return;
  }
  name = entry.substr(0, bar);
  const std::string value = entry.substr(bar + 1);
  if (!value.empty() && value[0] == '$')
    color = static_cast<TColor>(std::strtoul(value.c_str() + 1, nullptr, 16));
  else
    color = static_cast<TColor>(std::strtol(value.c_str(), nullptr, 10));
}

namespace {
std::vector<std::string> SplitBars(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const auto bar = text.find('|', from);
    parts.push_back(text.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  return parts;
}
}  // namespace

std::vector<std::string> FilterToNameFilters(const std::string& filter) {
  std::vector<std::string> out;
  if (filter.empty()) return out;
  const auto parts = SplitBars(filter);
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    std::string patterns = i + 1 < parts.size() ? parts[i + 1] : std::string();
    for (char& c : patterns)
      if (c == ';') c = ' ';
    out.push_back(parts[i] + " (" + patterns + ")");
  }
  return out;
}

std::string GetFilterString(const std::string& filter) {
  if (filter.empty()) return {};
  std::string out = filter + "||";
  for (char& c : out)
    if (c == '|') c = '\0';
  return out;
}

std::vector<std::string> ExtractFileNames(const std::string& list, char separator) {
  std::vector<std::string> items;
  std::size_t from = 0;
  while (from < list.size()) {
    auto end = list.find(separator, from);
    if (end == std::string::npos) end = list.size();
    if (end > from) items.push_back(list.substr(from, end - from));
    else if (separator == '\0') break;  // two NULs end the list
    from = end + 1;
  }
  if (items.size() <= 1) return items;
  std::string directory = items[0];
  if (directory.back() != '/' && directory.back() != '\\') directory += '/';
  std::vector<std::string> files;
  for (std::size_t i = 1; i < items.size(); ++i) {
    const std::string& name = items[i];
    const bool absolute = name[0] == '/' || name[0] == '\\' || (name.size() >= 4 && name.compare(1, 2, ":\\") == 0);
    files.push_back(absolute ? name : directory + name);
  }
  return files;
}

std::string UpDownText(int position, bool thousands) {
  std::string digits = std::to_string(std::abs(static_cast<long long>(position)));
  if (thousands) {
    const char separator = CurrentLocale()->ThousandSeparator;
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
      digits.insert(static_cast<std::size_t>(i), 1, separator);
  }
  return position < 0 ? "-" + digits : digits;
}

}  // namespace korvane::components
