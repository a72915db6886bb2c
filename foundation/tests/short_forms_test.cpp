#include "foundation/text/short_forms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "foundation/text/locale_settings.h"

namespace korvane {
namespace {

TEST(SmallText, YesNoAndDecimalText) {
  EXPECT_EQ(BoolToYesNo(true), "Yes");
  EXPECT_EQ(BoolToYesNo(false), "No");
  EXPECT_EQ(LongToStr(0), "0");
  EXPECT_EQ(LongToStr(-42), "-42");
  EXPECT_EQ(LongToStr(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

TEST(SmallText, PadLeftCutsThenFills) {
  const struct {
    const char* text;
    int width;
    char fill;
    const char* expected;
  } cases[] = {
      {"abc", 5, ' ', "  abc"},
      {"abcdef", 3, ' ', "abc"},
      {"abc", 3, ' ', "abc"},
      {"abc", 0, ' ', ""},
      {"abc", -1, ' ', ""},
      {"7", 3, '0', "007"},
      {"x\xC3\xA9", 2, ' ', " x"},  // never cuts inside a UTF-8 sequence
      {"\xC3\xA9x", 3, '*', "\xC3\xA9x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    std::string text = c.text;
    if (c.fill == ' ') {
      PadLeft(text, c.width);
    } else {
      PadLeftWith(text, c.width, c.fill);
    }
    EXPECT_EQ(text, c.expected);
  }
}

TEST(SmallText, WordBitsOutsideZeroToFifteenAreIgnored) {
  EXPECT_TRUE(WordBitIsSet(0, 0x0001));
  EXPECT_TRUE(WordBitIsSet(15, 0x8000));
  EXPECT_FALSE(WordBitIsSet(14, 0x8000));
  EXPECT_FALSE(WordBitIsSet(16, 0xFFFF));
  EXPECT_FALSE(WordBitIsSet(-1, 0xFFFF));

  const struct {
    int bit;
    std::uint16_t before;
    std::uint16_t after;
  } cases[] = {{0, 0, 0x0001}, {15, 0x0001, 0x8001}, {3, 0x0008, 0x0008}, {-1, 0x1234, 0x1234}, {16, 0x1234, 0x1234}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bit);
    std::uint16_t word = c.before;
    SetWordBit(c.bit, word);
    EXPECT_EQ(word, c.after);
  }
}

std::vector<std::string> AllCsvFields(std::string line, std::string* rest = nullptr) {
  std::vector<std::string> fields;
  std::string field;
  while (NextCsvField(line, field)) fields.push_back(field);
  EXPECT_EQ(field, "") << "field is cleared on false";
  if (rest) *rest = line;
  return fields;
}

TEST(SmallText, NextCsvFieldTakesFieldsOffTheFront) {
  using Fields = std::vector<std::string>;
  EXPECT_EQ(AllCsvFields("a,,\"b,c\",d"), (Fields{"a", "", "b,c", "d"}));
  EXPECT_EQ(AllCsvFields(",x"), (Fields{"x"}));  // an empty first field is skipped
  EXPECT_EQ(AllCsvFields("a,"), (Fields{"a"}));
  EXPECT_EQ(AllCsvFields("\"a\"\"b\""), (Fields{"a", "b"}));  // a doubled quote is no escape
  EXPECT_EQ(AllCsvFields(""), Fields{});

  std::string rest;
  EXPECT_EQ(AllCsvFields("a,\"open", &rest), (Fields{"a"}));
  EXPECT_EQ(rest, "open") << "an unclosed quote loses only the quote";
}

TEST(SmallText, PaddedFixed4RoundsHalfUpOnTheDecimalDigits) {
  const struct {
    float value;
    const char* expected;
  } cases[] = {
      {0.0f, "0.0000"},           {1.5f, "1.5000"},      {2.99995f, "3.0000"},  // the carry runs into the integer part
      {-1.23455f, "-1.2346"},     {1.00005f, "1.0001"},                         // binary value lies just below the half
      {0.00125f, "0.0013"},                                                     // half up, not to even
      {0.00005f, "0.0001"},       {-0.00004f, "0.0000"},                        // no negative zero
      {12345.678f, "12345.6800"}, {NAN, "   NAN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(SingleToPaddedFixed4(c.value), c.expected);
  }
}

TEST(SmallText, PaddedFixed4UsesTheLocaleDecimalSeparator) {
  LocaleSettings german;
  german.DecimalSeparator = ',';
  ScopedLocale scope(german);
  EXPECT_EQ(SingleToPaddedFixed4(-2.5f), "-2,5000");
}

}  // namespace
}  // namespace korvane
