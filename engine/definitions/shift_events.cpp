#include "engine/definitions/shift_events_classes.h"

#include <algorithm>
#include <cmath>

#include "engine/definitions/operations.h"
#include "foundation/core/guid.h"
#include "foundation/time/date_helpers.h"
#include "system/config/list_search.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/workgroup_sets_intf.h"

namespace korvane {

using definitions::LogOn;
using definitions::OperationsTextOf;

// ---- breaks ----

void TQelTimeCardBreakEvent::ComputeDiffMins() { SetDiffMins(MinutesBetween(GetActBrkOut(), GetActBrkIn())); }
void TQelTimeCardBreakEvent::ComputeHours() { SetHours(MinutesBetween(GetRndBrkOut(), GetRndBrkIn())); }
void TQelTimeCardBreakEvent::ComputeRndBrkIn() { SetRndBrkIn(GetRndBrkOut() + MinutesToDateTime(GetHours())); }

void TQelTimeCardBreakEvent::SetNWrk(double position, std::int32_t hours) {
  SetNWrkPos(position);
  SetNWrkHours(hours);
}

void TQelTimeCardBreakEvent::GetOperationsText(std::string& text) { OperationsTextOf(*this, text); }

void TQelTimeCardBreakEvents::AddNewBreak(double breakOut, double breakIn,
                                          std::shared_ptr<IQelTimeCardBreakEvent>& item) {
  item = config::AppendNew<IQelTimeCardBreakEvent>(*this, "TimeCardBreakEvent", [&](IQelTimeCardBreakEvent& b) {
    b.SetActBrkOut(breakOut);
    b.SetActBrkIn(breakIn);
    b.ComputeDiffMins();
    b.SetRndBrkOut(breakOut);
    b.SetRndBrkIn(breakIn);
    b.ComputeHours();
  });
}

void TQelTimeCardBreakEvents::MarkLongestBreak(std::int32_t assumeToBe) {
  std::shared_ptr<IQelTimeCardBreakEvent> longest;
  std::int32_t most = -1;
  std::shared_ptr<IQelTimeCardBreakEvent> item;
  for (std::int32_t i = 0; i < GetCount(); ++i) {
    GetItem(i, item);
    if (item && item->GetHours() > most) {
      most = item->GetHours();
      longest = item;
    }
  }
  if (longest) longest->SetAssumeToBe(assumeToBe);
}

std::int32_t TQelTimeCardBreakEvents::CountAssumedAs(std::int32_t assumeToBe) {
  return config::CountWhere<IQelTimeCardBreakEvent>(
      *this, [&](IQelTimeCardBreakEvent& b) { return b.GetAssumeToBe() == assumeToBe; });
}

std::int32_t TQelTimeCardBreakEvents::CountTreatedAs(std::int32_t treatedAs) {
  return config::CountWhere<IQelTimeCardBreakEvent>(
      *this, [&](IQelTimeCardBreakEvent& b) { return b.GetTreatedAs() == treatedAs; });
}

std::int32_t TQelTimeCardBreakEvents::SumHoursTreatedAs(std::int32_t treatedAs) {
  std::int32_t sum = 0;
  config::ForEach<IQelTimeCardBreakEvent>(*this, [&](IQelTimeCardBreakEvent& b) {
    if (b.GetTreatedAs() == treatedAs) sum += b.GetHours();
  });
  return sum;
}

void TQelTimeCardBreakEvents::SortByHoursDescending() {
  auto& items = state_.Items();
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    const auto hours = [](const std::shared_ptr<IQelConfigObject>& o) {
      const auto item = std::dynamic_pointer_cast<IQelTimeCardBreakEvent>(o);
      return item ? item->GetHours() : 0;
    };
    return hours(a) > hours(b);
  });
}

std::int32_t TQelTimeCardBreakEvents::GetTotalHours() {
  std::int32_t sum = 0;
  config::ForEach<IQelTimeCardBreakEvent>(*this, [&](IQelTimeCardBreakEvent& b) { sum += b.GetHours(); });
  return sum;
}

void TQelTimeCardBreakEvents::AddToBank(std::int32_t minutes) { SetBankAvail(GetBankAvail() + minutes); }

