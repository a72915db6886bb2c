// CONTROLGROUPS, PPACAPERIODS, EMPPERIODS, EMPPERIODACT and EMPMEASPER: what
// goes beyond their columns.
#include "database/tables/control_groups_periods.h"

#include "database/db_connection_intf.h"
#include "database/tables/log_support.h"
#include "foundation/core/format.h"

namespace korvane {

using typed::ListKind;

namespace {

// A day as the quoted "yyyy-mm-dd" of these tables' conditions.
template <class Table>
std::string PeriodDay(Table& table, TDateTime value) {
  return typed::QuotedDate(table, Table::Col::MINDATE, value);
}

template <class Table>
void ListedAlways(Table& table, std::string_view fields, const std::string& where, const std::string& orderBy,
                  std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(table, fields, where, orderBy, list, ListKind::Always);
}

}  // namespace

// ---- CONTROLGROUPS ----

void TQelControlGroupsTable::ListAll(std::shared_ptr<IQelBaseList>& list) {
  ListedAlways(*this, "", "", FieldName(Col::CGNUM), list);
}

void TQelControlGroupsTable::BuildDefaults() {
  typed::Wrapped("BuildDefaults", [&] {
    if (!EmptyTable()) return;
    std::shared_ptr<IQelControlGroupEntry> entry;
    AddControlGroup("Default", "MAIN", Now(), 0, entry);
  });
}

std::int32_t TQelControlGroupsTable::NextControlGroupNumber() {
  const std::string number = FieldName(Col::CGNUM);
  Variant highest;
  if (!typed::SelectValue(*this, Format("IsNull(MAX(%s),0) as %s", number.c_str(), number.c_str()), "", highest) ||
      highest.IsEmptyOrNull())
    return 1;
  return highest.AsInteger() + 1;
}

void TQelControlGroupsTable::AddControlGroup(std::string_view descr, std::string_view id, TDateTime stamp,
                                             std::int32_t cgType, std::shared_ptr<IQelControlGroupEntry>& entry) {
  entry = NewEntry();
  entry->SetCGNUM(NextControlGroupNumber());
  entry->SetDESCR(descr);
  entry->SetID(id);
  entry->SetCREATED(stamp);
  entry->SetMODIFIED(stamp);
  entry->SetCGTYPE(cgType);
  entry->Save();
}

bool TQelControlGroupsTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelControlGroupEntry>& entry) {
  return typed::FindFirst(*this, Format("(UNIQUEID=%d)", uniqueId), entry);
}

bool TQelControlGroupsTable::FindByNumber(std::int32_t cgNum, std::shared_ptr<IQelControlGroupEntry>& entry) {
  return typed::FindFirst(*this, Format("(CGNUM=%d)", cgNum), entry);
}

// ---- PPACAPERIODS ----

void TQelPPACAPeriodsTable::ListByControlGroup(std::int32_t controlGroup, std::shared_ptr<IQelBaseList>& list) {
  ListedAlways(*this, "", Format("(CONTROLGROUP=%d)", controlGroup),
               Format("%s,%s,%s", FieldName(Col::PERIODTYPE).c_str(), FieldName(Col::PERIODSEL).c_str(),
                      FieldName(Col::MINDATE).c_str()),
               list);
}

bool TQelPPACAPeriodsTable::FindPeriod(std::int32_t controlGroup, std::int32_t periodType, std::int32_t periodSel,
                                       std::shared_ptr<IQelPPACAPeriodEntry>& entry) {
  return typed::FindFirst(
      *this, Format("(CONTROLGROUP=%d) and (PERIODTYPE=%d) and (PERIODSEL=%d)", controlGroup, periodType, periodSel),
      entry);
}

bool TQelPPACAPeriodsTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelPPACAPeriodEntry>& entry) {
  return typed::FindFirst(*this, Format("(UNIQUEID=%d)", uniqueId), entry);
}

void TQelPPACAPeriodsTable::ChangePeriodType(std::int32_t fromType, std::int32_t toType) {
  GetConnection()->Execute(
      Format("UPDATE %s SET PERIODTYPE=%d where PERIODTYPE=%d", GetTableName().c_str(), toType, fromType));
}

