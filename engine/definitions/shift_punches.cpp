#include "engine/definitions/shift_punches_classes.h"

#include <cmath>

#include "database/tables/emp_transactions_intf.h"
#include "engine/definitions/operations.h"
#include "foundation/core/exception.h"
#include "foundation/time/date_helpers.h"
#include "system/config/list_search.h"
#include "system/config/rounding_rules_intf.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/workgroup_sets_intf.h"

namespace korvane {

using definitions::Required;

// ---- exceptions ----

void TQelTimeCardShiftExceptions::AddNewShiftException(std::int32_t shiftException, std::int32_t histException,
                                                       double date, std::int32_t dop, std::int32_t minutes,
                                                       const std::shared_ptr<IQelWorkgroupSet>& set,
                                                       std::int32_t supCode) {
  std::shared_ptr<IDataRegistryMultiValue> bag;
  Required(set, "AddNewShiftException").AsMultiValue(bag);
  config::AppendNew<IQelTimeCardShiftException>(*this, "TimeCardShiftException", [&](IQelTimeCardShiftException& e) {
    e.SetShiftException(shiftException);
    e.SetHistException(histException);
    e.SetDate(date);
    e.SetDop(dop);
    e.SetHours(minutes);
    e.SetSupCode(supCode);
    e.GetWorkgroupSet()->PopulateFromMultiValue(bag);
  });
}

std::int32_t TQelTimeCardShiftExceptions::IndexOfShiftException(std::int32_t number) {
  return config::IndexWhere<IQelTimeCardShiftException>(
      *this, [&](IQelTimeCardShiftException& e) { return e.GetShiftException() == number; });
}

void TQelTimeCardShiftExceptions::FindShiftException(std::int32_t number,
                                                     std::shared_ptr<IQelTimeCardShiftException>& item) {
  item = config::FirstWhere<IQelTimeCardShiftException>(
      *this, [&](IQelTimeCardShiftException& e) { return e.GetShiftException() == number; });
}

std::int32_t TQelTimeCardShiftExceptions::IndexOfHistException(std::int32_t number) {
  return config::IndexWhere<IQelTimeCardShiftException>(
      *this, [&](IQelTimeCardShiftException& e) { return e.GetHistException() == number; });
}

void TQelTimeCardShiftExceptions::FindHistException(std::int32_t number,
                                                    std::shared_ptr<IQelTimeCardShiftException>& item) {
  item = config::FirstWhere<IQelTimeCardShiftException>(
      *this, [&](IQelTimeCardShiftException& e) { return e.GetHistException() == number; });
}

std::int32_t TQelTimeCardShiftExceptions::GetTotalMinutes() {
  std::int32_t sum = 0;
  config::ForEach<IQelTimeCardShiftException>(*this, [&](IQelTimeCardShiftException& e) { sum += e.GetHours(); });
  return sum;
}

bool TQelTimeCardShiftExceptions::HasShiftException(std::int32_t number) { return IndexOfShiftException(number) >= 0; }
bool TQelTimeCardShiftExceptions::HasHistException(std::int32_t number) { return IndexOfHistException(number) >= 0; }

bool TQelTimeCardShiftExceptions::HasShiftExceptionInDopRange(std::int32_t number, std::int32_t firstDop,
                                                              std::int32_t lastDop) {
  return config::IndexWhere<IQelTimeCardShiftException>(*this, [&](IQelTimeCardShiftException& e) {
           return e.GetShiftException() == number && firstDop <= e.GetDop() && e.GetDop() <= lastDop;
         }) >= 0;
}

std::int32_t TQelTimeCardShiftExceptions::GetMinutesOfHistExceptionTags(
    const std::shared_ptr<IQelTaggedContents>& tags) {
  auto& list = Required(tags, "GetMinutesOfHistExceptionTags");
  std::int32_t sum = 0;
  config::ForEach<IQelTimeCardShiftException>(*this, [&](IQelTimeCardShiftException& e) {
    if (list.HasTag(e.GetHistException())) sum += e.GetHours();
  });
  return sum;
}

// ---- transactions ----

double TQelTimeCardShiftTransaction::GetLocalTimeStamp() {
  const double stamp = GetTimeStamp();
  const std::int32_t offset = GetTZOffset();
  if (offset == 0) return stamp;
  int hour, minute, second, msec;
  DecodeTime(stamp, hour, minute, second, msec);
  const std::int64_t shifted = static_cast<std::int64_t>(hour) - offset;
  const double day = std::trunc(stamp) + (shifted < 0 ? -1 : shifted > 23 ? 1 : 0);
  TDateTime time = 0;
  const std::int64_t local = shifted < 0 ? shifted + 24 : shifted > 23 ? shifted - 24 : shifted;
  if (local < 0 || local > 23 || !TryEncodeTime(static_cast<int>(local), minute, second, msec, time)) return day;
  return day + time;
}

void TQelTimeCardShiftTransaction::RoundTimeStamp(const std::shared_ptr<IQelRoundingZoneRule>& rule) {
  SetTimeStamp(Required(rule, "RoundTimeStamp").RoundDateTime(GetTimeStamp()));
}

bool TQelTimeCardShiftTransaction::HasTypeFlag100() { return (GetTransType() & 0x100) != 0; }
bool TQelTimeCardShiftTransaction::HasTypeFlag200() { return (GetTransType() & 0x200) != 0; }

void TQelTimeCardShiftTransactions::Add(const std::shared_ptr<IQelTimeCardShiftTransaction>& item,
                                        std::shared_ptr<IQelTimeCardShiftTransaction>& added) {
  auto& transaction = Required(item, "Add");
  std::shared_ptr<IQelTimeCardShiftTransaction> last;
  GetLast(last);
  transaction.SetDiffMins(last ? MinutesBetween(transaction.GetTimeStamp(), last->GetTimeStamp()) : 0);
  state_.Add(item);
  added = item;
}

// The stored minutes since the previous punch are worked out again, as if
// each item had been added in turn.
void TQelTimeCardShiftTransactions::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>&) {
  auto items = state_.Items();
  state_.SetCount(0);
  std::shared_ptr<IQelTimeCardShiftTransaction> added;
  for (const auto& item : items) Add(std::dynamic_pointer_cast<IQelTimeCardShiftTransaction>(item), added);
}

