// The employee history tables: what goes beyond their columns.
#include "database/tables/employee_history.h"

#include <string>

#include "database/base_list.h"
#include "database/tables/typed_ops.h"

namespace korvane {

namespace {

std::string Descending(IQelDBTable& table, std::int32_t column) { return table.FieldName(column) + " DESC"; }

// An employee's rows in the order given; no list when the select fails.
template <class Table>
bool HistoryOf(Table& table, std::int32_t fileKey, std::string_view orderBy, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(table, typed::Equals(table, Table::Col::FILEKEY, Variant(fileKey)),
                                               orderBy, list);
}

// Newest effective date first.
template <class Table>
bool HistoryByEffDate(Table& table, std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  return HistoryOf(table, fileKey, Descending(table, Table::Col::EFFDATE), list);
}

}  // namespace

// ---- Raises, status, pay class, active status ----

bool TQelEmpRaiseHistTable::GetHistoryForEmployee(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  return HistoryByEffDate(*this, fileKey, list);
}
bool TQelEmpRaiseHistTable::DeleteByUniqueID(std::int32_t uniqueId) {
  return typed::DeleteByNumber(*this, Col::UNIQUEID, uniqueId);
}

bool TQelEmpStatusHistTable::GetHistoryForEmployee(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  return HistoryByEffDate(*this, fileKey, list);
}
bool TQelEmpStatusHistTable::DeleteByUniqueID(std::int32_t uniqueId) {
  return typed::DeleteByNumber(*this, Col::UNIQUEID, uniqueId);
}

bool TQelEmpPayClassHistTable::GetHistoryForEmployee(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  return HistoryByEffDate(*this, fileKey, list);
}
bool TQelEmpPayClassHistTable::DeleteByUniqueID(std::int32_t uniqueId) {
  return typed::DeleteByNumber(*this, Col::UNIQUEID, uniqueId);
}

bool TQelEmpActiveStatusHistTable::GetHistoryForEmployee(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  return HistoryByEffDate(*this, fileKey, list);
}
bool TQelEmpActiveStatusHistTable::DeleteByUniqueID(std::int32_t uniqueId) {
  return typed::DeleteByNumber(*this, Col::UNIQUEID, uniqueId);
}

// ---- Corrective actions ----

// Two rows of one effective date come newest written first.
bool TQelEmpCorrectiveActionHistTable::GetHistoryForEmployee(std::int32_t fileKey,
                                                             std::shared_ptr<IQelBaseList>& list) {
  return HistoryOf(*this, fileKey, FieldName(Col::EFFDATE) + " DESC," + Descending(*this, Col::DTTMSTAMP), list);
}

bool TQelEmpCorrectiveActionHistTable::CountByCorrectiveAction(std::int32_t correctiveAction, std::int32_t& count) {
  return typed::CountGroupedBy(*this, Col::CORRECTIVEACTION, correctiveAction, count);
}

bool TQelEmpCorrectiveActionHistTable::DeleteByUniqueID(std::int32_t uniqueId) {
  return typed::DeleteByNumber(*this, Col::UNIQUEID, uniqueId);
}

// ---- Full-time status ----

bool TQelEmpFTStatusHistTable::GetHistoryForEmployee(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  return HistoryByEffDate(*this, fileKey, list);
}

bool TQelEmpFTStatusHistTable::DeleteByUniqueID(std::int32_t uniqueId) {
  return typed::DeleteByNumber(*this, Col::UNIQUEID, uniqueId);
}

// Only the date of effDate counts: the condition holds midnight of its day.
bool TQelEmpFTStatusHistTable::FindByEffDate(std::int32_t fileKey, TDateTime effDate,
                                             std::shared_ptr<IQelEmpFTStatusHistEntry>& entry) {
  return typed::FindFirst(*this,
                          typed::EqualsNumber(*this, Col::FILEKEY, fileKey) + " and (" + FieldName(Col::EFFDATE) + "=" +
                              typed::QuotedDate(*this, Col::EFFDATE, effDate) + ")",
                          entry);
}

bool TQelEmpFTStatusHistTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelEmpFTStatusHistEntry>& entry) {
  return typed::FindFirst(*this, typed::EqualsNumber(*this, Col::UNIQUEID, uniqueId), entry);
}

void TQelEmpFTStatusHistTable::DeleteByFileKey(std::int32_t fileKey) {
  typed::DeleteByNumber(*this, Col::FILEKEY, fileKey);
}

// ---- Home workgroup ----

// By the time the row was written, not by its effective date.
bool TQelEmpHomeWGHistTable::GetHistoryForEmployee(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  return HistoryOf(*this, fileKey, Descending(*this, Col::DTTMSTAMP), list);
}

bool TQelEmpHomeWGHistTable::DeleteByUniqueID(std::int32_t uniqueId) {
  return typed::DeleteByNumber(*this, Col::UNIQUEID, uniqueId);
}

}  // namespace korvane
