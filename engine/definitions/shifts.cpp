#include "engine/definitions/shifts_classes.h"

#include <cmath>
#include <optional>

#include "engine/definitions/operations.h"
#include "engine/definitions/schedules_intf.h"
#include "engine/definitions/shift_events_intf.h"
#include "engine/definitions/shift_levels_intf.h"
#include "engine/definitions/shift_punches_intf.h"
#include "foundation/time/date_helpers.h"
#include "system/config/list_search.h"
#include "system/config/tagged_contents_intf.h"

namespace korvane {

using definitions::Required;

namespace {

constexpr std::int32_t kAbsentPlannedStyle = 8;
constexpr std::int32_t kApplyNonWorked = 7;  // "Shf Levels Apply NWrks"

// Calls visit(level) for every level line of the shift.
template <typename Visit>
void ForEachLevel(IQelTimeCardShift& shift, Visit&& visit) {
  const auto levels = shift.GetTimeCardShiftLevels();
  if (levels) config::ForEach<IQelTimeCardShiftLevel>(*levels, visit);
}

// The schedule's start (or end) less the first (or last) actual punch, when
// the shift has scheduled times and a punch; nothing otherwise, so the four
// punch tests answer false for a shift without punches.
std::optional<double> ScheduleLessPunch(IQelTimeCardShift& shift, bool atEnd) {
  if (!shift.HasScheduledTimes()) return std::nullopt;
  const auto punches = shift.GetAbsTransactions();
  if (!punches) return std::nullopt;
  std::shared_ptr<IQelTimeCardShiftTransaction> punch;
  if (atEnd) punches->GetLast(punch);
  else punches->GetFirst(punch);
  if (!punch) return std::nullopt;
  const auto schedule = shift.GetTimeCardSchedule();
  return (atEnd ? schedule->GetEndDateTime() : schedule->GetStartDateTime()) - punch->GetTimeStamp();
}

}  // namespace

// ---- schedule questions ----

bool TQelTimeCardShift::HasSchedule() {
  const auto schedule = GetTimeCardSchedule();
  return schedule && schedule->GetSchPresent();
}

bool TQelTimeCardShift::HasScheduledTimes() {
  if (!HasSchedule()) return false;
  const auto schedule = GetTimeCardSchedule();
  return schedule->GetSchType() == 0 || (schedule->GetSchType() == 1 && schedule->GetFlexStartStopAssigned());
}

bool TQelTimeCardShift::IsFlexScheduled() { return HasSchedule() && GetTimeCardSchedule()->GetSchType() == 1; }

bool TQelTimeCardShift::IsAbsentPlannedSchedule() {
  const auto styles = GetTimeCardShiftStyles();
  return styles && styles->HasStyleID(kAbsentPlannedStyle);
}

bool TQelTimeCardShift::IsEarlyIn() { return ScheduleLessPunch(*this, false).value_or(0) > 0; }
bool TQelTimeCardShift::IsLateIn() { return ScheduleLessPunch(*this, false).value_or(0) < 0; }
bool TQelTimeCardShift::IsEarlyOut() { return ScheduleLessPunch(*this, true).value_or(0) > 0; }
bool TQelTimeCardShift::IsLateOut() { return ScheduleLessPunch(*this, true).value_or(0) < 0; }

double TQelTimeCardShift::GetDateTimeOfMinutes(std::int32_t minutes) {
  const double span = MinutesToDateTime(minutes);
  return std::trunc(GetDate()) + (span - std::trunc(span));
}

// ---- levels, zones and rules ----

void TQelTimeCardShift::RegisterNonWorkedEvents() {
  auto& levels = Required(GetTimeCardShiftLevels(), "RegisterNonWorkedEvents");
  const auto events = GetTimeCardNWrkEvents();
  if (!events) return;
  config::ForEach<IQelTimeCardNWrkEvent>(*events, [&](IQelTimeCardNWrkEvent& event) {
    std::int32_t code = kApplyNonWorked;
    std::string text;
    const auto log = event.GetOperations();
    std::shared_ptr<IQelTaggedContent> first;
    if (log && log->GetCount() > 0) log->GetItem(0, first);
    if (first) {
      code = first->GetTag();
      text = first->GetContent();
    }
    levels.ApplyWorkedAt(false, event.GetHours(), event.GetTimePosOut(), code, text);
  });
}

void TQelTimeCardShift::AddZone(std::int32_t zoneTag, std::string_view ownerGuid, double zoneBegin, double zoneEnd,
                                std::int32_t operation, std::string_view info) {
  auto& levels = Required(GetTimeCardShiftLevels(), "AddZone");
  if (levels.GetFirstInTrans() > zoneEnd || levels.GetLastOutTrans() < zoneBegin) return;
  std::shared_ptr<IQelTimeCardZoneEvent> event;
  Required(GetTimeCardZoneEvents(), "AddZone").AddNewZoneEvent(zoneTag, ownerGuid, zoneBegin, zoneEnd, operation,
                                                               info, event);
  std::shared_ptr<IInterface> untouched;
  levels.RegisterZone(zoneTag, ownerGuid, zoneBegin, zoneEnd, operation, info, untouched);
}

void TQelTimeCardShift::RemoveZoneTag(std::string_view text) {
  ForEachLevel(*this, [&](IQelTimeCardShiftLevel& level) {
    const auto tags = level.GetZoneTags();
    if (!tags) return;
    const std::int32_t index = tags->IndexOfContent(text);
    if (index >= 0) tags->Delete(index);
  });
}

void TQelTimeCardShift::AddDisabledRules(const std::shared_ptr<IQelTaggedContents>& rules) {
  definitions::AppendDisabledRules(Required(GetDisabledRules(), "AddDisabledRules"),
                                   Required(rules, "AddDisabledRules"));
}

void TQelTimeCardShift::AddAppliedRule(std::int32_t tag, std::string_view text) {
  std::shared_ptr<IQelTaggedContent> added;
  Required(GetAppliedRules(), "AddAppliedRule").AddContentTag(text, tag, added);
}

// ---- the list ----

void TQelTimeCardShifts::Insert(std::int32_t index, const std::shared_ptr<IQelTimeCardShift>& item) {
  if (index < 0 || index > GetCount()) return;
  auto& items = state_.Items();
  items.insert(items.begin() + index, item);
}

std::int32_t TQelTimeCardShifts::IndexOfGUID(std::string_view guid) {
  return config::IndexWhere<IQelTimeCardShift>(*this, [&](IQelTimeCardShift& s) { return s.GetGUID() == guid; });
}

void TQelTimeCardShifts::GetShiftByGUID(std::string_view guid, std::shared_ptr<IQelTimeCardShift>& shift) {
  shift = config::FirstWhere<IQelTimeCardShift>(*this, [&](IQelTimeCardShift& s) { return s.GetGUID() == guid; });
}

namespace {

template <typename Take>
std::int32_t SumShiftHours(TQelTimeCardShifts& list, Take&& take) {
  std::int32_t sum = 0;
  config::ForEach<IQelTimeCardShift>(list, [&](IQelTimeCardShift& s) {
    if (take(s)) sum += s.GetHours();
  });
  return sum;
}

// Sum of Hours of the worked level lines of every shift for which take(level) holds.
template <typename Take>
std::int32_t SumWorkedLevelHours(TQelTimeCardShifts& list, Take&& take) {
  std::int32_t sum = 0;
  config::ForEach<IQelTimeCardShift>(list, [&](IQelTimeCardShift& shift) {
    ForEachLevel(shift, [&](IQelTimeCardShiftLevel& level) {
      if (level.GetWorked() && take(level)) sum += level.GetHours();
    });
  });
  return sum;
}

}  // namespace

std::int32_t TQelTimeCardShifts::GetTotalHours() {
  return SumShiftHours(*this, [](IQelTimeCardShift&) { return true; });
}

std::int32_t TQelTimeCardShifts::GetDopHours(std::int32_t dop, bool byLevels) {
  if (byLevels) return SumWorkedLevelHours(*this, [&](IQelTimeCardShiftLevel& l) { return l.GetDop() == dop; });
  return SumShiftHours(*this, [&](IQelTimeCardShift& s) { return s.GetDop() == dop; });
}

std::int32_t TQelTimeCardShifts::GetScheduledDopHours(std::int32_t dop) {
  return SumShiftHours(*this, [&](IQelTimeCardShift& s) { return s.GetDop() == dop && s.HasSchedule(); });
}

std::int32_t TQelTimeCardShifts::GetUnscheduledDopHours(std::int32_t dop) {
  return SumShiftHours(*this, [&](IQelTimeCardShift& s) { return s.GetDop() == dop && !s.HasSchedule(); });
}

std::int32_t TQelTimeCardShifts::GetDopPayDesHours(std::int32_t dop,
                                                   const std::shared_ptr<IQelTaggedContents>& payDesTags) {
  auto& tags = Required(payDesTags, "GetDopPayDesHours");
  return SumWorkedLevelHours(
      *this, [&](IQelTimeCardShiftLevel& l) { return l.GetDop() == dop && tags.HasTag(l.GetPayDes()); });
}

void TQelTimeCardShifts::GetFirstShiftInDops(std::int32_t firstDop, std::int32_t lastDop,
                                             std::shared_ptr<IQelTimeCardShift>& shift) {
  shift = config::FirstWhere<IQelTimeCardShift>(
      *this, [&](IQelTimeCardShift& s) { return firstDop <= s.GetDop() && s.GetDop() <= lastDop; });
}

void TQelTimeCardShifts::GetLastShiftInDops(std::int32_t firstDop, std::int32_t lastDop,
                                            std::shared_ptr<IQelTimeCardShift>& shift) {
  shift = nullptr;
  std::shared_ptr<IQelTimeCardShift> item;
  for (std::int32_t i = GetCount() - 1; i >= 0; --i) {
    GetItem(i, item);
    if (item && firstDop <= item->GetDop() && item->GetDop() <= lastDop) {
      shift = item;
      return;
    }
  }
}

std::int32_t TQelTimeCardShifts::CountShiftsInDops(std::int32_t firstDop, std::int32_t lastDop) {
  return config::CountWhere<IQelTimeCardShift>(
      *this, [&](IQelTimeCardShift& s) { return firstDop <= s.GetDop() && s.GetDop() <= lastDop; });
}

}  // namespace korvane
