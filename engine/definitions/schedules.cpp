#include "database/tables/schedules_intf.h"
#include "engine/definitions/schedules_classes.h"
#include "engine/definitions/shift_events_intf.h"
#include "foundation/core/exception.h"
#include "foundation/time/date_helpers.h"
#include "foundation/time/datetime.h"
#include "system/config/list_search.h"
#include "system/config/workgroup_sets_intf.h"

namespace korvane {

namespace {

constexpr std::int32_t kRegular = 0;
constexpr std::int32_t kFlex = 1;

bool IsWorkType(std::int32_t type) { return type == kRegular || type == kFlex; }
bool IsAbsPlanType(std::int32_t type) { return type == 2 || type == 3; }

// A regular schedule, or a flex one whose start and end were assigned, has
// times of its own; any other covers its whole day.
bool HasOwnTimes(IQelTimeCardSchedule& schedule) {
  return schedule.GetSchType() == kRegular || (schedule.GetSchType() == kFlex && schedule.GetFlexStartStopAssigned());
}

TWorkgroupLevels WorkgroupOf(IQelEmpSchEntry& entry) {
  TWorkgroupLevels workgroup{};
  entry.GetWorkgroup(workgroup);
  return workgroup;
}

}  // namespace

// ---- one schedule ----

double TQelTimeCardSchedule::GetStartDateTime() {
  const double day = DateOf(GetSchDate());
  return HasOwnTimes(*this) ? day + TimeOf(GetSchStart()) : day;
}

// An end at or before the start lies on the next day (equal: 24 hours).
double TQelTimeCardSchedule::GetEndDateTime() {
  const double day = DateOf(GetSchDate());
  if (!HasOwnTimes(*this)) return day + EncodeTime(23, 59, 59, 0);
  const double start = TimeOf(GetSchStart()), end = TimeOf(GetSchEnd());
  return day + (end > start ? 0 : 1) + end;
}

void TQelTimeCardSchedule::SetEndTime(double dateTime) { SetSchEnd(TimeOf(dateTime)); }

std::int32_t TQelTimeCardSchedule::GetSchGapMinutes() {
  if (GetSchType() != kRegular) return 0;
  return MinutesBetween(GetStartDateTime(), GetEndDateTime()) - GetSchHours();
}

// ---- schedule list ----

std::int32_t TQelTimeCardSchedules::CountAbsPlanSchedules() {
  return config::CountWhere<IQelTimeCardSchedule>(
      *this, [](IQelTimeCardSchedule& schedule) { return IsAbsPlanType(schedule.GetSchType()); });
}

std::int32_t TQelTimeCardSchedules::CountWorkSchedules() {
  return config::CountWhere<IQelTimeCardSchedule>(
      *this, [](IQelTimeCardSchedule& schedule) { return IsWorkType(schedule.GetSchType()); });
}

void TQelTimeCardSchedules::AddFromSchEntry(const std::shared_ptr<IQelEmpSchEntry>& entry,
                                            std::shared_ptr<IQelTimeCardSchedule>& schedule) {
  schedule = config::AppendNew<IQelTimeCardSchedule>(*this, "TimeCardSchedule", [&](IQelTimeCardSchedule& made) {
    made.SetSchDate(entry->GetSCHDATE());
    made.SetSchStart(entry->GetSTARTTIME());
    made.SetSchEnd(entry->GetENDTIME());
    made.SetSchType(entry->GetSCHTYPE());
    made.SetSchHours(entry->GetHOURS());
    made.SetPattern(entry->GetPATTERN());
    made.SetSchRate(entry->GetRATE());
    made.GetWorkgroupSet()->SetWorkgroup(WorkgroupOf(*entry));
    made.SetSchBen(entry->GetBENEFIT());
  });
  std::shared_ptr<IQelTimeCardSchXfer> xfer;
  AddSchXfer(entry, true, xfer);
}

// A regular row that starts in the minute the last schedule ends continues
// it: the schedule grows to the row's end and takes a transfer for the row.
void TQelTimeCardSchedules::AddWorkSchEntry(const std::shared_ptr<IQelEmpSchEntry>& entry) {
  const std::int32_t type = entry->GetSCHTYPE();
  std::shared_ptr<IQelTimeCardSchedule> last;
  if (GetCount() > 0) GetItem(GetCount() - 1, last);
  if (last && last->GetSchType() == type && type == kRegular &&
      SameClockMinute(last->GetEndDateTime(), entry->GetStartDateTime())) {
    last->SetEndTime(entry->GetEndDateTime());
    last->SetSchHours(last->GetSchHours() + entry->GetHOURS());
    std::shared_ptr<IQelTimeCardSchXfer> xfer;
    AddSchXfer(entry, false, xfer);
    return;
  }
  if (!IsWorkType(type)) return;
  std::shared_ptr<IQelTimeCardSchedule> added;
  AddFromSchEntry(entry, added);
}

void TQelTimeCardSchedules::AddAbsPlanSchEntry(const std::shared_ptr<IQelEmpSchEntry>& entry) {
  if (!IsAbsPlanType(entry->GetSCHTYPE())) return;
  std::shared_ptr<IQelTimeCardSchedule> added;
  AddFromSchEntry(entry, added);
}

void TQelTimeCardSchedules::AddSchXfer(const std::shared_ptr<IQelEmpSchEntry>& entry, bool wasFirst,
                                       std::shared_ptr<IQelTimeCardSchXfer>& xfer) {
  const auto xfers = GetTimeCardSchXfers();
  if (!xfers) RaiseFormat("TQelTimeCardSchedules.AddSchXfer: the list holds no schedule transfers");
  xfer = config::AppendNew<IQelTimeCardSchXfer>(*xfers, "TimeCardSchXfer", [&](IQelTimeCardSchXfer& made) {
    made.SetTimestamp(entry->GetStartDateTime());
    made.SetHours(entry->GetHOURS());
    made.GetWorkgroupSet()->SetWorkgroup(WorkgroupOf(*entry));
    made.SetWasFirst(wasFirst);
  });
}

std::int32_t TQelTimeCardSchedules::CountDopSchedules(std::int32_t dop) {
  return config::CountWhere<IQelTimeCardSchedule>(
      *this, [&](IQelTimeCardSchedule& schedule) { return schedule.GetDop() == dop; });
}

std::int32_t TQelTimeCardSchedules::GetDopSchHours(std::int32_t dop) { return GetDopRangeSchHours(dop, dop); }

std::int32_t TQelTimeCardSchedules::GetDopRangeSchHours(std::int32_t firstDop, std::int32_t lastDop) {
  std::int32_t minutes = 0;
  config::ForEach<IQelTimeCardSchedule>(*this, [&](IQelTimeCardSchedule& schedule) {
    if (IsWorkType(schedule.GetSchType()) && schedule.GetDop() >= firstDop && schedule.GetDop() <= lastDop)
      minutes += schedule.GetSchHours();
  });
  return minutes;
}

namespace {

// Work schedules whose day lies in the days of the two bounds, both included.
template <typename Visit>
void ForWorkSchedulesInDays(TQelTimeCardSchedules& list, double firstDate, double lastDate, Visit&& visit) {
  const double first = DateOf(firstDate), last = DateOf(lastDate);
  config::ForEach<IQelTimeCardSchedule>(list, [&](IQelTimeCardSchedule& schedule) {
    const double day = DateOf(schedule.GetSchDate());
    if (IsWorkType(schedule.GetSchType()) && day >= first && day <= last) visit(schedule);
  });
}

}  // namespace

std::int32_t TQelTimeCardSchedules::GetDateRangeSchHours(double firstDate, double lastDate) {
  std::int32_t minutes = 0;
  ForWorkSchedulesInDays(*this, firstDate, lastDate,
                         [&](IQelTimeCardSchedule& schedule) { minutes += schedule.GetSchHours(); });
  return minutes;
}

std::int32_t TQelTimeCardSchedules::CountDateRangeSchedules(double firstDate, double lastDate) {
  std::int32_t count = 0;
  ForWorkSchedulesInDays(*this, firstDate, lastDate, [&](IQelTimeCardSchedule&) { ++count; });
  return count;
}

std::int32_t TQelTimeCardSchedules::IndexOfGUID(std::string_view guid) {
  return config::IndexWhere<IQelTimeCardSchedule>(
      *this, [&](IQelTimeCardSchedule& schedule) { return schedule.GetGUID() == guid; });
}

void TQelTimeCardSchedules::GetScheduleByGUID(std::string_view guid, std::shared_ptr<IQelTimeCardSchedule>& schedule) {
  schedule = config::FirstWhere<IQelTimeCardSchedule>(
      *this, [&](IQelTimeCardSchedule& item) { return item.GetGUID() == guid; });
}

}  // namespace korvane
