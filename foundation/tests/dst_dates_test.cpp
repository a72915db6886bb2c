#include "foundation/time/dst_dates.h"

#include <gtest/gtest.h>

#include "text_form_locales.h"

namespace korvane {
namespace {

TEST(DstDates, FollowTheRulesBeforeAndAfter2007) {
  EXPECT_EQ(DSTStartDate(2006), EncodeDate(2006, 4, 2));
  EXPECT_EQ(DSTEndDate(2006), EncodeDate(2006, 10, 29));
  EXPECT_EQ(DSTStartDate(2007), EncodeDate(2007, 3, 11));
  EXPECT_EQ(DSTEndDate(2007), EncodeDate(2007, 11, 4));
  // The closed forms the clock firmware uses agree with the calendar.
  for (int year = 1950; year <= 2099; ++year) {
    SCOPED_TRACE(year);
    const int a = (5 * year / 4 + 1) % 7;
    if (year > 2006) {
      EXPECT_EQ(DSTStartDate(year), EncodeDate(year, 3, 14 - a));
      EXPECT_EQ(DSTEndDate(year), EncodeDate(year, 11, 7 - a));
    } else {
      EXPECT_EQ(DSTStartDate(year), EncodeDate(year, 4, (6 * year - year / 4 + 2) % 7 + 1));
      EXPECT_EQ(DSTEndDate(year), EncodeDate(year, 10, 31 - a));
    }
  }
}

TEST(DstDates, NextChangeIsOnOrAfterTheDate) {
  ScopedClock clock(testing::TestNow());
  struct Case {
    int month, day, year;
    int changeMonth, changeDay, changeYear, shift;
  } cases[] = {
      {7, 1, 2011, 11, 6, 2011, -60},  {12, 1, 2011, 3, 11, 2012, 60}, {1, 1, 2011, 3, 13, 2011, 60},
      {3, 13, 2011, 3, 13, 2011, 60},  {11, 6, 2011, 11, 6, 2011, -60}, {11, 7, 2011, 3, 11, 2012, 60},
      {7, 1, 6, 10, 29, 2006, -60},  // two-digit year, old rule
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.month << '/' << c.day << '/' << c.year);
    TMonthDayYear date;
    date.Month = static_cast<std::int16_t>(c.month);
    date.Day = static_cast<std::int16_t>(c.day);
    date.Year = static_cast<std::int16_t>(c.year);
    std::int32_t minutes = 0, shift = 0;
    ASSERT_TRUE(NextDSTChange(date, minutes, shift));
    EXPECT_EQ(date.Month, c.changeMonth);
    EXPECT_EQ(date.Day, c.changeDay);
    EXPECT_EQ(date.Year, c.changeYear);
    EXPECT_EQ(shift, c.shift);
    EXPECT_EQ(minutes, 120);
  }
}

}  // namespace
}  // namespace korvane
