// HOLIDAYS and TASKS: the holiday queries by class, kind and date, and the
// tasks by name and by a set of task types.
#include "database/tables/holidays_tasks.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "database/base_list.h"
#include "database/tables/typed_ops.h"
#include "foundation/core/format.h"

namespace korvane {

namespace {

// The task type each bit of a type set selects, in the order the terms are
// written.
struct TypeBit {
  std::uint8_t Bit;
  std::int32_t TaskType;
};
constexpr std::array<TypeBit, 6> kTaskTypeBits{{{1, 0}, {2, 2}, {4, 5}, {8, 1}, {32, 3}, {16, 4}}};

}  // namespace

// ---- HOLIDAYS ----

bool TQelHolidayTable::FindByClassAndDate(std::int32_t holidayClass, std::shared_ptr<IQelHolidayEntry>& entry,
                                          TDateTime date) {
  return typed::FindFirst(*this,
                          typed::Equals(*this, Col::HOLCLASS, Variant(holidayClass)) + " AND " +
                              typed::Equals(*this, Col::EFFDATE, Variant::FromDate(date)),
                          entry);
}

bool TQelHolidayTable::ListForClass(std::int32_t holidayClass, std::int32_t kind, std::shared_ptr<IQelBaseList>& list) {
  const std::string holiday = typed::Equals(*this, Col::HOLCLASS, Variant(holidayClass));
  const std::string flags = FieldName(Col::FLAGS);
  std::string where;
  switch (kind) {
    case 0:
      where = holiday;
      break;
    case 1:
      where = holiday + " AND (" + flags + "<>" + DataItemForField(Col::FLAGS, Variant(0), true) + ")";
      break;
    case 2:
    case 3:
    case 4: {
      const int bits = kind == 2 ? 1 : kind == 3 ? 2 : 3;
      where = holiday + Format(" AND ((%s & %d)=%d)", flags.c_str(), bits, bits);
      break;
    }
    default:
      break;  // every holiday of every class
  }
  return typed::ListWhenSelected<TQelBaseList>(*this, where, "", list);
}

bool TQelHolidayTable::LoadDates(IQelNameNumberList* dates) {
  if (dates == nullptr) return false;
  dates->Clear();
  const std::string fields = FieldName(Col::EFFDATE) + "," + FieldName(Col::DESCR);
  std::shared_ptr<IQelDBResultSet> rows;
  if (!SelectGrouped(fields, "", rows, fields, FieldName(Col::EFFDATE)) || !rows) return false;
  for (std::int32_t i = 0; i < rows->RecordCount(); ++i) {
    auto record = rows->GetRecord(i);
    const Variant day = record->GetField(0)->GetValue();
    // The day number: whole days since the date-time origin.
    dates->Add(VarToStr(record->GetField(1)->GetValue()),
               day.IsEmptyOrNull() ? 0 : static_cast<std::int32_t>(std::trunc(day.AsDate())));
  }
  return rows->RecordCount() > 0;
}

bool TQelHolidayTable::ListDates(std::shared_ptr<IQelBaseList>& list) {
  const std::string fields = FieldName(Col::EFFDATE) + "," + FieldName(Col::DESCR);
  return typed::GroupedListWhenSelected<TQelBaseList>(*this, fields, "", fields, FieldName(Col::EFFDATE), list);
}

bool TQelHolidayTable::ListForDate(std::shared_ptr<IQelBaseList>& list, TDateTime date) {
  return typed::ListWhenSelected<TQelBaseList>(*this, typed::Equals(*this, Col::EFFDATE, Variant::FromDate(date)),
                                               FieldName(Col::HOLCLASS), list);
}

bool TQelHolidayTable::DeleteForDate(TDateTime date) {
  return DeleteWhere(typed::Equals(*this, Col::EFFDATE, Variant::FromDate(date)));
}

bool TQelHolidayTable::DeleteForClass(std::int32_t holidayClass) {
  return DeleteWhere(typed::Equals(*this, Col::HOLCLASS, Variant(holidayClass)));
}

bool TQelHolidayTable::ListAll(std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, "", FieldName(Col::EFFDATE), list);
}

// ---- TASKS ----

bool TQelTasksTable::LoadNames(IQelNameNumberList* names) {
  return LoadNameList(FieldName(Col::NAME), FieldName(Col::UNIQUEID), names, "", FieldName(Col::NAME));
}

bool TQelTasksTable::FindByName(std::string_view name, std::shared_ptr<IQelTaskEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::NAME, Variant(std::string(name))), entry);
}

bool TQelTasksTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelTaskEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

bool TQelTasksTable::ListByTypes(std::uint8_t types, std::shared_ptr<IQelBaseList>& list) {
  std::string where;
  for (const TypeBit& bit : kTaskTypeBits) {
    if ((types & bit.Bit) == 0) continue;
    if (!where.empty()) where += " OR ";
    where += typed::Equals(*this, Col::TASKTYPE, Variant(bit.TaskType));
  }
  return typed::ListWhenSelected<TQelBaseList>(*this, where, FieldName(Col::NAME), list);
}

}  // namespace korvane