std::int32_t TQelTimeCardBreakEvents::UseBank(std::int32_t minutes) {
  if (minutes <= GetBankAvail()) {
    SetBankAvail(GetBankAvail() - minutes);
    return 0;
  }
  const std::int32_t short_ = minutes - GetBankAvail();
  SetBankAvail(0);
  return short_;
}

void TQelTimeCardBreakEvents::GetNthTreatedAs(std::int32_t n, std::int32_t treatedAs,
                                              std::shared_ptr<IQelTimeCardBreakEvent>& item) {
  std::int32_t seen = 0;
  item = config::FirstWhere<IQelTimeCardBreakEvent>(
      *this, [&](IQelTimeCardBreakEvent& b) { return b.GetTreatedAs() == treatedAs && seen++ == n; });
}

// ---- non-worked time and payments ----

void TQelTimeCardNWrkEvent::GetOperationsText(std::string& text) { OperationsTextOf(*this, text); }

void TQelTimeCardNWrkEvents::AddNewNWrkEvent(std::int32_t tag, std::int32_t hours, double timePosOut,
                                             std::int32_t operation, std::string_view info,
                                             std::shared_ptr<IQelTimeCardNWrkEvent>& item) {
  item = config::AppendNew<IQelTimeCardNWrkEvent>(*this, "TimeCardNWrkEvent", [&](IQelTimeCardNWrkEvent& e) {
    e.SetNWrkTag(tag);
    e.SetTimePosOut(timePosOut);
    e.SetHours(hours);
    e.SetTimePosIn(timePosOut + MinutesToDateTime(hours));
    LogOn(e, operation, info);
  });
}

void TQelTimeCardNWrkEvents::FindNWrkEventByTag(std::int32_t tag, std::shared_ptr<IQelTimeCardNWrkEvent>& item) {
  item = config::FirstWhere<IQelTimeCardNWrkEvent>(*this, [&](IQelTimeCardNWrkEvent& e) { return e.GetNWrkTag() == tag; });
}

void TQelTimeCardNWrkPayment::GetOperationsText(std::string& text) { OperationsTextOf(*this, text); }

void TQelTimeCardNWrkPayments::AddNewPayment(std::int32_t payDes, std::int32_t hours, double rate, double dollars,
                                             const TWorkgroupLevels& workgroup, std::int32_t operation,
                                             std::string_view info, std::shared_ptr<IQelTimeCardNWrkPayment>& item) {
  item = config::AppendNew<IQelTimeCardNWrkPayment>(*this, "TimeCardNWrkPayment", [&](IQelTimeCardNWrkPayment& p) {
    p.SetPayDes(payDes);
    p.SetHours(hours);
    p.SetRate(rate);
    p.SetDollars(dollars);
    p.GetWorkgroupSet()->SetWorkgroup(workgroup);
    LogOn(p, operation, info);
  });
}

void TQelTimeCardNWrkPayments::AddNewDatedPayment(std::int32_t dop, std::int32_t payDes, double date,
                                                  std::int32_t hours, double rate, double dollars,
                                                  const TWorkgroupLevels& workgroup, std::int32_t operation,
                                                  std::string_view info,
                                                  std::shared_ptr<IQelTimeCardNWrkPayment>& item) {
  AddNewPayment(payDes, hours, rate, dollars, workgroup, operation, info, item);
  item->SetDate(date);
  item->SetDop(dop);
}

// ---- zone events and transfers ----

void TQelTimeCardZoneEvent::GetOperationsText(std::string& text) { OperationsTextOf(*this, text); }

std::int32_t TQelTimeCardZoneEvents::IndexOfGUID(std::string_view guid) {
  return config::IndexWhere<IQelTimeCardZoneEvent>(*this, [&](IQelTimeCardZoneEvent& e) { return e.GetGUID() == guid; });
}

void TQelTimeCardZoneEvents::FindZoneEventByGUID(std::string_view guid, std::shared_ptr<IQelTimeCardZoneEvent>& item) {
  item = config::FirstWhere<IQelTimeCardZoneEvent>(*this, [&](IQelTimeCardZoneEvent& e) { return e.GetGUID() == guid; });
}

std::int32_t TQelTimeCardZoneEvents::IndexOfOwnerGUID(std::string_view ownerGuid) {
  return config::IndexWhere<IQelTimeCardZoneEvent>(
      *this, [&](IQelTimeCardZoneEvent& e) { return e.GetOwnerGUID() == ownerGuid; });
}

