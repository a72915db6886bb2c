// The daylight-saving table built from the US rule, and the badge label
// layouts' presets.
#include "system/config/time_periods_classes.h"

#include <cstdint>

#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "foundation/text/locale_settings.h"
#include "foundation/time/date_helpers.h"
#include "foundation/time/datetime.h"
#include "foundation/time/datetime_format.h"
#include "foundation/time/dst_dates.h"

namespace korvane {
namespace {

constexpr int kDSTPeriodCount = 10;
// The change time of the US rule: 02:00.
constexpr std::int32_t kChangeMinutes = 120;
// "BadgeLabelFormat": the third entry of the template's declaration.
constexpr std::uint32_t kBadgeLabelFormatEntry = 2;

TMonthDayYear NextDay(const TMonthDayYear& date) { return DateTimeToMDY(MDYToDateTime(date) + 1); }

// Moves the cursor to the next change on or after it; answers its moment.
TDateTime NextChange(TMonthDayYear& cursor) {
  std::int32_t change = kChangeMinutes, shift = 0;
  NextDSTChange(cursor, change, shift);
  return MDYToDateTime(cursor) + static_cast<double>(change) / MinsPerDay;
}

}  // namespace

void TQelTimePeriods::BuildDSTPeriods(double date) {
  SetCount(0);
  int year = 0, month = 0, day = 0;
  DecodeDate(date, year, month, day);
  TMonthDayYear cursor{1, 1, static_cast<std::int16_t>(year - 1)};
  for (int i = 0; i < kDSTPeriodCount; ++i) {
    if (TraceEnabled())
      DebugOut(Format("GetNextDSTEvent OldDate=%s; When=%d",
                      FormatDateTime(CurrentLocale()->ShortDateFormat, MDYToDateTime(cursor)).c_str(),
                      kChangeMinutes));
    std::shared_ptr<IQelTimePeriod> period;
    CreateItem(nullptr, period);
    period->SetMinDate(NextChange(cursor));
    cursor = NextDay(cursor);
    period->SetMaxDate(NextChange(cursor));
    cursor = NextDay(cursor);
    std::shared_ptr<IQelTimePeriod> added;
    Add(period, added);
  }
}

void TQelTimePeriods::BuildDSTPeriodsFromToday() { BuildDSTPeriods(Now()); }

std::int32_t TQelBadgeLabelTemplate::GetBadgeLabelFormat() { return state_.Int(kBadgeLabelFormatEntry); }

void TQelBadgeLabelTemplate::SetBadgeLabelFormat(std::int32_t format) {
  state_.SetInt(kBadgeLabelFormatEntry, format);
  struct Preset {
    float width, height, left, top, columnSpacing, rowSpacing;
  };
  static constexpr Preset kPresets[] = {{2.5f, 1.61f, 0.1f, 0.2f, 0.125f, 0.125f},  // 3 by 6 labels
                                        {2.65f, 1.75f, 1.6f, 1.75f, 0.35f, 0.25f}};  // 2 by 4 labels
  if (format != 0 && format != 1) return;
  const Preset& p = kPresets[format];
  SetBadgeWidth(p.width);
  SetBadgeHeight(p.height);
  SetLeftOffset(p.left);
  SetTopOffset(p.top);
  SetColumnSpacing(p.columnSpacing);
  SetRowSpacing(p.rowSpacing);
}

}  // namespace korvane
