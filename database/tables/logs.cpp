// The log tables: what goes beyond their columns.
#include "database/tables/logs.h"

#include "database/tables/log_support.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/host_identity.h"
#include "foundation/time/datetime.h"

namespace korvane {

using typed::ListKind;

// ---- STATIONLOGS ----

bool TQelStationLogTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelStationLogEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

void TQelStationLogTable::AddEntry(std::int32_t stationNum, std::int32_t operation, std::int32_t activity,
                                   std::string_view descr, TDateTime effDateTime, TDateTime timeStamp) {
  auto entry = NewEntry();
  entry->SetStationNum(stationNum);
  entry->SetOperation(operation);
  entry->SetActivity(activity);
  entry->SetDescr(descr);
  entry->SetTSDateTime(typed::StampOrNow(timeStamp));
  entry->SetEffDateTime(effDateTime);
  entry->InsertFast();  // the log's writers do not look at the answer
}

bool TQelStationLogTable::GetStationLogList(std::int32_t stationNum, std::int32_t activity, TDateTime start,
                                            TDateTime end, std::shared_ptr<IQelBaseList>& list) {
  return GetStationLogTopList(stationNum, activity, start, end, 0, list);
}

bool TQelStationLogTable::DeleteStation(std::int32_t stationNum) {
  return DeleteWhere(Format("(%s=%s)", FieldName(Col::STATIONNUM).c_str(),
                            DataItemForField(Col::STATIONNUM, Variant(stationNum), true).c_str()));
}

void TQelStationLogTable::FlushBefore(TDateTime before) {
  typed::FlushRowsBefore(*this, Col::TSDATETIME, before, "Unable to flush station log entries earlier than %s");
}

bool TQelStationLogTable::GetStationLogTopList(std::int32_t stationNum, std::int32_t activity, TDateTime start,
                                               TDateTime end, std::int32_t topCount,
                                               std::shared_ptr<IQelBaseList>& list) {
  const std::string order = Format("%s desc, %s desc", FieldName(Col::TSDATETIME).c_str(),
                                   FieldName(Col::UNIQUEID).c_str());
  const std::string fields = topCount > 0 ? Format("top %d *", topCount) : std::string();
  std::string where = typed::Between(*this, Col::TSDATETIME, start, end);
  if (stationNum >= 0) where = typed::AndEquals(*this, where, Col::STATIONNUM, stationNum);
  if (activity >= 0) where = typed::AndEquals(*this, where, Col::ACTIVITY, activity);
  return typed::SelectedList(*this, fields, where, order, list, ListKind::WhenSelected);
}

void TQelStationLogTable::GetActivityMinutesList(std::int32_t stationNum, std::string_view descrPattern,
                                                 TDateTime start, TDateTime end,
                                                 std::shared_ptr<IQelBaseList>& list) {
  std::string parts;
  for (const char* part : {"year", "month", "day", "hour", "minute"})
    parts += Format(",datepart(%s,tsdatetime)", part);
  // The bounds count to the minute: their seconds fall away.
  const auto toMinute = [](TDateTime value) {
    int hour = 0, minute = 0, second = 0, msec = 0;
    DecodeTime(value, hour, minute, second, msec);
    return DateOf(value) + EncodeTime(hour, minute, 0, 0);
  };
  const std::string sql = Format(
      "select stationnum%s from stationlogs where (stationnum=%d) and (tsdatetime>=%s) and (tsdatetime<=%s) and "
      "(descr like %s) group by stationnum%s order by 1,2,3,4,5,6 ",
      parts.c_str(), stationNum, typed::QuotedDateTime(*this, Col::TSDATETIME, toMinute(start)).c_str(),
      typed::QuotedDateTime(*this, Col::TSDATETIME, toMinute(end)).c_str(), typed::QuotedText(descrPattern).c_str(),
      parts.c_str());
  auto made = std::make_shared<TQelBaseList>();
  list = made;
  std::shared_ptr<IQelDBResultSet> rows;
  if (!ExecuteAndGetResultSet(sql, rows) || !rows) return;
  for (std::int32_t i = 0; i < rows->RecordCount(); ++i) {
    auto record = rows->GetRecord(i);
    const auto field = [&](std::int32_t n) { return record->GetField(n)->GetValue().AsInteger(); };
    auto entry = NewEntry();
    entry->SetStationNum(field(0));
    entry->SetTSDateTime(EncodeDate(field(1), field(2), field(3)) + EncodeTime(field(4), field(5), 0, 0));
    entry->SetDescr(descrPattern);
    made->Add(entry);
  }
}

bool TQelStationLogTable::GetNewEntriesList(std::int32_t afterId, std::int32_t activity, TDateTime since,
                                            std::shared_ptr<IQelBaseList>& list) {
  std::string where = typed::AddedSince(*this, afterId, Col::TSDATETIME, since);
  if (activity >= 0) where = typed::AndEquals(*this, where, Col::ACTIVITY, activity);
  return typed::SelectedList(*this, "", where, FieldName(Col::UNIQUEID), list, ListKind::Always);
}

// ---- PROCESSLOGS ----

bool TQelProcessLogTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelProcessLogEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

void TQelProcessLogTable::AddLogEntry(std::int32_t operation, std::int32_t activity, std::int32_t severity,
                                      std::string_view descr, TDateTime timeStamp) {
  auto entry = NewEntry();
  entry->SetOperation(operation);
  entry->SetActivity(activity);
  entry->SetDescr(descr);
  entry->SetSeverity(severity);
  entry->SetTSDateTime(typed::StampOrNow(timeStamp));
  if (!entry->Save())
    RaiseFormat("Unable to save process log entry op:%d %.*s", operation, static_cast<int>(descr.size()),
                descr.data());
}

bool TQelProcessLogTable::DeleteByOperation(std::int32_t operation) {
  return DeleteWhere(Format("(%s=%s)", FieldName(Col::OPERATION).c_str(),
                            DataItemForField(Col::OPERATION, Variant(operation), true).c_str()));
}

void TQelProcessLogTable::GetLogList(std::int32_t operation, TDateTime from, TDateTime to,
                                     std::shared_ptr<IQelBaseList>& list) {
  FindLogEntries(-1, operation, from, to, list);
}

void TQelProcessLogTable::FlushBefore(TDateTime before) {
  typed::FlushRowsBefore(*this, Col::TSDATETIME, before, "Unable to flush process log entries earlier than %s");
}

bool TQelProcessLogTable::GetNewEntries(std::int32_t afterUniqueId, std::int32_t severity, TDateTime since,
                                        std::shared_ptr<IQelBaseList>& list) {
  std::string where = typed::AddedSince(*this, afterUniqueId, Col::TSDATETIME, since);
  if (severity >= 0) where = typed::AndEquals(*this, where, Col::SEVERITY, severity);
  return typed::SelectedList(*this, "", where, FieldName(Col::UNIQUEID), list, ListKind::Always);
}

void TQelProcessLogTable::FindLogEntries(std::int32_t severity, std::int32_t operation, TDateTime from, TDateTime to,
                                         std::shared_ptr<IQelBaseList>& list) {
  std::string where = typed::Between(*this, Col::TSDATETIME, from, to);
  if (operation > 0) where = typed::AndEquals(*this, where, Col::OPERATION, operation);
  if (severity >= 0 && severity <= 2) where = typed::AndEquals(*this, where, Col::SEVERITY, severity);
  const std::string order = Format("%s desc, %s desc", FieldName(Col::TSDATETIME).c_str(),
                                   FieldName(Col::UNIQUEID).c_str());
  typed::SelectedList(*this, "", where, order, list, ListKind::Always);
}

// ---- EXECTRAIL ----

bool TQelExecTrailTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelExecTrailEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

bool TQelExecTrailTable::FindByDescr(std::string_view descr, std::shared_ptr<IQelExecTrailEntry>& entry) {
  return typed::FindFirstNotNull(*this, "", typed::Equals(*this, Col::DESCR, Variant(descr)), entry);
}

void TQelExecTrailTable::AddTrailEntry(std::int32_t operation, std::int32_t activity, std::int32_t severity,
                                       std::string_view descr, TDateTime timeStamp, std::string_view results) {
  auto entry = NewEntry();
  entry->SetOperation(operation);
  entry->SetActivity(activity);
  entry->SetDescr(descr);
  entry->SetSeverity(severity);
  entry->SetResults(results);
  entry->SetTSDateTime(typed::StampOrNow(timeStamp));
  if (!entry->Save())
    RaiseFormat("Unable to save exec log entry op:%d %.*s", operation, static_cast<int>(descr.size()), descr.data());
}

// ---- EMPLOYEEACTIVITY ----

void TQelEmployeeActivityTable::FinishDefaults(IQelEmployeeActivityEntry& entry) {
  entry.SetEffDate(entry.GetTSDateTime());
  entry.SetFileKey(0);
  entry.SetOperation(0);
  entry.SetDescr("");
  entry.SetSeverity(0);
}

bool TQelEmployeeActivityTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelEmployeeActivityEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

void TQelEmployeeActivityTable::AddActivity(std::int32_t operation, std::int32_t fileKey, std::int32_t severity,
                                            std::string_view descr, TDateTime timeStamp, TDateTime effDate) {
  auto entry = NewEntry();
  entry->SetOperation(operation);
  entry->SetFileKey(fileKey);
  entry->SetDescr(descr);
  entry->SetSeverity(severity);
  entry->SetTSDateTime(typed::StampOrNow(timeStamp));
  entry->SetEffDate(effDate);
  if (!entry->Save())
    RaiseFormat("Unable to save process log entry op:%d %.*s", operation, static_cast<int>(descr.size()),
                descr.data());
}

bool TQelEmployeeActivityTable::DeleteByOperation(std::int32_t operation) {
  return DeleteWhere(Format("(%s=%s)", FieldName(Col::OPERATION).c_str(),
                            DataItemForField(Col::OPERATION, Variant(operation), true).c_str()));
}

void TQelEmployeeActivityTable::GetRecentActivities(std::int32_t fileKey, std::int32_t count,
                                                    std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, Format("TOP %d *", count), typed::EqualsNumber(*this, Col::FILEKEY, fileKey),
                      FieldName(Col::TSDATETIME) + " desc", list, ListKind::Always);
}

