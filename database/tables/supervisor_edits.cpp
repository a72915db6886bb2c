// SUPEDITS and SUPEDITHIST, their row's text form and comparison, the edit
// list and the edit manager.
#include "database/tables/supervisor_edits.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/tables/row_changes.h"
#include "database/tables/sup_edits_manager.h"
#include "database/tables/typed_ops.h"
#include "database/tables/typed_values.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/sql/canonical_date.h"
#include "foundation/time/datetime.h"
#include "foundation/workgroups/workgroup.h"

namespace korvane {

namespace {

using Col = TQelSupEditTable::Col;

constexpr std::int32_t kCreditAdjustment = 2;
constexpr std::int32_t kDebitAdjustment = 3;
constexpr std::int32_t kTransfer = 16;
constexpr std::int32_t kNewBenefitBalance = 303;
constexpr const char* kClassName = "TQelSupEditEntry";

struct Parts {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MSec = 0;
};

Parts Split(TDateTime value) {
  Parts p;
  DecodeDate(value, p.Year, p.Month, p.Day);
  DecodeTime(value, p.Hour, p.Minute, p.Second, p.MSec);
  return p;
}

bool SameDateShortYear(TDateTime a, TDateTime b) {
  const Parts x = Split(a), y = Split(b);
  return x.Year % 100 == y.Year % 100 && x.Month == y.Month && x.Day == y.Day;
}

bool SameClockDateTime(TDateTime a, TDateTime b) {
  const Parts x = Split(a), y = Split(b);
  return SameDateShortYear(a, b) && x.Hour == y.Hour && x.Minute == y.Minute && x.Second == y.Second;
}

bool SameTimeToSecond(TDateTime a, TDateTime b) {
  const Parts x = Split(a), y = Split(b);
  return x.Hour == y.Hour && x.Minute == y.Minute && x.Second == y.Second;
}

using typed::IsSameDay;
using typed::SameClockTime;
using typed::SameMoment;

// A date-time getter that answers 0 for a value it cannot read.
TDateTime DateOrZero(IQelBaseEntry& row, std::string_view column) {
  try {
    const Variant value = row.GetFieldValueByName(column);
    return value.IsEmptyOrNull() ? 0 : value.AsDate();
  } catch (...) {
    return 0;
  }
}

// The defaults both tables give a new edit after those of the declarations.
void DefaultTimesAndLevels(IQelSupEditEntry& edit, std::int32_t extraLevels) {
  for (const char* level : {"WG1", "WG2", "WG3", "PREVWG1", "PREVWG2", "PREVWG3"})
    edit.AssignFieldValueByName(level, Variant(0));
  edit.SetPREVEFFDATE(Now());
  edit.SetPREVEFFTIME(Now());
  edit.SetTSDATETIME(Now());
  for (std::int32_t level = 4; level < 4 + extraLevels && level <= 7; ++level) {
    edit.AssignFieldValueByName(Format("WG%d", level), Variant(0));
    edit.AssignFieldValueByName(Format("PREVWG%d", level), Variant(0));
  }
}

std::string DatePart(TDateTime value) { return FormatCanonicalDay(value); }
std::string TimePart(TDateTime value) { return FormatCanonicalDate(TimeOf(value)).substr(11); }

TDateTime ReadDateTime(const std::string& text) { return ReadCanonicalDate(text); }

TDateTime ReadDate(const std::string& text) { return ReadDateTime(text + " 00:00:00.000"); }
TDateTime ReadTime(const std::string& text) { return ReadDateTime("1899-12-30 " + text); }

std::int32_t ReadInteger(const std::string& text) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || end != text.c_str() + text.size() || value < INT32_MIN || value > INT32_MAX)
    throw EConvertError(Format("'%s' is not a valid integer value", text.c_str()));
  return static_cast<std::int32_t>(value);
}

float ReadFloat(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size())
    throw EConvertError(Format("'%s' is not a valid floating point value", text.c_str()));
  return static_cast<float>(value);
}

// The levels 1 to 7 of a row's current and previous workgroup.
void Levels(IQelSupEditEntry& edit, TWorkgroupLevels& current, TWorkgroupLevels& previous) {
  edit.GetWorkgroup(current);
  edit.GetPrevWorkgroup(previous);
}

