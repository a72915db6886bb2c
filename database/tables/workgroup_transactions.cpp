// WORKGROUPTRANS: an employee's rows of a range and the set-difference save.
#include "database/tables/workgroup_transactions.h"

#include <memory>
#include <string>

#include "database/base_list.h"
#include "database/tables/typed_ops.h"
#include "database/tables/typed_values.h"
#include "foundation/workgroups/workgroup.h"

namespace korvane {

bool TQelWGTransEntry::IsSameAs(IQelWGTransEntry& other) {
  if (GetFILEKEY() != other.GetFILEKEY() || !typed::IsSameDay(GetEVENTDATE(), other.GetEVENTDATE())) return false;
  // The spans compare by time of day only: their dates may be stored apart.
  if (!typed::SameClockTime(GetSTARTTIME(), other.GetSTARTTIME()) ||
      !typed::SameClockTime(GetENDTIME(), other.GetENDTIME()))
    return false;
  if (GetHOURS() != other.GetHOURS() || GetTRANSTYPE() != other.GetTRANSTYPE() || GetAUTH() != other.GetAUTH())
    return false;
  TWorkgroupLevels mine{}, theirs{};
  GetWorkgroup(mine);
  other.GetWorkgroup(theirs);
  return mine == theirs;
}

bool TQelWGTransTable::DeleteForEmployeeInRange(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate) {
  return DeleteWhere(typed::EventDateRange(*this, fileKey, fromDate, toDate));
}

bool TQelWGTransTable::ListForEmployeeInRange(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate,
                                              std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, typed::EventDateRange(*this, fileKey, fromDate, toDate),
                                               FieldName(Col::EVENTDATE), list);
}

void TQelWGTransTable::Synchronize(IQelBaseList& desired, IQelBaseList& stored) {
  typed::SynchronizeRows(
      *this, desired, stored, [](IQelBaseEntry& row) { return dynamic_cast<IQelWGTransEntry&>(row).GetFILEKEY(); },
      [](IQelBaseEntry& have, IQelBaseEntry& wanted) {
        return dynamic_cast<IQelWGTransEntry&>(have).IsSameAs(dynamic_cast<IQelWGTransEntry&>(wanted));
      });
}

}  // namespace korvane