void TQelPPACAPeriodsTable::DeleteByControlGroup(std::int32_t controlGroup) {
  DeleteWhere(Format("(CONTROLGROUP=%d)", controlGroup));
}

bool TQelPPACAPeriodsTable::FindFirstStartingFrom(std::int32_t controlGroup, std::int32_t periodType, TDateTime date,
                                                  std::shared_ptr<IQelPPACAPeriodEntry>& entry) {
  return typed::FindFirstNotNull(*this, "top 1 *",
                                 Format("(PERIODTYPE=%d) and (CONTROLGROUP=%d) and (MINDATE>=%s)", periodType,
                                        controlGroup, PeriodDay(*this, date).c_str()),
                                 entry, "MINDATE");
}

bool TQelPPACAPeriodsTable::FindStartingOn(std::int32_t controlGroup, std::int32_t periodType, TDateTime date,
                                           std::shared_ptr<IQelPPACAPeriodEntry>& entry) {
  return typed::FindFirstNotNull(*this, "top 1 *",
                                 Format("(PERIODTYPE=%d) and (CONTROLGROUP=%d) and (MINDATE=%s)", periodType,
                                        controlGroup, PeriodDay(*this, date).c_str()),
                                 entry, "MINDATE");
}

void TQelPPACAPeriodsTable::ListByControlGroupAndType(std::int32_t controlGroup, std::int32_t periodType,
                                                      std::shared_ptr<IQelBaseList>& list) {
  ListedAlways(*this, "", Format("(CONTROLGROUP=%d) and (PERIODTYPE=%d)", controlGroup, periodType),
               FieldName(Col::MINDATE), list);
}

// ---- EMPPERIODS ----

namespace {

// A period of an employee and type around a day, "top 1" in the order asked.
bool PeriodAround(TQelEmpPeriodsTable& table, std::int32_t fileKey, std::int32_t periodType, const char* test,
                  TDateTime date, const char* orderBy, std::shared_ptr<IQelEmpPeriodEntry>& entry) {
  return typed::FindFirstNotNull(table, " top 1 * ",
                                 Format("(FILEKEY=%d) and (PERIODTYPE=%d) and ", fileKey, periodType) +
                                     Format(test, PeriodDay(table, date).c_str()),
                                 entry, orderBy);
}

}  // namespace

void TQelEmpPeriodsTable::ListForEmployee(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  ListedAlways(*this, "", Format("(FILEKEY=%d)", fileKey),
               Format("%s,%s", FieldName(Col::PERIODTYPE).c_str(), FieldName(Col::MINDATE).c_str()), list);
}

bool TQelEmpPeriodsTable::FindContaining(std::int32_t fileKey, std::int32_t periodType, TDateTime date,
                                         std::shared_ptr<IQelEmpPeriodEntry>& entry) {
  const std::string day = PeriodDay(*this, date);
  return typed::FindFirst(*this,
                          Format("(FILEKEY=%d) and (PERIODTYPE=%d) and (%s>=MINDATE) and (%s<=MAXDATE)", fileKey,
                                 periodType, day.c_str(), day.c_str()),
                          entry);
}

bool TQelEmpPeriodsTable::FindPrevious(std::int32_t fileKey, std::int32_t periodType, TDateTime date,
                                       std::shared_ptr<IQelEmpPeriodEntry>& entry) {
  return PeriodAround(*this, fileKey, periodType, "(MAXDATE<%s)", date, "MAXDATE desc", entry);
}

bool TQelEmpPeriodsTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelEmpPeriodEntry>& entry) {
  return typed::FindFirst(*this, Format("(UNIQUEID=%d)", uniqueId), entry);
}

void TQelEmpPeriodsTable::ListForEmployeeAndType(std::int32_t fileKey, std::int32_t periodType,
                                                 std::shared_ptr<IQelBaseList>& list) {
  ListedAlways(*this, "", Format("(FILEKEY=%d) and (PERIODTYPE=%d)", fileKey, periodType), FieldName(Col::MINDATE),
               list);
}

void TQelEmpPeriodsTable::DeleteForEmployee(std::int32_t fileKey) { DeleteWhere(Format("(FILEKEY=%d)", fileKey)); }

