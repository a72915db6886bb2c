#include "foundation/text/rounded_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "text_form_locales.h"

namespace korvane {
namespace {

using testing::DayMonthYear;
using testing::UsEnglish;

struct Case {
  const char* name;
  std::function<std::string()> format;
  const char* expected;
};

void ExpectTexts(std::initializer_list<Case> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.format(), c.expected);
  }
}

TEST(RoundedNumber, AVisibleFiveRoundsUp) {
  ScopedLocale locale(UsEnglish());
  ExpectTexts({
      {"carry into the integer", [] { return DoubleToFixed4(2.99995); }, "3.0000"},
      {"negative half", [] { return DoubleToFixed4(-1.23455); }, "-1.2346"},
      {"single carry", [] { return SingleToFixed4(2.99995f); }, "3.0000"},
      {"binary just below a half", [] { return DoubleToFixed2(1.005); }, "1.01"},
      {"single binary just below", [] { return SingleToFixed1(0.05f); }, "0.1"},
      {"below a half", [] { return DoubleToFixed2(1.0049); }, "1.00"},
      {"negative zero", [] { return DoubleToFixed2(-0.001); }, "0.00"},
      {"no grouping in fixed", [] { return DoubleToFixed1(1234567.25); }, "1234567.3"},
      {"single precision", [] { return SingleToFixed2(123456789.0f); }, "123456800.00"},
  });
}

TEST(RoundedNumber, ModesChooseTheDecimals) {
  ScopedLocale locale(UsEnglish());
  ExpectTexts({
      {"fixed mode 1", [] { return SingleToFixedByMode(1, 2.25f); }, "2.3"},
      {"fixed mode 0", [] { return SingleToFixedByMode(0, 2.25f); }, "2.25"},
      {"fixed mode -3", [] { return DoubleToFixedByMode(-3, 2.25); }, "2.25"},
      {"fixed mode 3", [] { return DoubleToFixedByMode(3, 2.25); }, "2.2500"},
      {"currency mode 1", [] { return SingleToCurrencyByMode(1, 2.25f); }, "$2.2500"},
      {"currency mode 2", [] { return DoubleToCurrencyByMode(2, 2.255); }, "$2.26"},
      {"currency negative", [] { return DoubleToCurrency2(-1234.567); }, "($1,234.57)"},
      {"currency four", [] { return SingleToCurrency4(0.5f); }, "$0.5000"},
  });
}

TEST(RoundedNumber, FailuresGiveTheMarkedText) {
  ScopedLocale locale(UsEnglish());
  ExpectTexts({
      {"four", [] { return DoubleToStrRound4(FloatFormat::Fixed, NAN); }, "0.000?"},
      {"two", [] { return SingleToStrRound2(FloatFormat::Currency, INFINITY); }, "0.0?"},
      {"one", [] { return DoubleToStrRound1(FloatFormat::Fixed, -INFINITY); }, "0.?"},
  });
}

TEST(RoundedNumber, FollowsTheDayMonthYearLocale) {
  ScopedLocale locale(DayMonthYear());
  ExpectTexts({
      {"fixed", [] { return DoubleToFixed2(1234.5); }, "1234,50"},
      {"currency", [] { return DoubleToCurrency2(-1234.5); }, "-1.234,50 \xE2\x82\xAC"},
      {"currency positive", [] { return DoubleToCurrency4(0.12345); }, "0,1235 \xE2\x82\xAC"},
  });
}

}  // namespace
}  // namespace korvane