void TQelTimeCardZoneEvents::FindZoneEventByOwnerGUID(std::string_view ownerGuid,
                                                      std::shared_ptr<IQelTimeCardZoneEvent>& item) {
  item = config::FirstWhere<IQelTimeCardZoneEvent>(
      *this, [&](IQelTimeCardZoneEvent& e) { return e.GetOwnerGUID() == ownerGuid; });
}

// The operation is not recorded here: the caller settles whether it belongs
// in the event's log.
void TQelTimeCardZoneEvents::AddNewZoneEvent(std::int32_t zoneTag, std::string_view ownerGuid, double zoneBegin,
                                             double zoneEnd, std::int32_t operation, std::string_view info,
                                             std::shared_ptr<IQelTimeCardZoneEvent>& item) {
  (void)operation;
  (void)info;
  item = config::AppendNew<IQelTimeCardZoneEvent>(*this, "TimeCardZoneEvent", [&](IQelTimeCardZoneEvent& e) {
    e.SetZoneTag(zoneTag);
    e.SetOwnerGUID(ownerGuid);
    e.SetZoneBegin(zoneBegin);
    e.SetZoneEnd(zoneEnd);
    e.SetHours(MinutesBetween(zoneBegin, zoneEnd));
  });
}

void TQelTimeCardPDXferEvent::GetOperationsText(std::string& text) { OperationsTextOf(*this, text); }

void TQelTimeCardPDXferEvents::AddNewPDXferEvent(std::int32_t payDes, std::int32_t hours, double timePosOut,
                                                 std::shared_ptr<IQelTimeCardPDXferEvent>& item) {
  item = config::AppendNew<IQelTimeCardPDXferEvent>(*this, "TimeCardPDXferEvent", [&](IQelTimeCardPDXferEvent& e) {
    e.SetPayDes(payDes);
    e.SetHours(hours);
    e.SetTimePosOut(timePosOut);
    e.SetTimePosIn(timePosOut + MinutesToDateTime(hours));
  });
}

// ---- calculation areas ----

void TQelTimeCardCalcArea::GetOperationsText(std::string& text) { OperationsTextOf(*this, text); }

void TQelTimeCardCalcAreas::AddNewCalcArea(std::int32_t zoneTag, std::string_view ownerGuid, double zoneBegin,
                                           double zoneEnd, std::int32_t operation, std::string_view info,
                                           std::shared_ptr<IQelTimeCardCalcArea>& item) {
  item = config::AppendNew<IQelTimeCardCalcArea>(*this, "TimeCardCalcArea", [&](IQelTimeCardCalcArea& a) {
    a.SetZoneBegin(zoneBegin);
    a.SetZoneEnd(zoneEnd);
    a.SetZoneTag(zoneTag);
    a.SetOwnerGUID(ownerGuid);
    a.SetGUID(Guid::New().ToString());
    LogOn(a, operation, info);
  });
}

void TQelTimeCardCalcAreas::GetAreasOfZoneTag(std::int32_t zoneTag, std::shared_ptr<IQelTimeCardCalcAreas>& areas) {
  GetQelTimeCardCalcAreasObj(areas, nullptr);
  std::shared_ptr<IQelTimeCardCalcArea> item, added;
  for (std::int32_t i = 0; i < GetCount(); ++i) {
    GetItem(i, item);
    if (item && item->GetZoneTag() == zoneTag) areas->Add(item, added);
  }
}

// ---- shift styles ----

namespace {

template <typename Match>
std::int32_t StyleIndex(TQelTimeCardShiftStyles& list, Match&& match) {
  return config::IndexWhere<IQelTimeCardShiftStyle>(list, match);
}

}  // namespace

std::int32_t TQelTimeCardShiftStyles::IndexOfStyleID(std::int32_t styleId) {
  return StyleIndex(*this, [&](IQelTimeCardShiftStyle& s) { return s.GetStyleID() == styleId; });
}

std::int32_t TQelTimeCardShiftStyles::IndexOfLegacyID(std::int32_t legacyId) {
  return StyleIndex(*this, [&](IQelTimeCardShiftStyle& s) { return s.GetLegacyID() == legacyId; });
}

