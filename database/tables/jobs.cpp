// JOBTRANS, JOBACTIVITY, JOBJOURNAL, JOBITEMS, JOBGROUPS, JOBSTATES and
// JOBSTATEHIST: what goes beyond their columns.
#include "database/tables/jobs.h"

#include "database/db_connection_intf.h"
#include "database/tables/log_support.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/time/datetime_format.h"

namespace korvane {

using typed::ListKind;

namespace {

// FLAGS bits of a job activity.
constexpr std::int32_t kNoStartTime = 1;
constexpr std::int32_t kOpen = 2;
constexpr std::int32_t kCurrentlyActive = 4;
// FLAGS with the currently-active bit cleared, as the capping statement writes it.
constexpr std::int32_t kAllButCurrentlyActive = ~kCurrentlyActive;

// "(FILEKEY=k) and (<date>>='from') and (<date><='to')", the days at midnight.
std::string EmployeeDays(IQelDBTable& table, std::int32_t fileKeyColumn, std::int32_t dateColumn, std::int32_t fileKey,
                         TDateTime from, TDateTime to) {
  const std::string date = table.FieldName(dateColumn);
  return Format("(%s=%d) and (%s>=%s) and (%s<=%s)", table.FieldName(fileKeyColumn).c_str(), fileKey, date.c_str(),
                typed::QuotedDate(table, dateColumn, from).c_str(), date.c_str(),
                typed::QuotedDate(table, dateColumn, to).c_str());
}

void AppendWithComma(std::string& text, const char* part) {
  if (!text.empty()) text += ", ";
  text += part;
}

}  // namespace

// ---- JOBTRANS ----

bool TQelJobTransTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelJobTransEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

void TQelJobTransTable::GetJobTransList(std::int32_t fileKey, TDateTime from, TDateTime to,
                                        std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", EmployeeDays(*this, Col::FILEKEY, Col::DTTMSTAMP, fileKey, from, to),
                      Format("%s, %s desc", FieldName(Col::DTTMSTAMP).c_str(), FieldName(Col::JOBTRANSTYPE).c_str()),
                      list, ListKind::Always);
}

bool TQelJobTransTable::FindLastJobTrans(std::int32_t fileKey, std::int32_t jobTransType, TDateTime before,
                                         std::shared_ptr<IQelJobTransEntry>& entry) {
  const std::string where = Format(
      "(%s=%d) and (%s<%s) and (%s=%d)", FieldName(Col::FILEKEY).c_str(), fileKey, FieldName(Col::DTTMSTAMP).c_str(),
      typed::QuotedDate(*this, Col::DTTMSTAMP, before).c_str(), FieldName(Col::JOBTRANSTYPE).c_str(), jobTransType);
  return typed::FindFirstNotNull(*this, "top 1 *", where, entry, "DTTMSTAMP desc");
}

// ---- JOBACTIVITY ----

void TQelJobActivityEntry::AppendFlagsText(std::string& text) {
  const std::int32_t flags = GetFlags();
  if (flags & kNoStartTime) AppendWithComma(text, "No Start Time");
  if (flags & kOpen) AppendWithComma(text, (flags & kCurrentlyActive) ? "Currently Active" : "No End Time");
}

bool TQelJobActivityTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelJobActivityEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

void TQelJobActivityTable::GetJobActivityList(std::int32_t fileKey, TDateTime from, TDateTime to,
                                              std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", EmployeeDays(*this, Col::FILEKEY, Col::EVENTDATE, fileKey, from, to),
                      FieldName(Col::EVENTDATE), list, ListKind::Always);
}

void TQelJobActivityTable::DeleteActivityRanged(std::int32_t fileKey, TDateTime from, TDateTime to) {
  if (!DeleteWhere(EmployeeDays(*this, Col::FILEKEY, Col::EVENTDATE, fileKey, from, to)))
    throw Exception(Format("DeleteActivityRanged failed. %d %s %s", fileKey, FormatDateTime("yyyy-mm-dd", from).c_str(),
                           FormatDateTime("yyyy-mm-dd", to).c_str()));
}

void TQelJobActivityTable::UpdateActiveActivities(std::int32_t maxMinutes, TDateTime asOf) {
  const std::string at = typed::QuotedDateTime(*this, Col::JOBSTART, asOf);
  GetConnection()->Execute(
      Format("update jobactivity set hours=datediff(minute,jobstart,%s),flags=(flags | 4) where ((flags & 2)=2) and "
             "datediff(minute,jobstart,%s)<=%d",
             at.c_str(), at.c_str(), maxMinutes));
}

