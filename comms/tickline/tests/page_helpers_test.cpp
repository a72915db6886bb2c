#include <gtest/gtest.h>

#include "comms/tickline/page_helpers.h"

using namespace korvane;
using namespace korvane::tickline;

TEST(PageHelpers, RateListsAndSelection) {
  const ComboModel shortList = FillBaudRateCombo(38400, kShortRates);
  std::vector<std::int64_t> rates;
  for (const auto& item : shortList.items) rates.push_back(item.value);
  EXPECT_EQ(rates, (std::vector<std::int64_t>{300, 1200, 2400, 9600, 14400, 19200, 38400, 115200}));
  EXPECT_EQ(shortList.items[static_cast<size_t>(shortList.selection)].label, "38,400 bps");
  const ComboModel all = FillBaudRateCombo(12345, kAllRates);
  EXPECT_EQ(all.items.size(), 15u);
  EXPECT_EQ(all.selection, 0);
  const ComboModel parity = FillParityCombo(0);
  EXPECT_EQ(parity.items[static_cast<size_t>(parity.selection)].label, "No parity");
  EXPECT_EQ(FillStopBitsCombo(2).SelectedValue(), 2);
  EXPECT_EQ(FillDataBitsCombo(9).SelectedValue(), 4);  // not offered: the first item
}

TEST(PageHelpers, SpinningAndParsing) {
  struct Spin {
    std::string text;
    std::int64_t step;
    std::string hex;
  } hexCases[] = {{"fffe", 5, "ffff"}, {"", -1, "0000"}, {"00ff", 1, "0100"}, {"zz", 2, "0002"}};
  for (const Spin& c : hexCases) {
    std::string text = c.text;
    SpinHexItem(text, 4, 0xFFFF, c.step);
    EXPECT_EQ(text, c.hex) << c.text;
  }
  struct Dec {
    std::string text;
    std::int64_t step;
    std::string result;
  } decCases[] = {{"65535", 1, "65535"}, {"0", -1, "0"}, {"12", 5, "17"}, {"abc", 3, "3"}};
  for (const Dec& c : decCases) {
    std::string text = c.text;
    SpinDecimalEdit(text, 0, 65535, c.step);
    EXPECT_EQ(text, c.result) << c.text;
  }
  std::int64_t value = -1;
  EXPECT_FALSE(ParseInt64InRange("70000", value, 0, 65535));
  EXPECT_EQ(value, -1);
  EXPECT_TRUE(ParseInt64InRange("$10", value, 0, 65535));
  EXPECT_EQ(value, 16);
  EXPECT_FALSE(ParseInt64InRange("", value, 0, 65535));
  EXPECT_FALSE(ParseInt64InRange("12x", value, 0, 65535));
  EXPECT_FALSE(ParseInt64InRange("99999999999999999999", value, 0, INT64_MAX));
}

TEST(PageHelpers, HexEditCharacters) {
  for (char c : std::string("09afAF\b")) EXPECT_TRUE(IsHexEditCharacter(c, false, false)) << c;
  for (char c : std::string("gG -x")) EXPECT_FALSE(IsHexEditCharacter(c, false, false)) << c;
  EXPECT_FALSE(IsHexEditCharacter('a', true, false));
  EXPECT_FALSE(IsHexEditCharacter('a', false, true));
}