std::int32_t TQelTimeCardShiftStyles::IndexOfLegacyIDItem(std::int32_t legacyId, std::int32_t itemData) {
  return StyleIndex(*this, [&](IQelTimeCardShiftStyle& s) {
    return s.GetLegacyID() == legacyId && s.GetStyleItemData() == itemData;
  });
}

std::int32_t TQelTimeCardShiftStyles::IndexOfStyleIDItem(std::int32_t styleId, std::int32_t itemData) {
  return StyleIndex(*this, [&](IQelTimeCardShiftStyle& s) {
    return s.GetStyleID() == styleId && s.GetStyleItemData() == itemData;
  });
}

std::int32_t TQelTimeCardShiftStyles::IndexOfGUID(std::string_view guid) {
  return StyleIndex(*this, [&](IQelTimeCardShiftStyle& s) { return s.GetGUID() == guid; });
}

void TQelTimeCardShiftStyles::FindShiftStyleByGUID(std::string_view guid, std::shared_ptr<IQelTimeCardShiftStyle>& item) {
  item = config::FirstWhere<IQelTimeCardShiftStyle>(*this, [&](IQelTimeCardShiftStyle& s) { return s.GetGUID() == guid; });
}

std::int32_t TQelTimeCardShiftStyles::IndexOfOwnerGUID(std::string_view ownerGuid) {
  return StyleIndex(*this, [&](IQelTimeCardShiftStyle& s) { return s.GetOwnerGUID() == ownerGuid; });
}

void TQelTimeCardShiftStyles::FindShiftStyleByOwnerGUID(std::string_view ownerGuid,
                                                        std::shared_ptr<IQelTimeCardShiftStyle>& item) {
  item = config::FirstWhere<IQelTimeCardShiftStyle>(
      *this, [&](IQelTimeCardShiftStyle& s) { return s.GetOwnerGUID() == ownerGuid; });
}

bool TQelTimeCardShiftStyles::HasStyleID(std::int32_t styleId) { return IndexOfStyleID(styleId) >= 0; }
bool TQelTimeCardShiftStyles::HasLegacyID(std::int32_t legacyId) { return IndexOfLegacyID(legacyId) >= 0; }
bool TQelTimeCardShiftStyles::HasOwnerGUID(std::string_view ownerGuid) { return IndexOfOwnerGUID(ownerGuid) >= 0; }

bool TQelTimeCardShiftStyles::HasStyleIDItem(std::int32_t styleId, std::int32_t itemData) {
  return IndexOfStyleIDItem(styleId, itemData) >= 0;
}

bool TQelTimeCardShiftStyles::HasLegacyIDItem(std::int32_t legacyId, std::int32_t itemData) {
  return IndexOfLegacyIDItem(legacyId, itemData) >= 0;
}

namespace {

// Whether the style entry of a tagged content (tag: style number, whole part
// of the date: item value) is present.
bool HasStyleOf(TQelTimeCardShiftStyles& list, IQelTaggedContent& entry) {
  return list.HasStyleIDItem(entry.GetTag(), static_cast<std::int32_t>(std::trunc(entry.GetDate())));
}

}  // namespace

bool TQelTimeCardShiftStyles::MatchesAll(const std::shared_ptr<IQelTaggedContents>& styles) {
  if (!styles) return true;
  return config::IndexWhere<IQelTaggedContent>(*styles, [&](IQelTaggedContent& e) { return !HasStyleOf(*this, e); }) < 0;
}

bool TQelTimeCardShiftStyles::MatchesAny(const std::shared_ptr<IQelTaggedContents>& styles) {
  if (!styles) return false;
  return config::IndexWhere<IQelTaggedContent>(*styles, [&](IQelTaggedContent& e) { return HasStyleOf(*this, e); }) >= 0;
}

void TQelTimeCardShiftStyles::AddNewStyle(std::int32_t styleId, std::int32_t itemData, std::string_view ownerGuid,
                                          std::int32_t legacyId, std::shared_ptr<IQelTimeCardShiftStyle>& item) {
  item = config::AppendNew<IQelTimeCardShiftStyle>(*this, "TimeCardShiftStyle", [&](IQelTimeCardShiftStyle& s) {
    s.SetStyleID(styleId);
    s.SetOwnerGUID(ownerGuid);
    s.SetStyleItemData(itemData);
    s.SetLegacyID(legacyId);
  });
}

}  // namespace korvane