// "(EDITTYPE=t) and (EDITTYPE=u) ..." joined by the separator.
std::string TypeTerms(IQelDBTable& table, std::span<const std::int32_t> types, const char* join, bool spaced) {
  std::string terms;
  for (std::int32_t type : types) {
    if (!terms.empty()) terms += join;
    terms += (spaced ? " " : "") + typed::Equals(table, Col::EDITTYPE, Variant(type));
  }
  return terms;
}

std::string DateRange(IQelDBTable& table, std::int32_t column, TDateTime from, TDateTime to, const char* join) {
  const std::string name = table.FieldName(column);
  return "(" + name + ">=" + table.DataItemForField(column, Variant::FromDate(from), true) + ")" + join + "(" + name +
         "<=" + table.DataItemForField(column, Variant::FromDate(to), true) + ")";
}

std::string EmployeeDates(IQelDBTable& table, std::int32_t fileKey, TDateTime from, TDateTime to, const char* join) {
  return typed::Equals(table, Col::FILEKEY, Variant(fileKey)) + join + DateRange(table, Col::EFFDATE, from, to, join);
}

std::string MatchingCondition(IQelDBTable& table, std::int32_t fileKey, std::string_view userName,
                              std::int32_t editType, TDateTime from, TDateTime to, std::int32_t payDesNum,
                              std::int32_t prevPayDes) {
  auto term = [&](const char* op, std::int32_t column, const Variant& value) {
    return Format(" and (%s%s%s)", table.FieldName(column).c_str(), op,
                  table.DataItemForField(column, value, true).c_str());
  };
  std::string where = typed::Equals(table, Col::EDITTYPE, Variant(editType));
  where += term("=", Col::FILEKEY, Variant(fileKey));
  // The name counts when it holds more than blanks; it is compared untrimmed.
  if (userName.find_first_not_of(' ') != std::string_view::npos)
    where += term("=", Col::USERNAME, Variant(std::string(userName)));
  if (payDesNum != 0) where += term("=", Col::PAYDESNUM, Variant(payDesNum));
  if (prevPayDes != 0) where += term("=", Col::PREVPAYDES, Variant(prevPayDes));
  if (from != 0) where += term(">=", Col::EFFDATE, Variant::FromDate(from));
  if (to != 0) where += term("<=", Col::EFFDATE, Variant::FromDate(to));
  return where;
}

template <class Table>
bool ByTypes(Table& table, std::int32_t fileKey, std::span<const std::int32_t> editTypes, TDateTime from, TDateTime to,
             std::shared_ptr<IQelSupEditsList>& list) {
  std::string where = EmployeeDates(table, fileKey, from, to, " AND ");
  if (!editTypes.empty()) where += " AND (" + TypeTerms(table, editTypes, " OR ", true) + ")";
  return typed::ListWhenSelected<TQelSupEditsList>(
      table, where, table.FieldName(Col::EFFDATE) + ", " + table.FieldName(Col::EDITTYPE), list);
}

template <class Table>
bool ByDay(Table& table, std::int32_t fileKey, std::int32_t editType, std::string extra, TDateTime day,
           std::shared_ptr<IQelSupEditEntry>& entry) {
  const std::string where =
      Format("(%s=%d) and (%s=%d)%s and (%s<%s)", table.FieldName(Col::FILEKEY).c_str(), fileKey,
             table.FieldName(Col::EDITTYPE).c_str(), editType, extra.c_str(), table.FieldName(Col::EFFDATE).c_str(),
             typed::QuotedDate(table, Col::EFFDATE, day).c_str());
  return typed::FindFirst(table, where, entry);
}

}  // namespace

// ---- the row ----

TDateTime TQelSupEditEntry::GetTSDATETIME() { return DateOrZero(*this, "TSDATETIME"); }
void TQelSupEditEntry::SetTSDATETIME(TDateTime value) { typed::SetDateTime(*this, "TSDATETIME", value); }
TDateTime TQelSupEditEntry::GetPREVEFFDATE() { return DateOrZero(*this, "PREVEFFDATE"); }
void TQelSupEditEntry::SetPREVEFFDATE(TDateTime value) { typed::SetDateTime(*this, "PREVEFFDATE", value); }
TDateTime TQelSupEditEntry::GetPREVEFFTIME() { return DateOrZero(*this, "PREVEFFTIME"); }
void TQelSupEditEntry::SetPREVEFFTIME(TDateTime value) { typed::SetDateTime(*this, "PREVEFFTIME", value); }

