#include "engine/definitions/shift_levels_classes.h"

#include <string>

#include "engine/definitions/items_intf.h"
#include "engine/definitions/operations.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "foundation/time/date_helpers.h"
#include "foundation/time/datetime_format.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/workgroup_sets_intf.h"

namespace korvane {

using definitions::Required;

namespace {

// A number of minutes as a date-time span.
double Minutes(std::int32_t minutes) { return MinutesToDateTime(minutes); }


bool CarriesZone(IQelTimeCardShiftLevel& line, std::string_view zone) {
  const auto tags = line.GetZoneTags();
  return tags && tags->HasContent(zone);
}

TWorkgroupLevels WorkgroupOf(IQelTimeCardShiftLevel& line) {
  const auto set = line.GetWorkgroupSet();
  return set ? set->GetWorkgroup() : TWorkgroupLevels{};
}

}  // namespace

// ---- one line ----

std::int32_t TQelTimeCardShiftLevel::ClassifyTime(double moment) {
  if (SameClockMinute(moment, GetInTrans())) return 1;
  if (moment < GetInTrans()) return 0;
  return moment < GetOutTrans() ? 2 : 3;
}

std::int32_t TQelTimeCardShiftLevel::ClassifyInterval(double start, double end) {
  const double in = GetInTrans(), out = GetOutTrans();
  if (end <= in) return 0;
  if (start >= out) return 6;
  if (start <= in && out <= end) return 5;
  if (SameClockMinute(in, start) && SameClockMinute(out, end)) return 3;
  if (in <= start && end <= out) return 2;
  if (start <= in && in < end) return 1;
  return 4;  // in < start < out <= end: every other case is taken above
}

void TQelTimeCardShiftLevel::ComputeHours() { SetHours(MinutesBetween(GetInTrans(), GetOutTrans())); }

void TQelTimeCardShiftLevel::GetOperationsText(std::string& text) {
  text = definitions::OperationsText(definitions::RequireLog(GetOperations(), "GetOperationsText"));
}

void TQelTimeCardShiftLevel::AddOperation(std::int32_t code, std::string_view text) {
  definitions::LogOperation(definitions::RequireLog(GetOperations(), "AddOperation"), code, text);
}

void TQelTimeCardShiftLevel::AddZoneTag(std::int32_t zone, std::string_view text) {
  definitions::LogOperation(definitions::RequireLog(GetZoneTags(), "AddZoneTag"), zone, text);
}

// ---- the list: access and sums ----

std::shared_ptr<IQelTimeCardShiftLevel> TQelTimeCardShiftLevels::Line(std::int32_t index,
                                                                      const char* operation) const {
  auto line = state_.ItemAs<IQelTimeCardShiftLevel>(index, operation);
  if (!line) throw ERangeError(Format("%s: line %d is empty", operation, index));
  return line;
}

std::shared_ptr<IQelTimeCardShiftLevel> TQelTimeCardShiftLevels::CopyOf(IQelTimeCardShiftLevel& line) const {
  std::shared_ptr<IDataRegistryMultiValue> bag;
  line.AsMultiValue(bag);
  std::shared_ptr<IQelTimeCardShiftLevel> copy;
  GetQelTimeCardShiftLevelObj(copy, bag);
  return copy;
}

double TQelTimeCardShiftLevels::GetFirstInTrans() {
  return GetCount() == 0 ? 0 : Line(0, "GetFirstInTrans")->GetInTrans();
}

double TQelTimeCardShiftLevels::GetLastOutTrans() {
  return GetCount() == 0 ? 0 : Line(GetCount() - 1, "GetLastOutTrans")->GetOutTrans();
}

namespace {

// Sum of Hours of the lines (worked or not, as asked) for which take(line) holds.
template <typename Take>
std::int32_t SumHours(TQelTimeCardShiftLevels& list, bool worked, Take&& take) {
  std::int32_t sum = 0;
  std::shared_ptr<IQelTimeCardShiftLevel> line;
  for (std::int32_t i = 0; i < list.GetCount(); ++i) {
    list.GetItem(i, line);
    if (line && line->GetWorked() == worked && take(*line)) sum += line->GetHours();
  }
  return sum;
}

constexpr auto kAny = [](IQelTimeCardShiftLevel&) { return true; };

}  // namespace

std::int32_t TQelTimeCardShiftLevels::GetWorkedMinutes() { return SumHours(*this, true, kAny); }

std::int32_t TQelTimeCardShiftLevels::GetNonWorkedMinutes() { return SumHours(*this, false, kAny); }

std::int32_t TQelTimeCardShiftLevels::GetWorkedMinutesOfPayDes(std::int32_t payDes) {
  return SumHours(*this, true, [&](IQelTimeCardShiftLevel& l) { return l.GetPayDes() == payDes; });
}

std::int32_t TQelTimeCardShiftLevels::GetWorkedMinutesOfPayDesTags(
    const std::shared_ptr<IQelTaggedContents>& payDesTags) {
  auto& tags = Required(payDesTags, "GetWorkedMinutesOfPayDesTags");
  return SumHours(*this, true, [&](IQelTimeCardShiftLevel& l) { return tags.HasTag(l.GetPayDes()); });
}

std::int32_t TQelTimeCardShiftLevels::GetWorkedMinutesInZone(std::string_view zone) {
  return SumHours(*this, true, [&](IQelTimeCardShiftLevel& l) { return CarriesZone(l, zone); });
}

std::int32_t TQelTimeCardShiftLevels::GetWorkedMinutesOutsideZone(std::string_view zone) {
  return SumHours(*this, true, [&](IQelTimeCardShiftLevel& l) { return !CarriesZone(l, zone); });
}

std::int32_t TQelTimeCardShiftLevels::GetWorkedMinutesInZoneForWorkgroup(std::string_view zone,
                                                                         const TWorkgroupLevels& workgroup) {
  return SumHours(*this, true, [&](IQelTimeCardShiftLevel& l) {
    return CarriesZone(l, zone) && WorkgroupsCompatible(WorkgroupOf(l), workgroup, 7);
  });
}

std::int32_t TQelTimeCardShiftLevels::GetWorkedMinutesForWorkgroup(const TWorkgroupLevels& workgroup) {
  return SumHours(*this, true,
                  [&](IQelTimeCardShiftLevel& l) { return WorkgroupsCompatible(WorkgroupOf(l), workgroup, 7); });
}

std::int32_t TQelTimeCardShiftLevels::GetWorkedMinutesNotForWorkgroup(const TWorkgroupLevels& workgroup) {
  return SumHours(*this, true,
                  [&](IQelTimeCardShiftLevel& l) { return !WorkgroupsCompatible(WorkgroupOf(l), workgroup, 7); });
}

std::int32_t TQelTimeCardShiftLevels::GetWorkedMinutesForWorkgroupSets(
    const std::shared_ptr<IQelWorkgroupSets>& sets) {
  auto& list = Required(sets, "GetWorkedMinutesForWorkgroupSets");
  return SumHours(*this, true, [&](IQelTimeCardShiftLevel& l) {
    std::shared_ptr<IQelWorkgroupSet> found;
    list.FindSetForWorkgroup(WorkgroupOf(l), found);
    return found != nullptr;
  });
}

namespace {

// Calls change(line) on every line carrying the zone text.
template <typename Change>
void ForZone(TQelTimeCardShiftLevels& list, std::string_view zone, Change&& change) {
  std::shared_ptr<IQelTimeCardShiftLevel> line;
  for (std::int32_t i = 0; i < list.GetCount(); ++i) {
    list.GetItem(i, line);
    if (line && CarriesZone(*line, zone)) change(*line);
  }
}

}  // namespace

bool TQelTimeCardShiftLevels::HasZone(std::string_view zone) {
  bool found = false;
  ForZone(*this, zone, [&](IQelTimeCardShiftLevel&) { found = true; });
  return found;
}

void TQelTimeCardShiftLevels::SetRateInZone(std::string_view zone, double rate) {
  ForZone(*this, zone, [&](IQelTimeCardShiftLevel& l) { l.SetRate(rate); });
}

void TQelTimeCardShiftLevels::SetCoreRateInZone(std::string_view zone, double coreRate) {
  ForZone(*this, zone, [&](IQelTimeCardShiftLevel& l) { l.SetCoreRate(coreRate); });
}

void TQelTimeCardShiftLevels::SetPayDesInZone(std::int32_t payDes, std::string_view zone) {
  ForZone(*this, zone, [&](IQelTimeCardShiftLevel& l) { l.SetPayDes(payDes); });
}

// ---- splitting and changing from a line down ----

// The copy is made and both parts are worked out before the list changes, so
// a failure (a bad index, a moment outside the line) leaves the list as it was.
void TQelTimeCardShiftLevels::SplitLineFromHereDownAt(std::int32_t index, double moment) {
  try {
    const auto second = Line(index, "SplitLineFromHereDownAt");
    if (!(moment > second->GetInTrans() && moment < second->GetOutTrans()))
      throw ERangeError(Format("the moment %s lies outside line %d",
                               FormatDateTime("yyyy-mm-dd hh:nn:ss", moment).c_str(), index));
    const auto first = CopyOf(*second);
    first->SetOutTrans(moment);
    first->ComputeHours();
    first->SetAbsEnd(first->GetAbsBegin() + first->GetHours());
    second->SetInTrans(moment);
    second->ComputeHours();
    second->SetAbsBegin(second->GetAbsEnd() - second->GetHours());
    auto& items = state_.Items();
    items.insert(items.begin() + index, first);
  } catch (const std::exception& e) {
    throw Exception(Format("SplitLineFromHereDownAt [%s]", e.what()));
  }
}

void TQelTimeCardShiftLevels::SetWorkedFromHereFor(std::int32_t index, bool worked, std::int32_t minutes) {
  for (std::int32_t i = index; i < GetCount() && minutes > 0; ++i) {
    const auto line = Line(i, "SetWorkedFromHereFor");
    const std::int32_t hours = line->GetHours();
    if (hours == minutes) {
      line->SetWorked(worked);
      return;
    }
    if (minutes < hours) {
      SplitLineFromHereDownAt(i, line->GetInTrans() + Minutes(minutes));
      Line(i, "SetWorkedFromHereFor")->SetWorked(worked);
      return;
    }
    line->SetWorked(worked);
    minutes -= hours;
  }
}

void TQelTimeCardShiftLevels::SetWorkgroupFromHereDown(std::int32_t index,
                                                       const std::shared_ptr<IQelWorkgroupSet>& set) {
  auto& given = Required(set, "SetWorkgroupFromHereDown");
  std::shared_ptr<IDataRegistryMultiValue> bag;
  given.AsMultiValue(bag);
  for (std::int32_t i = std::max(index, 0); i < GetCount(); ++i) {
    const auto line = Line(i, "SetWorkgroupFromHereDown");
    auto own = line->GetWorkgroupSet();
    if (own) {
      own->PopulateFromMultiValue(bag);
    } else {
      GetQelWorkgroupSetObj(own, bag);
      line->SetWorkgroupSet(own);
    }
  }
}

void TQelTimeCardShiftLevels::SetPayDesFromHereDown(std::int32_t index, std::int32_t payDes) {
  for (std::int32_t i = std::max(index, 0); i < GetCount(); ++i) Line(i, "SetPayDesFromHereDown")->SetPayDes(payDes);
}

std::int32_t TQelTimeCardShiftLevels::ExchangePayDes(std::int32_t fromPayDes, std::int32_t toPayDes,
                                                     std::int32_t code, std::string_view text) {
  std::int32_t changed = 0;
  std::shared_ptr<IQelTimeCardShiftLevel> line;
  for (std::int32_t i = 0; i < GetCount(); ++i) {
    GetItem(i, line);
    if (!line || (fromPayDes != 0 && line->GetPayDes() != fromPayDes)) continue;
    line->SetPayDes(toPayDes);
    line->AddOperation(code, text);
    changed += line->GetHours();
  }
  return changed;
}

void TQelTimeCardShiftLevels::AddOperationAt(std::int32_t index, std::int32_t code, std::string_view text) {
  Line(index, "AddOperationAt")->AddOperation(code, text);
}

void TQelTimeCardShiftLevels::AddZoneTagAt(std::int32_t index, std::int32_t zone, std::string_view text) {
  Line(index, "AddZoneTagAt")->AddZoneTag(zone, text);
}

namespace {

// The walk the three Apply operations share: finds the line the moment falls
// in (splitting it when the moment lies inside), makes the change from there
// and logs the operation on that line only.
template <typename Change>
void ApplyAt(TQelTimeCardShiftLevels& list, double moment, std::int32_t code, std::string_view text,
             Change&& change) {
  std::shared_ptr<IQelTimeCardShiftLevel> line;
  for (std::int32_t i = 0; i < list.GetCount(); ++i) {
    list.GetItem(i, line);
    if (!line) continue;
    const std::int32_t position = line->ClassifyTime(moment);
    if (position != 1 && position != 2) continue;
    if (position == 2) {
      list.SplitLineFromHereDownAt(i, moment);
      ++i;
    }
    change(i);
    list.AddOperationAt(i, code, text);
    return;
  }
}

}  // namespace

void TQelTimeCardShiftLevels::ApplyWorkgroupAt(const std::shared_ptr<IQelWorkgroupSet>& set, std::int32_t code,
                                               double moment, std::string_view text) {
  Required(set, "ApplyWorkgroupAt");
  ApplyAt(*this, moment, code, text, [&](std::int32_t i) { SetWorkgroupFromHereDown(i, set); });
}

void TQelTimeCardShiftLevels::ApplyPayDesAt(std::int32_t payDes, std::int32_t code, double moment,
                                            std::string_view text) {
  ApplyAt(*this, moment, code, text, [&](std::int32_t i) { SetPayDesFromHereDown(i, payDes); });
}

void TQelTimeCardShiftLevels::ApplyWorkedAt(bool worked, std::int32_t minutes, double moment, std::int32_t code,
                                            std::string_view text) {
  ApplyAt(*this, moment, code, text, [&](std::int32_t i) { SetWorkedFromHereFor(i, worked, minutes); });
}

// ---- distribution ----

void TQelTimeCardShiftLevels::Distribute(const std::shared_ptr<IQelTimeCardShiftDistribution>& distribution) {
  auto& d = Required(distribution, "Distribute");
  const auto range = d.GetGenRange();
  auto& r = Required(range, "Distribute: the distribution's range");
  const auto contributes = r.GetContributes();
  const std::string zone = d.GetZoneGUID();
  for (std::int32_t i = 0; i < GetCount() && d.GetDistributionRemaining() > 0; ++i) {
    auto line = Line(i, "Distribute");
    const bool qualifies = line->GetWorked() && contributes && contributes->HasTag(line->GetPayDes()) &&
                           (zone.empty() || CarriesZone(*line, zone));
    if (!qualifies) continue;
    d.HoldThresholdState();
    if (!d.ThresholdReached()) d.AddToThresholdCounters(line->GetHours());
    if (!d.ThresholdReached()) continue;
    const std::int32_t threshold = d.GetThreshold();
    if (d.GetThresholdMinCounter() > threshold) {
      SplitLineFromHereDownAt(i, line->GetOutTrans() - Minutes(d.GetThresholdMinCounter() - threshold));
      d.SetThresholdMinCounter(threshold);
      line = Line(i, "Distribute");
    }
    if (d.ThresholdJustReached()) continue;
    const std::int32_t remaining = d.GetDistributionRemaining();
    if (line->GetHours() > remaining) {
      d.AddDistributed(remaining);
      SplitLineFromHereDownAt(i, line->GetInTrans() + Minutes(remaining));
      line = Line(i, "Distribute");
    } else {
      d.AddDistributed(line->GetHours());
    }
    line->SetPayDes(r.GetPayDes());
    line->SetRate(r.ApplyMultiplier(line->GetCoreRate()));
    line->AddOperation(d.GetOperation(), d.GetDescr());
    line->AddZoneTag(d.GetZoneTag(), r.GetGUID());
  }
}

// ---- worked time and lines after the last ----

void TQelTimeCardShiftLevels::MarkAllWorked(std::int32_t code, std::string_view text) {
  std::shared_ptr<IQelTimeCardShiftLevel> line;
  for (std::int32_t i = 0; i < GetCount(); ++i) {
    GetItem(i, line);
    if (!line || line->GetWorked()) continue;
    line->SetWorked(true);
    line->AddOperation(code, text);
  }
}

void TQelTimeCardShiftLevels::AppendNewLine(std::int32_t minutes, std::int32_t code, std::string_view text,
                                            std::shared_ptr<IQelTimeCardShiftLevel>& line) {
  line = nullptr;
  if (GetCount() == 0) return;
  const auto last = Line(GetCount() - 1, "AppendNewLine");
  auto made = CopyOf(*last);
  made->SetInTrans(last->GetOutTrans());
  made->SetAbsBegin(last->GetAbsEnd());
  made->SetOutTrans(made->GetInTrans() + Minutes(minutes));
  made->SetAbsEnd(made->GetAbsBegin() + minutes);
  made->ComputeHours();
  made->AddOperation(code, text);
  state_.Add(made);
  line = std::move(made);
}

void TQelTimeCardShiftLevels::AppendWorkedLine(std::int32_t minutes, std::int32_t code, std::string_view text) {
  std::shared_ptr<IQelTimeCardShiftLevel> line;
  AppendNewLine(minutes, code, text, line);
  if (line) line->SetWorked(true);
}

void TQelTimeCardShiftLevels::AppendAfterLast(const std::shared_ptr<IQelTimeCardShiftLevel>& line) {
  auto& added = Required(line, "AppendAfterLast");
  if (GetCount() == 0) return;
  const auto last = Line(GetCount() - 1, "AppendAfterLast");
  added.SetInTrans(last->GetOutTrans());
  added.SetAbsBegin(last->GetAbsEnd());
  added.SetOutTrans(added.GetInTrans() + Minutes(added.GetHours()));
  added.SetAbsEnd(added.GetAbsBegin() + added.GetHours());
  added.ComputeHours();
  state_.Add(line);
}

void TQelTimeCardShiftLevels::RemoveWorkedFromEnd(std::int32_t minutes, std::int32_t code, std::string_view text) {
  for (std::int32_t i = GetCount() - 1; i >= 0 && minutes > 0; --i) {
    const auto line = Line(i, "RemoveWorkedFromEnd");
    if (!line->GetWorked()) continue;
    if (line->GetHours() > minutes) {
      SplitLineFromHereDownAt(i, line->GetOutTrans() - Minutes(minutes));
      line->SetWorked(false);  // the second part, now at i + 1
      line->AddOperation(code, text);
      return;
    }
    line->SetWorked(false);
    line->AddOperation(code, text);
    minutes -= line->GetHours();
  }
}

// ---- zones ----

// Every line of the shift is visited, however many the splits make (the walk
// is bounded by the line count, not by a number of passes).
void TQelTimeCardShiftLevels::RegisterZone(std::int32_t zone, std::string_view zoneText, double start, double end,
                                           std::int32_t code, std::string_view text,
                                           std::shared_ptr<IInterface>& reference) {
  (void)reference;  // kept as the caller passed it
  if (TraceEnabled()) {
    DebugOut(Format("TQelTimeCardShiftLevels.RegisterZone %s to %s Op:%d",
                    FormatDateTime("mm-dd hh:nn", start).c_str(), FormatDateTime("mm-dd hh:nn", end).c_str(), code));
  }
  const auto tag = [&](std::int32_t i) {
    AddOperationAt(i, code, text);
    AddZoneTagAt(i, zone, zoneText);
  };
  for (std::int32_t i = 0; i < GetCount(); ++i) {
    const auto line = Line(i, "RegisterZone");
    switch (line->ClassifyInterval(start, end)) {
      case 3:
      case 5:
        tag(i);
        break;
      case 1:
        SplitLineFromHereDownAt(i, end);
        tag(i);
        break;
      case 2: {
        // A zone that starts in the line's first moment or ends at its end
        // needs only one cut (or none).
        if (start > line->GetInTrans()) {
          SplitLineFromHereDownAt(i, start);
          ++i;
        }
        if (end < Line(i, "RegisterZone")->GetOutTrans()) SplitLineFromHereDownAt(i, end);
        tag(i);
        break;
      }
      case 4:
        SplitLineFromHereDownAt(i, start);
        ++i;
        tag(i);
        break;
      default:
        break;
    }
  }
}

// ---- the distribution counter ----

void TQelTimeCardShiftDistribution::Reset() {
  SetThresholdMinCounter(0);
  SetThresholdMaxCounter(0);
  SetDistributedAmount(0);
  const auto range = GetGenRange();
  SetDistributionRemaining(range ? range->GetValTo() - range->GetValFrom() : 0);
}

void TQelTimeCardShiftDistribution::HoldThresholdState() { SetHeldThresholdState(ThresholdReached()); }

bool TQelTimeCardShiftDistribution::ThresholdJustReached() {
  return ThresholdReached() && ThresholdReached() != GetHeldThresholdState();
}

bool TQelTimeCardShiftDistribution::ThresholdReached() { return GetThresholdMinCounter() >= GetThreshold(); }

std::int32_t TQelTimeCardShiftDistribution::GetThreshold() {
  const auto range = GetGenRange();
  return range ? range->GetValFrom() : 0;
}

void TQelTimeCardShiftDistribution::AddDistributed(std::int32_t minutes) {
  SetDistributionRemaining(GetDistributionRemaining() - minutes);
  SetDistributedAmount(GetDistributedAmount() + minutes);
}

void TQelTimeCardShiftDistribution::AddToThresholdCounters(std::int32_t minutes) {
  SetThresholdMinCounter(GetThresholdMinCounter() + minutes);
  SetThresholdMaxCounter(GetThresholdMaxCounter() + minutes);
}

}  // namespace korvane
