// TRIGGERACTIONS, INCIDENTS, ACCRUALACTIVITY and ACCRUALDATA: what goes
// beyond their columns.
#include "database/tables/incidents_accruals.h"

#include "database/tables/condition_terms.h"
#include "database/tables/log_support.h"
#include "foundation/core/format.h"

namespace korvane {

using typed::Compared;
using typed::ListKind;

namespace {

// A rules-based adjustment: DATATYPE 0x0400000C whatever its bits 15 to 19
// hold. The mask 0xFFF07FFF and the value are written as the 32-bit integers
// they stand for, so that every backend reads the test alike.
constexpr const char* kRulesBasedAdjustment = "(datatype & -1015809 = 67108876)";

// What these tables share: every table here has FILEKEY and EVENTDATE.
template <class Table>
std::string EmployeeKeyIs(Table& table, std::int32_t fileKey) {
  return Compared(table, Table::Col::FILEKEY, "=", Variant(fileKey));
}

template <class Table>
std::string EventDateIs(Table& table, std::string_view op, TDateTime date) {
  return Compared(table, Table::Col::EVENTDATE, op, Variant::FromDate(date));
}

// "(FILEKEY=k) AND (EVENTDATE>=f) AND (EVENTDATE<=t)", the moments kept whole.
template <class Table>
std::string EmployeePeriod(Table& table, std::int32_t fileKey, TDateTime from, TDateTime to) {
  return EmployeeKeyIs(table, fileKey) + " AND " + EventDateIs(table, ">=", from) + " AND " +
         EventDateIs(table, "<=", to);
}

// "(EVENTDATE>='from') and (EVENTDATE<='to')", the days at midnight.
template <class Table>
std::string DaysFromTo(Table& table, TDateTime from, TDateTime to) {
  using Col = typename Table::Col;
  return Format("(EVENTDATE>=%s) and (EVENTDATE<=%s)", typed::QuotedDate(table, Col::EVENTDATE, from).c_str(),
                typed::QuotedDate(table, Col::EVENTDATE, to).c_str());
}

template <class Table>
bool SelectedOrNone(Table& table, const std::string& where, std::string_view orderBy,
                    std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(table, "", where, orderBy, list, ListKind::WhenSelected);
}

template <class Table, class Entry>
bool LatestBefore(Table& table, const std::string& where, std::string_view orderBy, std::shared_ptr<Entry>& entry) {
  return typed::FindFirstNotNull(table, "TOP 1 *", where, entry, orderBy);
}

// The expiration rows of an employee from a date on whose points expired before it.
std::string ExpirationsFrom(TQelIncidentsTable& table, TDateTime date) {
  using Col = TQelIncidentsTable::Col;
  const std::string day = table.DataItemForField(Col::EVENTDATE, Variant::FromDate(date), true);
  return Format("(EVENTDATE>=%s) and ( (DATA=1) and (EXPIRESON<%s) )", day.c_str(), day.c_str());
}

}  // namespace

// ---- TRIGGERACTIONS ----

bool TQelTriggerActionsTable::LoadEmployeeTriggerActions(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list,
                                                         TDateTime fromDate, TDateTime toDate) {
  return SelectedOrNone(*this, EmployeePeriod(*this, fileKey, fromDate, toDate),
                        FieldName(Col::EVENTDATE) + "," + FieldName(Col::TRIGGERID), list);
}

bool TQelTriggerActionsTable::DeleteTriggerAction(std::int32_t uniqueId) {
  return DeleteWhere(Compared(*this, Col::UNIQUEID, "=", Variant(uniqueId)));
}

bool TQelTriggerActionsTable::DeleteTriggerActionsBefore(TDateTime date) {
  return DeleteWhere(EventDateIs(*this, "<", date));
}

// ---- INCIDENTS ----

bool TQelIncidentsTable::LoadEmployeeIncidents(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list,
                                               TDateTime fromDate, TDateTime toDate) {
  return SelectedOrNone(*this, EmployeePeriod(*this, fileKey, fromDate, toDate),
                        FieldName(Col::EVENTDATE) + "," + FieldName(Col::RULESOURCE), list);
}

bool TQelIncidentsTable::ReplaceEmployeeIncidents(std::int32_t fileKey, IQelBaseList& list, TDateTime fromDate,
                                                  TDateTime toDate) {
  return typed::ReplaceRowsInTransaction(*this, EmployeePeriod(*this, fileKey, fromDate, toDate), list);
}

bool TQelIncidentsTable::GetPreviousIncident(std::int32_t fileKey, std::shared_ptr<IQelIncidentEntry>& entry,
                                             TDateTime date) {
  return LatestBefore(*this, EmployeeKeyIs(*this, fileKey) + " AND " + EventDateIs(*this, "<", date),
                      FieldName(Col::EVENTDATE) + " DESC," + FieldName(Col::UNIQUEID) + " DESC", entry);
}

bool TQelIncidentsTable::GetIncidentByID(std::int32_t uniqueId, std::shared_ptr<IQelIncidentEntry>& entry) {
  return typed::FindFirst(*this, Compared(*this, Col::UNIQUEID, "=", Variant(uniqueId)), entry);
}

bool TQelIncidentsTable::DeleteIncidentsFrom(std::int32_t fileKey, TDateTime date) {
  return DeleteWhere(EmployeeKeyIs(*this, fileKey) + " AND " + EventDateIs(*this, ">=", date));
}

bool TQelIncidentsTable::DeleteIncidentsFromExceptExpirations(std::int32_t fileKey, TDateTime date) {
  // A new incident leaves DATA unset: NULL counts as an ordinary incident (0),
  // else NOT(...) would be unknown and keep it.
  const std::string day = DataItemForField(Col::EVENTDATE, Variant::FromDate(date), true);
  return DeleteWhere(Format("(FILEKEY=%s) and (EVENTDATE>=%s) and (NOT( (IsNull(DATA,0)=1) and (EXPIRESON<%s) ))",
                            DataItemForField(Col::FILEKEY, Variant(fileKey), true).c_str(), day.c_str(), day.c_str()));
}

bool TQelIncidentsTable::LoadExpirationsFrom(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list, TDateTime date,
                                             TDateTime /*unused*/) {
  return SelectedOrNone(*this,
                        Format("(FILEKEY=%s) and ", DataItemForField(Col::FILEKEY, Variant(fileKey), true).c_str()) +
                            ExpirationsFrom(*this, date),
                        FieldName(Col::EVENTDATE) + "," + FieldName(Col::RULESOURCE), list);
}

bool TQelIncidentsTable::GetPreviousRuleIncident(std::int32_t fileKey, std::int32_t ruleSource, TDateTime date,
                                                 std::shared_ptr<IQelIncidentEntry>& entry) {
  return LatestBefore(*this,
                      Format("(FILEKEY=%s) and (EVENTDATE<%s) and (RULESOURCE=%s)",
                             DataItemForField(Col::FILEKEY, Variant(fileKey), true).c_str(),
                             DataItemForField(Col::EVENTDATE, Variant::FromDate(date), true).c_str(),
                             DataItemForField(Col::RULESOURCE, Variant(ruleSource), true).c_str()),
                      FieldName(Col::EVENTDATE) + " desc", entry);
}

bool TQelIncidentsTable::DeleteIncidentsBefore(TDateTime date) { return DeleteWhere(EventDateIs(*this, "<", date)); }

bool TQelIncidentsTable::DeleteEmployeeIncidentsBefore(std::int32_t fileKey, TDateTime date) {
  return DeleteWhere(EmployeeKeyIs(*this, fileKey) + " and " + EventDateIs(*this, "<", date));
}

bool TQelIncidentsTable::DeleteExpirationsFrom(TDateTime date) { return DeleteWhere(ExpirationsFrom(*this, date)); }

// ---- ACCRUALACTIVITY ----

bool TQelAccrualActivityTable::LoadEmployeeActivity(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list,
                                                    TDateTime fromDate, TDateTime toDate) {
  return SelectedOrNone(*this, EmployeePeriod(*this, fileKey, fromDate, toDate),
                        FieldName(Col::EVENTDATE) + "," + FieldName(Col::UNIQUEID), list);
}

bool TQelAccrualActivityTable::ReplaceEmployeeActivity(std::int32_t fileKey, IQelBaseList& list, TDateTime fromDate,
                                                       TDateTime toDate) {
  return typed::ReplaceRowsInTransaction(*this, EmployeePeriod(*this, fileKey, fromDate, toDate), list);
}

bool TQelAccrualActivityTable::GetPreviousActivity(std::int32_t fileKey,
                                                   std::shared_ptr<IQelAccrualActivityEntry>& entry, TDateTime date) {
  return LatestBefore(*this, EmployeeKeyIs(*this, fileKey) + " AND " + EventDateIs(*this, "<", date),
                      FieldName(Col::EVENTDATE) + " DESC," + FieldName(Col::RULEID), entry);
}

bool TQelAccrualActivityTable::GetActivityByID(std::int32_t uniqueId,
                                               std::shared_ptr<IQelAccrualActivityEntry>& entry) {
  return typed::FindFirst(*this, Compared(*this, Col::UNIQUEID, "=", Variant(uniqueId)), entry);
}

bool TQelAccrualActivityTable::LoadBenefitActivity(std::int32_t fileKey, std::int32_t benefit, TDateTime fromDate,
                                                   TDateTime toDate, std::shared_ptr<IQelBaseList>& list) {
  return SelectedOrNone(*this,
                        EmployeeKeyIs(*this, fileKey) + " AND " + Compared(*this, Col::BENEFIT, "=", Variant(benefit)) +
                            " AND " + EventDateIs(*this, ">=", fromDate) + " AND " + EventDateIs(*this, "<=", toDate),
                        FieldName(Col::EVENTDATE) + "," + FieldName(Col::UNIQUEID), list);
}

bool TQelAccrualActivityTable::GetPreviousRulesBasedAdjustment(std::int32_t fileKey, TDateTime date,
                                                               std::shared_ptr<IQelAccrualActivityEntry>& entry) {
  return LatestBefore(
      *this,
      Format("%s and (%s)", (EmployeeKeyIs(*this, fileKey) + " AND " + EventDateIs(*this, "<", date)).c_str(),
             kRulesBasedAdjustment),
      FieldName(Col::EVENTDATE) + " DESC," + FieldName(Col::RULEID), entry);
}

void TQelAccrualActivityTable::DeleteBenefitActivity(std::int32_t fileKey, std::int32_t benefit, TDateTime fromDate,
                                                     TDateTime toDate) {
  DeleteWhere(Format("(FILEKEY=%d) and (BENEFIT=%d) and ", fileKey, benefit) + DaysFromTo(*this, fromDate, toDate));
}

// ---- ACCRUALDATA ----

bool TQelAccrualDataTable::LoadEmployeeAccrualData(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list,
                                                   TDateTime fromDate, TDateTime toDate) {
  return SelectedOrNone(*this,
                        EmployeeKeyIs(*this, fileKey) + " and " + EventDateIs(*this, ">=", fromDate) + " and " +
                            EventDateIs(*this, "<=", toDate),
                        FieldName(Col::EVENTDATE), list);
}

bool TQelAccrualDataTable::GetAccrualData(std::int32_t fileKey, std::shared_ptr<IQelAccrualDataEntry>& entry,
                                          TDateTime date) {
  return typed::FindFirst(*this, EmployeeKeyIs(*this, fileKey) + " and " + EventDateIs(*this, "=", date), entry);
}

bool TQelAccrualDataTable::GetPreviousAccrualData(std::int32_t fileKey, std::shared_ptr<IQelAccrualDataEntry>& entry,
                                                  TDateTime date) {
  return LatestBefore(*this, EmployeeKeyIs(*this, fileKey) + " and " + EventDateIs(*this, "<", date),
                      Format("%s DESC", FieldName(Col::EVENTDATE).c_str()), entry);
}

void TQelAccrualDataTable::DeleteAccrualData(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate) {
  DeleteWhere(Format("(FILEKEY=%d) and ", fileKey) + DaysFromTo(*this, fromDate, toDate));
}

}  // namespace korvane
