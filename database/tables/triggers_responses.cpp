// TIMECARDTRIGGERS, TOUCHPOINTTRIGGER, TOUCHPOINTITEMS, EMPRESPONSEREQS and
// SUPRESPONSEREQS: what goes beyond their columns.
#include "database/tables/triggers_responses.h"

#include "database/db_connection_intf.h"
#include "database/tables/condition_terms.h"
#include "database/tables/log_support.h"
#include "foundation/core/format.h"

namespace korvane {

using typed::Compared;
using typed::ListKind;

namespace {

template <class Table>
std::string TriggerMoment(Table& table, TDateTime value) {
  return table.DataItemForField(Table::Col::EVENTDATE, Variant::FromDate(value), true);
}

template <class Table>
std::string TriggerDay(Table& table, TDateTime value) {
  return typed::QuotedDate(table, Table::Col::EVENTDATE, value);
}

// "(EVENTDATE>=from) AND (EVENTDATE<=to)", the moments kept whole.
template <class Table>
std::string MomentsBetween(Table& table, TDateTime from, TDateTime to) {
  return Compared(table, Table::Col::EVENTDATE, ">=", Variant::FromDate(from)) + " AND " +
         Compared(table, Table::Col::EVENTDATE, "<=", Variant::FromDate(to));
}

template <class Table>
std::string UniqueIdIs(Table& table, std::int32_t uniqueId) {
  return Compared(table, Table::Col::UNIQUEID, "=", Variant(uniqueId));
}

template <class Table>
std::string GuidIs(Table& table, std::string_view guid) {
  return Format("(%s=%s)", table.FieldName(Table::Col::GUID).c_str(), typed::QuotedText(guid).c_str());
}

template <class Table>
bool DeleteBeforeMoment(Table& table, TDateTime moment) {
  return table.DeleteWhere(Format("(EVENTDATE<%s)", TriggerMoment(table, moment).c_str()));
}

// "(FILEKEY=k) and (EVENTDATE>='from') and (EVENTDATE<='to')", the days at midnight.
std::string TriggerEmployeeDays(TQelTimeCardTriggersTable& table, std::int32_t fileKey, TDateTime from, TDateTime to) {
  using Col = TQelTimeCardTriggersTable::Col;
  const std::string date = table.FieldName(Col::EVENTDATE);
  return Format("(%s=%d) and (%s>=%s) and (%s<=%s)", table.FieldName(Col::FILEKEY).c_str(), fileKey, date.c_str(),
                TriggerDay(table, from).c_str(), date.c_str(), TriggerDay(table, to).c_str());
}

// The occurrences of a trigger still present and not handled within moments.
std::string PresentBetween(TQelTimeCardTriggersTable& table, std::int32_t fileKey, std::string_view guid,
                           TDateTime from, TDateTime to) {
  using Col = TQelTimeCardTriggersTable::Col;
  const std::string date = table.FieldName(Col::EVENTDATE);
  return Format("(%s=%d) and (%s=%d) and (%s=%d) and (%s>=%s) and (%s<=%s) and ", table.FieldName(Col::FILEKEY).c_str(),
                fileKey, table.FieldName(Col::PRESENT).c_str(), 1, table.FieldName(Col::RESULTCODE).c_str(), 0,
                date.c_str(), TriggerMoment(table, from).c_str(), date.c_str(), TriggerMoment(table, to).c_str()) +
         GuidIs(table, guid);
}

// The requests of one source item in one state move to another state.
template <class Table>
void MoveState(Table& table, std::int32_t sourceItemId, std::int32_t source, std::int32_t currentState,
               std::int32_t newState) {
  using Col = typename Table::Col;
  table.UpdateWhere(
      Format("%s=%d", table.FieldName(Col::STATE).c_str(), newState),
      Format("((%s=%d) and (%s=%d) and (%s=%d))", table.FieldName(Col::SOURCEITEMID).c_str(), sourceItemId,
             table.FieldName(Col::SOURCE).c_str(), source, table.FieldName(Col::STATE).c_str(), currentState));
}

}  // namespace

// ---- TIMECARDTRIGGERS ----

bool TQelTimeCardTriggersTable::ListForEmployee(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list,
                                                TDateTime from, TDateTime to) {
  return typed::SelectedList(
      *this, "", Compared(*this, Col::FILEKEY, "=", Variant(fileKey)) + " AND " + MomentsBetween(*this, from, to),
      "EVENTDATE", list, ListKind::WhenSelected);
}

bool TQelTimeCardTriggersTable::DeleteByUniqueID(std::int32_t uniqueId) {
  return DeleteWhere(UniqueIdIs(*this, uniqueId));
}

bool TQelTimeCardTriggersTable::DeleteBefore(TDateTime moment) { return DeleteBeforeMoment(*this, moment); }

bool TQelTimeCardTriggersTable::FindForDay(std::int32_t fileKey, std::string_view guid, TDateTime eventDate,
                                           std::shared_ptr<IQelTimeCardTriggerEntry>& entry) {
  return typed::FindFirst(*this,
                          Format("(%s=%d) and (%s=%s) and ", FieldName(Col::FILEKEY).c_str(), fileKey,
                                 FieldName(Col::EVENTDATE).c_str(), TriggerMoment(*this, eventDate).c_str()) +
                              GuidIs(*this, guid),
                          entry);
}

void TQelTimeCardTriggersTable::ClearPresent(std::int32_t fileKey, TDateTime from, TDateTime to) {
  GetConnection()->Execute(
      Format("update %s set %s=%d where ", GetTableName().c_str(), FieldName(Col::PRESENT).c_str(), 0) +
      TriggerEmployeeDays(*this, fileKey, from, to));
}

void TQelTimeCardTriggersTable::DeleteForEmployee(std::int32_t fileKey, TDateTime from, TDateTime to) {
  DeleteWhere(TriggerEmployeeDays(*this, fileKey, from, to));
}

bool TQelTimeCardTriggersTable::FindPresent(std::int32_t fileKey, std::string_view guid, TDateTime from, TDateTime to,
                                            std::shared_ptr<IQelTimeCardTriggerEntry>& entry) {
  return typed::FindFirst(*this, PresentBetween(*this, fileKey, guid, from, to), entry);
}

bool TQelTimeCardTriggersTable::ListPresent(std::int32_t fileKey, std::string_view guid, TDateTime from, TDateTime to,
                                            std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", PresentBetween(*this, fileKey, guid, from, to), "EVENTDATE", list,
                             ListKind::WhenSelected);
}

