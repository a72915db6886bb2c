#include "foundation/text/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "text_form_locales.h"

namespace korvane {
namespace {

using testing::DayMonthYear;
using testing::UsEnglish;

constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

enum class Kind { Integer, Int64, Extended, Currency };

struct ScanCase {
  Kind kind;
  const char* text;
  bool ok;
  double value;  // currency: the scaled integer
};

bool Scan(Kind kind, bool simple, std::string_view text, double& value) {
  int pos = 1;
  bool ok = false;
  switch (kind) {
    case Kind::Integer: {
      std::int32_t v = 0;
      ok = simple ? ScanSimpleInteger(text, pos, v) : ScanInteger(text, pos, v);
      value = v;
      break;
    }
    case Kind::Int64: {
      std::int64_t v = 0;
      ok = simple ? ScanSimpleInt64(text, pos, v) : ScanInt64(text, pos, v);
      value = static_cast<double>(v);
      break;
    }
    case Kind::Extended:
      ok = simple ? ScanSimpleExtended(text, pos, value) : ScanExtended(text, pos, value);
      break;
    case Kind::Currency: {
      std::int64_t v = 0;
      ok = simple ? ScanSimpleCurrency(text, pos, v) : ScanCurrency(text, pos, v);
      value = static_cast<double>(v);
      break;
    }
  }
  if (ok) {
    EXPECT_EQ(pos, static_cast<int>(text.size()) + 1) << "stopped early";
  }
  return ok;
}

void ExpectScans(std::initializer_list<ScanCase> cases, bool simple) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double value = 0;
    ASSERT_EQ(Scan(c.kind, simple, c.text, value), c.ok);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
    }
  }
}

TEST(ScanNumbers, ReadsTheEnglishLocaleForm) {
  ScopedLocale locale(UsEnglish());
  ExpectScans(
      {
          {Kind::Extended, "(1,234.50)", true, -1234.5},  {Kind::Extended, "1,234.50-", true, -1234.5},
          {Kind::Extended, ".5", true, 0.5},              {Kind::Extended, "5.", true, 5},
          {Kind::Extended, "1,2,3", true, 123},           {Kind::Extended, "12 34", true, 1234},
          {Kind::Extended, "1.2.3", false, 0},            {Kind::Extended, "(-1)", false, 0},
          {Kind::Extended, ",1", false, 0},               {Kind::Extended, "1.5,0", false, 0},
          {Kind::Extended, ".", false, 0},                {Kind::Extended, "1e5", false, 0},
          {Kind::Extended, "(1", true, -1},               {Kind::Extended, "1)", false, 0},
          {Kind::Extended, "", false, 0},                 {Kind::Extended, "-", false, 0},
          {Kind::Currency, "$1,234.50", true, 12345000},  {Kind::Currency, "1,234.50$", true, 12345000},
          {Kind::Currency, "($1.5)", true, -15000},       {Kind::Currency, "-$1.5", true, -15000},
          {Kind::Currency, "$1$", false, 0},              {Kind::Currency, "0.00005", true, 1},
          {Kind::Currency, "-0.00005", true, -1},         {Kind::Currency, "0.00004", true, 0},
          {Kind::Currency, "922,337,203,685,477.5807", true, static_cast<double>(kInt64Max)},
          {Kind::Currency, "922337203685477.5808", false, 0},
          {Kind::Currency, "-922337203685477.5808", true, static_cast<double>(kInt64Min)},
          {Kind::Integer, "2147483647", true, 2147483647},
          {Kind::Integer, "2147483648", false, 0},        {Kind::Integer, "-2147483648", true, -2147483648.0},
          {Kind::Integer, "1.5", false, 0},               {Kind::Integer, "(12)", true, -12},
          {Kind::Int64, "2147483648", true, 2147483648.0},
          {Kind::Int64, "9223372036854775808", false, 0},
          {Kind::Int64, "000000000000000000000001", true, 1},
      },
      false);
}

TEST(ScanNumbers, ReadsADayMonthYearLocaleForm) {
  ScopedLocale locale(DayMonthYear());
  ExpectScans(
      {
          {Kind::Extended, "(1.234,50)", true, -1234.5},
          {Kind::Extended, "-1,5", true, -1.5},
          {Kind::Extended, "1,234.5", false, 0},
          {Kind::Currency, "1.234,50 \xE2\x82\xAC", true, 12345000},
          {Kind::Currency, "-1,5\xE2\x82\xAC", true, -15000},
          {Kind::Integer, "1.234", true, 1234},
      },
      false);
}

TEST(ScanNumbers, SimpleFormIgnoresTheLocale) {
  ScopedLocale locale(DayMonthYear());
  ExpectScans(
      {
          {Kind::Extended, "1,234.5", true, 1234.5},
          {Kind::Extended, "-0.25", true, -0.25},
          {Kind::Extended, "(1)", false, 0},
          {Kind::Extended, "1)", false, 0},
          {Kind::Currency, "12.34567", true, 123457},
          {Kind::Currency, "$1", false, 0},
          {Kind::Int64, "-9223372036854775808", true, static_cast<double>(kInt64Min)},
      },
      true);
}

