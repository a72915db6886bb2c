#include "engine/definitions/calculations_classes.h"

#include <cmath>

#include "engine/definitions/operations.h"
#include "engine/definitions/shift_events_intf.h"
#include "engine/definitions/shift_levels_intf.h"
#include "engine/definitions/shifts_intf.h"
#include "system/config/list_search.h"
#include "system/config/tagged_contents_intf.h"

namespace korvane {

using definitions::Required;

namespace {

// Calls visit(shift) for every shift of the calculation, in list order.
template <typename Visit>
void ForEachShift(TQelTimeCardCalculations& calc, Visit&& visit) {
  const auto shifts = calc.GetTimeCardShifts();
  if (shifts) config::ForEach<IQelTimeCardShift>(*shifts, visit);
}

// Calls visit(shift) for every shift whose date lies in the whole days from
// first to last, both included.
template <typename Visit>
void ForEachShiftInDates(TQelTimeCardCalculations& calc, double first, double last, Visit&& visit) {
  const double from = std::trunc(first), to = std::trunc(last);
  ForEachShift(calc, [&](IQelTimeCardShift& shift) {
    const double day = std::trunc(shift.GetDate());
    if (from <= day && day <= to) visit(shift);
  });
}

// The same for the level lines of those shifts.
template <typename Visit>
void ForEachLevelsInDates(TQelTimeCardCalculations& calc, double first, double last, Visit&& visit) {
  ForEachShiftInDates(calc, first, last, [&](IQelTimeCardShift& shift) {
    if (const auto levels = shift.GetTimeCardShiftLevels()) visit(*levels);
  });
}

}  // namespace

void TQelTimeCardCalculations::AddZone(std::int32_t zoneTag, std::string_view ownerGuid, double zoneBegin,
                                       double zoneEnd, std::int32_t operation, std::string_view info,
                                       std::shared_ptr<IQelTimeCardZoneEvent>& event) {
  Required(GetTimeCardZoneEvents(), "AddZone")
      .AddNewZoneEvent(zoneTag, ownerGuid, zoneBegin, zoneEnd, operation, info, event);
  ForEachShift(*this, [&](IQelTimeCardShift& shift) {
    shift.AddZone(zoneTag, ownerGuid, zoneBegin, zoneEnd, operation, info);
  });
}

// One distribution runs on across the shifts that carry its zone, so its
// counters carry from one shift to the next.
void TQelTimeCardCalculations::ApplyShiftDistribution(
    const std::shared_ptr<IQelTimeCardShiftDistribution>& distribution) {
  auto& d = Required(distribution, "ApplyShiftDistribution");
  d.Reset();
  ForEachShift(*this, [&](IQelTimeCardShift& shift) {
    const auto levels = shift.GetTimeCardShiftLevels();
    if (levels && levels->HasZone(d.GetZoneGUID())) levels->Distribute(distribution);
  });
}

void TQelTimeCardCalculations::AddDisabledRules(const std::shared_ptr<IQelTaggedContents>& rules) {
  definitions::AppendDisabledRules(Required(GetDisabledRules(), "AddDisabledRules"),
                                   Required(rules, "AddDisabledRules"));
}

void TQelTimeCardCalculations::AddAppliedRule(std::int32_t tag, std::string_view text) {
  std::shared_ptr<IQelTaggedContent> added;
  Required(GetAppliedRules(), "AddAppliedRule").AddContentTag(text, tag, added);
}

std::int32_t TQelTimeCardCalculations::GetZoneTagMinutes(std::string_view text) {
  std::int32_t sum = 0;
  ForEachShift(*this, [&](IQelTimeCardShift& shift) {
    const auto levels = shift.GetTimeCardShiftLevels();
    if (levels) sum += levels->GetWorkedMinutesInZone(text);
  });
  return sum;
}

std::int32_t TQelTimeCardCalculations::CountZoneTagShifts(std::string_view text, std::int32_t minMinutes) {
  std::int32_t count = 0;
  ForEachShift(*this, [&](IQelTimeCardShift& shift) {
    const auto levels = shift.GetTimeCardShiftLevels();
    if (levels && levels->HasZone(text) && shift.GetHours() >= minMinutes) ++count;
  });
  return count;
}

std::int32_t TQelTimeCardCalculations::GetDopRangeHours(std::int32_t firstDop, std::int32_t lastDop) {
  std::int32_t sum = 0;
  ForEachShift(*this, [&](IQelTimeCardShift& shift) {
    if (firstDop <= shift.GetDop() && shift.GetDop() <= lastDop) sum += shift.GetHours();
  });
  return sum;
}

std::int32_t TQelTimeCardCalculations::GetDateRangeHours(double firstDate, double lastDate) {
  std::int32_t sum = 0;
  ForEachShiftInDates(*this, firstDate, lastDate, [&](IQelTimeCardShift& shift) { sum += shift.GetHours(); });
  return sum;
}

std::int32_t TQelTimeCardCalculations::GetDateRangePayDesHours(const std::shared_ptr<IQelTaggedContents>& payDesTags,
                                                               double firstDate, double lastDate) {
  Required(payDesTags, "GetDateRangePayDesHours");
  std::int32_t sum = 0;
  ForEachLevelsInDates(*this, firstDate, lastDate, [&](IQelTimeCardShiftLevels& levels) {
    sum += levels.GetWorkedMinutesOfPayDesTags(payDesTags);
  });
  return sum;
}

std::int32_t TQelTimeCardCalculations::GetDateRangeNonWorkedMinutes(double firstDate, double lastDate) {
  std::int32_t sum = 0;
  ForEachLevelsInDates(*this, firstDate, lastDate, [&](IQelTimeCardShiftLevels& levels) {
    sum += levels.GetNonWorkedMinutes();
  });
  return sum;
}

}  // namespace korvane
