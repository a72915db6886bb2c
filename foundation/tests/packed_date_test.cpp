#include "foundation/time/packed_date.h"

#include <gtest/gtest.h>

#include "foundation/core/exception.h"
#include "text_form_locales.h"

namespace korvane {
namespace {

using testing::Mdy;
using testing::TestNow;

void ExpectRecord(const TMonthDayYear& r, int month, int day, int year) {
  EXPECT_EQ(r.Month, month);
  EXPECT_EQ(r.Day, day);
  EXPECT_EQ(r.Year, year);
}

TEST(PackedDate, IsBitExact) {
  EXPECT_EQ(DateTimeToPackedDate(EncodeDate(2011, 7, 4) + 0.5), 0x07DB0704);
  EXPECT_EQ(DateTimeToPackedTime(EncodeTime(8, 30, 15, 990)), 0x081E0F00);
  EXPECT_EQ(DateTimeToPackedTime(EncodeTime(23, 59, 59, 0)), static_cast<TPackedTime>(0x173B3B00));
  EXPECT_EQ(MDYToPackedDate(Mdy(7, 4, 11)), 0x07DB0704);
  EXPECT_EQ(MinutesToPackedTime(510), 0x081E0000);
  EXPECT_EQ(MinutesToPackedTime(1441), 0x00010000);
  EXPECT_EQ(PackedTimeToMinutes(0x081E0F00), 510);
  EXPECT_EQ(StTimeToPackedTime(8 * 3600 + 30 * 60 + 15), 0x081E0000);
  EXPECT_EQ(DayNumberToPackedDate(150299), 0x07DB0704);
  EXPECT_EQ(DayNumberToPackedDate(-1), 0);
}

TEST(PackedDate, ReadsStoredFormsWithTheirFallbacks) {
  ScopedClock clock(TestNow());
  ScopedLocale locale(testing::UsEnglish());
  struct DateCase {
    TPackedDate packed;
    TDateTime expected;
  } dates[] = {
      {0x07DB0704, EncodeDate(2011, 7, 4)},
      {0x000B0704, EncodeDate(2011, 7, 4)},  // a two-digit year
      {0x07DB0700, EncodeDate(2011, 7, 1)},  // day 0 becomes 1
      {0x07DB0D04, EncodeDate(2011, 1, 4)},  // month 13 becomes January
      {0x07DB021E, EncodeDate(2025, 6, 15)},  // 30 February: today
  };
  for (const auto& c : dates) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.packed);
    EXPECT_EQ(PackedDateToDateTime(c.packed), c.expected);
  }
  EXPECT_EQ(PackedTimeToDateTime(0x081E0F63), EncodeTime(8, 30, 15, 0));  // hundredths ignored
  EXPECT_EQ(PackedTimeToDateTime(0x1A3D0000), EncodeTime(2, 1, 0, 0));   // hour mod 24, minute mod 60
  EXPECT_EQ(PackedTimeToDateTime(0x08003C00), EncodeTime(10, 0, 0, 0));  // 60 seconds: the time now
}

TEST(PackedDate, TwoDigitRecordsAndDayNumbers) {
  ScopedClock clock(TestNow());
  ScopedLocale locale(testing::UsEnglish());
  TMonthDayYear record;
  EXPECT_EQ(PackedDateToMDY(0x07DB0704, record), 20);
  ExpectRecord(record, 7, 4, 11);
  EXPECT_EQ(PackedDateToMDY(0x004B0704, record), 19);  // 75 lies in 1975
  ExpectRecord(record, 7, 4, 75);
  EXPECT_EQ(DateToMDY2(EncodeDate(1999, 12, 31), record), 19);
  ExpectRecord(record, 12, 31, 99);
  EXPECT_EQ(DayNumberToMDY2(150299, record), 20);
  ExpectRecord(record, 7, 4, 11);

  EXPECT_EQ(MDYToDayNumber(Mdy(7, 4, 11)), 150299);
  EXPECT_EQ(PackedDateToDayNumber(0x07DB0704), 150299);
  EXPECT_EQ(MDYToDayNumber(Mdy(2, 30, 11)), BadDayNumber);
  EXPECT_EQ(PackedDateToDayNumber(0x07DB0D04), BadDayNumber);  // not normalised
  EXPECT_EQ(TwoDigitYearToFull(16), 2016);
  EXPECT_EQ(EngMDYToDate(Mdy(7, 4, 16)), EncodeDate(2016, 7, 4));
  EXPECT_THROW(EngMDYToDate(Mdy(2, 30, 11)), EConvertError);
}

TEST(PackedDate, IncMDYDaysRollsWithinTwoDigitYears) {
  struct Case {
    TMonthDayYear start;
    std::int32_t days;
    int month, day, year;
  } cases[] = {
      {Mdy(12, 31, 99), 1, 1, 1, 0},    {Mdy(1, 1, 0), -1, 12, 31, 99},  {Mdy(2, 28, 0), 1, 2, 29, 0},
      {Mdy(2, 28, 1), 1, 3, 1, 1},      {Mdy(3, 1, 96), -1, 2, 29, 96},  {Mdy(7, 4, 11), 36525, 7, 4, 11},
      {Mdy(7, 4, 11), -36526, 7, 3, 11}, {Mdy(1, 31, 11), 30, 3, 2, 11}, {Mdy(4, 31, 11), 1, 5, 1, 11},
      {Mdy(7, 4, 11), 2147483647, 4, 19, 1},  // a huge count is folded, not looped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start.Month << '/' << c.start.Day << '/' << c.start.Year << " + "
                                      << c.days);
    TMonthDayYear date = c.start;
    IncMDYDays(date, c.days);
    ExpectRecord(date, c.month, c.day, c.year);
  }
}

}  // namespace
}  // namespace korvane
