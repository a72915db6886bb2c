// SCHEDULES and SCHPATTSCHEDULES: a shift's start and end, the pattern row's
// own answers, the schedule list and the tables' queries.
#include "database/tables/schedules.h"

#include <cmath>
#include <memory>
#include <string>

#include "database/base_list.h"
#include "database/tables/emp_sch_list.h"
#include "database/tables/typed_ops.h"
#include "database/tables/typed_values.h"
#include "foundation/core/format.h"
#include "foundation/sql/sql_clauses.h"
#include "foundation/time/datetime.h"
#include "foundation/workgroups/workgroup.h"

namespace korvane {

namespace {

using SchCol = TQelEmpSchTable::Col;

// The time of day of a date-time.
TDateTime TimeOfDay(TDateTime value) { return std::fabs(value - std::trunc(value)); }

// "(FILEKEY=k) AND (SCHDATE>=from) AND (SCHDATE<=to)".
std::string ScheduleRange(TQelEmpSchTable& table, std::int32_t fileKey, TDateTime from, TDateTime to) {
  return typed::EmployeeRange(table, SchCol::FILEKEY, SchCol::SCHDATE, fileKey, from, to);
}

// "(FILEKEY=k) AND (SCHDATE>=date)".
std::string FromDay(TQelEmpSchTable& table, std::int32_t fileKey, TDateTime date) {
  return typed::Equals(table, SchCol::FILEKEY, Variant(fileKey)) + " AND (" + table.FieldName(SchCol::SCHDATE) +
         ">=" + table.DataItemForField(SchCol::SCHDATE, Variant::FromDate(date), true) + ")";
}

// "(WG1=a) and (WG2=b) and ..." over the levels in use, zeros included.
std::string WorkgroupTerms(TQelEmpSchTable& table, const TWorkgroupLevels& workgroup) {
  std::string terms;
  for (std::int32_t level = 1; level <= 3 + table.ExtraWGLevels(); ++level) {
    if (!terms.empty()) terms += " and ";
    terms += Format("(WG%d=%d)", level, workgroup[static_cast<std::size_t>(level - 1)]);
  }
  return terms;
}

// "WG1=x, WG2=y, ..." over the levels in use.
std::string WorkgroupAssignments(TQelEmpSchTable& table, const TWorkgroupLevels& workgroup) {
  std::string set;
  for (std::int32_t level = 1; level <= 3 + table.ExtraWGLevels(); ++level) {
    if (!set.empty()) set += ", ";
    set += Format("WG%d=%d", level, workgroup[static_cast<std::size_t>(level - 1)]);
  }
  return set;
}

std::string RateValue(TQelEmpSchTable& table, float rate) {
  return table.DataItemForField(SchCol::RATE, Variant(static_cast<double>(rate)), true);
}

// Day, start minutes, end minutes: the order of an employee's shifts.
std::string ShiftOrder(TQelEmpSchTable& table) {
  return table.FieldName(SchCol::SCHDATE) + "," + SQLMinutesOfDay(table.FieldName(SchCol::STARTTIME)) + "," +
         SQLMinutesOfDay(table.FieldName(SchCol::ENDTIME));
}

}  // namespace

// ---- the rows ----

TDateTime TQelEmpSchEntry::GetSTARTTIME() { return TimeOfDay(typed::GetDateTime(*this, "STARTTIME")); }
void TQelEmpSchEntry::SetSTARTTIME(TDateTime value) { typed::SetDateTime(*this, "STARTTIME", value); }
TDateTime TQelEmpSchEntry::GetENDTIME() { return TimeOfDay(typed::GetDateTime(*this, "ENDTIME")); }
void TQelEmpSchEntry::SetENDTIME(TDateTime value) { typed::SetDateTime(*this, "ENDTIME", value); }

void TQelEmpSchEntry::SetDefaults() {
  SetFILEKEY(0);
  SetSCHTYPE(0);
  SetSCHDATE(Now());
  SetSTARTTIME(EncodeTime(8, 0, 0, 0));
  SetENDTIME(EncodeTime(17, 0, 0, 0));
  SetHOURS(480);
  SetWG1(1);
  SetWG2(1);
  SetWG3(1);
  SetRATE(1.0f);
  SetBENEFIT(0);
  SetPATTERN(0);
  SetSCHSTYLE(0);
}

TDateTime TQelEmpSchEntry::GetStartDateTime() { return std::trunc(GetSCHDATE()) + TimeOfDay(GetSTARTTIME()); }

TDateTime TQelEmpSchEntry::GetEndDateTime() {
  const TDateTime start = TimeOfDay(GetSTARTTIME());
  const TDateTime end = TimeOfDay(GetENDTIME());
  // An end at or before the start is on the next day: 08:00 to 08:00 is 24 hours.
  return std::trunc(GetSCHDATE()) + (end > start ? 0 : 1) + end;
}

std::int32_t TQelSchPattSchEntry::GetFILEKEY() { return 0; }
void TQelSchPattSchEntry::SetFILEKEY(std::int32_t) {}
TDateTime TQelSchPattSchEntry::GetSCHDATE() { return Now(); }
void TQelSchPattSchEntry::SetSCHDATE(TDateTime) {}
std::int32_t TQelSchPattSchEntry::GetPATTERN() { return GetSCHPATTNUM(); }

void TQelSchPattSchEntry::SetDefaults() {
  const std::int32_t pattern = GetPATTERN();
  TQelEmpSchEntry::SetDefaults();
  SetPATTERN(pattern);
}

// ---- the schedule list ----

IQelEmpSchList::~IQelEmpSchList() = default;
TQelEmpSchList::TQelEmpSchList() = default;
TQelEmpSchList::~TQelEmpSchList() = default;

void TQelEmpSchList::GetSchEntry(std::int32_t index, std::shared_ptr<IQelEmpSchEntry>& entry) {
  typed::ItemAt(*this, index, entry);
}

// ---- SCHEDULES ----

void TQelEmpSchTable::ScheduleDefaults(IQelEmpSchEntry& entry) { entry.SetDefaults(); }

void TQelEmpSchTable::NewSchList(std::shared_ptr<IQelEmpSchList>& list) { list = std::make_shared<TQelEmpSchList>(); }

bool TQelEmpSchTable::SelectForEmployee(std::int32_t fileKey, std::shared_ptr<IQelDBResultSet>& resultSet) {
  return Select("", typed::Equals(*this, Col::FILEKEY, Variant(fileKey)), resultSet,
                FieldName(Col::SCHDATE) + "," + SQLMinutesOfDay(FieldName(Col::STARTTIME)));
}

bool TQelEmpSchTable::ListForEmployeeInRange(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate,
                                             std::shared_ptr<IQelEmpSchList>& list) {
  return typed::ListWhenSelected<TQelEmpSchList>(*this, ScheduleRange(*this, fileKey, fromDate, toDate),
                                                 ShiftOrder(*this), list);
}

bool TQelEmpSchTable::ReplaceForEmployeeInRange(std::int32_t fileKey, IQelBaseList& rows, TDateTime fromDate,
                                                TDateTime toDate) {
  return typed::ReplaceRowsInTransaction(*this, ScheduleRange(*this, fileKey, fromDate, toDate), rows);
}

bool TQelEmpSchTable::ListForEmployees(std::span<const std::int32_t> fileKeys, TDateTime fromDate, TDateTime toDate,
                                       std::shared_ptr<IQelEmpSchList>& list) {
  const std::string date = FieldName(Col::SCHDATE);
  std::string where = "(" + date + ">=" + DataItemForField(Col::SCHDATE, Variant::FromDate(fromDate), true) +
                      ") AND (" + date + "<=" + DataItemForField(Col::SCHDATE, Variant::FromDate(toDate), true) + ")";
  std::string keys;
  for (std::int32_t key : fileKeys) {
    if (!keys.empty()) keys += " OR ";
    keys += Format("(FILEKEY=%d)", key);
  }
  if (!keys.empty()) where += " AND (" + keys + ")";
  return typed::ListWhenSelected<TQelEmpSchList>(*this, where, FieldName(Col::FILEKEY) + "," + ShiftOrder(*this), list);
}

bool TQelEmpSchTable::SetRateFrom(std::int32_t fileKey, float rate, TDateTime date) {
  return UpdateWhere("RATE=" + RateValue(*this, rate), FromDay(*this, fileKey, date));
}

bool TQelEmpSchTable::SetRateFromInWorkgroup(std::int32_t fileKey, const TWorkgroupLevels& workgroup, float rate,
                                             TDateTime date) {
  return UpdateWhere("RATE=" + RateValue(*this, rate),
                     FromDay(*this, fileKey, date) + " AND (" + WorkgroupTerms(*this, workgroup) + ")");
}

bool TQelEmpSchTable::MoveToWorkgroupFrom(std::int32_t fileKey, const TWorkgroupLevels& fromWorkgroup,
                                          const TWorkgroupLevels& toWorkgroup, TDateTime date) {
  return UpdateWhere(WorkgroupAssignments(*this, toWorkgroup),
                     FromDay(*this, fileKey, date) + " AND (" + WorkgroupTerms(*this, fromWorkgroup) + ")");
}

bool TQelEmpSchTable::MoveToWorkgroupWithRateFrom(std::int32_t fileKey, const TWorkgroupLevels& fromWorkgroup,
                                                  const TWorkgroupLevels& toWorkgroup, float rate, TDateTime date) {
  return UpdateWhere(WorkgroupAssignments(*this, toWorkgroup) + ",RATE=" + RateValue(*this, rate),
                     FromDay(*this, fileKey, date) + " AND (" + WorkgroupTerms(*this, fromWorkgroup) + ")");
}

bool TQelEmpSchTable::ReplaceRateFrom(std::int32_t fileKey, float oldRate, float newRate, TDateTime date) {
  // Benefit schedules keep their rate.
  return UpdateWhere("RATE=" + RateValue(*this, newRate), FromDay(*this, fileKey, date) +
                                                              " AND (RATE=" + RateValue(*this, oldRate) +
                                                              ") AND (SCHTYPE <> 2) AND (SCHTYPE <> 3)");
}

bool TQelEmpSchTable::ListOutsideWorkgroup(std::int32_t fileKey, const TWorkgroupLevels& workgroup, TDateTime fromDate,
                                           TDateTime toDate, std::shared_ptr<IQelEmpSchList>& list) {
  return typed::ListWhenSelected<TQelEmpSchList>(
      *this, ScheduleRange(*this, fileKey, fromDate, toDate) + " AND (not (" + WorkgroupTerms(*this, workgroup) + "))",
      ShiftOrder(*this), list);
}

bool TQelEmpSchTable::FindByStart(std::int32_t fileKey, TDateTime date, TDateTime startTime,
                                  std::shared_ptr<IQelEmpSchEntry>& entry) {
  int hour = 0, minute = 0, second = 0, msec = 0;
  DecodeTime(startTime, hour, minute, second, msec);
  const std::string start = FieldName(Col::STARTTIME);
  const std::string where =
      typed::Equals(*this, Col::FILEKEY, Variant(fileKey)) + " AND " +
      typed::Equals(*this, Col::SCHDATE, Variant::FromDate(date)) + " AND (" +
      Format("(datepart(hour,%s)=%d) and (datepart(minute,%s)=%d)", start.c_str(), hour, start.c_str(), minute) + ")";
  return typed::FindFirst(*this, where, entry);
}

bool TQelEmpSchTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelEmpSchEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

bool TQelEmpSchTable::ListBenefitSchedules(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate,
                                           std::shared_ptr<IQelEmpSchList>& list) {
  const std::string date = FieldName(Col::SCHDATE);
  const std::string type = FieldName(Col::SCHTYPE);
  // The days as the connection's date literals at midnight.
  const std::string where =
      Format("(%s=%d) and (%s>=%s) and (%s<=%s) and ((%s=%d) or (%s=%d))", FieldName(Col::FILEKEY).c_str(), fileKey,
             date.c_str(), typed::QuotedDate(*this, Col::SCHDATE, fromDate).c_str(), date.c_str(),
             typed::QuotedDate(*this, Col::SCHDATE, toDate).c_str(), type.c_str(), 2, type.c_str(), 3);
  return typed::ListWhenSelected<TQelEmpSchList>(*this, where, ShiftOrder(*this), list);
}

bool TQelEmpSchTable::DeletePatternSchedulesFrom(std::int32_t fileKey, std::int32_t pattern, TDateTime date) {
  return DeleteWhere(typed::Equals(*this, Col::FILEKEY, Variant(fileKey)) + " AND " +
                     typed::Equals(*this, Col::PATTERN, Variant(pattern)) + " AND (" + FieldName(Col::SCHDATE) +
                     ">=" + DataItemForField(Col::SCHDATE, Variant::FromDate(date), true) + ")");
}

void TQelEmpSchTable::DeleteForEmployeeInRange(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate) {
  DeleteWhere(Format("(FILEKEY=%d) and (SCHDATE>=%s) and (SCHDATE<=%s)", fileKey,
                     DataItemForField(Col::SCHDATE, Variant::FromDate(fromDate), true).c_str(),
                     DataItemForField(Col::SCHDATE, Variant::FromDate(toDate), true).c_str()));
}

// ---- SCHPATTSCHEDULES ----

bool TQelSchPattSchTable::ListForPattern(std::int32_t patternNumber, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, typed::Equals(*this, Col::SCHPATTNUM, Variant(patternNumber)),
                                               FieldName(Col::OFFSET) + "," + FieldName(Col::STARTTIME), list);
}

bool TQelSchPattSchTable::ReplacePattern(std::int32_t patternNumber, IQelBaseList& rows) {
  return typed::ReplaceRowsInTransaction(*this, typed::Equals(*this, Col::SCHPATTNUM, Variant(patternNumber)), rows);
}

bool TQelSchPattSchTable::DeletePattern(std::int32_t patternNumber) {
  return typed::InTransaction(
      *this, [&] { return DeleteWhere(typed::Equals(*this, Col::SCHPATTNUM, Variant(patternNumber))); });
}

bool TQelSchPattSchTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelSchPattSchEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

}  // namespace korvane