std::string TQelSupEditEntry::AsText() {
  // Dates and times in one fixed form, whatever the regional settings.
  TWorkgroupLevels current{}, previous{};
  Levels(*this, current, previous);
  std::vector<std::string> values = {kClassName,
                                     Format("%d", GetFILEKEY()),
                                     Format("%d", GetEDITTYPE()),
                                     DatePart(GetEFFDATE()),
                                     TimePart(GetEFFTIME()),
                                     GetUSERNAME(),
                                     Format("%d", GetCLKSUP())};
  for (auto level : current) values.push_back(Format("%d", level));
  for (auto level : previous) values.push_back(Format("%d", level));
  values.push_back(Format("%d", GetPAYDESNUM()));
  values.push_back(Format("%d", GetPREVPAYDES()));
  values.push_back(Format("%d", GetHOURS()));
  values.push_back(Format("%.7g", GetRATE()));
  values.push_back(Format("%.7g", GetDOLLARS()));
  values.push_back(FormatCanonicalDate(GetTSDATETIME()));
  values.push_back(Format("%d", GetREASON()));
  values.push_back(Format("%d", GetSITE()));
  values.push_back(GetCANCEL() ? "1" : "0");
  values.push_back(GetCANCELBY());
  values.push_back(DatePart(GetCANCELON()));
  values.push_back(DatePart(GetPREVEFFDATE()));
  values.push_back(TimePart(GetPREVEFFTIME()));
  std::string text;
  for (const std::string& value : values) text += (text.empty() ? "" : ",") + value;
  return text + "\r";
}

void TQelSupEditEntry::FromText(std::string_view text) {
  // Pieces run to the next ",", else to the next carriage return, else to the end.
  std::vector<std::string> pieces;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(',', at);
    if (end == std::string_view::npos) end = text.find('\r', at);
    if (end == std::string_view::npos) end = text.size();
    pieces.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  std::size_t start = 0;
  while (start < pieces.size() && pieces[start] != kClassName) ++start;
  constexpr std::size_t kValues = 33;
  if (start == pieces.size() || pieces.size() - start - 1 < kValues)
    throw EConvertError("FromText [the text holds no complete TQelSupEditEntry]");
  const std::string* v = &pieces[start + 1];
  SetFILEKEY(ReadInteger(v[0]));
  SetEDITTYPE(ReadInteger(v[1]));
  SetEFFDATE(ReadDate(v[2]));
  SetEFFTIME(ReadTime(v[3]));
  SetUSERNAME(v[4]);
  SetCLKSUP(ReadInteger(v[5]));
  TWorkgroupLevels current{}, previous{};
  for (std::size_t i = 0; i < 7; ++i) {
    current[i] = static_cast<std::int16_t>(ReadInteger(v[6 + i]));
    previous[i] = static_cast<std::int16_t>(ReadInteger(v[13 + i]));
  }
  SetWorkgroup(current);
  SetPrevWorkgroup(previous);
  SetPAYDESNUM(ReadInteger(v[20]));
  SetPREVPAYDES(ReadInteger(v[21]));
  SetHOURS(ReadInteger(v[22]));
  SetRATE(ReadFloat(v[23]));
  SetDOLLARS(ReadFloat(v[24]));
  SetTSDATETIME(ReadDateTime(v[25]));
  SetREASON(ReadInteger(v[26]));
  SetSITE(ReadInteger(v[27]));
  SetCANCEL(ReadInteger(v[28]) != 0);
  SetCANCELBY(v[29]);
  SetCANCELON(ReadDate(v[30]));
  SetPREVEFFDATE(ReadDate(v[31]));
  SetPREVEFFTIME(ReadTime(v[32]));
}

