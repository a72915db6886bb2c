// CUSTOMFIELDS, EMPLOYEEFIELDS, EMPVALTABLES and EMPVALIDATION: what goes
// beyond their columns.
#include "database/tables/custom_fields.h"

#include "database/tables/log_support.h"

namespace korvane {

using typed::ListKind;

namespace {

template <class Table>
std::string FieldIs(Table& table, std::int32_t column, const Variant& value) {
  return typed::Equals(table, column, value);
}

}  // namespace

// ---- CUSTOMFIELDS ----

bool TQelCustFieldsTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelCustFieldEntry>& entry) {
  return typed::FindFirst(*this, FieldIs(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

bool TQelCustFieldsTable::ListAll(std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", "", FieldName(Col::UNIQUEID), list, ListKind::WhenSelected);
}

// ---- EMPLOYEEFIELDS ----

bool TQelEmpFieldsTable::FindField(std::int32_t fileKey, std::int32_t fieldId,
                                   std::shared_ptr<IQelEmpFieldEntry>& entry) {
  return typed::FindFirst(
      *this, FieldIs(*this, Col::FILEKEY, Variant(fileKey)) + " and " + FieldIs(*this, Col::FIELDID, Variant(fieldId)),
      entry);
}

bool TQelEmpFieldsTable::ListForEmployee(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", FieldIs(*this, Col::FILEKEY, Variant(fileKey)), FieldName(Col::FIELDID), list,
                             ListKind::WhenSelected);
}

// ---- EMPVALTABLES ----

bool TQelValTablesTable::ListAll(std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", "", FieldName(Col::NAME), list, ListKind::WhenSelected);
}

// ---- EMPVALIDATION ----

bool TQelEmpValidationTable::ListByField(std::int32_t fieldId, std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", FieldIs(*this, Col::FIELDID, Variant(fieldId)), FieldName(Col::IDENTIFIER),
                             list, ListKind::WhenSelected);
}

bool TQelEmpValidationTable::DeleteByField(std::int32_t fieldId) {
  return DeleteWhere(FieldIs(*this, Col::FIELDID, Variant(fieldId)));
}

bool TQelEmpValidationTable::FindByCaption(std::int32_t fieldId, std::string_view caption,
                                           std::shared_ptr<IQelValTableItemEntry>& entry) {
  return typed::FindFirst(
      *this, FieldIs(*this, Col::FIELDID, Variant(fieldId)) + " and " + FieldIs(*this, Col::CAPTION, Variant(caption)),
      entry);
}

bool TQelEmpValidationTable::FindItem(std::int32_t fieldId, std::int32_t uniqueId,
                                      std::shared_ptr<IQelValTableItemEntry>& entry) {
  return typed::FindFirst(
      *this,
      FieldIs(*this, Col::FIELDID, Variant(fieldId)) + " and " + FieldIs(*this, Col::UNIQUEID, Variant(uniqueId)),
      entry);
}

}  // namespace korvane
