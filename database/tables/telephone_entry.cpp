// QERSESSIONS, QEREMPLOYEES, QERTRANSACTIONS and QERPHONENUMBERS: what goes
// beyond their columns.
#include "database/tables/telephone_entry.h"

#include <vector>

#include "database/tables/condition_terms.h"
#include "database/tables/log_support.h"
#include "database/tables/sealed_columns.h"
#include "database/tables/session_filter.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/host_identity.h"

namespace korvane {

using typed::ListKind;

namespace {

// The widest sealed credential the PASSWORD column holds.
constexpr std::size_t kPhonePasswordCapacity = 4095;

// A call transaction is an initiated or a received call.
constexpr std::int32_t kInitiateCall = 3;
constexpr std::int32_t kReceiveCall = 6;

std::string TextIs(IQelDBTable& table, std::int32_t column, std::string_view text) {
  return Format("(%s=%s)", table.FieldName(column).c_str(), typed::QuotedText(text).c_str());
}

std::string NumberIs(IQelDBTable& table, std::int32_t column, std::int32_t value) {
  return Format("(%s=%d)", table.FieldName(column).c_str(), value);
}

std::string IsCall(IQelDBTable& table, std::int32_t column) {
  const std::string type = table.FieldName(column);
  return Format("((%s=%d) or (%s=%d))", type.c_str(), kInitiateCall, type.c_str(), kReceiveCall);
}

// "(<at>>=CREATED) and (<at><=EXPIRES)": the sessions active at a moment.
std::string ActiveAt(TQelQERSessionsTable& table, TDateTime at) {
  using Col = TQelQERSessionsTable::Col;
  const std::string moment = typed::QuotedDateTime(table, Col::CREATED, at);
  return Format("(%s>=%s) and (%s<=%s)", moment.c_str(), table.FieldName(Col::CREATED).c_str(), moment.c_str(),
                table.FieldName(Col::EXPIRES).c_str());
}

// The clauses of a session filter in their fixed order.
std::string FilterCondition(TQelQERSessionsTable& table, const TQERSessionFilter& filter) {
  using Col = TQelQERSessionsTable::Col;
  std::vector<std::string> clauses;
  const auto text = [&](std::int32_t column, const std::string& value) {
    if (!value.empty()) clauses.push_back(TextIs(table, column, value));
  };
  const auto range = [&](std::int32_t column, TDateTime from, TDateTime to) {
    if (from == to) return;
    const std::string name = table.FieldName(column);
    clauses.push_back(Format("((%s>=%s) and (%s<=%s))", name.c_str(),
                             typed::QuotedDateTime(table, column, from).c_str(), name.c_str(),
                             typed::QuotedDateTime(table, column, to).c_str()));
  };
  const auto number = [&](std::int32_t column, std::int32_t value, const char* format) {
    if (value >= 0) clauses.push_back(Format(format, table.FieldName(column).c_str(), value));
  };
  text(Col::DESCR, filter.Descr);
  text(Col::SESSIONNAME, filter.SessionName);
  text(Col::VENDORID, filter.VendorID);
  text(Col::USERNAME, filter.UserName);
  range(Col::CREATED, filter.CreatedFrom, filter.CreatedTo);
  range(Col::MODIFIED, filter.ModifiedFrom, filter.ModifiedTo);
  range(Col::EXPIRES, filter.ExpiresFrom, filter.ExpiresTo);
  number(Col::SESSIONTYPE, filter.SessionType, "(%s=%d)");
  number(Col::SESSIONSTATE, filter.SessionState, "(%s=%d)");
  number(Col::SESSIONSTATE, filter.NotSessionState, "(%s<>%d)");
  number(Col::CLOSESTATE, filter.CloseState, "(%s=%d)");
  std::string where;
  for (const std::string& clause : clauses) where += (where.empty() ? "" : " and ") + clause;
  return where;
}

std::string NewestCreatedFirst(TQelQERSessionsTable& table) {
  return table.FieldName(TQelQERSessionsTable::Col::CREATED) + " desc";
}

void FlushSessionRows(IQelDBTable& table, std::int32_t column, std::string_view sessionGuid) {
  if (!table.DeleteWhere(TextIs(table, column, sessionGuid)))
    throw Exception(Format("FlushSession \"%s\" failed", std::string(sessionGuid).c_str()));
}

}  // namespace

// ---- QERSESSIONS ----

std::string TQelQERSessionsTable::NewGUIDText() { return NewGuidText(); }

bool TQelQERSessionsTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelQERSessionsEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

bool TQelQERSessionsTable::GetSessionsCreatedBetween(TDateTime from, TDateTime to,
                                                     std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", typed::Between(*this, Col::CREATED, from, to), NewestCreatedFirst(*this), list,
                             ListKind::Always);
}

