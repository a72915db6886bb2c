// The accrual-history procedures read by the accrual history query: exception
// totals per day, benefit first uses, benefit edits and pay-designation sums
// of one employee over a range of days.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "database/database_procedures_internal.h"
#include "foundation/time/datetime.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "platform/ado/field.h"
#include "platform/ado/procedure.h"
#include "platform/ado/recordset.h"

namespace korvane::detail {

namespace {

using ado::ProcedureCall;
using ado::ProcedureParameter;

// Exception numbers of EXCEPTIONHIST.
constexpr std::int32_t kHoursScheduled = 16;
constexpr std::int32_t kHoursWorked = 15;
constexpr std::int32_t kUnscheduledHours = 9;

// A day-by-day answer is bounded so that a mistyped year cannot make millions
// of rows.
constexpr std::int64_t kMaxRangeDays = 36'600;

// How many benefits the system has, hence first uses at most.
constexpr std::size_t kMaxFirstUses = 10;

ProcedureParameter Input(const char* name, ado::DataTypeEnum type, long size) {
  return {name, type, size, ado::adParamInput, false, {}};
}

ProcedureParameter IntParam(const char* name) { return Input(name, ado::adInteger, 4); }
ProcedureParameter DateParam(const char* name) { return Input(name, ado::adDBTimeStamp, 16); }

// Null reads as no value, as a comparison with NULL matches nothing.
std::optional<TDateTime> DateArgument(ProcedureCall& call, std::size_t index) {
  const Variant& value = call.Arg(index);
  if (value.IsEmptyOrNull()) return std::nullopt;
  try {
    return value.AsDate();
  } catch (const EConvertError&) {
    call.RaiseError(Format("Conversion failed when converting date and/or time from '%s' for parameter %s.",
                           VarToStr(value).c_str(), call.Definition().Parameters[index].Name.c_str()));
  }
}

std::optional<std::int32_t> IntegerArgument(ProcedureCall& call, std::size_t index) {
  const Variant& value = call.Arg(index);
  if (value.IsEmptyOrNull()) return std::nullopt;
  try {
    return value.AsInteger();
  } catch (const EConvertError&) {
    call.RaiseError(Format("Conversion failed when converting '%s' to int for parameter %s.", VarToStr(value).c_str(),
                           call.Definition().Parameters[index].Name.c_str()));
  }
}

// Calendar days from one date to another, times of day ignored.
std::int64_t DaysBetween(TDateTime from, TDateTime to) { return std::llround(DateOf(to) - DateOf(from)); }

Variant IntCell(ProcedureCall& call, std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    call.RaiseError("Arithmetic overflow error converting expression to data type int.");
  return Variant(static_cast<std::int32_t>(value));
}

// Hours to whole minutes, to the nearest: a stored 7.7 is 461.99998 minutes
// once it has been a 4-byte float.
Variant MinutesCell(ProcedureCall& call, double hours) {
  const double minutes = std::round(hours * 60.0);
  if (!(std::fabs(minutes) <= static_cast<double>(std::numeric_limits<std::int32_t>::max())))
    call.RaiseError("Arithmetic overflow error converting expression to data type int.");
  return Variant(static_cast<std::int32_t>(minutes));
}

double NumberOr0(const Variant& value) { return value.IsEmptyOrNull() ? 0.0 : value.AsDouble(); }
std::int64_t IntegerOr0(const Variant& value) { return value.IsEmptyOrNull() ? 0 : value.AsInt64(); }

template <typename F>
void ForEachRow(const std::shared_ptr<ado::Recordset>& rows, F&& visit) {
  if (!rows || rows->State() != ado::adStateOpen) return;
  for (; !rows->Eof(); rows->MoveNext()) visit(rows->Fields());
}

// ---- exception sums -------------------------------------------------------

struct DaySums {
  std::int64_t Scheduled = 0;
  std::int64_t Worked = 0;
  std::int64_t Unscheduled = 0;
};

struct EmployeeRange {
  std::int32_t FileKey;
  TDateTime Start;
  TDateTime End;
};

// Reads the employee and the range a procedure is asked for; nothing when one
// of them is null.
std::optional<EmployeeRange> RangeArguments(ProcedureCall& call, std::size_t fileKeyAt = 0, std::size_t startAt = 1,
                                            std::size_t endAt = 2) {
  const auto fileKey = IntegerArgument(call, fileKeyAt);
  const auto start = DateArgument(call, startAt);
  const auto end = DateArgument(call, endAt);
  if (!fileKey || !start || !end) return std::nullopt;
  return EmployeeRange{*fileKey, *start, *end};
}

std::vector<Variant> RangeParams(const EmployeeRange& range) {
  return {Variant(range.FileKey), Variant::FromDate(range.Start), Variant::FromDate(range.End)};
}

// Per-day sums of the scheduled, worked and unscheduled exceptions, by day
// counted from the range's start.
std::map<std::int64_t, DaySums> ExceptionSumsByDay(ProcedureCall& call, const EmployeeRange& range) {
  std::map<std::int64_t, DaySums> days;
  ForEachRow(call.Query("SELECT EVENTDATE, EXCEPTION, SUM(AMOUNT) FROM EXCEPTIONHIST WHERE FILEKEY = ? AND "
                        "AMOUNT <> 0 AND EXCEPTION IN (16, 15, 9) AND EVENTDATE >= ? AND EVENTDATE <= ? "
                        "GROUP BY EVENTDATE, EXCEPTION",
                        RangeParams(range)),
             [&](ado::Fields& f) {
               DaySums& day = days[DaysBetween(range.Start, f.Item(0L).Value().AsDate())];
               const std::int64_t amount = IntegerOr0(f.Item(2L).Value());
               switch (f.Item(1L).Value().AsInteger()) {
                 case kHoursScheduled:
                   day.Scheduled += amount;
                   break;
                 case kHoursWorked:
                   day.Worked += amount;
                   break;
                 case kUnscheduledHours:
                   day.Unscheduled += amount;
                   break;
               }
             });
  return days;
}

int GetRangedEventTotals(ProcedureCall& call) {
  DaySums total;
  std::int64_t daysScheduled = 0, daysWorked = 0, unscheduledDays = 0;
  if (const auto range = RangeArguments(call)) {
    for (const auto& [dor, day] : ExceptionSumsByDay(call, *range)) {
      total.Scheduled += day.Scheduled;
      total.Worked += day.Worked;
      total.Unscheduled += day.Unscheduled;
      daysScheduled += day.Scheduled != 0;
      daysWorked += day.Worked != 0;
      unscheduledDays += day.Unscheduled != 0;
    }
  }
  call.SelectValues({"Scheduled", "Worked", "Unscheduled", "DaysScheduled", "DaysWorked", "UnscheduledDays"},
                    {{IntCell(call, total.Scheduled), IntCell(call, total.Worked), IntCell(call, total.Unscheduled),
                      IntCell(call, daysScheduled), IntCell(call, daysWorked), IntCell(call, unscheduledDays)}});
  return 0;
}

// ---- status on a day ------------------------------------------------------

// Values that take effect on a date: a status, or an active status and its
// condition.
struct DatedValues {
  TDateTime Effective = 0;
  std::array<std::int64_t, 2> Values{};
};

// Answers the values in force on each of a run of ascending days: the newer of
// the latest history row effective by then and the employee row's own values
// (which win a tie, being the current record).
class ValuesInForce {
 public:
  ValuesInForce(std::vector<DatedValues> history, std::optional<DatedValues> current)
      : history_(std::move(history)), current_(current) {}

