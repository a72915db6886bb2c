#include "foundation/time/hours_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace korvane {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct IntCase {
  std::int32_t in;
  std::int32_t out;
};

TEST(Hundredths, ConvertMinutesWithHalfUpRounding) {
  const IntCase cases[] = {{0, 0},      {1, 2},     {30, 50},     {59, 98},    {90, 150},
                           {-90, -150}, {-59, -98}, {kMax, kMax}, {kMin, kMin}};  // the extremes clamp
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(MinutesToHundredths(c.in), c.out);
  }
}

TEST(Hundredths, ConvertBackTruncatingNegativeRemaindersTowardZero) {
  const IntCase cases[] = {{150, 90}, {151, 91}, {-151, -90},        {-150, -90},
                           {99, 59},  {1, 1},    {kMax, 1288490188}, {kMin, -1288490188}};
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(HundredthsToMinutes(c.in), c.out);
  }
}

// Only for non-negative values: negative hundredths drop their rounding.
TEST(Hundredths, RoundTripEveryMinuteOfTwoDays) {
  for (std::int32_t m = 0; m <= 2880; ++m) ASSERT_EQ(HundredthsToMinutes(MinutesToHundredths(m)), m) << m;
}

TEST(Hundredths, FromHoursRoundTiesToEvenAndClamp) {
  const struct {
    float hours;
    std::int32_t hundredths;
  } cases[] = {{1.5f, 150},  {0.125f, 12},  {0.375f, 38},   {-0.125f, -12},
               {8.33f, 833}, {1e10f, kMax}, {-1e10f, kMin}, {NAN, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hours);
    EXPECT_EQ(HoursToHundredths(c.hours), c.hundredths);
  }
}

TEST(TimeText, ReadsTypedTimesAndDurations) {
  const struct {
    const char* text;
    std::int32_t minutes;
  } cases[] = {
      {"8", 480},
      {"830", 510},
      {"1245", 765},
      {"8:30p", 1230},
      {"8:30a", 510},
      {"12a", 0},
      {"12p", 720},
      {"12:15a", 15},
      {"12:30p", 750},
      {"8p", 1200},
      {"1.5", 90},
      {"3.", 180},
      {"8.30", 498},
      {"1o:oo", 600},
      {"1:5", 65},
      {"-0:30", -30},
      {"-1:30", -90},
      {"-830", -510},
      {"-10", -600},
      {"", 0},
      {"abc", 0},
      {"12a:15", 735},             // the a/p marker of the last part read decides
      {"99999999999", 600000039},  // reading stops before the digit that overflows
      {"-2147483648:00", kMin},    // clamped, not wrapped
      {"2147483647:59", kMax},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TimeTextToMinutes(c.text), c.minutes);
  }
}

struct TextCase {
  std::string actual;
  const char* expected;
};

void ExpectAll(std::initializer_list<TextCase> cases) {
  int row = 0;
  for (const TextCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << row++ << ", expected '" << c.expected << "'");
    EXPECT_EQ(c.actual, c.expected);
  }
}

TEST(ClockText, WritesTheStandardForms) {
  ExpectAll({
      {FormatClockTime24(510), " 8:30"},
      {FormatClockTime24(1025), "17:05"},
      {FormatClockTime24(0), " 0:00"},
      {FormatClockTime24(-510), "- 8:30"},
      {FormatClockTime24(6000), "100:00"},  // wide hours are never cut
      {FormatClockTime24Decimal(510), " 8.50"},
      {FormatClockTime24Decimal(1439), "23.98"},
      {FormatClockTime12(510), " 8:30a"},
      {FormatClockTime12(720), "12:00p"},
      {FormatClockTime12(0), "12:00a"},
      {FormatClockTime12(779), "12:59p"},
      {FormatClockTime12(1439), "11:59p"},
      {FormatClockTime12Decimal(510), " 8.50a"},
      {FormatClockTime12Decimal(781), " 1.02p"},
  });
}

TEST(ClockText, WholeHourFlagsAffectOnlyWholeHours) {
  ExpectAll({
      {MinutesToClockText(480, true, true, true, true), " 8:a"},  // blank wins over oo
      {MinutesToClockText(480, true, true, true, false), " 8:ooa"},
      {MinutesToClockText(480, true, false, false, true), " 8:"},
      {MinutesToClockText(480, false, false, false, false), " 800"},
      {MinutesToClockText(490, true, true, true, true), " 8:10a"},
      {MinutesToClockText(-480, false, false, true, false), "- 8oo"},
      {MinutesToDecimalClockText(480, true, false, true, false), " 8.oo"},
      {MinutesToDecimalClockText(495, false, true, true, true), " 825a"},
  });
}

TEST(ClockText, TwelveHourPartsOfEachHour) {
  const struct {
    std::int32_t hour;
    const char* text;
    const char* letter;
  } cases[] = {{0, "12", "a"}, {1, " 1", "a"}, {11, "11", "a"}, {12, "12", "p"}, {13, " 1", "p"}, {23, "11", "p"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hour);
    EXPECT_EQ(Hour12Text(c.hour), c.text);
    EXPECT_EQ(AmPmLetter(c.hour), c.letter);
  }
}

TEST(DurationText, WritesHoursAndMinutesOrDecimalHours) {
  ExpectAll({
      {MinutesToHoursMinutesText(-5), "-0:05"},
      {MinutesToHoursMinutesText(510), "8:30"},
      {MinutesToHoursMinutesText(6000), "100:00"},
      {MinutesToHoursMinutesText(kMin), "-35791394:08"},
      {FormatHoursMinutes(61), "1:01"},
      {MinutesToDecimalHoursText(90), "1.50"},
      {MinutesToDecimalHoursText(59), "0.98"},
      {MinutesToDecimalHoursText(-61), "-1.02"},
      {MinutesToDecimalHoursText(kMin), "-35791394.13"},
      {FormatDecimalHours(1), "0.02"},
      {HoursToHoursMinutesText(1.5f), "1:30"},
      {HoursToHoursMinutesText(0.01f), "0:01"},
      {HoursToHoursMinutesText(-2.25f), "-2:15"},
      {HoursToDecimalHoursText(1.5f), "1.50"},
      {HoursToDecimalHoursText(8.33f), "8.33"},
      {HoursToDecimalHoursText(-2.25f), "-2.25"},
  });
}

}  // namespace
}  // namespace korvane
