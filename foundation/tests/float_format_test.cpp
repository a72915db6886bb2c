#include "foundation/text/float_format.h"

#include <gtest/gtest.h>

#include "foundation/text/locale_settings.h"

namespace korvane {
namespace {

TEST(FloatFormat, RoundsTheDecimalTextHalfUp) {
  struct Case {
    const char* text;
    int decimals;
    const char* integer;
    const char* fraction;
  } cases[] = {
      {"9.995", 2, "10", "00"}, {"-0.125", 2, "0", "13"}, {"1.2", 3, "1", "200"},
      {"99.5", 0, "100", ""},   {"0.044", 1, "0", "0"},   {".5", 0, "1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    DecimalDigits number;
    ASSERT_TRUE(ParseSimpleDecimal(c.text, number));
    RoundDecimal(number, c.decimals);
    EXPECT_EQ(number.Integer, c.integer);
    EXPECT_EQ(number.Fraction, c.fraction);
  }
  DecimalDigits number;
  for (const char* bad : {"", "-", ".", "1.2.3", "1,2", "+1", "1e5", " 1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseSimpleDecimal(bad, number));
  }
}

TEST(FloatFormat, DecomposesDoublesAtAPrecision) {
  DecimalDigits number;
  ASSERT_TRUE(DoubleToDecimal(1.005, 12, number));  // binary 1.00499999999999989...
  EXPECT_EQ(number.Integer + "." + number.Fraction, "1.00500000000");
  ASSERT_TRUE(DoubleToDecimal(123456789.0, 7, number));
  EXPECT_EQ(number.Integer, "123456800");
  ASSERT_TRUE(DoubleToDecimal(-0.000123, 2, number));
  EXPECT_TRUE(number.Negative);
  EXPECT_EQ(number.Fraction, "00012");
}

TEST(FloatFormat, ReadsTheRegionalGroupingText) {
  struct Case {
    const char* text;
    int grouping;
  } cases[] = {{"3;0", 3}, {"3;2;0", 32}, {"3", 3}, {"", 0}, {"0", 0}, {"3;0;0", 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GroupingFromLocale(c.text), c.grouping);
  }
}

TEST(FloatFormat, NumberFormatterGroupsAndOrdersNegatives) {
  struct Case {
    const char* simple;
    int digits, leadingZero, grouping, negativeOrder;
    const char* expected;
  } cases[] = {
      {"1234567.891", 2, 1, 3, 1, "1,234,567.89"},  {"1234567", 0, 1, 32, 1, "12,34,567"},
      {"1234567", 0, 1, 30, 1, "1234,567"},         {"1234567", 0, 1, 0, 1, "1234567"},
      {"0.5", 2, 0, 3, 1, ".50"},                   {"0", 0, 0, 3, 1, "0"},
      {"-1.1", 1, 1, 3, 0, "(1.1)"},                {"-1.1", 1, 1, 3, 2, "- 1.1"},
      {"-1.1", 1, 1, 3, 3, "1.1-"},                 {"-1.1", 1, 1, 3, 4, "1.1 -"},
      {"-0.001", 2, 1, 3, 0, "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    TNumberFmt fmt;
    fmt.NumDigits = c.digits;
    fmt.LeadingZero = c.leadingZero;
    fmt.Grouping = c.grouping;
    fmt.NegativeOrder = c.negativeOrder;
    std::string out;
    ASSERT_TRUE(FormatNumberText(c.simple, fmt, "-", out));
    EXPECT_EQ(out, c.expected);
  }
  TNumberFmt bad;
  std::string out = "kept";
  bad.NumDigits = 10;
  EXPECT_FALSE(FormatNumberText("1", bad, "-", out));
  bad = TNumberFmt{};
  bad.NegativeOrder = 5;
  EXPECT_FALSE(FormatNumberText("1", bad, "-", out));
  EXPECT_FALSE(FormatNumberText("1,000", TNumberFmt{}, "-", out));
  EXPECT_EQ(out, "kept");
}

TEST(FloatFormat, CurrencyFormatterKnowsEveryOrder) {
  static const char* const kNegative[] = {"($1.5)",  "-$1.5",  "$-1.5",  "$1.5-",  "(1.5$)",  "-1.5$",
                                          "1.5-$",   "1.5$-",  "-1.5 $", "-$ 1.5", "1.5 $-", "$ 1.5-",
                                          "$ -1.5",  "1.5- $", "($ 1.5)", "(1.5 $)"};
  static const char* const kPositive[] = {"$1.5", "1.5$", "$ 1.5", "1.5 $"};
  TCurrencyFmt fmt;
  fmt.NumDigits = 1;
  std::string out;
  for (int order = 0; order < 16; ++order) {
    SCOPED_TRACE(order);
    fmt.NegativeOrder = order;
    ASSERT_TRUE(FormatCurrencyText("-1.5", fmt, "-", out));
    EXPECT_EQ(out, kNegative[order]);
  }
  for (int order = 0; order < 4; ++order) {
    SCOPED_TRACE(order);
    fmt.PositiveOrder = order;
    ASSERT_TRUE(FormatCurrencyText("1.5", fmt, "-", out));
    EXPECT_EQ(out, kPositive[order]);
  }
  fmt.NegativeOrder = 16;
  EXPECT_FALSE(FormatCurrencyText("-1.5", fmt, "-", out));
}

}  // namespace
}  // namespace korvane
