// LEAVEREQ, LEAVEREQHIST and LEAVEREQSTATES: what goes beyond their columns.
#include "database/tables/leave_requests.h"

#include <array>
#include <string>

#include "database/tables/log_support.h"
#include "foundation/core/format.h"
#include "foundation/time/datetime.h"

namespace korvane {

using typed::ListKind;

namespace {

std::string Ordered(const std::string& column, bool descending) { return descending ? column + " desc" : column; }

// " and (REQSTATE=<state>)" for a state above 0, else nothing.
std::string LeaveStatePart(std::int32_t state) { return state > 0 ? Format(" and (REQSTATE=%d)", state) : ""; }

}  // namespace

// ---- LEAVEREQ ----

bool TQelLeaveReqTable::GetEmpLeaveDatesList(std::int32_t fileKey, bool descending, TDateTime start, TDateTime end,
                                             std::shared_ptr<IQelBaseList>& list) {
  const std::string where = typed::Equals(*this, Col::FILEKEY, Variant(fileKey)) + " AND (" +
                            FieldName(Col::MINDATE) + ">=" + typed::QuotedDateTime(*this, Col::MINDATE, start) +
                            ") AND (" + FieldName(Col::MAXDATE) + "<=" +
                            typed::QuotedDateTime(*this, Col::MAXDATE, end) + ")";
  return typed::SelectedList(*this, "", where, Ordered(FieldName(Col::MINDATE), descending), list,
                             ListKind::WhenSelected);
}

bool TQelLeaveReqTable::GetStateList(std::int32_t state, std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", typed::Equals(*this, Col::REQSTATE, Variant(state)), FieldName(Col::MINDATE),
                             list, ListKind::WhenSelected);
}

bool TQelLeaveReqTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelLeaveReqEntry>& entry) {
  return typed::FindFirst(*this, typed::EqualsNumber(*this, Col::UNIQUEID, uniqueId), entry);
}

bool TQelLeaveReqTable::DeleteLeaveReq(std::int32_t uniqueId) {
  return typed::DeleteByNumber(*this, Col::UNIQUEID, uniqueId);
}

bool TQelLeaveReqTable::GetEmpCreatedList(std::int32_t fileKey, bool descending, TDateTime start, TDateTime end,
                                          std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", typed::EmployeeRange(*this, Col::FILEKEY, Col::CREATED, fileKey, start, end),
                             Ordered(FieldName(Col::CREATED), descending), list, ListKind::Always);
}

bool TQelLeaveReqTable::GetEmpList(std::int32_t fileKey, std::int32_t state, std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", Format("((FILEKEY=%d)%s)", fileKey, LeaveStatePart(state).c_str()),
                             FieldName(Col::MINDATE), list, ListKind::WhenSelected);
}

bool TQelLeaveReqTable::GetEmpCreatedStateList(std::int32_t fileKey, std::int32_t state, TDateTime start,
                                               TDateTime end, std::shared_ptr<IQelBaseList>& list) {
  const std::string where = Format("((FILEKEY=%d) and (CREATED>=%s) and (CREATED<=%s)%s)", fileKey,
                                   typed::QuotedDateTime(*this, Col::CREATED, start).c_str(),
                                   typed::QuotedDateTime(*this, Col::CREATED, end).c_str(),
                                   LeaveStatePart(state).c_str());
  return typed::SelectedList(*this, "", where, FieldName(Col::MINDATE), list, ListKind::WhenSelected);
}

bool TQelLeaveReqTable::GetNextBatchList(std::int32_t uniqueId, std::shared_ptr<IQelBaseList>& list) {
  constexpr std::int32_t kBatch = 5000;
  return typed::SelectedList(*this, Format(" top %d * ", kBatch),
                             Format("(%s>%d)", FieldName(Col::UNIQUEID).c_str(), uniqueId), FieldName(Col::UNIQUEID),
                             list, ListKind::Always);
}

bool TQelLeaveReqTable::GetEmpOverlapList(std::int32_t fileKey, bool descending, TDateTime start, TDateTime end,
                                          std::shared_ptr<IQelBaseList>& list) {
  std::string ranges;
  for (std::int32_t column : {Col::CREATED, Col::MINDATE, Col::MAXDATE}) {
    if (!ranges.empty()) ranges += " or ";
    ranges += Format("((%s>=%s) and (%s<=%s))", FieldName(column).c_str(),
                     typed::QuotedDate(*this, column, start).c_str(), FieldName(column).c_str(),
                     typed::QuotedDate(*this, column, end).c_str());
  }
  const std::string where = Format("(%s=%d) and ( %s )", FieldName(Col::FILEKEY).c_str(), fileKey, ranges.c_str());
  return typed::SelectedList(*this, "", where, Ordered(FieldName(Col::CREATED), descending), list, ListKind::Always);
}

// ---- LEAVEREQHIST ----

bool TQelLeaveReqHistTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelLeaveReqHistEntry>& entry) {
  return typed::FindFirst(*this, typed::EqualsNumber(*this, Col::UNIQUEID, uniqueId), entry);
}

void TQelLeaveReqHistTable::GetRequestHistList(std::int32_t leaveRequestId, std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", typed::EqualsNumber(*this, Col::LEVREQID, leaveRequestId),
                      FieldName(Col::TSDATETIME), list, ListKind::Always);
}

void TQelLeaveReqHistTable::GetEmpHistList(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", typed::EqualsNumber(*this, Col::FILEKEY, fileKey),
                      FieldName(Col::LEVREQID) + "," + FieldName(Col::TSDATETIME), list, ListKind::Always);
}

// ---- LEAVEREQSTATES ----

namespace {

struct LeaveState {
  std::int32_t num;
  const char* name;
  const char* abb;
  std::int32_t usage, approval;
};

constexpr std::array<LeaveState, 5> kLeaveStates = {{
    {1, "Submitted", "REQ", 0, 0},
    {2, "Approved", "YES", 2, 1},
    {3, "Unapproved", "No", 2, 2},
    {4, "FMLA Request", "L", 1, 1},
    {5, "Cancel Request", "CAN", 2, 0},
}};

}  // namespace

void TQelLeaveReqStatesTable::FinishDefaults(IQelLeaveReqStateEntry& entry) {
  // Every new state runs one select: the number after the highest in use.
  entry.SetNum(GetMaxNum() + 1);
  entry.SetAbb(std::to_string(entry.GetNum()));
}

std::int32_t TQelLeaveReqStatesTable::GetMaxNum() {
  return typed::NumberOrZero(*this, "MAX(" + FieldName(Col::NUM) + ") AS " + FieldName(Col::NUM));
}

std::int32_t TQelLeaveReqStatesTable::GetMinNum() {
  return typed::NumberOrZero(*this, "MIN(" + FieldName(Col::NUM) + ") AS " + FieldName(Col::NUM));
}

bool TQelLeaveReqStatesTable::GetStatesList(std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", "", FieldName(Col::NUM), list, ListKind::WhenSelected);
}

bool TQelLeaveReqStatesTable::BuildDefaults() {
  return typed::RefillInTransaction(*this, kLeaveStates, [](IQelLeaveReqStateEntry& entry, const LeaveState& state) {
    entry.SetNum(state.num);
    entry.SetName(state.name);
    entry.SetAbb(state.abb);
    entry.SetCreated(Now());
    entry.SetUsage(state.usage);
    entry.SetApproval(state.approval);
  });
}

}  // namespace korvane