void TQelEmployeeActivityTable::GetActivitiesByEffDate(std::int32_t fileKey, TDateTime from, TDateTime to,
                                                       std::shared_ptr<IQelBaseList>& list) {
  const std::string where =
      typed::EqualsNumber(*this, Col::FILEKEY, fileKey) + " and " + typed::Between(*this, Col::EFFDATE, from, to);
  typed::SelectedList(*this, "", where, FieldName(Col::TSDATETIME) + " desc", list, ListKind::Always);
}

void TQelEmployeeActivityTable::FlushBefore(TDateTime before) {
  // The employee-activity flush reports itself as the process log's.
  typed::FlushRowsBefore(*this, Col::TSDATETIME, before, "Unable to flush process log entries earlier than %s");
}

bool TQelEmployeeActivityTable::DeleteByFileKey(std::int32_t fileKey) {
  return DeleteWhere(Format("(%s=%s)", FieldName(Col::FILEKEY).c_str(),
                            DataItemForField(Col::FILEKEY, Variant(fileKey), true).c_str()));
}

namespace {

// "(OPERATION=%d) and (TSDATETIME>=from) and (TSDATETIME<=to)"
std::string OperationBetween(TQelEmployeeActivityTable& table, std::int32_t operation, TDateTime from, TDateTime to) {
  return typed::EqualsNumber(table, TQelEmployeeActivityTable::Col::OPERATION, operation) + " and " +
         typed::Between(table, TQelEmployeeActivityTable::Col::TSDATETIME, from, to);
}

}  // namespace

