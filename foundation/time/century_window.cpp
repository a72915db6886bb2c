#include "foundation/time/century_window.h"

#include "foundation/time/datetime.h"
#include "foundation/text/locale_settings.h"

namespace korvane {

int ExpandTwoDigitYear(int year) {
  if (year < 0 || year > 99) return year;
  int window = CurrentLocale()->TwoDigitYearCenturyWindow;
  if (window < 0) window = 0;
  const int current = CurrentYear();
  int full = year + (current - window) / 100 * 100;
  if (window > 0 && full < current - window) full += 100;
  return full;
}

}  // namespace korvane