void TQelTimeCardShiftTransactions::AfterStore(IDataRegistryMultiValue&) const {}

namespace {

void NewTransaction(TQelTimeCardShiftTransactions& list, double stamp, std::int32_t type, std::int32_t station,
                    std::shared_ptr<IQelTimeCardShiftTransaction>& item) {
  list.CreateItem(nullptr, item);
  item->SetTimeStamp(stamp);
  item->SetTransType(type);
  item->SetStation(station);
  item->SetPunStyle(type & 255);
  item->SetPunAlignStyle(type & 1792);
  std::shared_ptr<IQelTimeCardShiftTransaction> added;
  list.Add(item, added);
}

}  // namespace

void TQelTimeCardShiftTransactions::AddFromEmpTransEntry(const std::shared_ptr<IQelEmpTransEntry>& row,
                                                         std::shared_ptr<IQelTimeCardShiftTransaction>& item) {
  auto& entry = Required(row, "AddFromEmpTransEntry");
  NewTransaction(*this, entry.GetDtTmStamp(), entry.GetTransType(), entry.GetStation(), item);
}

void TQelTimeCardShiftTransactions::AddNewTransaction(std::int32_t transType,
                                                      std::shared_ptr<IQelTimeCardShiftTransaction>& item,
                                                      double timeStamp) {
  NewTransaction(*this, timeStamp, transType, 0, item);
}

void TQelTimeCardShiftTransactions::GetFirst(std::shared_ptr<IQelTimeCardShiftTransaction>& item) {
  item = GetCount() == 0 ? nullptr : state_.ItemAs<IQelTimeCardShiftTransaction>(0, "GetFirst");
}

void TQelTimeCardShiftTransactions::GetLast(std::shared_ptr<IQelTimeCardShiftTransaction>& item) {
  item = GetCount() == 0 ? nullptr : state_.ItemAs<IQelTimeCardShiftTransaction>(GetCount() - 1, "GetLast");
}

void TQelTimeCardShiftTransactions::SortByTimeStamp() {
  auto& items = state_.Items();
  const auto stamp = [](const std::shared_ptr<IQelConfigObject>& o) {
    const auto t = std::dynamic_pointer_cast<IQelTimeCardShiftTransaction>(o);
    return t ? t->GetTimeStamp() : 0.0;
  };
  std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) { return stamp(a) < stamp(b); });
}

std::int32_t TQelTimeCardShiftTransactions::CountInRange(double from, double to) {
  return config::CountWhere<IQelTimeCardShiftTransaction>(*this, [&](IQelTimeCardShiftTransaction& t) {
    return from <= t.GetTimeStamp() && t.GetTimeStamp() <= to;
  });
}

void TQelTimeCardShiftTransactions::DeleteInRange(double from, double to) {
  std::shared_ptr<IQelTimeCardShiftTransaction> item;
  for (std::int32_t i = GetCount() - 1; i >= 0; --i) {
    GetItem(i, item);
    if (item && from <= item->GetTimeStamp() && item->GetTimeStamp() <= to) Delete(i);
  }
}

}  // namespace korvane