void TQelJobActivityTable::UpdateActiveActivitiesForEmployee(std::int32_t fileKey, std::int32_t maxMinutes,
                                                             TDateTime asOf) {
  const std::string at = typed::QuotedDateTime(*this, Col::JOBSTART, asOf);
  GetConnection()->Execute(
      Format("update jobactivity set hours=datediff(minute,jobstart,%s),flags=(flags | 4) where (filekey=%d) and "
             "((flags & 2)=2) and datediff(minute,jobstart,%s)<=%d",
             at.c_str(), fileKey, at.c_str(), maxMinutes));
}

void TQelJobActivityTable::CapExpiredActivities(std::int32_t maxMinutes, TDateTime asOf) {
  const std::string at = typed::QuotedDateTime(*this, Col::JOBSTART, asOf);
  GetConnection()->Execute(Format(
      "update jobactivity set hours=%d,flags=(flags & (%d)) where ((flags & 2)=2) and datediff(minute,jobstart,%s)>%d",
      maxMinutes, kAllButCurrentlyActive, at.c_str(), maxMinutes));
}

void TQelJobActivityTable::CapExpiredActivitiesForEmployee(std::int32_t fileKey, std::int32_t maxMinutes,
                                                           TDateTime asOf) {
  const std::string at = typed::QuotedDateTime(*this, Col::JOBSTART, asOf);
  GetConnection()->Execute(
      Format("update jobactivity set hours=%d,flags=(flags & (%d)) where (filekey=%d) and ((flags & 2)=2) and "
             "datediff(minute,jobstart,%s)>%d",
             maxMinutes, kAllButCurrentlyActive, fileKey, at.c_str(), maxMinutes));
}

// ---- JOBJOURNAL ----

bool TQelJobJournalTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelJobJournalEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

void TQelJobJournalTable::GetJobJournalList(std::int32_t fileKey, TDateTime from, TDateTime to,
                                            std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", EmployeeDays(*this, Col::FILEKEY, Col::EVENTDATE, fileKey, from, to),
                      FieldName(Col::TSDATETIME), list, ListKind::Always);
}

// ---- JOBITEMS ----

bool TQelJobItemTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelJobItemEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

bool TQelJobItemTable::GetJobItemListByState(std::int32_t itemState, std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", typed::EqualsNumber(*this, Col::STATE, itemState),
                             FieldName(Col::CREATED) + " desc", list, ListKind::WhenSelected);
}

bool TQelJobItemTable::GetJobItemListByGroup(std::int32_t jobGroupNum, std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", typed::EqualsNumber(*this, Col::JOBGROUPNUM, jobGroupNum),
                             FieldName(Col::CREATED) + " desc", list, ListKind::WhenSelected);
}

void TQelJobItemTable::GetJobItemList(std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", "", "", list, ListKind::Always);
}

bool TQelJobItemTable::FindByJobStrData(std::string_view jobStrData, std::shared_ptr<IQelJobItemEntry>& entry) {
  return typed::FindFirstNotNull(
      *this, "", Format("(%s=%s)", FieldName(Col::JOBSTRDATA).c_str(), typed::QuotedText(jobStrData).c_str()), entry);
}

// ---- JOBGROUPS ----

bool TQelJobGroupTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelJobGroupEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

bool TQelJobGroupTable::FindByJobGroupNum(std::int32_t jobGroupNum, std::shared_ptr<IQelJobGroupEntry>& entry) {
  return typed::FindFirstNotNull(*this, "", typed::Equals(*this, Col::JOBGROUPNUM, Variant(jobGroupNum)), entry);
}

bool TQelJobGroupTable::GetJobGroupList(std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", "", FieldName(Col::JOBGROUPNUM), list, ListKind::WhenSelected);
}

std::int32_t TQelJobGroupTable::NextJobGroupNum() { return typed::NextNumber(*this, Col::JOBGROUPNUM); }

// ---- JOBSTATES ----

bool TQelJobStateTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelJobStateEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

bool TQelJobStateTable::FindByJobStateNum(std::int32_t jobStateNum, std::shared_ptr<IQelJobStateEntry>& entry) {
  return typed::FindFirstNotNull(*this, "", typed::Equals(*this, Col::JOBSTATENUM, Variant(jobStateNum)), entry);
}

bool TQelJobStateTable::GetJobStateList(std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", "", FieldName(Col::JOBSTATENUM), list, ListKind::WhenSelected);
}

std::int32_t TQelJobStateTable::NextJobStateNum() { return typed::NextNumber(*this, Col::JOBSTATENUM); }

// ---- JOBSTATEHIST ----

bool TQelJobStateHistTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelJobStateHistEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

void TQelJobStateHistTable::GetJobStateHistList(std::string_view jobStrData, std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "",
                      Format("(%s=%s)", FieldName(Col::JOBSTRDATA).c_str(), typed::QuotedText(jobStrData).c_str()),
                      FieldName(Col::EVENTDATE) + " desc", list, ListKind::Always);
}

}  // namespace korvane