bool TQelSupEditEntry::IsSameEdit(IQelSupEditEntry& other) {
  if (GetFILEKEY() != other.GetFILEKEY() || GetEDITTYPE() != other.GetEDITTYPE()) return false;
  if (!IsSameDay(GetEFFDATE(), other.GetEFFDATE()) || !SameClockTime(GetEFFTIME(), other.GetEFFTIME())) return false;
  if (GetUSERNAME() != other.GetUSERNAME()) return false;
  if (GetCLKSUP() != other.GetCLKSUP() || GetPAYDESNUM() != other.GetPAYDESNUM() ||
      GetPREVPAYDES() != other.GetPREVPAYDES() || GetHOURS() != other.GetHOURS())
    return false;
  if (GetRATE() != other.GetRATE() || GetDOLLARS() != other.GetDOLLARS()) return false;
  if (!SameMoment(GetTSDATETIME(), other.GetTSDATETIME())) return false;
  if (GetREASON() != other.GetREASON() || GetSITE() != other.GetSITE() || GetCANCEL() != other.GetCANCEL())
    return false;
  if (GetCANCELBY() != other.GetCANCELBY() || !SameMoment(GetCANCELON(), other.GetCANCELON())) return false;
  if (!IsSameDay(GetPREVEFFDATE(), other.GetPREVEFFDATE()) || !SameClockTime(GetPREVEFFTIME(), other.GetPREVEFFTIME()))
    return false;
  TWorkgroupLevels a{}, b{}, c{}, d{};
  Levels(*this, a, b);
  Levels(other, c, d);
  return a == c && b == d;
}

// ---- the list ----

IQelSupEditsList::~IQelSupEditsList() = default;
TQelSupEditsList::TQelSupEditsList() = default;
TQelSupEditsList::~TQelSupEditsList() = default;

std::int32_t TQelSupEditsList::IndexOfEdit(IQelSupEditEntry& edit) {
  for (std::int32_t i = 0; i < Count(); ++i) {
    auto candidate = Supports<IQelSupEditEntry>(GetItem(i));
    if (!candidate || candidate->GetEDITTYPE() != edit.GetEDITTYPE() || candidate->GetUSERNAME() != edit.GetUSERNAME())
      continue;
    const std::int32_t type = edit.GetEDITTYPE();
    bool same = false;
    if (type == kCreditAdjustment || type == kDebitAdjustment || type == kTransfer) {
      same = SameDateShortYear(candidate->GetEFFDATE(), edit.GetEFFDATE()) &&
             candidate->GetPAYDESNUM() == edit.GetPAYDESNUM() &&
             SameClockDateTime(candidate->GetTSDATETIME(), edit.GetTSDATETIME());
      if (same && type == kTransfer) {
        TWorkgroupLevels a{}, b{};
        candidate->GetWorkgroup(a);
        edit.GetWorkgroup(b);
        same = a == b;
      }
    } else {
      same = SameDateShortYear(candidate->GetEFFDATE(), edit.GetEFFDATE()) &&
             SameTimeToSecond(candidate->GetEFFTIME(), edit.GetEFFTIME()) &&
             SameClockDateTime(candidate->GetTSDATETIME(), edit.GetTSDATETIME());
    }
    if (same) return i;
  }
  return -1;
}

void TQelSupEditsList::GetEdit(std::int32_t index, std::shared_ptr<IQelSupEditEntry>& edit) {
  typed::ItemAt(*this, index, edit);
}

// ---- SUPEDITS ----

void TQelSupEditTable::EditDefaults(IQelSupEditEntry& entry) { DefaultTimesAndLevels(entry, ExtraWGLevels()); }

void TQelSupEditTable::NewEditsList(std::shared_ptr<IQelSupEditsList>& list) {
  list = std::make_shared<TQelSupEditsList>();
}

void TQelSupEditTable::NewEditsMgr(std::shared_ptr<IQelSupEditsMgr>& manager) {
  manager = std::make_shared<TQelSupEditsMgr>();
}

bool TQelSupEditTable::ListForEmployee(std::int32_t fileKey, std::shared_ptr<IQelSupEditsList>& list) {
  return typed::ListWhenSelected<TQelSupEditsList>(*this, typed::Equals(*this, Col::FILEKEY, Variant(fileKey)),
                                                   FieldName(Col::TSDATETIME), list);
}

bool TQelSupEditTable::ReplaceForEmployee(std::int32_t fileKey, IQelBaseList& edits) {
  return typed::ReplaceRowsInTransaction(*this, typed::Equals(*this, Col::FILEKEY, Variant(fileKey)), edits);
}