bool TQelEmpPeriodsTable::FindNext(std::int32_t fileKey, std::int32_t periodType, TDateTime date,
                                   std::shared_ptr<IQelEmpPeriodEntry>& entry) {
  return PeriodAround(*this, fileKey, periodType, "(%s<=MINDATE)", date, "MINDATE", entry);
}

bool TQelEmpPeriodsTable::FindStartingOn(std::int32_t fileKey, std::int32_t periodType, TDateTime date,
                                         std::shared_ptr<IQelEmpPeriodEntry>& entry) {
  return PeriodAround(*this, fileKey, periodType, "(%s=MINDATE)", date, "MINDATE", entry);
}

// ---- EMPPERIODACT ----

void TQelEmpPeriodActTable::ListForEmployee(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  ListedAlways(*this, "", Format("(FILEKEY=%d)", fileKey), FieldName(Col::MINDATE), list);
}

bool TQelEmpPeriodActTable::FindActivity(std::int32_t fileKey, std::int32_t actType, TDateTime minDate,
                                         TDateTime maxDate, std::shared_ptr<IQelEmpPeriodActEntry>& entry) {
  return typed::FindFirst(*this,
                          Format("(FILEKEY=%d) and (ACTTYPE=%d) and (MINDATE=%s) and (MAXDATE=%s)", fileKey, actType,
                                 PeriodDay(*this, minDate).c_str(), PeriodDay(*this, maxDate).c_str()),
                          entry);
}

void TQelEmpPeriodActTable::DeleteForEmployee(std::int32_t fileKey) { DeleteWhere(Format("(FILEKEY=%d)", fileKey)); }

void TQelEmpPeriodActTable::DeleteForEmployeeAndType(std::int32_t fileKey, std::int32_t actType) {
  DeleteWhere(Format("(FILEKEY=%d) and (ACTTYPE=%d)", fileKey, actType));
}

void TQelEmpPeriodActTable::ListByFrame(std::int32_t fileKey, std::int32_t actType, TDateTime minFrame,
                                        TDateTime maxFrame, std::shared_ptr<IQelBaseList>& list) {
  ListedAlways(*this, "",
               Format("(FILEKEY=%d) and (ACTTYPE=%d) and (MINFRAME=%s) and (MAXFRAME=%s)", fileKey, actType,
                      PeriodDay(*this, minFrame).c_str(), PeriodDay(*this, maxFrame).c_str()),
               FieldName(Col::MINDATE), list);
}

void TQelEmpPeriodActTable::DeleteAll() { DeleteWhere("(1=1)"); }

// ---- EMPMEASPER ----

void TQelEmpMeasPerTable::ListForEmployee(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  ListedAlways(*this, "", Format("(FILEKEY=%d)", fileKey), FieldName(Col::MINDATE), list);
}

void TQelEmpMeasPerTable::DeleteForEmployee(std::int32_t fileKey) { DeleteWhere(Format("(FILEKEY=%d)", fileKey)); }

bool TQelEmpMeasPerTable::FindByPeriod(std::int32_t fileKey, TDateTime minDate, TDateTime maxDate,
                                       std::shared_ptr<IQelEmpMeasPerEntry>& entry) {
  return typed::FindFirst(*this,
                          Format("(FILEKEY=%d) and (MINDATE=%s) and (MAXDATE=%s)", fileKey,
                                 PeriodDay(*this, minDate).c_str(), PeriodDay(*this, maxDate).c_str()),
                          entry);
}

bool TQelEmpMeasPerTable::FindByEffectiveDate(std::int32_t fileKey, TDateTime effDate,
                                              std::shared_ptr<IQelEmpMeasPerEntry>& entry) {
  return typed::FindFirst(*this, Format("(FILEKEY=%d) and (EFFDATE=%s)", fileKey, PeriodDay(*this, effDate).c_str()),
                          entry);
}

bool TQelEmpMeasPerTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelEmpMeasPerEntry>& entry) {
  return typed::FindFirst(*this, Format("(UNIQUEID=%d)", uniqueId), entry);
}

}  // namespace korvane
