// PAYPERIODINFO and PAYPERACTLOGS: the pay periods of each pay-period class
// with the state of their payroll close, and the log the close processes
// write. The log's PAYGROUP column is optional in a database; a table object
// that finds it missing leaves it out of what it writes and asks.
#include "database/tables/pay_periods.h"

#include <memory>
#include <string>
#include <string_view>

#include "database/base_list.h"
#include "database/db_connection_intf.h"
#include "database/result_set_intf.h"
#include "database/tables/typed_ops.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/time/datetime.h"

namespace korvane {

namespace {

// Status values of the payroll close.
constexpr std::int32_t kBeginClosePayroll = 1;
constexpr std::int32_t kProcessStarted = 2;
constexpr std::int32_t kProcessFinished = 3;
constexpr std::int32_t kEndClosePayroll = 4;
constexpr std::int32_t kActionProcessRunning = 1;

// "(PPCLASS=c) and (BEGINDATE=b) and (ENDDATE=e)" of either table, whose
// columns stand at the same positions.
template <class Table>
std::string PeriodOf(Table& table, std::int32_t ppClass, TDateTime beginDate, TDateTime endDate) {
  using Col = typename Table::Col;
  return typed::Equals(table, Col::PPCLASS, Variant(ppClass)) + " and (" + table.FieldName(Col::BEGINDATE) + "=" +
         typed::QuotedDate(table, Col::BEGINDATE, beginDate) + ") and (" + table.FieldName(Col::ENDDATE) + "=" +
         typed::QuotedDate(table, Col::ENDDATE, endDate) + ")";
}

}  // namespace

// ---- PAYPERIODINFO ----

// The newest period of the class in either of two statuses.
bool TQelPayPeriodInfoTable::PeriodDates(std::string_view statuses, std::int32_t ppClass, TDateTime& beginDate,
                                         TDateTime& endDate) {
  const std::string fields = FieldName(Col::BEGINDATE) + "," + FieldName(Col::ENDDATE);
  const std::string where =
      typed::Equals(*this, Col::PPCLASS, Variant(ppClass)) + " AND (" + std::string(statuses) + ")";
  std::shared_ptr<IQelDBResultSet> rows;
  if (!Select(fields, where, rows, FieldName(Col::BEGINDATE) + " DESC") || !rows || rows->RecordCount() < 1)
    return false;
  auto record = rows->GetRecord(0);
  const TDateTime begin = record->GetField(0)->GetValue().AsDate();
  const TDateTime end = record->GetField(1)->GetValue().AsDate();
  beginDate = begin;
  endDate = end;
  return true;
}

bool TQelPayPeriodInfoTable::GetClosingPeriodDates(std::int32_t ppClass, TDateTime& beginDate, TDateTime& endDate) {
  const std::string status = FieldName(Col::STATUS);
  return PeriodDates(Format("(%s=%d) OR (%s=%d)", status.c_str(), kBeginClosePayroll, status.c_str(), kProcessStarted),
                     ppClass, beginDate, endDate);
}

bool TQelPayPeriodInfoTable::GetClosedPeriodDates(std::int32_t ppClass, TDateTime& beginDate, TDateTime& endDate) {
  const std::string status = FieldName(Col::STATUS);
  return PeriodDates(Format("(%s=%d) OR (%s=%d)", status.c_str(), kProcessFinished, status.c_str(), kEndClosePayroll),
                     ppClass, beginDate, endDate);
}

bool TQelPayPeriodInfoTable::FindByPeriod(std::int32_t ppClass, TDateTime beginDate, TDateTime endDate,
                                          std::shared_ptr<IQelPayPeriodInfoEntry>& entry) {
  return typed::FindFirst(*this, PeriodOf(*this, ppClass, beginDate, endDate), entry);
}

bool TQelPayPeriodInfoTable::SetPeriodPosted(std::int32_t ppClass, TDateTime beginDate, TDateTime endDate,
                                             TDateTime postDate) {
  std::shared_ptr<IQelPayPeriodInfoEntry> entry;
  if (!FindByPeriod(ppClass, beginDate, endDate, entry)) return false;
  entry->SetPostDate(postDate);
  entry->SetStatus(kEndClosePayroll);
  return entry->Save();
}

void TQelPayPeriodInfoTable::GetPeriodList(TDateTime from, TDateTime to, std::shared_ptr<IQelBaseList>& list) {
  const std::string begin = FieldName(Col::BEGINDATE);
  const std::string where = "(" + begin + ">=" + typed::QuotedDate(*this, Col::BEGINDATE, from) + ") and (" + begin +
                            "<=" + typed::QuotedDate(*this, Col::BEGINDATE, to) + ")";
  typed::ListAlways<TQelBaseList>(*this, where, begin + " desc", list);
}

bool TQelPayPeriodInfoTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelPayPeriodInfoEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

// ---- PAYPERACTLOGS ----

std::string TQelPayPerActLogTable::PayGroupClause(std::string_view payGroup) {
  if (IsFieldExcluded(Col::PAYGROUP)) return {};
  return " and (" + FieldName(Col::PAYGROUP) + "=" + typed::QuotedText(payGroup) + ")";
}

std::string TQelPayPerActLogTable::PeriodCondition(std::string_view payGroup, std::int32_t ppClass, TDateTime beginDate,
                                                   TDateTime endDate) {
  return PeriodOf(*this, ppClass, beginDate, endDate) + PayGroupClause(payGroup);
}

std::shared_ptr<IQelPayPerActLogEntry> TQelPayPerActLogTable::ActionRow(std::string_view userName,
                                                                        std::string_view payGroup, std::int32_t ppClass,
                                                                        TDateTime beginDate, TDateTime endDate,
                                                                        TDateTime tsDateTime, std::int32_t action,
                                                                        std::int32_t status, std::string_view descr,
                                                                        std::string_view processId) {
  auto row = NewEntry();
  row->SetPPClass(ppClass);
  row->SetAction(action);
  row->SetBeginDate(DateOf(beginDate));
  row->SetEndDate(DateOf(endDate));
  row->SetTSDateTime(tsDateTime);
  row->SetStatus(status);
  row->SetUserName(userName);
  row->SetDescr(descr);
  row->SetProcessID(processId);
  if (!IsFieldExcluded(Col::PAYGROUP)) row->SetPayGroup(payGroup);
  return row;
}

void TQelPayPerActLogTable::AddAction(std::string_view userName, std::string_view payGroup, std::int32_t ppClass,
                                      TDateTime beginDate, TDateTime endDate, TDateTime tsDateTime, std::int32_t action,
                                      std::int32_t status, std::string_view descr, std::string_view processId) {
  auto row = ActionRow(userName, payGroup, ppClass, beginDate, endDate, tsDateTime, action, status, descr, processId);
  if (!row->InsertFast()) throw Exception(Format("Unable to add PayPerLog Action %d", action));
}

void TQelPayPerActLogTable::AddActionWithData(std::string_view userName, std::string_view payGroup,
                                              std::int32_t ppClass, TDateTime beginDate, TDateTime endDate,
                                              TDateTime tsDateTime, std::int32_t action, std::int32_t status,
                                              std::string_view descr, std::string_view processId,
                                              const Variant& userData) {
  auto row = ActionRow(userName, payGroup, ppClass, beginDate, endDate, tsDateTime, action, status, descr, processId);
  row->SetUserData(userData);
  if (!row->Insert()) throw Exception(Format("Unable to add PayPerLog Action %d", action));
}

bool TQelPayPerActLogTable::GetActionsList(std::string_view payGroup, std::int32_t ppClass, TDateTime beginDate,
                                           TDateTime endDate, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, PeriodCondition(payGroup, ppClass, beginDate, endDate),
                                               FieldName(Col::UNIQUEID), list);
}