bool TQelSupEditTable::EditExists(std::int32_t fileKey, std::int32_t editType, TDateTime effDate, TDateTime effTime,
                                  std::int32_t hours, float rate, float dollars) {
  const std::string where = typed::Equals(*this, Col::FILEKEY, Variant(fileKey)) + " AND " +
                            typed::Equals(*this, Col::EDITTYPE, Variant(editType)) + " AND " +
                            typed::Equals(*this, Col::EFFDATE, Variant::FromDate(effDate)) + " AND " +
                            typed::Equals(*this, Col::EFFTIME, Variant::FromDate(effTime)) + " AND " +
                            typed::Equals(*this, Col::HOURS, Variant(hours)) + " AND " +
                            typed::Equals(*this, Col::RATE, Variant(rate)) + " AND " +
                            typed::Equals(*this, Col::DOLLARS, Variant(dollars));
  std::shared_ptr<IQelSupEditEntry> found;
  return typed::FindFirst(*this, where, found);
}

bool TQelSupEditTable::ListForEmployeeInRange(std::int32_t fileKey, std::span<const std::int32_t> editTypes,
                                              TDateTime from, TDateTime to, std::shared_ptr<IQelSupEditsList>& list) {
  std::string where = EmployeeDates(*this, fileKey, from, to, " and ");
  if (!editTypes.empty()) where += " and (" + TypeTerms(*this, editTypes, " or ", false) + ")";
  return typed::ListWhenSelected<TQelSupEditsList>(*this, where, FieldName(Col::TSDATETIME), list);
}

bool TQelSupEditTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelSupEditEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

bool TQelSupEditTable::ListForEmployeeByTypes(std::int32_t fileKey, std::span<const std::int32_t> editTypes,
                                              TDateTime from, TDateTime to, std::shared_ptr<IQelSupEditsList>& list) {
  return ByTypes(*this, fileKey, editTypes, from, to, list);
}

bool TQelSupEditTable::EditExistsWithWorkgroups(std::int32_t fileKey, std::int32_t editType, TDateTime effDate,
                                                TDateTime effTime, std::int32_t payDesNum, std::int32_t hours,
                                                float rate, float dollars, const TWorkgroupLevels& workgroup,
                                                const TWorkgroupLevels& prevWorkgroup) {
  std::string where = typed::Equals(*this, Col::FILEKEY, Variant(fileKey)) + " AND " +
                      typed::Equals(*this, Col::EDITTYPE, Variant(editType)) + " AND " +
                      typed::Equals(*this, Col::EFFDATE, Variant::FromDate(effDate)) + " AND " +
                      typed::Equals(*this, Col::EFFTIME, Variant::FromDate(effTime)) + " AND " +
                      typed::Equals(*this, Col::HOURS, Variant(hours)) + " AND " +
                      typed::Equals(*this, Col::PAYDESNUM, Variant(payDesNum)) + " AND " +
                      typed::Equals(*this, Col::RATE, Variant(rate)) + " AND " +
                      typed::Equals(*this, Col::DOLLARS, Variant(dollars));
  const std::int32_t current[] = {Col::WG1, Col::WG2, Col::WG3};
  const std::int32_t previous[] = {Col::PREVWG1, Col::PREVWG2, Col::PREVWG3};
  for (int i = 0; i < 3; ++i) where += " AND " + typed::Equals(*this, current[i], Variant(std::int32_t{workgroup[i]}));
  for (int i = 0; i < 3; ++i)
    where += " AND " + typed::Equals(*this, previous[i], Variant(std::int32_t{prevWorkgroup[i]}));
  std::shared_ptr<IQelSupEditEntry> found;
  return typed::FindFirst(*this, where, found);
}

bool TQelSupEditTable::DeleteBefore(std::int32_t fileKey, TDateTime moment) {
  // The effective moment is the day of EFFDATE plus the time of day of EFFTIME.
  const std::string date = FieldName(Col::EFFDATE);
  const std::string time = FieldName(Col::EFFTIME);
  const std::string where = Format(
      "(%s=%s) AND ((FLOOR(CAST(%s AS FLOAT)) + %s - FLOOR(CAST(%s AS FLOAT))) < %s)", FieldName(Col::FILEKEY).c_str(),
      DataItemForField(Col::FILEKEY, Variant(fileKey), true).c_str(), date.c_str(), time.c_str(), time.c_str(),
      DataItemForField(Col::TSDATETIME, Variant::FromDate(moment), true).c_str());
  return typed::InTransaction(*this, [&] { return DeleteWhere(where); });
}

