// EMPDIALOG, EMPDIALOGACT and EMPDIALOGSTATES: what goes beyond their columns.
#include "database/tables/employee_dialogs.h"

#include <array>
#include <span>

#include "database/tables/log_support.h"
#include "foundation/core/format.h"
#include "foundation/time/datetime.h"

namespace korvane {

using typed::ListKind;

// ---- EMPDIALOG ----

TDateTime TQelEmpDialogTable::DefaultCreated() { return Today(); }

namespace {

std::string DialogOrder(const std::string& column, bool descending) {
  return descending ? column + " desc" : column;
}

// " and (STATE=<state>)" for a state of 0 or more, else nothing.
std::string DialogStatePart(IQelDBTable& table, std::int32_t state) {
  return state >= 0 ? Format(" and (%s=%d)", table.FieldName(TQelEmpDialogTable::Col::STATE).c_str(), state) : "";
}

}  // namespace

bool TQelEmpDialogTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelEmpDialogEntry>& entry) {
  return typed::FindFirst(*this, typed::EqualsNumber(*this, Col::UNIQUEID, uniqueId), entry);
}

bool TQelEmpDialogTable::DeleteDialog(std::int32_t uniqueId) {
  return typed::DeleteByNumber(*this, Col::UNIQUEID, uniqueId);
}

bool TQelEmpDialogTable::GetEmpCreatedList(std::int32_t fileKey, bool descending, TDateTime start, TDateTime end,
                                           std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", typed::EmployeeRange(*this, Col::FILEKEY, Col::CREATED, fileKey, start, end),
                             DialogOrder(FieldName(Col::CREATED), descending), list, ListKind::WhenSelected);
}

bool TQelEmpDialogTable::GetStateList(std::int32_t state, std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", typed::Equals(*this, Col::STATE, Variant(state)), FieldName(Col::CREATED),
                             list, ListKind::WhenSelected);
}

bool TQelEmpDialogTable::GetEmpList(std::int32_t fileKey, std::int32_t state, std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", Format("((FILEKEY=%d)%s)", fileKey, DialogStatePart(*this, state).c_str()),
                             FieldName(Col::CREATED), list, ListKind::WhenSelected);
}

bool TQelEmpDialogTable::GetEmpCreatedStateList(std::int32_t fileKey, std::int32_t state, TDateTime start,
                                                TDateTime end, std::shared_ptr<IQelBaseList>& list) {
  const std::string where = Format("((FILEKEY=%d) and (CREATED>=%s) and (CREATED<=%s)%s)", fileKey,
                                   typed::QuotedDateTime(*this, Col::CREATED, start).c_str(),
                                   typed::QuotedDateTime(*this, Col::CREATED, end).c_str(),
                                   DialogStatePart(*this, state).c_str());
  return typed::SelectedList(*this, "", where, FieldName(Col::CREATED) + " desc", list, ListKind::WhenSelected);
}

bool TQelEmpDialogTable::GetEmpSessionList(std::int32_t fileKey, std::string_view sessionId,
                                           std::shared_ptr<IQelBaseList>& list) {
  const std::string session =
      sessionId.empty()
          ? std::string()
          : Format(" and (%s=%s)", FieldName(Col::SESSIONID).c_str(), typed::QuotedText(sessionId).c_str());
  return typed::SelectedList(*this, "", Format("((FILEKEY=%d)%s)", fileKey, session.c_str()),
                             FieldName(Col::CREATED) + " desc", list, ListKind::WhenSelected);
}

bool TQelEmpDialogTable::GetEmpSessionIDList(std::int32_t fileKey, TDateTime start, TDateTime end,
                                             std::shared_ptr<IQelBaseList>& list) {
  const std::string where = Format("(FILEKEY=%d) and (CREATED>=%s) and (CREATED<=%s)", fileKey,
                                   typed::QuotedDateTime(*this, Col::CREATED, start).c_str(),
                                   typed::QuotedDateTime(*this, Col::CREATED, end).c_str());
  return typed::SelectedList(*this, "DISTINCT " + FieldName(Col::SESSIONID), where, "", list, ListKind::WhenSelected);
}

bool TQelEmpDialogTable::DeleteSession(std::string_view sessionId) {
  return DeleteWhere(Format("(%s=%s)", FieldName(Col::SESSIONID).c_str(), typed::QuotedText(sessionId).c_str()));
}

bool TQelEmpDialogTable::PurgeUndefinedStates() {
  return DeleteWhere("(not (state in (select num from empdialogstates)))");
}