TEST(SimpleFormat, WritesDigitsWithoutExponentOrGrouping) {
  struct Case {
    double value;
    bool ok;
    const char* text;
  } cases[] = {
      {0.000123, true, "0.000123"}, {123000, true, "123000"}, {-1.5, true, "-1.5"},  {0, true, "0"},
      {0.1, true, "0.1"},           {1e24, true, "1000000000000000000000000"},      {1e25, false, "Error"},
      {1e-26, true, "0.00000000000000000000000001"}, {1e-27, false, "Error"},
      {1e30, false, "Error"},       {1e-30, false, "Error"},  {INFINITY, false, "Error"}, {NAN, false, "Error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text;
    EXPECT_EQ(SimpleExtendedFormat(c.value, text), c.ok);
    EXPECT_EQ(text, c.text);
    if (c.ok) {
      int pos = 1;
      double back = 0;
      ASSERT_TRUE(ScanSimpleExtended(text, pos, back));
      EXPECT_EQ(back, c.value) << "stored text reads back the same value";
    }
  }
  struct CurrencyCase {
    std::int64_t scaled;
    const char* text;
  } currencies[] = {{12345, "1.2345"}, {-5, "-0.0005"}, {100000, "10"}, {0, "0"}, {kInt64Min, "-922337203685477.5808"}};
  for (const auto& c : currencies) {
    std::string text;
    EXPECT_TRUE(SimpleCurrencyFormat(c.scaled, text));
    EXPECT_EQ(text, c.text);
  }
  std::string text;
  EXPECT_TRUE(SimpleIntegerFormat(std::numeric_limits<std::int32_t>::min(), text));
  EXPECT_EQ(text, "-2147483648");
  EXPECT_TRUE(SimpleInt64Format(kInt64Min, text));
  EXPECT_EQ(text, "-9223372036854775808");
}

TEST(LocaleFormat, GroupsRoundsAndAppliesTheNegativeOrder) {
  {
    ScopedLocale locale(UsEnglish());
    EXPECT_EQ(ExtendedFormat(1234.5, 0), "1,235");
    EXPECT_EQ(ExtendedFormat(-1234.5, 2), "-1,234.50");
    EXPECT_EQ(ExtendedFormat(0.125, -1), "0.13");
    EXPECT_EQ(ExtendedFormat(1e30, 2), "Error");
    EXPECT_EQ(IntegerFormat(-1234567), "-1,234,567");
    EXPECT_EQ(Int64Format(kInt64Min), "-9,223,372,036,854,775,808");
    EXPECT_EQ(CurrencyFormat(-12345000, -1), "($1,234.50)");
    EXPECT_EQ(CurrencyFormat(12345, 2), "$1.23");
    EXPECT_EQ(CurrencyFormat(-49, 2), "$0.00");  // no sign on a value that rounds to zero
  }
  ScopedLocale locale(DayMonthYear());
  EXPECT_EQ(ExtendedFormat(1234.5, 0), "1.235");
  EXPECT_EQ(IntegerFormat(-1234567), "-1.234.567");
  EXPECT_EQ(CurrencyFormat(-12345000, -1), "-1.234,50 \xE2\x82\xAC");
  EXPECT_EQ(CurrencyFormat(12345000, 0), "1.235 \xE2\x82\xAC");
}

TEST(LocaleSimpleForm, UsesTheLocaleSignAndSeparator) {
  ScopedLocale locale(DayMonthYear());
  std::string text;
  ASSERT_TRUE(LocaleSimpleExtendedFormat(-1234.5, text));
  EXPECT_EQ(text, "-1234,5");
  ASSERT_TRUE(LocaleSimpleCurrencyFormat(-15000, text));
  EXPECT_EQ(text, "-1,5");
  ASSERT_TRUE(LocaleSimpleInt64Format(-5000000000, text));
  EXPECT_EQ(text, "-5000000000");

  std::string destination;
  EXPECT_TRUE(SimpleExtendedToLocaleSimple("-1.5", destination));
  EXPECT_EQ(destination, "-1,5");
  destination.clear();
  EXPECT_FALSE(SimpleExtendedToLocaleSimple("1e5", destination));
  EXPECT_EQ(destination, "1");
  destination.clear();
  EXPECT_FALSE(SimpleIntegerToLocaleSimple("1.5", destination));
  EXPECT_EQ(destination, "1");
  destination.clear();
  EXPECT_TRUE(SimpleCurrencyToLocaleSimple("12.34", destination));
  EXPECT_EQ(destination, "12,34");
}

}  // namespace
}  // namespace korvane