bool TQelSupEditTable::DeleteMatching(std::int32_t fileKey, std::string_view userName, std::int32_t editType,
                                      TDateTime from, TDateTime to, std::int32_t payDesNum, std::int32_t prevPayDes) {
  const std::string where = MatchingCondition(*this, fileKey, userName, editType, from, to, payDesNum, prevPayDes);
  return typed::InTransaction(*this, [&] { return DeleteWhere(where); });
}

bool TQelSupEditTable::ListBatchAfter(std::int32_t lastUniqueId, std::shared_ptr<IQelSupEditsList>& list) {
  auto made = std::make_shared<TQelSupEditsList>();
  list = made;
  std::shared_ptr<IQelDBResultSet> rows;
  if (!Select(Format(" top %d * ", 5000), Format("(%s>%d)", FieldName(Col::UNIQUEID).c_str(), lastUniqueId), rows,
              FieldName(Col::UNIQUEID)) ||
      !rows)
    return false;
  typed::AppendRows(*this, rows, *made);
  return true;
}

// ---- SUPEDITHIST ----

void TQelSupEditHistTable::EditDefaults(IQelSupEditEntry& entry) { DefaultTimesAndLevels(entry, ExtraWGLevels()); }

bool TQelSupEditHistTable::ListForEmployeeInRange(std::int32_t fileKey, std::shared_ptr<IQelSupEditsList>& list,
                                                  TDateTime from, TDateTime to) {
  return typed::ListWhenSelected<TQelSupEditsList>(*this, EmployeeDates(*this, fileKey, from, to, " AND "),
                                                   FieldName(Col::EFFDATE), list);
}

bool TQelSupEditHistTable::ReplaceForEmployeeInRange(std::int32_t fileKey, IQelBaseList& edits, TDateTime from,
                                                     TDateTime to) {
  return typed::ReplaceRowsInTransaction(*this, EmployeeDates(*this, fileKey, from, to, " AND "), edits);
}

bool TQelSupEditHistTable::CountReasonUse(std::int32_t reason, std::int32_t& count, TDateTime from, TDateTime to) {
  count = 0;
  const std::string name = FieldName(Col::REASON);
  Variant value;
  if (!typed::SelectValue(*this, "COUNT(" + name + ")",
                          "(" + DateRange(*this, Col::EFFDATE, from, to, " AND ") + " AND " +
                              typed::Equals(*this, Col::REASON, Variant(reason)) + ")",
                          value) ||
      value.IsEmptyOrNull())
    return false;
  count = value.AsInteger();
  return true;
}

void TQelSupEditHistTable::NewEntryFrom(IQelSupEditEntry& source, std::shared_ptr<IQelSupEditEntry>& entry) {
  auto row = std::make_shared<TQelSupEditEntry>();
  row->SetTable(shared_from_this());
  row->SetFILEKEY(source.GetFILEKEY());
  row->SetEDITTYPE(source.GetEDITTYPE());
  row->SetEFFDATE(source.GetEFFDATE());
  row->SetEFFTIME(source.GetEFFTIME());
  row->SetUSERNAME(source.GetUSERNAME());
  row->SetCLKSUP(source.GetCLKSUP());
  TWorkgroupLevels current{}, previous{};
  Levels(source, current, previous);
  row->SetWorkgroup(current);
  row->SetPrevWorkgroup(previous);
  row->SetPAYDESNUM(source.GetPAYDESNUM());
  row->SetPREVPAYDES(source.GetPREVPAYDES());
  row->SetHOURS(source.GetHOURS());
  row->SetRATE(source.GetRATE());
  row->SetDOLLARS(source.GetDOLLARS());
  row->SetTSDATETIME(source.GetTSDATETIME());
  row->SetREASON(source.GetREASON());
  row->SetSITE(source.GetSITE());
  row->SetCANCEL(source.GetCANCEL());
  row->SetCANCELBY(source.GetCANCELBY());
  row->SetCANCELON(source.GetCANCELON());
  row->SetPREVEFFDATE(source.GetPREVEFFDATE());
  row->SetPREVEFFTIME(source.GetPREVEFFTIME());
  entry = std::move(row);
}

