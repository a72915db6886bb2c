#include "engine/definitions/copies.h"

#include <cstdint>
#include <vector>

#include "engine/definitions/day_records_intf.h"
#include "engine/definitions/schedules_intf.h"
#include "engine/definitions/shift_events_intf.h"
#include "engine/definitions/sup_edits_intf.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "settings/multi_value.h"
#include "settings/registry_errors.h"
#include "system/config/workgroup_sets_intf.h"

namespace korvane::definitions {

namespace {

// A new bag read back from the saved image of the given one; an empty bag
// (and a trace line) when the image cannot be made or does not load.
std::shared_ptr<IDataRegistryMultiValue> CopyOfBag(IDataRegistryMultiValue& bag) {
  std::uint32_t size = 0;
  bag.SaveCompressed(nullptr, 0, &size);
  std::vector<std::uint8_t> image(size);
  std::uint32_t written = 0;
  std::uint32_t code = 0;
  std::shared_ptr<IDataRegistryMultiValue> copy;
  if (size != 0 && (!bag.SaveCompressed(image.data(), size, &written) || written != size)) {
    code = bag.GetLastError() ? bag.GetLastError() : HDERR_UNEXPECTED;
  } else {
    code = GetRegistryMultiValue(image.data(), size, copy);
  }
  if (code == HDERR_SUCCESS && copy) return copy;
  DebugOut(Format("GetRegistryMultiValue Error (%.8x).", code));
  std::shared_ptr<IDataRegistryMultiValue> empty;
  GetRegistryMultiValue(nullptr, 0, empty);
  return empty;
}

void CopyWorkgroup(const std::shared_ptr<IQelWorkgroupSet>& from, const std::shared_ptr<IQelWorkgroupSet>& to) {
  if (from && to) to->SetWorkgroup(from->GetWorkgroup());
}

}  // namespace

std::shared_ptr<IQelTimeCardNote> CloneTimeCardNote(IQelTimeCardNote& source) {
  std::shared_ptr<IQelTimeCardNote> copy;
  GetQelTimeCardNoteObj(copy, nullptr);
  copy->SetRefDate(source.GetRefDate());
  copy->SetMemoType(source.GetMemoType());
  copy->SetMemoText(source.GetMemoText());
  copy->SetCategory(source.GetCategory());
  return copy;
}

std::shared_ptr<IQelTimeCardDailyTrigger> CloneTimeCardDailyTrigger(IQelTimeCardDailyTrigger& source) {
  std::shared_ptr<IQelTimeCardDailyTrigger> copy;
  GetQelTimeCardDailyTriggerObj(copy, nullptr);
  copy->SetEventDate(source.GetEventDate());
  copy->SetOccurred(source.GetOccurred());
  copy->SetTriggerType(source.GetTriggerType());
  copy->SetResultCode(source.GetResultCode());
  copy->SetFrequency(source.GetFrequency());
  copy->SetDetails(source.GetDetails());
  copy->SetDescr(source.GetDescr());
  copy->SetGUID(source.GetGUID());
  copy->SetPresent(source.GetPresent());
  const auto userData = source.GetUserData();
  copy->SetUserData(userData ? CopyOfBag(*userData) : nullptr);
  return copy;
}

std::shared_ptr<IQelTimeCardNotifCond> CloneTimeCardNotifCond(IQelTimeCardNotifCond& source) {
  std::shared_ptr<IQelTimeCardNotifCond> copy;
  GetQelTimeCardNotifCondObj(copy, nullptr);
  copy->SetEventDate(source.GetEventDate());
  copy->SetProjTime(source.GetProjTime());
  copy->SetCondition(source.GetCondition());
  copy->SetSource(source.GetSource());
  copy->SetAddressed(source.GetAddressed());
  copy->SetAddressedBy(source.GetAddressedBy());
  copy->SetAddressedOn(source.GetAddressedOn());
  copy->SetComments(source.GetComments());
  copy->SetCancelBy(source.GetCancelBy());
  copy->SetCancel(source.GetCancel());
  copy->SetCancelOn(source.GetCancelOn());
  return copy;
}

std::shared_ptr<IQelTimeCardSupEdit> CloneTimeCardSupEdit(IQelTimeCardSupEdit& source) {
  std::shared_ptr<IQelTimeCardSupEdit> copy;
  GetQelTimeCardSupEditObj(copy, nullptr);
  copy->SetUniqueID(source.GetUniqueID());
  copy->SetFileKey(source.GetFileKey());
  copy->SetEffDate(source.GetEffDate());
  copy->SetEffTime(source.GetEffTime());
  copy->SetEditTimeStamp(source.GetEditTimeStamp());
  copy->SetHours(source.GetHours());
  copy->SetRate(source.GetRate());
  copy->SetEditDollars(source.GetEditDollars());
  copy->SetEditType(source.GetEditType());
  copy->SetClkSup(source.GetClkSup());
  copy->SetSiteID(source.GetSiteID());
  copy->SetPrevPayDesID(source.GetPrevPayDesID());
  copy->SetPayDesID(source.GetPayDesID());
  CopyWorkgroup(source.GetEditWG(), copy->GetEditWG());
  CopyWorkgroup(source.GetPrevWG(), copy->GetPrevWG());
  copy->SetAccountCode(source.GetAccountCode());
  copy->SetReasonCodeID(source.GetReasonCodeID());
  copy->SetCancel(source.GetCancel());
  copy->SetCancelTimeStamp(source.GetCancelTimeStamp());
  copy->SetCancelBy(source.GetCancelBy());
  copy->SetPrevEffDate(source.GetPrevEffDate());
  copy->SetPrevEffTime(source.GetPrevEffTime());
  copy->SetShiftGUID(source.GetShiftGUID());
  copy->SetDop(source.GetDop());
  copy->SetDescr(source.GetDescr());
  return copy;
}

std::shared_ptr<IQelTimeCardSchedule> CloneTimeCardSchedule(IQelTimeCardSchedule& source) {
  std::shared_ptr<IQelTimeCardSchedule> copy;
  GetQelTimeCardScheduleObj(copy, nullptr);
  copy->SetSchStart(source.GetSchStart());
  copy->SetSchEnd(source.GetSchEnd());
  copy->SetSchDate(source.GetSchDate());
  copy->SetRefDate(source.GetRefDate());
  copy->SetDop(source.GetDop());
  copy->SetDopIn(source.GetDopIn());
  copy->SetDopOut(source.GetDopOut());
  copy->SetSchType(source.GetSchType());
  copy->SetSchHours(source.GetSchHours());
  copy->SetSchBen(source.GetSchBen());
  copy->SetPattern(source.GetPattern());
  copy->SetSchStyle(source.GetSchStyle());
  copy->SetSchRate(source.GetSchRate());
  CopyWorkgroup(source.GetWorkgroupSet(), copy->GetWorkgroupSet());
  copy->SetWorked(source.GetWorked());
  copy->SetSchPresent(source.GetSchPresent());
  copy->SetShfAssigned(source.GetShfAssigned());
  copy->SetFlexStartStopAssigned(source.GetFlexStartStopAssigned());
  copy->SetGUID(source.GetGUID());
  copy->SetShiftGUID(source.GetShiftGUID());
  copy->SetIcon(source.GetIcon());
  return copy;
}

}  // namespace korvane::definitions
