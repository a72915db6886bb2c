// BILLINGDATA and BILLINGCOSTS: what goes beyond their columns.
#include "database/tables/billing.h"

#include <array>
#include <string_view>

#include "database/tables/log_support.h"
#include "foundation/core/format.h"

namespace korvane {

using typed::ListKind;

namespace {

// The columns that databases made before them may lack, in the order checked.
constexpr std::array<std::string_view, 5> kLaterColumns = {"SERIALNO", "DESCR1", "DESCR2", "GLA", "GLB"};

std::string OnDay(TQelBillingDataTable& table, TDateTime date) {
  using Col = TQelBillingDataTable::Col;
  return Format("(%s=%s)", table.FieldName(Col::EVENTDATE).c_str(),
                typed::QuotedDate(table, Col::EVENTDATE, date).c_str());
}

std::string DaysBetween(TQelBillingDataTable& table, std::int32_t fromColumn, TDateTime start, std::int32_t toColumn,
                        TDateTime end) {
  return Format("(%s>=%s) and (%s<=%s)", table.FieldName(fromColumn).c_str(),
                typed::QuotedDate(table, fromColumn, start).c_str(), table.FieldName(toColumn).c_str(),
                typed::QuotedDate(table, toColumn, end).c_str());
}

}  // namespace

bool TQelBillingDataTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelBillingDataEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

bool TQelBillingDataTable::DeletePeriods(TDateTime start, TDateTime end) {
  return DeleteWhere(DaysBetween(*this, Col::PERIODBEGIN, start, Col::PERIODEND, end));
}

void TQelBillingDataTable::GetDayList(TDateTime date, std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", OnDay(*this, date), "", list, ListKind::Always);
}

void TQelBillingDataTable::GetRangeList(TDateTime start, TDateTime end, std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", DaysBetween(*this, Col::EVENTDATE, start, Col::EVENTDATE, end), "", list,
                      ListKind::Always);
}

void TQelBillingDataTable::ExcludeMissingColumns() {
  for (std::string_view column : kLaterColumns)
    if (!ColumnExists(column)) ExcludeField(column);
}

void TQelBillingDataTable::DeleteDay(TDateTime date) { DeleteWhere(OnDay(*this, date)); }

}  // namespace korvane
