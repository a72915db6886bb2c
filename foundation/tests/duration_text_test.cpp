#include "foundation/time/duration_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>
#include <vector>

#include "foundation/core/exception.h"
#include "text_form_locales.h"

namespace korvane {
namespace {

using testing::DayMonthYear;
using testing::UsEnglish;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(Duration, EncodesAndDecodesSignedParts) {
  struct Case {
    std::int32_t days, hours, minutes;
    TDURATION encoded;
  } cases[] = {
      {0, -1, 30, -90}, {1, 1, 1, 1501}, {0, 0, kMax, kMax}, {-1, 0, 0, -1440}, {0, 35791394, 7, kMax},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(EncodeDuration(c.days, c.hours, c.minutes), c.encoded);
  }
  std::int32_t d, h, m;
  DecodeDuration(-90, d, h, m);
  EXPECT_EQ((std::vector<std::int32_t>{d, h, m}), (std::vector<std::int32_t>{0, -1, -30}));
  DecodeDuration(kMin, d, h, m);
  EXPECT_EQ((std::vector<std::int32_t>{d, h, m}), (std::vector<std::int32_t>{-1491308, -2, -8}));
  EXPECT_EQ(DurationToTHours(kMin), kMin);
  EXPECT_EQ(DurationToTLongHours(-90), -90);
}

TEST(Duration, RaisesWhenTheSumDoesNotFit) {
  for (auto [d, h, m] : {std::tuple{0, 0, kMin}, std::tuple{0, 35791394, 8}, std::tuple{kMax, 0, 0}}) {
    SCOPED_TRACE(::testing::Message() << d << ' ' << h << ' ' << m);
    try {
      EncodeDuration(d, h, m);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Invalid argument to duration encode");
    }
  }
  EXPECT_THROW(THoursToDuration(kMin), EConvertError);
  EXPECT_EQ(THoursToDuration(-90), -90);
  EXPECT_EQ(TLongHoursToDuration(kMax), kMax);
}

TEST(Duration, ConvertsTimesOfDay) {
  EXPECT_EQ(TimeToTHours(EncodeTime(8, 30, 59, 999)), 510);
  EXPECT_EQ(THoursToTime(510), EncodeTime(8, 30, 0, 0));
  EXPECT_THROW(THoursToTime(1440), EConvertError);
  EXPECT_THROW(THoursToTime(-1), EConvertError);
}

struct ScanCase {
  const char* text;
  bool ok;
  TDURATION minutes;
};

template <typename Scan>
void ExpectScans(const ScanCase* cases, std::size_t count, Scan scan) {
  for (std::size_t i = 0; i < count; ++i) {
    const ScanCase& c = cases[i];
    SCOPED_TRACE(c.text);
    int pos = 1;
    TDURATION minutes = 12345;
    const bool ok = scan(c.text, pos, minutes);
    ASSERT_EQ(ok, c.ok);
    if (ok) {
      EXPECT_EQ(minutes, c.minutes);
    }
  }
}

bool ScanLocale(std::string_view text, int& pos, TDURATION& minutes) { return ScanDuration(text, pos, minutes); }

TEST(ScanDuration, ReadsTheLocaleForm) {
  ScopedLocale locale(UsEnglish());
  static const ScanCase cases[] = {
      {"8:30", true, 510},       {"8", true, 480},         {"830", true, 510},      {"1045", true, 645},
      {"100", true, 60},         {"8.5", true, 510},       {"8.25", true, 495},     {".125", true, 75},
      {"(1:30", true, -90},      {"(1:30)", true, -90},    {"1:30)", false, 0},     {"-1:30", true, -90},
      {"1:30-", true, -90},      {"+1:30", true, 90},      {"(-1:30)", false, 0},   {"-+1", false, 0},
      {"1,000:00", true, 60000}, {"1:2:3", false, 0},      {"1:30.5", false, 0},    {"1:75", true, 135},
      {"", false, 0},            {"(", false, 0},          {":", false, 0},         {"1:30-5", false, 0},
      {"35791394:07", true, kMax}, {"35791394:08", false, 0}, {"99999999999:00", false, 0}, {"8 : 30", true, 510},
  };
  ExpectScans(cases, std::size(cases), ScanLocale);
}

TEST(ScanDuration, ReadsADayMonthYearLocale) {
  ScopedLocale locale(DayMonthYear());
  static const ScanCase cases[] = {
      {"8:30", true, 510}, {"8,5", true, 510}, {"1.000:00", true, 60000}, {"(1:30", true, -90}, {"8.5", true, 85 * 60},  // "." groups here
  };
  ExpectScans(cases, std::size(cases), ScanLocale);
}

TEST(ScanDuration, SimpleFormIgnoresTheLocale) {
  ScopedLocale locale(DayMonthYear());
  static const ScanCase cases[] = {
      {"830", true, 830 * 60}, {"-1:30", true, -90},   {"1.5", true, 90},        {"1:30-", true, -90},
      {"1,000:00", false, 0},  {"(1:30)", false, 0},   {"1:30)", false, 0},      {"8,5", false, 0},
  };
  ExpectScans(cases, std::size(cases), ScanSimpleDuration);
}

TEST(DurationFormat, WritesHoursWithGroupingAndTheNegativeOrder) {
  struct Case {
    TDURATION minutes;
    int negativeOrder;
    int flags;
    const char* expected;
  } cases[] = {
      {510, 1, 0, "8:30"},          {-90, 0, 0, "(1:30)"},     {-90, 1, 0, "-1:30"},
      {-90, 2, 0, "- 1:30"},        {-90, 3, 0, "1:30-"},      {-90, 4, 0, "1:30 -"},
      {-90, 9, 0, "(1:30)"},        {1500, 1, 0, "25:00"},     {1500, 1, dfHundredths, "25.00"},
      {5, 1, dfHundredths, "0.08"}, {59, 1, dfHundredths, "0.98"}, {kMin, 1, 0, "-35,791,394:08"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.minutes << " order " << c.negativeOrder);
    LocaleSettings settings;
    settings.NegNumberFormat = c.negativeOrder;
    ScopedLocale locale(settings);
    EXPECT_EQ(DurationFormat(c.minutes, c.flags), c.expected);
  }
  ScopedLocale locale(DayMonthYear());
  EXPECT_EQ(DurationFormat(kMax), "35.791.394:07");
  EXPECT_EQ(DurationFormat(-1500, dfHundredths), "-25,00");
}

TEST(DurationFormat, ScannedTextFormatsBackTheSame) {
  struct Case {
    LocaleSettings settings;
    std::vector<const char*> texts;
  } cases[] = {
      {UsEnglish(), {"8:30", "0:05", "-1:30", "1,234:59"}},
      {DayMonthYear(), {"8:30", "0:05", "-1:30", "1.234:59"}},
  };
  for (const auto& c : cases) {
    ScopedLocale locale(c.settings);
    for (const char* text : c.texts) {
      SCOPED_TRACE(text);
      int pos = 1;
      TDURATION minutes;
      ASSERT_TRUE(ScanDuration(text, pos, minutes));
      EXPECT_EQ(DurationFormat(minutes), text);
    }
  }
}

TEST(DurationFormat, SimpleAndLocaleSimpleForms) {
  std::string text;
  struct Case {
    TDURATION minutes;
    int flags;
    const char* simple;
  } cases[] = {{-90, 0, "-1:30"}, {30, 0, "0:30"}, {90, dfHundredths, "1.50"}, {1500, 0, "25:00"}, {kMin, 0, "-35791394:08"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.simple);
    ASSERT_TRUE(SimpleDurationFormat(c.minutes, text, c.flags));
    EXPECT_EQ(text, c.simple);
  }
  ScopedLocale locale(DayMonthYear());
  ASSERT_TRUE(LocaleSimpleDurationFormat(-90, text, dfHundredths));
  EXPECT_EQ(text, "-1,50");
  std::string destination = ">";
  EXPECT_TRUE(SimpleDurationToLocaleSimple("-1.50", destination));
  EXPECT_EQ(destination, ">-1,50");
  destination.clear();
  EXPECT_FALSE(SimpleDurationToLocaleSimple("1x:30", destination));
  EXPECT_EQ(destination, "1");
}

}  // namespace
}  // namespace korvane