  std::array<std::int64_t, 2> On(TDateTime day) {
    while (next_ < history_.size() && DateOf(history_[next_].Effective) <= day) ++next_;
    const DatedValues* latest = next_ > 0 ? &history_[next_ - 1] : nullptr;
    if (current_ && DateOf(current_->Effective) <= day && (!latest || current_->Effective >= latest->Effective))
      return current_->Values;
    return latest ? latest->Values : std::array<std::int64_t, 2>{};
  }

 private:
  std::vector<DatedValues> history_;  // by effective date, then entry order
  std::optional<DatedValues> current_;
  std::size_t next_ = 0;
};

// sql selects the effective date and one or two values, in the order to walk.
std::vector<DatedValues> ReadDatedValues(ProcedureCall& call, const std::string& sql, std::int32_t fileKey) {
  std::vector<DatedValues> rows;
  ForEachRow(call.Query(sql, {Variant(fileKey)}), [&](ado::Fields& f) {
    DatedValues row;
    row.Effective = f.Item(0L).Value().AsDate();
    for (long i = 1; i < f.Count() && i <= 2; ++i)
      row.Values[static_cast<std::size_t>(i - 1)] = IntegerOr0(f.Item(i).Value());
    rows.push_back(row);
  });
  return rows;
}

std::optional<DatedValues> FirstOrNothing(std::vector<DatedValues> rows) {
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

int GetRangedEvents(ProcedureCall& call) {
  std::vector<std::vector<Variant>> rows;
  if (const auto range = RangeArguments(call)) {
    const std::int64_t lastDay = DaysBetween(range->Start, range->End);
    if (lastDay >= kMaxRangeDays)
      call.RaiseError(Format("The range of %lld days is longer than %lld days.", static_cast<long long>(lastDay + 1),
                             static_cast<long long>(kMaxRangeDays)));
    const auto sums = ExceptionSumsByDay(call, *range);
    const std::int32_t fileKey = range->FileKey;
    ValuesInForce status(
        ReadDatedValues(call,
                        "SELECT EFFDATE, STATUS FROM EMPSTATUSHIST WHERE FILEKEY = ? AND EFFDATE IS NOT NULL "
                        "ORDER BY EFFDATE, UNIQUEID",
                        fileKey),
        FirstOrNothing(ReadDatedValues(call,
                                       "SELECT TOP 1 STATUSEFFDATE, STATUS FROM EMPLOYEES WHERE FILEKEY = ? AND "
                                       "STATUSEFFDATE IS NOT NULL ORDER BY UNIQUEID",
                                       fileKey)));
    ValuesInForce active(
        ReadDatedValues(call,
                        "SELECT EFFDATE, STATUS, CONDITION FROM EMPACTSTATUSHIST WHERE FILEKEY = ? AND "
                        "EFFDATE IS NOT NULL ORDER BY EFFDATE, UNIQUEID",
                        fileKey),
        FirstOrNothing(ReadDatedValues(call,
                                       "SELECT TOP 1 ACTIVESTATUSEFFDATE, ACTIVESTATUS, ACTIVECONDITION FROM "
                                       "EMPLOYEES WHERE FILEKEY = ? AND ACTIVESTATUSEFFDATE IS NOT NULL ORDER BY "
                                       "UNIQUEID",
                                       fileKey)));
    const TDateTime first = DateOf(range->Start);
    for (std::int64_t dor = 0; dor <= lastDay; ++dor) {
      const auto found = sums.find(dor);
      const DaySums day = found == sums.end() ? DaySums{} : found->second;
      const std::int64_t flags =
          (day.Scheduled != 0 ? 1 : 0) + (day.Worked != 0 ? 2 : 0) + (day.Unscheduled != 0 ? 4 : 0);
      const TDateTime date = first + static_cast<TDateTime>(dor);
      const auto statusOn = status.On(date);
      const auto activeOn = active.On(date);
      rows.push_back({IntCell(call, dor), IntCell(call, day.Scheduled), IntCell(call, day.Worked),
                      IntCell(call, day.Unscheduled), IntCell(call, flags), IntCell(call, statusOn[0]),
                      IntCell(call, activeOn[0]), IntCell(call, activeOn[1])});
    }
  }
  call.SelectValues({"DOR", "Scheduled", "Worked", "Unscheduled", "Flags", "Status", "ActiveStatus", "ActiveCondition"},
                    std::move(rows));
  return 0;
}

// ---- benefits -------------------------------------------------------------

int GetFirstUse(ProcedureCall& call) {
  const auto fileKey = IntegerArgument(call, 0);
  const auto date = DateArgument(call, 1);
  int year = 0, month = 0, day = 0;
  TDateTime earliest = 0;
  // A first use counts in the date's calendar year and the one before.
  if (!fileKey || !date || !DecodeDate(*date, year, month, day) ||
      !TryEncodeDate(std::max(year - 1, 1), 1, 1, earliest)) {
    call.Select("SELECT BENEFIT, EVENTDATE FROM BENHIST WHERE 1 = 0");
    return 0;
  }
  call.Select(Format("SELECT TOP %zu B.BENEFIT, B.EVENTDATE FROM BENHIST B WHERE B.FILEKEY = ? AND B.FIRSTUSE <> 0 "
                     "AND B.EVENTDATE <= ? AND B.EVENTDATE >= ? AND B.UNIQUEID = (SELECT TOP 1 L.UNIQUEID FROM "
                     "BENHIST L WHERE L.FILEKEY = B.FILEKEY AND L.BENEFIT = B.BENEFIT AND L.FIRSTUSE <> 0 AND "
                     "L.EVENTDATE <= ? ORDER BY L.EVENTDATE DESC, L.UNIQUEID DESC) "
                     "ORDER BY B.EVENTDATE DESC, B.BENEFIT",
                     kMaxFirstUses),
              {Variant(*fileKey), Variant::FromDate(*date), Variant::FromDate(earliest), Variant::FromDate(*date)});
  return 0;
}

struct EditRow {
  std::int64_t Dor;
  std::size_t Priority;
  std::int64_t Type;
  std::int64_t UniqueId;
  std::vector<Variant> Cells;
};

// The type the accrual code knows an edit of a benefit's hours by.
std::int64_t EditRowType(std::int64_t editType) {
  switch (editType) {
    case 303:
      return 100;
    case 301:
      return 110;
    case 302:
      return 120;
    default:
      return editType - 200;
  }
}

constexpr std::int64_t kBenefitHistoryType = 199;

// Benefit number -> priority. Each character's code is a benefit number; the
// first place it appears is its priority.
using BenefitPriorities = std::map<std::int64_t, std::size_t>;

BenefitPriorities PrioritiesFromCodes(const Variant& codes) {
  BenefitPriorities priorities;
  if (codes.IsEmptyOrNull()) return priorities;
  const std::string text = codes.AsString();
  for (std::size_t i = 0; i < text.size(); ++i) priorities.emplace(static_cast<unsigned char>(text[i]), i);
  return priorities;
}

std::optional<BenefitPriorities::value_type> Listed(const BenefitPriorities& priorities, const Variant& benefit) {
  if (benefit.IsEmptyOrNull()) return std::nullopt;
  const auto found = priorities.find(benefit.AsInt64());
  if (found == priorities.end()) return std::nullopt;
  return *found;
}

// Supervisor edits of a listed benefit's hours that were not cancelled.
void AddSupervisorEdits(ProcedureCall& call, const EmployeeRange& range, const BenefitPriorities& priorities,
                        std::vector<EditRow>& edits) {
  ForEachRow(call.Query("SELECT EFFDATE, EDITTYPE, PREVPAYDES, HOURS, DOLLARS, UNIQUEID FROM SUPEDITHIST WHERE "
                        "FILEKEY = ? AND EDITTYPE >= 300 AND EDITTYPE <= 399 AND EDITTYPE <> 304 AND CANCEL = 0 "
                        "AND EFFDATE >= ? AND EFFDATE <= ?",
                        RangeParams(range)),
             [&](ado::Fields& f) {
               const auto benefit = Listed(priorities, f.Item(2L).Value());
               if (!benefit) return;
               EditRow row{DaysBetween(range.Start, f.Item(0L).Value().AsDate()),
                           benefit->second,
                           EditRowType(f.Item(1L).Value().AsInt64()),
                           f.Item(5L).Value().AsInt64(),
                           {}};
               row.Cells = {IntCell(call, row.Dor),
                            IntCell(call, row.Type),
                            IntCell(call, benefit->first),
                            f.Item(3L).Value(),
                            f.Item(4L).Value(),
                            IntCell(call, row.UniqueId),
                            Variant(static_cast<std::int32_t>(0))};
               edits.push_back(std::move(row));
             });
}

// Benefit history of the listed benefits, hours in minutes.
void AddBenefitHistory(ProcedureCall& call, const EmployeeRange& range, const BenefitPriorities& priorities,
                       std::vector<EditRow>& edits) {
  ForEachRow(call.Query("SELECT EVENTDATE, BENEFIT, HOURS, DOLLARS, UNIQUEID, FLAGS FROM BENHIST WHERE "
                        "FILEKEY = ? AND EVENTDATE >= ? AND EVENTDATE <= ?",
                        RangeParams(range)),
             [&](ado::Fields& f) {
               const auto benefit = Listed(priorities, f.Item(1L).Value());
               if (!benefit) return;
               EditRow row{DaysBetween(range.Start, f.Item(0L).Value().AsDate()),
                           benefit->second,
                           kBenefitHistoryType,
                           f.Item(4L).Value().AsInt64(),
                           {}};
               const Variant& hours = f.Item(2L).Value();
               row.Cells = {IntCell(call, row.Dor),
                            IntCell(call, row.Type),
                            IntCell(call, benefit->first),
                            hours.IsNull() ? Variant::Null() : MinutesCell(call, hours.AsDouble()),
                            f.Item(3L).Value(),
                            IntCell(call, row.UniqueId),
                            f.Item(5L).Value()};
               edits.push_back(std::move(row));
             });
}

int GetEdits(ProcedureCall& call) {
  const auto range = RangeArguments(call, 0, 2, 3);
  const BenefitPriorities priorities = PrioritiesFromCodes(call.Arg(1));
  std::vector<EditRow> edits;
  if (range && !priorities.empty()) {
    AddSupervisorEdits(call, *range, priorities, edits);
    AddBenefitHistory(call, *range, priorities, edits);
  }
  std::sort(edits.begin(), edits.end(), [](const EditRow& a, const EditRow& b) {
    return std::tie(a.Dor, a.Priority, a.Type, a.UniqueId) < std::tie(b.Dor, b.Priority, b.Type, b.UniqueId);
  });
  std::vector<std::vector<Variant>> rows;
  rows.reserve(edits.size());
  for (auto& edit : edits) rows.push_back(std::move(edit.Cells));
  call.SelectValues({"DOR", "TYPE", "BENEFIT", "HOURS", "DOLLARS", "UNIQUEID", "FLAGS"}, std::move(rows));
  return 0;
}

// ---- pay designations -----------------------------------------------------

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// "3,12,40": pay designation numbers; blanks around an item and empty items are
// passed over, anything else that is not a number is an error.
std::set<std::int32_t> PayDesignationList(ProcedureCall& call, const Variant& list) {
  std::set<std::int32_t> numbers;
  if (list.IsEmptyOrNull()) return numbers;
  const std::string text = list.AsString();
  std::string_view rest = text;
  for (;;) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = Trimmed(rest.substr(0, comma));
    if (!item.empty()) {
      std::int32_t number = 0;
      const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), number);
      if (error != std::errc() || end != item.data() + item.size())
        call.RaiseError(Format("Conversion failed when converting the varchar value '%s' to data type int.",
                               std::string(item).c_str()));
      numbers.insert(number);
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return numbers;
}

struct PayTotals {
  double Hours = 0;
  double Dollars = 0;
};

int GetRangedPDs(ProcedureCall& call) {
  const auto range = RangeArguments(call);
  const auto listed = PayDesignationList(call, call.Arg(3));
  std::map<std::pair<std::int64_t, std::int32_t>, PayTotals> days;  // by day, then pay designation
  if (range && !listed.empty()) {
    ForEachRow(call.Query("SELECT EVENTDATE, PAYDESNUM, SUM(HOURS), SUM(DOLLARS) FROM PAYDESHIST WHERE FILEKEY = ? "
                          "AND EVENTDATE >= ? AND EVENTDATE <= ? AND (HOURS <> 0 OR DOLLARS <> 0) "
                          "GROUP BY EVENTDATE, PAYDESNUM",
                          RangeParams(*range)),
               [&](ado::Fields& f) {
                 if (f.Item(1L).Value().IsNull()) return;
                 const std::int32_t pd = f.Item(1L).Value().AsInteger();
                 if (!listed.count(pd)) return;
                 PayTotals& totals = days[{DaysBetween(range->Start, f.Item(0L).Value().AsDate()), pd}];
                 totals.Hours += NumberOr0(f.Item(2L).Value());
                 totals.Dollars += NumberOr0(f.Item(3L).Value());
               });
  }
  std::vector<std::vector<Variant>> rows;
  for (const auto& [key, totals] : days)
    rows.push_back(
        {IntCell(call, key.first), Variant(key.second), MinutesCell(call, totals.Hours), Variant(totals.Dollars)});
  call.SelectValues({"DOR", "PD", "Hours", "Dollars"}, std::move(rows));
  return 0;
}

int GetRangedPDTotals(ProcedureCall& call) {
  const auto range = RangeArguments(call);
  const auto listed = PayDesignationList(call, call.Arg(3));
  std::map<std::int32_t, PayTotals> totals;
  for (std::int32_t pd : listed) totals[pd];
  if (range && !listed.empty()) {
    ForEachRow(call.Query("SELECT PAYDESNUM, SUM(HOURS), SUM(DOLLARS) FROM PAYDESHIST WHERE FILEKEY = ? AND "
                          "EVENTDATE >= ? AND EVENTDATE <= ? AND (HOURS <> 0 OR DOLLARS <> 0) GROUP BY PAYDESNUM",
                          RangeParams(*range)),
               [&](ado::Fields& f) {
                 if (f.Item(0L).Value().IsNull()) return;
                 const auto found = totals.find(f.Item(0L).Value().AsInteger());
                 if (found == totals.end()) return;
                 found->second.Hours += NumberOr0(f.Item(1L).Value());
                 found->second.Dollars += NumberOr0(f.Item(2L).Value());
               });
  }
  std::vector<std::vector<Variant>> rows;
  for (const auto& [pd, sums] : totals)
    rows.push_back({Variant(pd), MinutesCell(call, sums.Hours), Variant(sums.Dollars)});
  call.SelectValues({"PD", "Hours", "Dollars"}, std::move(rows));
  return 0;
}

void Register(const char* name, std::vector<ProcedureParameter> parameters, int (*routine)(ProcedureCall&)) {
  ado::ProcedureDefinition definition;
  definition.Name = name;
  definition.Parameters = std::move(parameters);
  definition.Routine = routine;
  definition.Access = ado::ProcedureAccess::ReadOnly;
  ado::RegisterProcedure(std::move(definition));
}

}  // namespace

void RegisterAccrualProcedures() {
  const auto ranged = [](const char* key, const char* start, const char* end) {
    return std::vector<ProcedureParameter>{IntParam(key), DateParam(start), DateParam(end)};
  };
  Register("spa_GetRangedEventTotals", ranged("@fileKey", "@startDate", "@endDate"), GetRangedEventTotals);
  Register("spa_GetRangedEvents", ranged("@fileKey", "@startDate", "@endDate"), GetRangedEvents);
  Register("spaGetFirstUse", {IntParam("@iFilekey"), DateParam("@dtDate")}, GetFirstUse);
  Register(
      "spa_GetEdits",
      {IntParam("@fileKey"), Input("@benOrder", ado::adVarChar, 50), DateParam("@startDate"), DateParam("@endDate")},
      GetEdits);
  auto payDesignations = ranged("@iFileKey", "@dtStart", "@dtEnd");
  payDesignations.push_back(Input("@strPayDesignations", ado::adVarChar, 2048));
  Register("spa_GetRangedPDs", payDesignations, GetRangedPDs);
  Register("spa_GetRangedPDTotals", payDesignations, GetRangedPDTotals);
}

}  // namespace korvane::detail
