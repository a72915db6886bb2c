#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "comms/tickline/interfaces.h"
#include "foundation/core/api.h"

namespace korvane::tickline {

/// A filled list: items with their labels, values and table rows, and the
/// selected item (the first whose value is the current one, else the first).
struct KORVANE_API ComboModel {
  struct Item {
    std::string label;
    std::int64_t value;
    int row;  // the item's row in its table
  };
  std::vector<Item> items;
  int selection = -1;

  std::int64_t SelectedValue() const { return selection >= 0 ? items[static_cast<size_t>(selection)].value : 0; }
  /// Selects the first item of that value; false when none has it.
  bool Select(std::int64_t value);
};

/// A row of a connector's option table: label string and value.
struct OptionRow {
  std::uint32_t label;
  std::uint32_t value;
};

/// Offer flags of the rate table: every row, and the wizard's short list.
inline constexpr std::uint32_t kAllRates = 1;
inline constexpr std::uint32_t kShortRates = 2;

/// Offers the rates whose flags hold every bit of the mask.
KORVANE_API ComboModel FillBaudRateCombo(std::uint32_t currentRate, std::uint32_t mask);
KORVANE_API ComboModel FillDataBitsCombo(std::uint32_t current);
KORVANE_API ComboModel FillParityCombo(std::uint32_t current);
KORVANE_API ComboModel FillStopBitsCombo(std::uint32_t current);
/// Rows 0 to highest of an option table.
KORVANE_API ComboModel FillComboFromTable(const OptionRow* rows, int highest, std::uint32_t current);
/// The machine's serial port names.
KORVANE_API ComboModel FillComPortCombo();

/// Adds the step to the decimal text (unreadable counts as 0), limits it and
/// writes it back only when it changed.
KORVANE_API void SpinDecimalEdit(std::string& text, std::int64_t minimum, std::int64_t maximum, std::int64_t step);
/// The same for hexadecimal text between 0 and the maximum, written in lower
/// case with the given number of digits.
KORVANE_API void SpinHexItem(std::string& text, int digits, std::int64_t maximum, std::int64_t step);
/// True and the value when the text is a 64-bit integer ("$" marks
/// hexadecimal) within the range; the value is left alone otherwise.
KORVANE_API bool ParseInt64InRange(std::string_view text, std::int64_t& value, std::int64_t minimum,
                                   std::int64_t maximum);
/// True and the value when the text (its first 14 characters) is a
/// hexadecimal number from 0 to the maximum.
KORVANE_API bool ParseHexInRange(std::string_view text, std::uint64_t maximum, std::uint64_t& value);
/// The character test of a hexadecimal edit field: digits, a-f, A-F and
/// backspace, typed without Ctrl or Alt.
KORVANE_API bool IsHexEditCharacter(char character, bool control, bool alt);
/// Hands a message to the UI provider; string numbers are loaded first. 0
/// without a provider.
KORVANE_API int MessageBoxRes(WindowHandle owner, ResText text, ResText caption, std::uint32_t flags);

}  // namespace korvane::tickline