bool TQelQERSessionsTable::FindBySessionGUID(std::string_view sessionGuid,
                                             std::shared_ptr<IQelQERSessionsEntry>& entry) {
  return typed::FindFirstNotNull(*this, "", TextIs(*this, Col::SESSIONGUID, sessionGuid), entry);
}

void TQelQERSessionsTable::GetVendorSessionsActiveAt(std::string_view vendorId, TDateTime at,
                                                     std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", ActiveAt(*this, at) + " and " + TextIs(*this, Col::VENDORID, vendorId),
                      NewestCreatedFirst(*this), list, ListKind::Always);
}

void TQelQERSessionsTable::GetSessionsByFilter(const TQERSessionFilter& filter, std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", FilterCondition(*this, filter), NewestCreatedFirst(*this), list, ListKind::Always);
}

void TQelQERSessionsTable::GetSessionsActiveAt(TDateTime at, std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", ActiveAt(*this, at), NewestCreatedFirst(*this), list, ListKind::Always);
}

// ---- QEREMPLOYEES ----

std::string TQelQEREmployeesTable::NewGUIDText() { return NewGuidText(); }

bool TQelQEREmployeesTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelQEREmployeesEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

void TQelQEREmployeesTable::GetSessionEmployees(std::string_view sessionGuid, std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", TextIs(*this, Col::SESSIONGUID, sessionGuid), FieldName(Col::MODIFIED), list,
                      ListKind::Always);
}

bool TQelQEREmployeesTable::FindSessionEmployee(std::string_view sessionGuid, std::int32_t fileKey,
                                                std::shared_ptr<IQelQEREmployeesEntry>& entry) {
  return typed::FindFirstNotNull(
      *this, "", TextIs(*this, Col::SESSIONGUID, sessionGuid) + " and " + NumberIs(*this, Col::FILEKEY, fileKey),
      entry);
}

void TQelQEREmployeesTable::FlushSession(std::string_view sessionGuid) {
  FlushSessionRows(*this, Col::SESSIONGUID, sessionGuid);
}

// ---- QERTRANSACTIONS ----

std::string TQelQERTransactionsTable::NewSessionGUIDText() { return NewGuidText(); }
std::string TQelQERTransactionsTable::NewTransGUIDText() { return NewGuidText(); }

bool TQelQERTransactionsTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelQERTransactionsEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

bool TQelQERTransactionsTable::FindByTransGUIDAndType(std::string_view transGuid, std::int32_t transType,
                                                      std::shared_ptr<IQelQERTransactionsEntry>& entry) {
  return typed::FindFirstNotNull(
      *this, "", TextIs(*this, Col::TRANSGUID, transGuid) + " and " + NumberIs(*this, Col::TRANSTYPE, transType),
      entry);
}

bool TQelQERTransactionsTable::FindCallByTransGUID(std::string_view transGuid,
                                                   std::shared_ptr<IQelQERTransactionsEntry>& entry) {
  return typed::FindFirstNotNull(
      *this, "", TextIs(*this, Col::TRANSGUID, transGuid) + " and " + IsCall(*this, Col::TRANSTYPE), entry);
}

bool TQelQERTransactionsTable::FindBySessionDeviceAndType(std::string_view sessionGuid, std::string_view deviceId,
                                                          std::int32_t transType,
                                                          std::shared_ptr<IQelQERTransactionsEntry>& entry) {
  return typed::FindFirstNotNull(*this, "",
                                 TextIs(*this, Col::SESSIONGUID, sessionGuid) + " and " +
                                     TextIs(*this, Col::DEVICEID, deviceId) + " and " +
                                     NumberIs(*this, Col::TRANSTYPE, transType),
                                 entry);
}

bool TQelQERTransactionsTable::FindCallBySessionDevice(std::string_view sessionGuid, std::string_view deviceId,
                                                       std::shared_ptr<IQelQERTransactionsEntry>& entry) {
  return typed::FindFirstNotNull(*this, "",
                                 TextIs(*this, Col::SESSIONGUID, sessionGuid) + " and " +
                                     TextIs(*this, Col::DEVICEID, deviceId) + " and " + IsCall(*this, Col::TRANSTYPE),
                                 entry);
}

