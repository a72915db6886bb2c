#include "foundation/time/date_span.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(DateSpan, CountsWholeMonthsThenDays) {
  struct Case {
    TDateTime a, b;
    int years, months, days;
  } cases[] = {
      {EncodeDate(2010, 6, 1), EncodeDate(2011, 7, 4), 1, 1, 3},
      {EncodeDate(2011, 7, 4), EncodeDate(2010, 6, 1), 1, 1, 3},  // either order
      {EncodeDate(2011, 1, 31), EncodeDate(2011, 3, 1), 0, 1, 1},
      {EncodeDate(2011, 1, 31), EncodeDate(2011, 2, 28), 0, 0, 28},
      {EncodeDate(2012, 2, 29), EncodeDate(2013, 2, 28), 0, 11, 30},
      {EncodeDate(2010, 12, 15), EncodeDate(2011, 1, 14) + 0.9, 0, 0, 30},
      {EncodeDate(2011, 5, 5), EncodeDate(2011, 5, 5), 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " " << c.b);
    int years, months, days;
    DateDiffYMD(c.a, c.b, years, months, days);
    EXPECT_EQ(years, c.years);
    EXPECT_EQ(months, c.months);
    EXPECT_EQ(days, c.days);
  }
  EXPECT_EQ(MonthsBetween(EncodeDate(2010, 6, 1), EncodeDate(2011, 7, 4)), 13);
  EXPECT_EQ(YearsBetween(EncodeDate(2011, 7, 4), EncodeDate(2010, 6, 1)), 1);
}

TEST(DateSpan, TextFollowsTheFlags) {
  const TDateTime first = EncodeDate(2010, 6, 1), second = EncodeDate(2011, 7, 4);
  struct Case {
    int flags;
    const char* text;
  } cases[] = {
      {dsDays, "398 Days"},
      {dsMonths, "13 Mos"},
      {dsYears, "1 Yr"},
      {dsMonths | dsYears, "1 Yr 1 Mon"},
      {dsDays | dsMonths | dsYears, "1 Yr 1 Mon 3 Days"},
      {dsDays | dsMonths, "13 Mos 3 Days"},
      {dsDays | dsYears, "1 Yr 398 Days"},
      {0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(DateSpanText(c.flags, first, second), c.text);
  }
  EXPECT_EQ(DateSpanText(dsDays | dsMonths | dsYears, first, first), "");
  EXPECT_EQ(DateSpanText(dsDays, first, first + 1), "1 Day");
  EXPECT_EQ(DateSpanText(dsYears, EncodeDate(2000, 1, 1), EncodeDate(2002, 1, 1)), "2 Yrs");
}

}  // namespace
}  // namespace korvane
