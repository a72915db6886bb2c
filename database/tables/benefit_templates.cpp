// EMPLOYEEBENEFITS and EMPLOYEETEMPLATES: what goes beyond their columns.
#include "database/tables/benefit_templates.h"

#include "database/base_list.h"
#include "database/tables/condition_terms.h"
#include "database/tables/log_support.h"
#include "foundation/core/format.h"

namespace korvane {

using typed::Compared;
using typed::ListKind;

namespace {

// The list reading of these tables: no list when the select fails.
template <class Table>
bool ListedOrNone(Table& table, std::string_view fields, const std::string& where, std::string_view orderBy,
                  std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(table, fields, where, orderBy, list, ListKind::WhenSelected);
}

}  // namespace

// ---- EMPLOYEEBENEFITS ----

namespace {

using BenCol = TQelEmpBenTable::Col;

std::string BenEmployeeIs(TQelEmpBenTable& table, std::int32_t fileKey) {
  return Compared(table, BenCol::FILEKEY, "=", Variant(fileKey));
}

std::string PeriodIs(TQelEmpBenTable& table, std::string_view op, TDateTime date) {
  return Compared(table, BenCol::PAYPERBEGINNING, op, Variant::FromDate(date));
}

// The one row of a benefit around a date, "TOP 1 *" in the order asked.
bool BenefitPeriod(TQelEmpBenTable& table, std::int32_t fileKey, std::int32_t benefit, std::string_view op,
                   TDateTime date, std::string_view orderBy, std::shared_ptr<IQelEmpBenEntry>& entry) {
  const std::string where = BenEmployeeIs(table, fileKey) + " AND " + PeriodIs(table, op, date) + " AND " +
                            Compared(table, BenCol::BENEFIT, "=", Variant(benefit));
  return typed::FindFirstNotNull(table, "TOP 1 *", where, entry, orderBy);
}

}  // namespace

bool TQelEmpBenTable::LoadEmployeeBenefits(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  return ListedOrNone(*this, "", BenEmployeeIs(*this, fileKey), FieldName(Col::BENEFIT), list);
}

bool TQelEmpBenTable::LoadPeriodBenefits(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list,
                                         TDateTime payPerBeginning) {
  return ListedOrNone(*this, "", BenEmployeeIs(*this, fileKey) + " and " + PeriodIs(*this, "=", payPerBeginning),
                      FieldName(Col::BENEFIT), list);
}

bool TQelEmpBenTable::ReplacePeriodBenefits(std::int32_t fileKey, IQelBaseList& list, TDateTime payPerBeginning) {
  return typed::ReplaceRowsInTransaction(
      *this, BenEmployeeIs(*this, fileKey) + " and " + PeriodIs(*this, "=", payPerBeginning), list);
}

bool TQelEmpBenTable::LoadBenefitPeriods(std::int32_t fileKey, std::int32_t benefit, TDateTime fromDate,
                                         TDateTime toDate, std::shared_ptr<IQelBaseList>& list) {
  return ListedOrNone(*this, "",
                      BenEmployeeIs(*this, fileKey) + " and " + Compared(*this, Col::BENEFIT, "=", Variant(benefit)) +
                          " and " + PeriodIs(*this, ">=", fromDate) + " and " + PeriodIs(*this, "<=", toDate),
                      FieldName(Col::PAYPERBEGINNING), list);
}

bool TQelEmpBenTable::GetPeriodBenefit(std::int32_t fileKey, std::int32_t benefit, TDateTime payPerBeginning,
                                       std::shared_ptr<IQelEmpBenEntry>& entry) {
  return typed::FindFirst(*this,
                          BenEmployeeIs(*this, fileKey) + " AND " + PeriodIs(*this, "=", payPerBeginning) + " AND " +
                              Compared(*this, Col::BENEFIT, "=", Variant(benefit)),
                          entry, FieldName(Col::BENEFIT));
}

bool TQelEmpBenTable::GetPreviousPeriodBenefit(std::int32_t fileKey, std::int32_t benefit, TDateTime date,
                                               std::shared_ptr<IQelEmpBenEntry>& entry) {
  return BenefitPeriod(*this, fileKey, benefit, "<", date, FieldName(Col::PAYPERBEGINNING) + " desc", entry);
}

bool TQelEmpBenTable::GetNextPeriodBenefit(std::int32_t fileKey, std::int32_t benefit, TDateTime date,
                                           std::shared_ptr<IQelEmpBenEntry>& entry) {
  return BenefitPeriod(*this, fileKey, benefit, ">", date, FieldName(Col::PAYPERBEGINNING), entry);
}

bool TQelEmpBenTable::DeleteLaterPeriods(std::int32_t fileKey, TDateTime date) {
  return typed::InTransaction(
      *this, [&] { return DeleteWhere(BenEmployeeIs(*this, fileKey) + " and " + PeriodIs(*this, ">", date)); });
}

// ---- EMPLOYEETEMPLATES ----

namespace {

using TplCol = TQelEmpTemplateTable::Col;

std::string TemplateIs(TQelEmpTemplateTable& table, std::int32_t column, std::int32_t value) {
  return Compared(table, column, "=", Variant(value));
}

std::string BadgeAndType(TQelEmpTemplateTable& table, std::int32_t badge, std::int32_t templateType) {
  return TemplateIs(table, TplCol::BADGE, badge) + " AND " + TemplateIs(table, TplCol::TEMPLATETYPE, templateType);
}

std::string ByBadgeAndIndex(TQelEmpTemplateTable& table) {
  return Format("%s,%s", table.FieldName(TplCol::BADGE).c_str(), table.FieldName(TplCol::TEMPLATEINDEX).c_str());
}

}  // namespace

std::shared_ptr<IQelEmpTemplateEntry> TQelEmpTemplateTable::NewDefaultEntry() {
  // NewEntry sets every default; setting them again would change nothing.
  return NewEntry();
}

bool TQelEmpTemplateTable::GetBadgeTemplate(std::int32_t badge, std::int32_t templateType,
                                            std::shared_ptr<IQelEmpTemplateEntry>& entry) {
  return typed::FindFirst(*this, BadgeAndType(*this, badge, templateType), entry);
}

bool TQelEmpTemplateTable::LoadBadgeTemplates(std::int32_t badge, std::shared_ptr<IQelBaseList>& list) {
  return ListedOrNone(*this, "", TemplateIs(*this, Col::BADGE, badge), FieldName(Col::TEMPLATEINDEX), list);
}

bool TQelEmpTemplateTable::GetIndexedTemplate(std::int32_t badge, std::int32_t templateType, std::int32_t templateIndex,
                                              std::shared_ptr<IQelEmpTemplateEntry>& entry) {
  return typed::FindFirst(*this,
                          TemplateIs(*this, Col::BADGE, badge) + " AND " +
                              TemplateIs(*this, Col::TEMPLATEINDEX, templateIndex) + " AND " +
                              TemplateIs(*this, Col::TEMPLATETYPE, templateType),
                          entry);
}

bool TQelEmpTemplateTable::GetNextTemplateIndex(std::int32_t badge, std::int32_t templateType, std::int32_t& index) {
  index = 0;
  Variant highest;
  if (!typed::SelectValue(*this, "MAX(" + FieldName(Col::TEMPLATEINDEX) + ")", BadgeAndType(*this, badge, templateType),
                          highest) ||
      highest.IsEmptyOrNull())
    return false;
  index = highest.AsInteger() + 1;
  return true;
}

bool TQelEmpTemplateTable::LoadTemplatesOfType(std::int32_t templateType, std::shared_ptr<IQelBaseList>& list) {
  return ListedOrNone(*this, "", TemplateIs(*this, Col::TEMPLATETYPE, templateType), ByBadgeAndIndex(*this), list);
}

bool TQelEmpTemplateTable::LoadTemplatesCreatedSince(std::int32_t templateType, std::shared_ptr<IQelBaseList>& list,
                                                     TDateTime since) {
  return ListedOrNone(*this, "",
                      "(" + TemplateIs(*this, Col::TEMPLATETYPE, templateType) + " and " +
                          Compared(*this, Col::CREATED, ">=", Variant::FromDate(since)) + ")",
                      ByBadgeAndIndex(*this), list);
}

bool TQelEmpTemplateTable::LoadTemplatesExceptAux1(std::int32_t templateType, std::int32_t aux1,
                                                   std::shared_ptr<IQelBaseList>& list) {
  return ListedOrNone(*this, "",
                      "(" + TemplateIs(*this, Col::TEMPLATETYPE, templateType) + " and " +
                          Compared(*this, Col::AUX1, "<>", Variant(aux1)) + ")",
                      ByBadgeAndIndex(*this), list);
}

bool TQelEmpTemplateTable::LoadTemplatesCreatedSinceExceptAux1(std::int32_t templateType, std::int32_t aux1,
                                                               TDateTime since, std::shared_ptr<IQelBaseList>& list) {
  return ListedOrNone(*this, "",
                      "(" + TemplateIs(*this, Col::TEMPLATETYPE, templateType) + " and " +
                          Compared(*this, Col::CREATED, ">=", Variant::FromDate(since)) + " and " +
                          Compared(*this, Col::AUX1, "<>", Variant(aux1)) + ")",
                      ByBadgeAndIndex(*this), list);
}

bool TQelEmpTemplateTable::DeleteTemplatesOfType(std::int32_t templateType) {
  return DeleteWhere(TemplateIs(*this, Col::TEMPLATETYPE, templateType));
}

bool TQelEmpTemplateTable::LoadBadgeTemplatesOfType(std::int32_t badge, std::int32_t templateType,
                                                    std::shared_ptr<IQelBaseList>& list) {
  return ListedOrNone(*this, "", BadgeAndType(*this, badge, templateType), FieldName(Col::TEMPLATEINDEX), list);
}

bool TQelEmpTemplateTable::LoadClockGroupTemplates(std::int32_t templateType, std::int32_t clockGroup,
                                                   std::shared_ptr<IQelBaseList>& list) {
  auto made = std::make_shared<TQelBaseList>();
  list = made;
  std::shared_ptr<IQelDBResultSet> rows;
  if (!ExecuteAndGetResultSet(Format("select * from employeetemplates et, employees e where (et.badge=e.badge) and "
                                     "(et.templatetype=%d) and (e.clkgroup=%d) order by et.badge",
                                     templateType, clockGroup),
                              rows) ||
      !rows)
    return false;
  typed::AppendRows(*this, rows, *made);
  return true;
}

bool TQelEmpTemplateTable::GetTemplateByID(std::int32_t uniqueId, std::shared_ptr<IQelEmpTemplateEntry>& entry) {
  return typed::FindFirst(*this, TemplateIs(*this, Col::UNIQUEID, uniqueId), entry);
}

std::int32_t TQelEmpTemplateTable::GetBadgeTemplateCount(std::int32_t badge) {
  Variant count;
  if (!typed::SelectValue(*this, "IsNull(count(*),0)", TemplateIs(*this, Col::BADGE, badge), count) ||
      count.IsEmptyOrNull())
    return 0;
  return count.AsInteger();
}

}  // namespace korvane