bool TQelQERTransactionsTable::FindBySessionEmployeeAndType(std::string_view sessionGuid, std::int32_t fileKey,
                                                            std::int32_t transType,
                                                            std::shared_ptr<IQelQERTransactionsEntry>& entry) {
  return typed::FindFirstNotNull(*this, "",
                                 TextIs(*this, Col::SESSIONGUID, sessionGuid) + " and " +
                                     NumberIs(*this, Col::FILEKEY, fileKey) + " and " +
                                     NumberIs(*this, Col::TRANSTYPE, transType),
                                 entry);
}

bool TQelQERTransactionsTable::FindCallBySessionEmployee(std::string_view sessionGuid, std::int32_t fileKey,
                                                         std::shared_ptr<IQelQERTransactionsEntry>& entry) {
  return typed::FindFirstNotNull(*this, "",
                                 TextIs(*this, Col::SESSIONGUID, sessionGuid) + " and " +
                                     NumberIs(*this, Col::FILEKEY, fileKey) + " and " + IsCall(*this, Col::TRANSTYPE),
                                 entry);
}

bool TQelQERTransactionsTable::FindCallBySession(std::string_view sessionGuid,
                                                 std::shared_ptr<IQelQERTransactionsEntry>& entry) {
  return typed::FindFirstNotNull(
      *this, "", TextIs(*this, Col::SESSIONGUID, sessionGuid) + " and " + IsCall(*this, Col::TRANSTYPE), entry);
}

void TQelQERTransactionsTable::GetSessionTransactions(std::string_view sessionGuid,
                                                      std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", TextIs(*this, Col::SESSIONGUID, sessionGuid), FieldName(Col::TIMESTAMP), list,
                      ListKind::Always);
}

void TQelQERTransactionsTable::GetEmployeeTransactionsBetween(std::int32_t fileKey, TDateTime from, TDateTime to,
                                                              std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(
      *this, "", NumberIs(*this, Col::FILEKEY, fileKey) + " and " + typed::Between(*this, Col::TIMESTAMP, from, to),
      FieldName(Col::TIMESTAMP), list, ListKind::Always);
}

void TQelQERTransactionsTable::FlushSession(std::string_view sessionGuid) {
  FlushSessionRows(*this, Col::SESSIONGUID, sessionGuid);
}

void TQelQERTransactionsTable::GetEmployeeSessionTransactions(std::string_view sessionGuid, std::int32_t fileKey,
                                                              std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "",
                      NumberIs(*this, Col::FILEKEY, fileKey) + " and " + TextIs(*this, Col::SESSIONGUID, sessionGuid),
                      FieldName(Col::TIMESTAMP), list, ListKind::Always);
}

// ---- QERPHONENUMBERS ----

std::string TQelQERPhoneNumbersEntry::GetPassword() { return typed::GetOpenedText(*this, "PASSWORD"); }

void TQelQERPhoneNumbersEntry::SetPassword(std::string_view password) {
  typed::SetSealedText(*this, "PASSWORD", password, kPhonePasswordCapacity);
}

void TQelQERPhoneNumbersTable::FinishNewNumber(IQelQERPhoneNumbersEntry& entry) {
  entry.SetPassword("");
  entry.SetWorkgroup(TWorkgroupLevels{});
}

bool TQelQERPhoneNumbersTable::FindByPhoneNumber(std::string_view phoneNumber,
                                                 std::shared_ptr<IQelQERPhoneNumbersEntry>& entry) {
  return typed::FindFirstNotNull(*this, "", TextIs(*this, Col::PHONENUMBER, phoneNumber), entry);
}

void TQelQERPhoneNumbersTable::GetPhoneNumberList(std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", "", FieldName(Col::PHONENUMBER), list, ListKind::Always);
}

bool TQelQERPhoneNumbersTable::FindByWorkgroup(TWorkgroupLevels workgroup,
                                               std::shared_ptr<IQelQERPhoneNumbersEntry>& entry) {
  return typed::FindFirstNotNull(*this, "", typed::WildcardWorkgroupTerms(workgroup, 3 + ExtraWGLevels(), " and "),
                                 entry);
}

bool TQelQERPhoneNumbersTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelQERPhoneNumbersEntry>& entry) {
  return typed::FindFirstNotNull(*this, "", NumberIs(*this, Col::UNIQUEID, uniqueId), entry);
}

}  // namespace korvane