std::int32_t TQelPayPerActLogTable::GetLastStatus(std::string_view payGroup, std::int32_t ppClass, TDateTime beginDate,
                                                  TDateTime endDate) {
  std::shared_ptr<IQelBaseList> list;
  if (!GetActionsList(payGroup, ppClass, beginDate, endDate, list) || list->Count() < 1) return 0;
  auto last = Supports<IQelPayPerActLogEntry>(list->GetItem(list->Count() - 1));
  return last ? last->GetStatus() : 0;
}

void TQelPayPerActLogTable::FlushActivity(std::string_view payGroup, std::int32_t ppClass, TDateTime beginDate,
                                          TDateTime endDate) {
  if (!DeleteWhere(PeriodCondition(payGroup, ppClass, beginDate, endDate)))
    throw Exception("Unable to flush pay period log activity");
}

bool TQelPayPerActLogTable::DescrExists(std::string_view payGroup, std::int32_t ppClass, TDateTime beginDate,
                                        TDateTime endDate, std::string_view descr) {
  const std::string where = PeriodOf(*this, ppClass, beginDate, endDate) + " and " +
                            typed::Equals(*this, Col::DESCR, Variant(std::string(descr))) + PayGroupClause(payGroup);
  std::shared_ptr<IQelDBResultSet> rows;
  return Select("", where, rows, "") && rows && rows->RecordCount() > 0;
}

void TQelPayPerActLogTable::AddProcessStarted(std::string_view payGroup, std::int32_t ppClass, TDateTime beginDate,
                                              TDateTime endDate, std::string_view processId, std::string_view descr,
                                              std::string_view userName, TDateTime tsDateTime) {
  AddAction(userName, payGroup, ppClass, beginDate, endDate, tsDateTime, kActionProcessRunning, kProcessStarted, descr,
            processId);
}

bool TQelPayPerActLogTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelPayPerActLogEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

// The column is left out only when the database lacks it: a probe that fails
// for another reason (a lost connection, a lock) keeps it in use, as leaving
// it out would make a flush delete the rows of every pay group.
void TQelPayPerActLogTable::CheckPayGroupColumn() {
  const std::string column = FieldName(Col::PAYGROUP);
  try {
    GetConnection()->Execute("select top 1 " + column + " from " + GetTableName());
  } catch (...) {
    try {
      if (!ColumnExists(column)) ExcludeField(column);
    } catch (...) {
      // Not known to be missing: the column stays in use.
    }
  }
}

}  // namespace korvane