bool TQelTimeCardTriggersTable::FindByUniqueID(std::int32_t uniqueId,
                                               std::shared_ptr<IQelTimeCardTriggerEntry>& entry) {
  return typed::FindFirst(*this, UniqueIdIs(*this, uniqueId), entry);
}

void TQelTimeCardTriggersTable::DeleteByGUID(std::string_view guid) { DeleteWhere(GuidIs(*this, guid)); }

// ---- TOUCHPOINTTRIGGER ----

bool TQelTouchPointTriggersTable::ListInRange(std::shared_ptr<IQelBaseList>& list, TDateTime from, TDateTime to) {
  return typed::SelectedList(*this, "", MomentsBetween(*this, from, to), "EVENTDATE", list, ListKind::WhenSelected);
}

bool TQelTouchPointTriggersTable::DeleteByUniqueID(std::int32_t uniqueId) {
  return DeleteWhere(UniqueIdIs(*this, uniqueId));
}

bool TQelTouchPointTriggersTable::DeleteBefore(TDateTime moment) { return DeleteBeforeMoment(*this, moment); }

bool TQelTouchPointTriggersTable::FindByUniqueID(std::int32_t uniqueId,
                                                 std::shared_ptr<IQelTouchPointTriggerEntry>& entry) {
  return typed::FindFirst(*this, UniqueIdIs(*this, uniqueId), entry);
}

// ---- TOUCHPOINTITEMS ----

void TQelTouchPointItemsTable::ListForOwner(std::int32_t ownerId, std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", typed::EqualsNumber(*this, Col::OWNERID, ownerId), "", list, ListKind::Always);
}

void TQelTouchPointItemsTable::ListForOwnerSorted(std::int32_t ownerId, std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", typed::EqualsNumber(*this, Col::OWNERID, ownerId),
                      Format("%s,%s", FieldName(Col::USERID).c_str(), FieldName(Col::DETAILS).c_str()), list,
                      ListKind::Always);
}

// ---- EMPRESPONSEREQS ----

bool TQelEmpResponseReqsTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelEmpResponseReqEntry>& entry) {
  return typed::FindFirst(*this, typed::EqualsNumber(*this, Col::UNIQUEID, uniqueId), entry);
}

void TQelEmpResponseReqsTable::UpdateState(std::int32_t sourceItemId, std::int32_t source, std::int32_t currentState,
                                           std::int32_t newState) {
  MoveState(*this, sourceItemId, source, currentState, newState);
}

void TQelEmpResponseReqsTable::DeleteByGUID(std::string_view guid) { DeleteWhere(GuidIs(*this, guid)); }

// ---- SUPRESPONSEREQS ----

void TQelSupResponseReqsTable::ListForUser(std::int32_t userId, std::int32_t state,
                                           std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(
      *this, "",
      typed::EqualsNumber(*this, Col::USERID, userId) + " and " + typed::EqualsNumber(*this, Col::STATE, state),
      "ADDRESSED", list, ListKind::Always);
}

bool TQelSupResponseReqsTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelSupResponseReqEntry>& entry) {
  return typed::FindFirst(*this, typed::EqualsNumber(*this, Col::UNIQUEID, uniqueId), entry);
}

void TQelSupResponseReqsTable::UpdateState(std::int32_t sourceItemId, std::int32_t source, std::int32_t currentState,
                                           std::int32_t newState) {
  MoveState(*this, sourceItemId, source, currentState, newState);
}

void TQelSupResponseReqsTable::DeleteByGUID(std::string_view guid) { DeleteWhere(GuidIs(*this, guid)); }

}  // namespace korvane
