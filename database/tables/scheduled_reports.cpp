// AUTOSCHREPORTS and REPORTSCHLOGS: what goes beyond their columns.
#include "database/tables/scheduled_reports.h"

#include "database/tables/log_support.h"
#include "foundation/core/format.h"
#include "foundation/time/datetime.h"

namespace korvane {

using typed::ListKind;

namespace {

// Where the database puts a number used as a date: day 0 is 1 January 1900,
// so the run time reduced by DATEADD(..., 0) lies on that day.
TDateTime DatabaseDayZero() { return EncodeDate(1900, 1, 1); }

// The time of day of value cut to its minute, plus the given seconds.
TDateTime MinuteOf(TDateTime value, int seconds) {
  int hour = 0, minute = 0, second = 0, msec = 0;
  DecodeTime(value, hour, minute, second, msec);
  return EncodeTime(hour, minute, seconds, 0);
}

}  // namespace

TDateTime TQelAutoSchReportTable::DefaultRunTime() { return EncodeTime(8, 20, 0, 0); }

bool TQelAutoSchReportTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelAutoSchReportEntry>& entry) {
  return typed::FindFirstNotNull(*this, "", typed::EqualsNumber(*this, Col::UNIQUEID, uniqueId), entry);
}

void TQelAutoSchReportTable::GetUserReportList(std::string_view userName, std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", typed::Equals(*this, Col::USERNAME, Variant(userName)),
                      FieldName(Col::REPORTGROUP) + "," + FieldName(Col::REPORTNAME), list, ListKind::Always);
}

void TQelAutoSchReportTable::GetUserGroupReportList(std::string_view userName, std::int32_t reportGroup,
                                                    std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "",
                      typed::Equals(*this, Col::USERNAME, Variant(userName)) + " and " +
                          typed::Equals(*this, Col::REPORTGROUP, Variant(reportGroup)),
                      FieldName(Col::REPORTNAME), list, ListKind::Always);
}

namespace {

// "(USERNAME=u) and (REPORTGROUP=g) and (REPORTNAME=n)", the user left out
// when not given.
std::string ReportCondition(IQelDBTable& table, const std::string_view* userName, std::int32_t reportGroup,
                            std::string_view reportName) {
  using Col = TQelAutoSchReportTable::Col;
  std::string where;
  if (userName) where = typed::Equals(table, Col::USERNAME, Variant(*userName)) + " and ";
  return where + typed::Equals(table, Col::REPORTGROUP, Variant(reportGroup)) + " and " +
         typed::Equals(table, Col::REPORTNAME, Variant(reportName));
}

}  // namespace

void TQelAutoSchReportTable::FindUserReports(std::string_view userName, std::int32_t reportGroup,
                                             std::string_view reportName, std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", ReportCondition(*this, &userName, reportGroup, reportName),
                      FieldName(Col::RUNTIME), list, ListKind::Always);
}

void TQelAutoSchReportTable::GetReportsByStatus(std::int32_t status, std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", typed::Equals(*this, Col::STATUS, Variant(status)),
                      FieldName(Col::USERNAME) + "," + FieldName(Col::REPORTGROUP) + "," + FieldName(Col::REPORTNAME),
                      list, ListKind::Always);
}

void TQelAutoSchReportTable::DeleteUserReport(std::string_view userName, std::int32_t reportGroup,
                                              std::string_view reportName) {
  DeleteWhere(ReportCondition(*this, &userName, reportGroup, reportName));
}

void TQelAutoSchReportTable::GetDueReports(TDateTime at, std::shared_ptr<IQelBaseList>& list) {
  const int today = DayOfWeek(at) - 1;  // Sunday 0 .. Saturday 6
  const int next = today == 6 ? 0 : today + 1;
  // Stored run times are times of day on day 0 (30 December 1899); the bounds
  // take whole minutes on that same day.
  const auto window = [&](int day, TDateTime from, TDateTime to) {
    const int bit = 1 << day;
    return Format("((RunDays & %d)=%d) and (RunTime>=%s) and (RunTime<=%s)", bit, bit,
                  typed::QuotedDateTime(*this, Col::RUNTIME, from).c_str(),
                  typed::QuotedDateTime(*this, Col::RUNTIME, to).c_str());
  };
  const std::string todayWindow = window(today, MinuteOf(at, 0), EncodeTime(23, 59, 59, 0));
  const std::string nextWindow = window(next, 0, MinuteOf(at, 59));
  const std::string where = Format("(%s=%s) and ((%s) or (%s))", FieldName(Col::STATUS).c_str(), "0",
                                   todayWindow.c_str(), nextWindow.c_str());
  typed::SelectedList(*this, "", where,
                      FieldName(Col::RUNTIME) + "," + FieldName(Col::USERNAME) + "," + FieldName(Col::REPORTNAME),
                      list, ListKind::Always);
}

void TQelAutoSchReportTable::GetDueReportsBetween(std::int32_t dayBit, TDateTime from, TDateTime to,
                                                  std::shared_ptr<IQelBaseList>& list) {
  const char* runTime = "DATEADD(hour,DATEPART(hour,RunTime),0) + DATEADD(minute,DATEPART(minute,RunTime),0)";
  // The reduced run time lies on the database's day 0, and so do the bounds.
  const auto bound = [&](TDateTime value) {
    int hour = 0, minute = 0, second = 0, msec = 0;
    DecodeTime(value, hour, minute, second, msec);
    return typed::QuotedDateTime(*this, Col::RUNTIME, DatabaseDayZero() + EncodeTime(hour, minute, second, 0));
  };
  const std::string day = Format("((RunDays & %d)=%d) and (%s>=%s) and (%s<=%s)", dayBit, dayBit, runTime,
                                 bound(from).c_str(), runTime, bound(to).c_str());
  const std::string where = Format("(%s=%s) and (%s)", FieldName(Col::STATUS).c_str(), "0", day.c_str());
  typed::SelectedList(*this, "", where,
                      FieldName(Col::RUNTIME) + "," + FieldName(Col::USERNAME) + "," + FieldName(Col::REPORTNAME),
                      list, ListKind::Always);
}

void TQelAutoSchReportTable::FindReports(std::int32_t reportGroup, std::string_view reportName,
                                         std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", ReportCondition(*this, nullptr, reportGroup, reportName), FieldName(Col::RUNTIME),
                      list, ListKind::Always);
}

void TQelAutoSchReportTable::DeleteReports(std::int32_t reportGroup, std::string_view reportName) {
  DeleteWhere(ReportCondition(*this, nullptr, reportGroup, reportName));
}

void TQelAutoSchReportTable::GetAllReports(std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", "", FieldName(Col::RUNTIME), list, ListKind::Always);
}

bool TQelAutoSchReportTable::DeleteAllReports() { return DeleteWhere(""); }

void TQelReportSchLogTable::GetReportLog(std::int32_t asrUniqueId, std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", typed::Equals(*this, Col::ASRUNIQUEID, Variant(asrUniqueId)),
                      FieldName(Col::TSDATETIME) + " desc", list, ListKind::Always);
}

void TQelReportSchLogTable::DeleteReportLog(std::int32_t asrUniqueId) {
  DeleteWhere(typed::Equals(*this, Col::ASRUNIQUEID, Variant(asrUniqueId)));
}

}  // namespace korvane