void TQelEmployeeActivityTable::GetEmployeesWithActivity(std::int32_t operation, TDateTime from, TDateTime to,
                                                         std::shared_ptr<IQelBaseList>& list) {
  auto made = std::make_shared<TQelBaseList>();
  list = made;
  std::shared_ptr<IQelDBResultSet> rows;
  if (!Select("DISTINCT " + FieldName(Col::FILEKEY), OperationBetween(*this, operation, from, to), rows,
              FieldName(Col::FILEKEY)) ||
      !rows)
    return;
  for (std::int32_t i = 0; i < rows->RecordCount(); ++i) {
    auto entry = NewEntry();
    entry->SetFileKey(rows->GetRecord(i)->GetField(0)->GetValue().AsInteger());
    made->Add(entry);
  }
}

bool TQelEmployeeActivityTable::FindLastActivity(std::int32_t fileKey, std::int32_t operation,
                                                 std::shared_ptr<IQelEmployeeActivityEntry>& entry) {
  entry.reset();
  std::shared_ptr<IQelDBResultSet> rows;
  if (!Select("top 1 * ", Format("(FILEKEY=%d) and (OPERATION=%d)", fileKey, operation), rows, "TSDATETIME desc") ||
      !rows || rows->RecordCount() < 1)
    return false;
  return EntryFromResultSet(0, rows, entry);
}

void TQelEmployeeActivityTable::GetEmployeeActivities(std::int32_t fileKey, std::int32_t operation, TDateTime from,
                                                      TDateTime to, std::shared_ptr<IQelBaseList>& list) {
  const std::string where =
      typed::EqualsNumber(*this, Col::FILEKEY, fileKey) + " and " + OperationBetween(*this, operation, from, to);
  typed::SelectedList(*this, "", where, FieldName(Col::UNIQUEID) + " desc", list, ListKind::Always);
}

void TQelEmployeeActivityTable::DeleteEmployeeActivities(std::int32_t fileKey, std::int32_t operation,
                                                         TDateTime from, TDateTime to) {
  DeleteWhere(typed::EqualsNumber(*this, Col::FILEKEY, fileKey) + " and " + OperationBetween(*this, operation, from, to));
}