bool TQelSupEditHistTable::ListForEmployeeByTypes(std::int32_t fileKey, std::span<const std::int32_t> editTypes,
                                                  TDateTime from, TDateTime to,
                                                  std::shared_ptr<IQelSupEditsList>& list) {
  return ByTypes(*this, fileKey, editTypes, from, to, list);
}

bool TQelSupEditHistTable::BulkInsert(std::int32_t fileKey, IQelBaseList& edits, TDateTime firstDate,
                                      TDateTime secondDate) {
  return typed::BulkInsertRows(*this, fileKey, edits, 24 + 2 * ExtraWGLevels(), firstDate, secondDate);
}

bool TQelSupEditHistTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelSupEditEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

bool TQelSupEditHistTable::DeleteMatching(std::int32_t fileKey, std::string_view userName, std::int32_t editType,
                                          TDateTime from, TDateTime to, std::int32_t payDesNum,
                                          std::int32_t prevPayDes) {
  const std::string where = MatchingCondition(*this, fileKey, userName, editType, from, to, payDesNum, prevPayDes);
  return typed::InTransaction(*this, [&] { return DeleteWhere(where); });
}

bool TQelSupEditHistTable::ListForUserInRange(std::string_view userName, std::shared_ptr<IQelSupEditsList>& list,
                                              TDateTime from, TDateTime to) {
  const std::string where = typed::Equals(*this, Col::USERNAME, Variant(std::string(userName))) + " AND " +
                            DateRange(*this, Col::EFFDATE, from, to, " AND ");
  return typed::ListWhenSelected<TQelSupEditsList>(*this, where, FieldName(Col::EFFDATE), list);
}

bool TQelSupEditHistTable::ListForUserByStamp(std::string_view userName, std::int32_t mode, TDateTime from,
                                              TDateTime to, std::shared_ptr<IQelSupEditsList>& list) {
  const std::string where = typed::Equals(*this, Col::USERNAME, Variant(std::string(userName))) + " AND " +
                            DateRange(*this, Col::TSDATETIME, from, to, " AND ");
  const std::string order =
      mode == 1 ? FieldName(Col::TSDATETIME) : FieldName(Col::EDITTYPE) + "," + FieldName(Col::TSDATETIME);
  return typed::ListWhenSelected<TQelSupEditsList>(*this, where, order, list);
}

void TQelSupEditHistTable::Synchronize(IQelBaseList& desired, IQelBaseList& stored) {
  typed::SynchronizeRows(
      *this, desired, stored, [](IQelBaseEntry& row) { return dynamic_cast<IQelSupEditEntry&>(row).GetFILEKEY(); },
      [](IQelBaseEntry& have, IQelBaseEntry& wanted) {
        return dynamic_cast<IQelSupEditEntry&>(have).IsSameEdit(dynamic_cast<IQelSupEditEntry&>(wanted));
      });
}

bool TQelSupEditHistTable::FindEditBefore(std::int32_t fileKey, std::int32_t editType, TDateTime day,
                                          std::shared_ptr<IQelSupEditEntry>& entry) {
  return ByDay(*this, fileKey, editType, "", day, entry);
}

bool TQelSupEditHistTable::FindBalanceSetBefore(std::int32_t fileKey, std::int32_t benefit, TDateTime day,
                                                std::shared_ptr<IQelSupEditEntry>& entry) {
  return ByDay(*this, fileKey, kNewBenefitBalance, Format(" and (%s=%d)", FieldName(Col::PREVPAYDES).c_str(), benefit),
               day, entry);
}

bool TQelSupEditHistTable::ListForEmployeesInRange(std::span<const std::int32_t> fileKeys, TDateTime from, TDateTime to,
                                                   std::shared_ptr<IQelSupEditsList>& list) {
  std::string where = DateRange(*this, Col::EFFDATE, from, to, " AND ");
  std::string keys;
  for (std::int32_t key : fileKeys) {
    if (!keys.empty()) keys += " OR ";
    keys += "(" + FieldName(Col::FILEKEY) + "=" + DataItemForField(Col::FILEKEY, Variant(key), false) + ")";
  }
  if (!keys.empty()) where += " AND (" + keys + ")";
  return typed::ListWhenSelected<TQelSupEditsList>(*this, where,
                                                   FieldName(Col::FILEKEY) + "," + FieldName(Col::EFFDATE), list);
}

