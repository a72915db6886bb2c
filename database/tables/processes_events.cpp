// PROCESSES, EVENTS and SECURITYACCESS: what goes beyond their columns.
#include "database/tables/processes_events_versions.h"

#include "database/tables/log_support.h"
#include "foundation/core/format.h"
#include "foundation/core/host_identity.h"
#include "foundation/time/datetime.h"

namespace korvane {

using typed::ListKind;

// ---- PROCESSES ----

Variant TQelProcessesTable::NoUserData() { return Variant::Null(); }

void TQelProcessesTable::GetProcessList(std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", "", "", list, ListKind::Always);
}

bool TQelProcessesTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelProcessesEntry>& entry) {
  return typed::FindFirstNotNull(*this, "", typed::EqualsNumber(*this, Col::UNIQUEID, uniqueId), entry);
}

bool TQelProcessesTable::FindByDescr(std::string_view descr, std::shared_ptr<IQelProcessesEntry>& entry) {
  return typed::FindFirstNotNull(
      *this, "", Format("(%s=%s)", FieldName(Col::DESCR).c_str(), typed::QuotedText(descr).c_str()), entry);
}

// ---- EVENTS ----

std::string TQelEventTable::DefaultComputer() { return ComputerName(); }
std::string TQelEventTable::DefaultUserAccount() { return EffectiveUserName(); }

namespace {

// The bits of an element kind that let an array's elements be read as
// integers (both low bits: 3, the 32-bit integer) or as texts (bit 8: the
// wide text and the variant).
constexpr std::uint16_t kIntegerElementBits = 3;
constexpr std::uint16_t kTextElementBit = 8;

// " AND ((<column>=<v1>) OR (<column>=<v2>) ...)" for an array whose element
// kind has the bits; nothing for any other value.
std::string ArrayClause(IQelDBTable& table, std::int32_t column, const Variant& values, std::uint16_t bits,
                        bool asText) {
  const auto element = static_cast<std::uint16_t>(values.ElementType());
  if (!values.IsArray() || values.Type() == VarType::ByteArray || (element & bits) != bits) return {};
  const auto& elements = values.Elements();
  if (elements.empty()) return {};
  std::string clause = " AND (";
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) clause += " OR ";
    const Variant value = asText ? Variant(elements[i].AsString()) : Variant(elements[i].AsInteger());
    clause += typed::Equals(table, column, value);
  }
  return clause + ")";
}

// "mm/dd/yy hh:nn.ss.zzz" with fixed separators.
std::string EventStamp(TDateTime value) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, minute, second, msec);
  return Format("%02d/%02d/%02d %02d:%02d.%02d.%03d", month, day, year % 100, hour, minute, second, msec);
}

}  // namespace

bool TQelEventTable::LoadEventLines(const Variant& classes, const Variant& computers, std::int32_t severityMask,
                                    TDateTime from, TDateTime to, IQelNameNumberList* lines) {
  const std::string stamp = FieldName(Col::DTTMSTAMP);
  std::string where = "((" + stamp + ">=" + DataItemForField(Col::DTTMSTAMP, Variant::FromDate(from), true) +
                      ") AND (" + stamp + "<=" + DataItemForField(Col::DTTMSTAMP, Variant::FromDate(to), true) + "))";
  where += ArrayClause(*this, Col::CLASS, classes, kIntegerElementBits, false);
  where += ArrayClause(*this, Col::COMPUTER, computers, kTextElementBit, true);
  if (severityMask != 0 && severityMask != 7) {
    std::string terms;
    for (int bit = 0; bit < 3; ++bit) {
      if ((severityMask & (1 << bit)) == 0) continue;
      if (!terms.empty()) terms += " OR ";
      terms += Format("(%s=%d)", FieldName(Col::SEVERITY).c_str(), bit);
    }
    // A mask without any of the three bits leaves the group empty: the
    // statement fails and so does the call.
    where += " AND (" + terms + ")";
  }
  std::shared_ptr<IQelDBResultSet> rows;
  try {
    if (!Select("SEVERITY,DTTMSTAMP,COMPUTER,MESSAGE,UNIQUEID", where, rows, "DTTMSTAMP DESC,UNIQUEID DESC") || !rows)
      return false;
  } catch (const std::exception&) {
    return false;  // a statement that fails is a false answer here, never an error
  }
  if (lines == nullptr) return false;
  for (std::int32_t i = 0; i < rows->RecordCount(); ++i) {
    auto record = rows->GetRecord(i);
    const auto value = [&](std::int32_t n) { return record->GetField(n)->GetValue(); };
    lines->Add(EventStamp(value(1).AsDate()) + "\t" + VarToStr(value(2)) + "\t" + VarToStr(value(3)) + "\t",
               value(0).AsInteger());
  }
  return true;
}

