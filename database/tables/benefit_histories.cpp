// BENHIST and BENCOMP: an employee's rows of a range, their replace and the
// benefit history's bulk insert.
#include "database/tables/benefit_histories.h"

#include <memory>
#include <string>

#include "database/base_list.h"
#include "database/tables/typed_ops.h"

namespace korvane {

namespace {

template <class Table>
bool ListBenefitRows(Table& table, std::int32_t fileKey, TDateTime from, TDateTime to,
                     std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(table, typed::EventDateRange(table, fileKey, from, to),
                                               table.FieldName(Table::Col::EVENTDATE), list);
}

}  // namespace

bool TQelBenHistTable::ListForEmployeeInRange(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate,
                                              std::shared_ptr<IQelBaseList>& list) {
  return ListBenefitRows(*this, fileKey, fromDate, toDate, list);
}

bool TQelBenHistTable::ReplaceForEmployeeInRange(std::int32_t fileKey, IQelBaseList& rows, TDateTime fromDate,
                                                 TDateTime toDate) {
  return typed::ReplaceRowsInTransaction(*this, typed::EventDateRange(*this, fileKey, fromDate, toDate), rows);
}

bool TQelBenHistTable::BulkInsert(std::int32_t fileKey, IQelBaseList& rows, TDateTime fromDate, TDateTime toDate) {
  return typed::BulkInsertRows(*this, fileKey, rows, 7, fromDate, toDate);
}

bool TQelBenCompTable::ListForEmployeeInRange(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate,
                                              std::shared_ptr<IQelBaseList>& list) {
  return ListBenefitRows(*this, fileKey, fromDate, toDate, list);
}

bool TQelBenCompTable::ReplaceForEmployeeInRange(std::int32_t fileKey, IQelBaseList& rows, TDateTime fromDate,
                                                 TDateTime toDate) {
  return typed::ReplaceRowsInTransaction(*this, typed::EventDateRange(*this, fileKey, fromDate, toDate), rows);
}

}  // namespace korvane