// ---- the manager ----

namespace {

void AppendAll(IQelBaseList& from, IQelBaseList& to) {
  for (std::int32_t i = 0; i < from.Count(); ++i) to.Add(from.GetItem(i));
}

// The position of exactly this row object in the list; -1 when it is not there.
std::int32_t PositionOf(IQelBaseList& list, const std::shared_ptr<IQelBaseEntry>& row) {
  for (std::int32_t i = 0; i < list.Count(); ++i)
    if (list.GetItem(i) == row) return i;
  return -1;
}

}  // namespace

IQelSupEditsMgr::~IQelSupEditsMgr() = default;

TQelSupEditsMgr::TQelSupEditsMgr()
    : baseline_(std::make_shared<TQelSupEditsList>()),
      added_(std::make_shared<TQelSupEditsList>()),
      removed_(std::make_shared<TQelSupEditsList>()),
      current_(std::make_shared<TQelSupEditsList>()) {}

TQelSupEditsMgr::~TQelSupEditsMgr() = default;

void TQelSupEditsMgr::Reset() {
  current_->Clear();
  added_->Clear();
  removed_->Clear();
  AppendAll(*baseline_, *current_);
  actions_.clear();
}

void TQelSupEditsMgr::AcceptChanges() {
  removed_->Clear();
  baseline_->Clear();
  added_->Clear();
  AppendAll(*current_, *baseline_);
  actions_.clear();
}

bool TQelSupEditsMgr::AddEdit(const std::shared_ptr<IQelSupEditEntry>& edit) {
  added_->Add(edit);
  current_->Add(edit);
  PushAction(0);
  return true;
}

bool TQelSupEditsMgr::UndoAdd() {
  if (added_->Count() == 0) return false;
  // The row that leaves the current list is the one that leaves the added list.
  auto last = added_->GetItem(added_->Count() - 1);
  const std::int32_t position = PositionOf(*current_, last);
  if (position >= 0) current_->Delete(position);
  added_->Delete(added_->Count() - 1);
  PopAction();
  return true;
}

bool TQelSupEditsMgr::RemoveEdit(IQelSupEditEntry& edit) {
  const std::int32_t position = current_->IndexOfEdit(edit);
  if (position >= 0) {
    removed_->Add(current_->GetItem(position));
    current_->Delete(position);
    PushAction(1);
  }
  const std::int32_t added = added_->IndexOfEdit(edit);
  if (added >= 0) added_->Delete(added);
  return position >= 0;
}

bool TQelSupEditsMgr::UndoRemove() {
  if (removed_->Count() == 0) return false;
  auto last = removed_->GetItem(removed_->Count() - 1);
  current_->Add(last);
  removed_->Delete(removed_->Count() - 1);
  if (last->GetState() == entry_state::New || last->GetState() == entry_state::NewWithValues) added_->Add(last);
  PopAction();
  return true;
}

void TQelSupEditsMgr::PopAction() {
  if (!actions_.empty()) actions_.pop_back();
}

bool TQelSupEditsMgr::Undo() {
  if (actions_.empty()) return false;
  switch (actions_.back()) {
    case 0:
      return UndoAdd();
    case 1:
      return UndoRemove();
    case 2:
      PopAction();
      return UndoAdd() && UndoRemove();
    default:
      return false;
  }
}

bool TQelSupEditsMgr::ChangeEdit(const std::shared_ptr<IQelSupEditEntry>& edit) {
  if (!RemoveEdit(*edit)) return false;
  if (AddEdit(edit)) {
    PushAction(2);
    return true;
  }
  UndoRemove();
  return false;
}

bool TQelSupEditsMgr::Save(IQelDBConnection& connection) {
  return SaveRowChanges(
      connection, *added_, *removed_, "SupEdit",
      [](IQelBaseEntry& row) {
        auto* edit = dynamic_cast<IQelSupEditEntry*>(&row);
        return edit ? FixedDateTimeText(DateOf(edit->GetEFFDATE()) + TimeOf(edit->GetEFFTIME())) : std::string();
      },
      true, [this] { AcceptChanges(); });
}

}  // namespace korvane