bool TQelEventTable::LoadComputerNames(IQelNameNumberList& names, TDateTime from, TDateTime to) {
  const std::string stamp = FieldName(Col::DTTMSTAMP);
  const std::string where = "(" + stamp + ">=" + DataItemForField(Col::DTTMSTAMP, Variant::FromDate(from), true) +
                            ") AND (" + stamp + "<=" + DataItemForField(Col::DTTMSTAMP, Variant::FromDate(to), true) +
                            ")";
  std::shared_ptr<IQelDBResultSet> rows;
  if (!Select("DISTINCT " + FieldName(Col::COMPUTER), where, rows, FieldName(Col::COMPUTER)) || !rows ||
      rows->RecordCount() < 1)
    return false;
  for (std::int32_t i = 0; i < rows->RecordCount(); ++i)
    names.Add(VarToStr(rows->GetRecord(i)->GetField(0)->GetValue()), 0);
  return true;
}

bool TQelEventTable::PurgeEvents(TDateTime before) {
  const std::string where = "(" + FieldName(Col::DTTMSTAMP) + "<" +
                            DataItemForField(Col::DTTMSTAMP, Variant::FromDate(before), true) + ")";
  // A failed or raising delete rolls back; a commit that fails is no purge.
  return typed::InTransaction(*this, [&] { return DeleteWhere(where); });
}

bool TQelEventTable::GetEventList(std::int32_t eventClass, std::int32_t evntAction, std::int32_t evntType,
                                  TDateTime from, TDateTime to, std::shared_ptr<IQelBaseList>& list) {
  const std::string condition = typed::EqualsNumber(*this, Col::CLASS, eventClass) + " AND " +
                                typed::EqualsNumber(*this, Col::EVNTACTION, evntAction) + " AND " +
                                typed::EqualsNumber(*this, Col::EVNTTYPE, evntType) + " AND " +
                                typed::Between(*this, Col::DTTMSTAMP, from, to);
  return typed::SelectedList(*this, "", condition, FieldName(Col::DTTMSTAMP), list, ListKind::WhenSelected);
}

bool TQelEventTable::FindEvents(std::int32_t eventClass, std::int32_t evntAction, std::int32_t evntType,
                                std::int32_t severity, TDateTime from, TDateTime to,
                                std::shared_ptr<IQelBaseList>& list) {
  return FindTopEvents(eventClass, evntAction, evntType, severity, from, to, 0, list);
}

bool TQelEventTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelEventEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

bool TQelEventTable::GetNewEvents(std::int32_t afterUniqueId, std::int32_t severity, TDateTime since,
                                  std::shared_ptr<IQelBaseList>& list) {
  std::string where = typed::AddedSince(*this, afterUniqueId, Col::DTTMSTAMP, since);
  if (severity >= 0) where = typed::AndEquals(*this, where, Col::SEVERITY, severity);
  return typed::SelectedList(*this, "", where, FieldName(Col::UNIQUEID), list, ListKind::Always);
}

bool TQelEventTable::FindTopEvents(std::int32_t eventClass, std::int32_t evntAction, std::int32_t evntType,
                                   std::int32_t severity, TDateTime from, TDateTime to, std::int32_t topCount,
                                   std::shared_ptr<IQelBaseList>& list) {
  std::string where = typed::Between(*this, Col::DTTMSTAMP, from, to);
  if (eventClass >= 0) where = typed::AndEquals(*this, where, Col::CLASS, eventClass);
  if (evntType >= 0) where = typed::AndEquals(*this, where, Col::EVNTTYPE, evntType);
  if (evntAction >= 0) where = typed::AndEquals(*this, where, Col::EVNTACTION, evntAction);
  if (severity >= 0) where = typed::AndEquals(*this, where, Col::SEVERITY, severity);
  const std::string fields = topCount > 0 ? Format(" top %d * ", topCount) : std::string();
  list.reset();
  std::shared_ptr<IQelDBResultSet> rows;
  // Read without shared locks: the event views may see rows not yet committed.
  if (!SelectNoLock(fields, where, rows, "DTTMSTAMP desc, UNIQUEID desc") || !rows) return false;
  auto made = std::make_shared<TQelBaseList>();
  typed::AppendRows(*this, rows, *made);
  list = made;
  return true;
}

// ---- SECURITYACCESS ----

bool TQelSecAccTable::GetAccessList(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", typed::EqualsNumber(*this, Col::FILEKEY, fileKey), FieldName(Col::DTTMSTAMP),
                             list, ListKind::WhenSelected);
}

bool TQelSecAccTable::GetAccessListForPeriod(std::int32_t fileKey, TDateTime from, TDateTime to,
                                             std::shared_ptr<IQelBaseList>& list) {
  return GetAccessListForStations(fileKey, from, to, {}, list);
}

bool TQelSecAccTable::GetAccessListForStations(std::int32_t fileKey, TDateTime from, TDateTime to,
                                               std::span<const std::int32_t> stations,
                                               std::shared_ptr<IQelBaseList>& list) {
  std::string where = typed::EmployeeRange(*this, Col::FILEKEY, Col::DTTMSTAMP, fileKey, from, to);
  std::string clause;
  for (std::int32_t station : stations) {
    if (!clause.empty()) clause += " OR ";
    clause += " (" + FieldName(Col::STATION) + "=" + std::to_string(station) + ")";
  }
  if (!clause.empty()) where += " AND (" + clause + ")";
  return typed::SelectedList(*this, "", where, FieldName(Col::DTTMSTAMP), list, ListKind::WhenSelected);
}

}  // namespace korvane
