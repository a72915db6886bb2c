// SESSIONSTATE, DAILYSTATE, EMPNOTICES, EMPREVIEWS and NOTICECONDITIONS:
// what goes beyond their columns.
#include "database/tables/sessions_notices.h"

#include "database/tables/log_support.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/host_identity.h"
#include "foundation/tables/database_interface.h"
#include "foundation/time/datetime.h"

namespace korvane {

using typed::ListKind;

// ---- SESSIONSTATE ----

std::string TQelSessionStateTable::NewID() { return NewGuidText(); }

bool TQelSessionStateTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelSessionStateEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

bool TQelSessionStateTable::GetAction(std::int32_t uniqueId, std::int32_t& action) {
  Variant value;
  if (!typed::SelectValue(*this, "ACTION", Format("(UNIQUEID=%d)", uniqueId), value) || value.IsEmptyOrNull())
    return false;
  action = value.AsInteger();
  return true;
}

bool TQelSessionStateTable::GetUserSessionList(std::string_view server, std::string_view db,
                                               std::string_view userName, std::shared_ptr<IQelBaseList>& list) {
  const std::string where = Format("(SERVER=%s) and (DB=%s) and (USERNAME=%s)", typed::QuotedText(server).c_str(),
                                   typed::QuotedText(db).c_str(), typed::QuotedText(userName).c_str());
  return typed::SelectedList(*this, "", where, FieldName(Col::CREATED), list, ListKind::WhenSelected);
}

bool TQelSessionStateTable::GetSessionList(std::string_view server, std::string_view db,
                                           std::shared_ptr<IQelBaseList>& list) {
  const std::string where =
      Format("(SERVER=%s) and (DB=%s)", typed::QuotedText(server).c_str(), typed::QuotedText(db).c_str());
  return typed::SelectedList(*this, "", where, FieldName(Col::CREATED), list, ListKind::WhenSelected);
}

bool TQelSessionStateTable::FindByID(std::string_view id, std::shared_ptr<IQelSessionStateEntry>& entry) {
  return typed::FindFirstNotNull(*this, "", typed::Equals(*this, Col::ID, Variant(id)), entry);
}

bool TQelSessionStateTable::GetStaleSessionList(std::string_view server, std::string_view db, TDateTime before,
                                                std::shared_ptr<IQelBaseList>& list) {
  const std::string where = Format("(SERVER=%s) and (DB=%s) and (LASTUPDATED<%s)", typed::QuotedText(server).c_str(),
                                   typed::QuotedText(db).c_str(),
                                   typed::QuotedDateTime(*this, Col::LASTUPDATED, before).c_str());
  return typed::SelectedList(*this, "", where, FieldName(Col::CREATED), list, ListKind::WhenSelected);
}

bool TQelSessionStateTable::GetAllSessionsList(std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", "", FieldName(Col::CREATED), list, ListKind::Always);
}

// ---- DAILYSTATE ----

bool TQelDailyStateTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelDailyStateEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

bool TQelDailyStateTable::GetDayList(TDateTime date, std::shared_ptr<IQelBaseList>& list) {
  const std::string where =
      Format("(%s=%s)", FieldName(Col::EVENTDATE).c_str(), typed::QuotedDate(*this, Col::EVENTDATE, date).c_str());
  return typed::SelectedList(*this, "", where, FieldName(Col::ITEMTYPE), list, ListKind::WhenSelected);
}

bool TQelDailyStateTable::GetRangeList(TDateTime start, TDateTime end, std::shared_ptr<IQelBaseList>& list) {
  const std::string date = FieldName(Col::EVENTDATE);
  const std::string where = Format("(%s>=%s) and (%s<=%s)", date.c_str(),
                                   typed::QuotedDate(*this, Col::EVENTDATE, start).c_str(), date.c_str(),
                                   typed::QuotedDate(*this, Col::EVENTDATE, end).c_str());
  return typed::SelectedList(*this, "", where, FieldName(Col::ITEMTYPE) + "," + date, list, ListKind::Always);
}

// ---- EMPNOTICES ----

namespace {

// The notices of an employee from the start of the day of from to the minute
// 23:59 of the day of to (the seconds of the bound fall away).
std::string NoticePeriod(IQelDBTable& table, std::int32_t fileKey, TDateTime from, TDateTime to) {
  using Col = TQelEmpNoticesTable::Col;
  const std::string date = table.FieldName(Col::EVENTDATE);
  return Format("(%s=%d) and (%s>=%s) and (%s<=%s)", table.FieldName(Col::FILEKEY).c_str(), fileKey, date.c_str(),
                typed::QuotedDate(table, Col::EVENTDATE, from).c_str(), date.c_str(),
                typed::QuotedDateTime(table, Col::EVENTDATE, DateOf(to) + EncodeTime(23, 59, 0, 0)).c_str());
}

}  // namespace

bool TQelEmpNoticesTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelEmpNoticesEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

void TQelEmpNoticesTable::GetNoticeList(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", typed::EqualsNumber(*this, Col::FILEKEY, fileKey), FieldName(Col::EVENTDATE), list,
                      ListKind::Always);
}

