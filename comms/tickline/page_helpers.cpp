#include "comms/tickline/page_helpers.h"

#include <charconv>
#include <cstdio>

#include "comms/tickline/texts.h"
#include "comms/tickline/ui_provider.h"
#include "platform/serial/serial_port.h"

namespace korvane::tickline {

namespace {

struct RateRow {
  std::uint32_t label;
  std::uint32_t rate;
  std::uint32_t flags;
};
constexpr RateRow kRates[] = {{2001, 110, 1},    {2002, 300, 3},    {2003, 600, 1},    {2004, 1200, 3},
                              {2005, 2400, 3},   {2006, 4800, 1},   {2007, 9600, 3},   {2008, 14400, 3},
                              {2009, 19200, 3},  {2010, 38400, 3},  {2011, 56000, 1},  {2012, 57600, 1},
                              {2013, 115200, 3}, {2014, 128000, 1}, {2015, 256000, 1}};
constexpr OptionRow kDataBits[] = {{2100, 4}, {2101, 5}, {2102, 6}, {2103, 7}, {2104, 8}};
constexpr OptionRow kParity[] = {{2200, 2}, {2201, 3}, {2202, 0}, {2203, 1}, {2204, 4}};
constexpr OptionRow kStopBits[] = {{2300, 0}, {2301, 1}, {2302, 2}};

void SelectOrFirst(ComboModel& model, std::int64_t current) {
  if (!model.Select(current)) model.selection = model.items.empty() ? -1 : 0;
}

template <size_t N>
ComboModel FillAll(const OptionRow (&rows)[N], std::uint32_t current) {
  return FillComboFromTable(rows, static_cast<int>(N) - 1, current);
}

bool ParseDecimal(std::string_view text, std::int64_t& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseHex(std::string_view text, std::int64_t& value) {
  if (text.empty()) return false;
  std::uint64_t parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, 16);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  value = static_cast<std::int64_t>(parsed);
  return true;
}

std::int64_t Clamp(std::int64_t value, std::int64_t minimum, std::int64_t maximum) {
  return value < minimum ? minimum : value > maximum ? maximum : value;
}

// Adds without overflowing: the sum is limited afterwards anyway.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
  return sum;
}

}  // namespace

bool ComboModel::Select(std::int64_t value) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].value == value) {
      selection = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

ComboModel FillBaudRateCombo(std::uint32_t currentRate, std::uint32_t mask) {
  ComboModel model;
  for (size_t i = 0; i < std::size(kRates); ++i)
    if ((kRates[i].flags & mask) == mask)
      model.items.push_back({TicklineString(kRates[i].label), kRates[i].rate, static_cast<int>(i)});
  SelectOrFirst(model, currentRate);
  return model;
}

ComboModel FillDataBitsCombo(std::uint32_t current) { return FillAll(kDataBits, current); }
ComboModel FillParityCombo(std::uint32_t current) { return FillAll(kParity, current); }
ComboModel FillStopBitsCombo(std::uint32_t current) { return FillAll(kStopBits, current); }

ComboModel FillComboFromTable(const OptionRow* rows, int highest, std::uint32_t current) {
  ComboModel model;
  for (int i = 0; i <= highest; ++i) model.items.push_back({TicklineString(rows[i].label), rows[i].value, i});
  SelectOrFirst(model, current);
  return model;
}

ComboModel FillComPortCombo() {
  ComboModel model;
  int row = 0;
  for (const std::string& name : win::ListSerialPorts()) model.items.push_back({name, row, row}), ++row;
  return model;
}

void SpinDecimalEdit(std::string& text, std::int64_t minimum, std::int64_t maximum, std::int64_t step) {
  std::int64_t value = 0;
  if (!ParseDecimal(std::string_view(text).substr(0, 50), value)) value = 0;
  const std::int64_t next = Clamp(SaturatingAdd(value, step), minimum, maximum);
  const std::string written = std::to_string(next);
  if (written != text) text = written;
}

void SpinHexItem(std::string& text, int digits, std::int64_t maximum, std::int64_t step) {
  std::int64_t value = 0;
  if (!ParseHex(std::string_view(text).substr(0, 13), value)) value = 0;
  const std::int64_t next = Clamp(SaturatingAdd(value, step), 0, maximum);
  char buffer[32];
  const int width = digits < 0 ? 0 : digits > 16 ? 16 : digits;
  std::snprintf(buffer, sizeof buffer, "%.*llx", width,
                static_cast<unsigned long long>(next));
  text = buffer;
}

bool ParseInt64InRange(std::string_view text, std::int64_t& value, std::int64_t minimum, std::int64_t maximum) {
  std::int64_t parsed = 0;
  const bool ok = !text.empty() && text[0] == '$' ? ParseHex(text.substr(1), parsed) : ParseDecimal(text, parsed);
  if (!ok || parsed < minimum || parsed > maximum) return false;
  value = parsed;
  return true;
}

bool ParseHexInRange(std::string_view text, std::uint64_t maximum, std::uint64_t& value) {
  std::int64_t parsed = 0;
  if (!ParseHex(text.substr(0, 14), parsed) || static_cast<std::uint64_t>(parsed) > maximum) return false;
  value = static_cast<std::uint64_t>(parsed);
  return true;
}

bool IsHexEditCharacter(char c, bool control, bool alt) {
  if (control || alt) return false;
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '\b';
}

int MessageBoxRes(WindowHandle owner, ResText text, ResText caption, std::uint32_t flags) {
  auto provider = ConnectorUiProvider();
  if (!provider) return 0;
  auto load = [](const ResText& t) { return t.IsId() ? TicklineString(t.id) : std::string(t.text ? t.text : ""); };
  return provider->MessageBox(owner, load(text), load(caption), flags);
}

}  // namespace korvane::tickline
