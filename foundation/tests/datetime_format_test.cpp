#include <gtest/gtest.h>

#include "foundation/text/locale_settings.h"
#include "foundation/time/datetime.h"
#include "foundation/time/datetime_format.h"

namespace korvane {
namespace {

TDateTime At(int y, int mo, int d, int h, int mi, int s = 0) { return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, 0); }

TEST(FormatDateTime, ReadsThePlatformsLetters) {
  struct Case {
    const char* format;
    TDateTime value;
    const char* expected;
  };
  const TDateTime march5 = At(2014, 3, 5, 14, 30, 7);  // a Wednesday
  const Case cases[] = {
      {"mmm-dd yy hh:nnam/pm", march5, "Mar-05 14 02:30pm"},
      {"d dd ddd dddd", march5, "5 05 Wed Wednesday"},
      {"m mm mmm mmmm", march5, "3 03 Mar March"},
      {"yy yyyy", At(2009, 1, 2, 0, 0), "09 2009"},
      {"h hh n nn s ss", At(2014, 1, 1, 7, 4, 9), "7 07 4 04 9 09"},
      {"hh:mm", march5, "14:30"},                 // m right after an hour is minutes
      {"h 'at' m", march5, "14 at 30"},           // also across quoted text
      {"mm/dd/yyyy", march5, "03/05/2014"},       // but not after a date letter
      {"hh:nn am/pm", At(2014, 1, 1, 0, 0), "12:00 am"},
      {"hh:nn am/pm", At(2014, 1, 1, 12, 0), "12:00 pm"},
      {"hh:nn AM/PM", At(2014, 1, 1, 23, 59), "11:59 PM"},
      {"h:nn a/p", At(2014, 1, 1, 9, 5), "9:05 a"},
      {"h:nn A/P", At(2014, 1, 1, 21, 5), "9:05 P"},
      {"h:nn ampm", At(2014, 1, 1, 21, 5), "9:05 PM"},
      {"hh am/pm hh", At(2014, 1, 1, 15, 0), "03 pm 15"},  // the clock is chosen per hour
      {"'dd' \"mm\" x", march5, "dd mm x"},
      {"MMM-DD", march5, "Mar-05"},
      {"'open", march5, "open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(FormatDateTime(c.format, c.value), c.expected);
  }
}

TEST(FormatDateTime, TakesNamesMarkersAndSeparatorsFromTheLocale) {
  LocaleSettings german;
  german.ShortMonthNames[2] = "Mrz";
  german.DateSeparator = '.';
  german.TimePMString = "nachm.";
  EXPECT_EQ(FormatDateTime("dd/mmm/yyyy h:nn ampm", At(2014, 3, 5, 14, 30), german), "05.Mrz.2014 2:30 nachm.");
}

}  // namespace
}  // namespace korvane
