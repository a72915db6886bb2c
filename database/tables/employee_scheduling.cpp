// Skills, data capture, schedule preferences and schedule assignments: what
// goes beyond their columns.
#include "database/tables/employee_scheduling.h"

#include <string>

#include "database/base_list.h"
#include "database/tables/typed_ops.h"
#include "foundation/time/datetime.h"

namespace korvane {

namespace {

// The working day a new preference or assignment spans: times of day alone.
TDateTime DayStart() { return EncodeTime(8, 0, 0, 0); }
TDateTime DayEnd() { return EncodeTime(17, 0, 0, 0); }

// An employee's rows in the given order; no list when the select fails.
template <class Table>
bool RowsOfEmployee(Table& table, std::int32_t fileKey, std::string_view orderBy,
                    std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(table, typed::Equals(table, Table::Col::FILEKEY, Variant(fileKey)),
                                               orderBy, list);
}

}  // namespace

// ---- Skills ----

bool TQelEmpSkillsTable::GetSkillsForEmployee(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  return RowsOfEmployee(*this, fileKey, FieldName(Col::EFFDATE) + " DESC", list);
}

bool TQelEmpSkillsTable::CountBySkill(std::int32_t skill, std::int32_t& count) {
  return typed::CountGroupedBy(*this, Col::SKILL, skill, count);
}

// ---- Data capture ----

bool TQelEmpDataCapTable::GetCapturesForPeriod(std::int32_t fileKey, TDateTime from, TDateTime to,
                                               std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, typed::EventDateRange(*this, fileKey, from, to),
                                               FieldName(Col::EVENTDATE), list);
}

bool TQelEmpDataCapTable::GetFieldCapturesForPeriod(std::int32_t fileKey, std::string_view fieldId, TDateTime from,
                                                    TDateTime to, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(
      *this,
      typed::EventDateRange(*this, fileKey, from, to) + " AND (" + FieldName(Col::FIELDID) + "=" +
          typed::QuotedText(fieldId) + ")",
      FieldName(Col::EVENTDATE), list);
}

bool TQelEmpDataCapTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelEmpDataCapEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

// ---- Schedule preferences ----

TDateTime TQelEmpSchPrefTable::DayShiftStart() { return DayStart(); }
TDateTime TQelEmpSchPrefTable::DayShiftEnd() { return DayEnd(); }

bool TQelEmpSchPrefTable::GetPreferencesForEmployee(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  return RowsOfEmployee(*this, fileKey, FieldName(Col::PREFTYPE) + " DESC", list);
}

// ---- Schedule assignments ----
// Dates compare to the full value as the connection writes it, time of day
// included.

TDateTime TQelEmpSchAssignTable::DayShiftStart() { return DayStart(); }
TDateTime TQelEmpSchAssignTable::DayShiftEnd() { return DayEnd(); }

namespace {

std::string EmployeeOnDate(TQelEmpSchAssignTable& table, std::int32_t fileKey, TDateTime date) {
  using Col = TQelEmpSchAssignTable::Col;
  return typed::Equals(table, Col::FILEKEY, Variant(fileKey)) + " and " +
         typed::Equals(table, Col::EFFDATE, Variant::FromDate(date));
}

}  // namespace

bool TQelEmpSchAssignTable::GetAssignmentsForEmployee(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  return RowsOfEmployee(*this, fileKey, FieldName(Col::STARTTIME), list);
}

bool TQelEmpSchAssignTable::FindByEffDate(std::int32_t fileKey, TDateTime date,
                                          std::shared_ptr<IQelEmpSchAssignEntry>& entry) {
  return typed::FindFirst(*this, EmployeeOnDate(*this, fileKey, date), entry);
}

bool TQelEmpSchAssignTable::DeleteByEffDate(std::int32_t fileKey, TDateTime date) {
  return DeleteWhere(EmployeeOnDate(*this, fileKey, date));
}

bool TQelEmpSchAssignTable::DeleteBySkills(std::int32_t fileKey, std::string_view skills, TDateTime date) {
  return DeleteWhere(EmployeeOnDate(*this, fileKey, date) + " and " +
                     typed::Equals(*this, Col::SKILLS, Variant(skills)));
}

bool TQelEmpSchAssignTable::DeleteBySchGroup(std::string_view schGroup, TDateTime date) {
  return DeleteWhere(typed::Equals(*this, Col::EFFDATE, Variant::FromDate(date)) + " and " +
                     typed::Equals(*this, Col::SCHGROUP, Variant(schGroup)));
}

bool TQelEmpSchAssignTable::GetSchGroupAssignments(std::string_view schGroup, TDateTime date,
                                                   std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this,
                                               typed::Equals(*this, Col::SCHGROUP, Variant(schGroup)) + " and " +
                                                   typed::Equals(*this, Col::EFFDATE, Variant::FromDate(date)),
                                               FieldName(Col::SCHINDEX), list);
}

}  // namespace korvane