bool TQelEmpDialogTable::GetLatestSessionEntry(std::string_view sessionId,
                                               std::shared_ptr<IQelEmpDialogEntry>& entry) {
  entry.reset();
  std::shared_ptr<IQelDBResultSet> rows;
  if (!Select(" top 1 * ",
              Format("(%s=%s)", FieldName(Col::SESSIONID).c_str(), typed::QuotedText(sessionId).c_str()), rows,
              FieldName(Col::CREATED) + " desc") ||
      !rows || rows->RecordCount() < 1)
    return false;
  return EntryFromResultSet(0, rows, entry);
}

// ---- EMPDIALOGACT ----

bool TQelEmpDialogActTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelEmpDialogActEntry>& entry) {
  return typed::FindFirst(*this, typed::EqualsNumber(*this, Col::UNIQUEID, uniqueId), entry);
}

bool TQelEmpDialogActTable::GetDialogActList(std::int32_t ownerId, std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", typed::EqualsNumber(*this, Col::OWNERID, ownerId), FieldName(Col::DTTMSTAMP),
                             list, ListKind::Always);
}

bool TQelEmpDialogActTable::FindActivity(std::int32_t ownerId, std::int32_t activity,
                                         std::shared_ptr<IQelEmpDialogActEntry>& entry) {
  return typed::FindFirst(*this,
                          typed::EqualsNumber(*this, Col::OWNERID, ownerId) + " and " +
                              typed::EqualsNumber(*this, Col::ACTIVITY, activity),
                          entry);
}

void TQelEmpDialogActTable::AddAction(std::int32_t fileKey, std::int32_t ownerId, std::int32_t activity,
                                      std::int32_t approval, std::int32_t medium, std::string_view userName,
                                      TDateTime timeStamp, std::int32_t replyId, std::int32_t actCode) {
  auto entry = NewEntry();
  entry->SetFileKey(fileKey);
  entry->SetOwnerID(ownerId);
  entry->SetActivity(activity);
  entry->SetApproval(approval);
  entry->SetMedium(medium);
  entry->SetUserName(userName);
  entry->SetDtTmStamp(timeStamp);
  entry->SetReplyID(replyId);
  entry->SetActCode(actCode);
  entry->InsertFast();  // the callers do not look at the answer
}

bool TQelEmpDialogActTable::ActivityExists(std::int32_t ownerId, std::int32_t activity) {
  std::shared_ptr<IQelEmpDialogActEntry> entry;
  return FindActivity(ownerId, activity, entry);
}

void TQelEmpDialogActTable::DeleteDialogActs(std::int32_t ownerId) {
  typed::DeleteByNumber(*this, Col::OWNERID, ownerId);
}

// ---- EMPDIALOGSTATES ----

namespace {

struct DialogState {
  std::int32_t num;
  const char* name;
  const char* abb;
  std::int32_t usage;
};

// The states of the profiles: profile 0 takes the first two, 1 the first
// four, 2 all nine.
constexpr std::array<DialogState, 9> kDialogStates = {{
    {1, "New Msg.", "NewEmpMess", 0},
    {2, "Reply", "SupReply", 8},
    {3, "New Msg.", "NewSupMess", 4},
    {4, "Reply", "EmpReply", 1},
    {5, "Close", "SupClose", 6},
    {6, "Close", "EmpClose", 2},
    {7, "Reopen", "SupReopen", 7},
    {8, "Reopen", "EmpReopen", 3},
    {9, "Place On Hold", "SupHold", 5},
}};

std::span<const DialogState> ProfileStates(std::int32_t profile) {
  switch (profile) {
    case 0:
      return std::span(kDialogStates).first(2);
    case 1:
      return std::span(kDialogStates).first(4);
    case 2:
      return kDialogStates;
    default:
      return {};
  }
}

}  // namespace

std::int32_t TQelEmpDialogStatesTable::GetMaxNum() {
  return typed::NumberOrZero(*this, "MAX(" + FieldName(Col::NUM) + ") AS " + FieldName(Col::NUM));
}

std::int32_t TQelEmpDialogStatesTable::GetMinNum() {
  return typed::NumberOrZero(*this, "MIN(" + FieldName(Col::NUM) + ") AS " + FieldName(Col::NUM));
}

bool TQelEmpDialogStatesTable::GetStatesList(std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", "", FieldName(Col::NUM), list, ListKind::WhenSelected);
}

bool TQelEmpDialogStatesTable::BuildDefaultProfile(std::int32_t profile) {
  return typed::Wrapped("BuildDefaultProfile", [&] {
    return typed::RefillInTransaction(*this, ProfileStates(profile),
                                      [](IQelEmpDialogStateEntry& entry, const DialogState& state) {
                                        entry.SetNum(state.num);
                                        entry.SetName(state.name);
                                        entry.SetAbb(state.abb);
                                        entry.SetCreated(Now());
                                        entry.SetUsage(state.usage);
                                        entry.SetApproval(0);
                                      });
  });
}

bool TQelEmpDialogStatesTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelEmpDialogStateEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

}  // namespace korvane