void TQelEmpNoticesTable::GetNoticeListForPeriod(std::int32_t fileKey, TDateTime from, TDateTime to,
                                                 std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", NoticePeriod(*this, fileKey, from, to), FieldName(Col::EVENTDATE), list,
                      ListKind::Always);
}

void TQelEmpNoticesTable::DeleteNoticesForPeriod(std::int32_t fileKey, TDateTime from, TDateTime to) {
  DeleteWhere(NoticePeriod(*this, fileKey, from, to));  // the outcome is not reported
}

// ---- EMPREVIEWS ----

bool TQelEmpReviewsTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelEmpReviewsEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

void TQelEmpReviewsTable::GetReviewList(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", typed::EqualsNumber(*this, Col::FILEKEY, fileKey),
                      FieldName(Col::EVENTDATE) + " desc", list, ListKind::Always);
}

void TQelEmpReviewsTable::GetReviewListByCondition(std::int32_t fileKey, std::int32_t condition,
                                                   std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "",
                      typed::EqualsNumber(*this, Col::FILEKEY, fileKey) + " and " +
                          typed::EqualsNumber(*this, Col::CONDITION, condition),
                      FieldName(Col::EVENTDATE) + " desc", list, ListKind::Always);
}

// ---- NOTICECONDITIONS ----

std::int32_t TQelEmpNoticeConditionsTable::GetMaxNum() {
  return typed::NumberOrZero(*this, "MAX(" + FieldName(Col::NUM) + ") AS " + FieldName(Col::NUM));
}

std::int32_t TQelEmpNoticeConditionsTable::GetMinNum() {
  return typed::NumberOrZero(*this, "MIN(" + FieldName(Col::NUM) + ") AS " + FieldName(Col::NUM));
}

bool TQelEmpNoticeConditionsTable::GetNoticeConditionList(std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", "", FieldName(Col::NUM), list, ListKind::WhenSelected);
}

bool TQelEmpNoticeConditionsTable::BuildDefaults() {
  return typed::Wrapped("BuildDefaults", [&] {
    return typed::RefillInTransaction(*this, tables::TQelEmployeeSoAConditionDescrDefRec.Rows(),
                                      [](IQelEmpNoticeConditionEntry& entry, const auto& row) {
                                        entry.SetNum(row.value);
                                        entry.SetName(row.text);
                                        entry.SetAbb(row.shortText);
                                        entry.SetCreated(Now());
                                        entry.SetUseFields(row.flag);
                                      });
  });
}

bool TQelEmpNoticeConditionsTable::GetEntry(std::int32_t uniqueId,
                                            std::shared_ptr<IQelEmpNoticeConditionEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

bool TQelEmpNoticeConditionsTable::FindByNum(std::int32_t num, std::shared_ptr<IQelEmpNoticeConditionEntry>& entry) {
  return typed::FindFirstNotNull(*this, "", typed::Equals(*this, Col::NUM, Variant(num)), entry);
}

}  // namespace korvane