void TQelEmployeeActivityTable::DeleteActivitiesBetween(std::int32_t operation, TDateTime from, TDateTime to) {
  DeleteWhere(OperationBetween(*this, operation, from, to));
}

// ---- IMPORTLOGS ----

std::string TQelImportLogTable::NewGuid() { return NewGuidText(); }

bool TQelImportLogTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelImportLogEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

void TQelImportLogTable::AddLogEntry(std::string_view guid, std::int32_t severity, std::int32_t operation,
                                     std::int32_t activity, std::string_view descr, TDateTime timeStamp) {
  auto entry = NewEntry();
  entry->SetGUID(guid);
  entry->SetSeverity(severity);
  entry->SetOperation(operation);
  entry->SetActivity(activity);
  entry->SetDescr(descr);
  entry->SetTSDateTime(typed::StampOrNow(timeStamp));
  if (!entry->Save())
    RaiseFormat("Unable to save Import log entry %.*s; %.*s", static_cast<int>(guid.size()), guid.data(),
                static_cast<int>(descr.size()), descr.data());
}

void TQelImportLogTable::FlushBefore(TDateTime before) {
  typed::FlushRowsBefore(*this, Col::TSDATETIME, before, "Unable to flush import log entries earlier than %s");
}

bool TQelImportLogTable::GetLogForGUID(std::string_view guid, std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", typed::Equals(*this, Col::GUID, Variant(guid)), FieldName(Col::TSDATETIME),
                             list, ListKind::Always);
}

bool TQelImportLogTable::GetLogList(TDateTime from, TDateTime to, std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", typed::Between(*this, Col::TSDATETIME, from, to), FieldName(Col::TSDATETIME),
                             list, ListKind::Always);
}

bool TQelImportLogTable::GetNewEntries(std::int32_t afterUniqueId, std::int32_t severity, TDateTime since,
                                       std::shared_ptr<IQelBaseList>& list) {
  std::string where = typed::AddedSince(*this, afterUniqueId, Col::TSDATETIME, since);
  if (severity >= 0) where = typed::AndEquals(*this, where, Col::SEVERITY, severity);
  return typed::SelectedList(*this, "", where, FieldName(Col::UNIQUEID), list, ListKind::Always);
}

bool TQelImportLogTable::FindLastEntrySince(TDateTime since, std::shared_ptr<IQelImportLogEntry>& entry) {
  const std::string where = "(" + FieldName(Col::TSDATETIME) + ">=" +
                            DataItemForField(Col::TSDATETIME, Variant::FromDate(since), true) + ")";
  return typed::FindFirstNotNull(*this, "top 1 *", where, entry, FieldName(Col::UNIQUEID) + " desc");
}

// ---- IMPORTEVENTS ----

std::string TQelImportEventTable::NewGuid() { return NewGuidText(); }

bool TQelImportEventTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelImportEventEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

void TQelImportEventTable::FlushBefore(TDateTime before) {
  typed::FlushRowsBefore(*this, Col::STARTTIME, before, "Unable to flush import event entries earlier than %s");
}

bool TQelImportEventTable::GetEventList(TDateTime from, TDateTime to, std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", typed::Between(*this, Col::STARTTIME, from, to),
                             FieldName(Col::STARTTIME) + " desc", list, ListKind::Always);
}

bool TQelImportEventTable::GetNewEntries(std::int32_t afterUniqueId, bool nonZeroResultOnly, TDateTime since,
                                         std::shared_ptr<IQelBaseList>& list) {
  std::string where = typed::AddedSince(*this, afterUniqueId, Col::STARTTIME, since);
  if (nonZeroResultOnly) where = Format("%s and (%s<>%d)", where.c_str(), FieldName(Col::RESULTCODE).c_str(), 0);
  return typed::SelectedList(*this, "", where, FieldName(Col::UNIQUEID), list, ListKind::Always);
}

bool TQelImportEventTable::FindLastEventSince(std::string_view name, TDateTime since,
                                              std::shared_ptr<IQelImportEventEntry>& entry) {
  const std::string where =
      Format("(%s>=%s) and (%s=%s)", FieldName(Col::STARTTIME).c_str(),
             DataItemForField(Col::STARTTIME, Variant::FromDate(since), true).c_str(), FieldName(Col::NAME).c_str(),
             DataItemForField(Col::NAME, Variant(name), true).c_str());
  return typed::FindFirstNotNull(*this, "top 1 *", where, entry, FieldName(Col::STARTTIME) + " desc");
}

}  // namespace korvane
