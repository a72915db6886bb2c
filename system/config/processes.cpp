// Process schedules (their sentence, their runs within a day and their next
// run), the sentence of an execution operation, and the station map finder.
#include "system/config/processes_classes.h"

#include <array>
#include <cstdlib>

#include "foundation/core/format.h"
#include "foundation/text/locale_settings.h"
#include "foundation/time/datetime.h"
#include "foundation/time/datetime_format.h"
#include "system/config/day_clock.h"
#include "system/config/list_search.h"
#include "system/config/tagged_contents_intf.h"

namespace korvane {
namespace {

constexpr std::array<const char*, 21> kExecutionOperationTexts = {
    "Recompute Employees (Curr/Prev)", "Reapply Schedule Patterns", "Recompute Incidents", "Recompute Accruals",
    "Clear Old Events", "Calculate Usage Statistics", "Calculate Billing", "WSA Based Import",
    "Recompute Employees for Period Selected", "Reapply Unmatched Transactions", "Replicate Coverage Budget Data",
    "Compute Coverage Budget Data", "Execute HTTP Station Activity Scan", "Freshen Workgroup Expirations",
    "Externally Defined Process", "Execute Operator Report", "Execute Queued Events",
    "Freshen Employee Weekly Hours Field", "Execute Touch Point", "Calculate Employee Period Activity",
    "Determine PPACA Full Time Designations"};

enum Frequency : std::int32_t { kDaily = 0, kWeekly = 1, kMonthly = 2, kAutoBuild = 3, kReportTimes = 4 };

// A monthly day can be missing for two months running (31 August, then 31
// October): the search for it looks this far ahead.
constexpr int kMonthlySearchDays = 62;

// English ordinal suffix; the teens take "th".
const char* OrdinalSuffix(std::int32_t n) {
  const std::int32_t magnitude = std::abs(n % 100);
  if (magnitude >= 11 && magnitude <= 13) return "th";
  switch (magnitude % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

int DayOfMonthOf(TDateTime value) {
  int year = 0, month = 0, day = 0;
  DecodeDate(value, year, month, day);
  return day;
}

}  // namespace

std::string TQelExecutionOperation::GetDescription() {
  const std::int32_t operation = GetOperation();
  if (operation < 0 || operation >= static_cast<std::int32_t>(kExecutionOperationTexts.size()))
    return Format("?%d", operation);
  std::string text = kExecutionOperationTexts[static_cast<std::size_t>(operation)];
  if (operation == 4) text += Format(" after %d days old.", GetIntegerIdentifer());
  if (operation == 13)
    text += GetIntegerIdentifer() != 0 ? Format(" for Workgroup Level %d.", GetIntegerIdentifer())
                                       : std::string(" for all Workgroup Levels");
  return text;
}

std::string TQelAutoProcessSchedule::GetDescription() {
  const std::string at = FormatDateTime("h:nna/p", TimeOf(GetAtTime()));
  switch (GetFrequency()) {
    case kDaily: return Format("Every day at %s", at.c_str());
    case kWeekly: {
      // 1 is Sunday; the week cycles on either side (0 is Saturday).
      const std::int64_t index = ((static_cast<std::int64_t>(GetDayOfWeek()) - 1) % 7 + 7) % 7;
      const std::string& name = CurrentLocale()->LongDayNames[static_cast<std::size_t>(index)];
      return Format("Every week on %s at %s", name.c_str(), at.c_str());
    }
    case kMonthly:
      return Format("Every month on the %d%s at %s", GetDayOfMonth(), OrdinalSuffix(GetDayOfMonth()), at.c_str());
    case kAutoBuild: return "Auto Build";
    case kReportTimes: return "Report Schedules";
    default: return Format("?%d", GetFrequency());
  }
}

void TQelAutoProcessSchedule::BuildRunList(double from) {
  if (GetDayOfWeek() < 1 || GetDayOfWeek() > 7) SetDayOfWeek(1);
  if (GetDayOfMonth() < 1 || GetDayOfMonth() > 31) SetDayOfMonth(1);
  auto runs = GetQelTaggedContents();
  if (!runs) {
    GetQelTaggedContentsObj(runs, nullptr);
    SetQelTaggedContents(runs);
  }
  runs->SetCount(0);

  // Times of day compare in whole milliseconds, so a run at From's own
  // minute is not lost to the float's last digits.
  const config::DayClock start = config::SplitDay(from);
  const std::int64_t atMsec = config::SplitDay(TimeOf(GetAtTime())).msec;
  const TDateTime candidate = config::JoinDay(start.msec <= atMsec ? start.day : start.day + 1, atMsec);
  bool isRun = false;
  switch (GetFrequency()) {
    case kDaily: isRun = true; break;
    case kWeekly: isRun = DayOfWeek(candidate) == GetDayOfWeek(); break;
    case kMonthly: isRun = DayOfMonthOf(candidate) == GetDayOfMonth(); break;
    default: break;
  }
  if (isRun && DateTimeToMSecs(candidate) <= DateTimeToMSecs(from) + MSecsPerDay) {
    std::shared_ptr<IQelTaggedContent> run;
    runs->AddTagDate(0, candidate, run);
  }
}

double TQelAutoProcessSchedule::GetNextRun(double from) {
  BuildRunList(from);
  auto runs = GetQelTaggedContents();
  if (runs->GetCount() > 0) {
    std::shared_ptr<IQelTaggedContent> first;
    runs->GetItem(0, first);
    return first->GetDate();
  }
  const std::int32_t frequency = GetFrequency();
  if (frequency != kWeekly && frequency != kMonthly) return 0;
  const config::DayClock start = config::SplitDay(from);
  const std::int64_t atMsec = config::SplitDay(TimeOf(GetAtTime())).msec;
  const int searchDays = frequency == kWeekly ? 7 : kMonthlySearchDays;
  for (int step = 1; step <= searchDays; ++step) {
    const TDateTime day = config::JoinDay(start.day + step, atMsec);
    if (frequency == kWeekly ? DayOfWeek(day) == GetDayOfWeek() : DayOfMonthOf(day) == GetDayOfMonth()) return day;
  }
  return 0;
}

void TQelStationDataMaps::FindByStationID(std::int32_t stationID, std::shared_ptr<IQelStationDataMap>& item) {
  item = config::FirstWhere<IQelStationDataMap>(
      *this, [&](IQelStationDataMap& map) { return map.GetStationID() == stationID; });
}

}  // namespace korvane
