// ACCOUNTS, ACCOUNTACTIVITY, PREFERENCES and EMPLOYEEDOCS: what goes beyond
// their columns.
#include "database/tables/accounts_documents.h"

#include "database/operator_password.h"
#include "database/tables/log_support.h"
#include "database/tables/sealed_columns.h"
#include "database/tables/typed_values.h"
#include "foundation/core/format.h"

namespace korvane {

using typed::ListKind;

namespace {

// The widest sealed password the DATABASEPASSWORD and IMPERSONATIONPASSWORD
// columns hold.
constexpr std::size_t kSealedPasswordCapacity = 512;

// The little-endian 32-bit 1 that a new preference block or document holds.
Variant VersionOne() { return Variant::FromBytes({1, 0, 0, 0}); }

}  // namespace

// ---- ACCOUNTS ----

std::string TQelAccountEntry::GetACCOUNTPASSWORD() { return typed::GetText(*this, "ACCOUNTPASSWORD"); }

void TQelAccountEntry::SetACCOUNTPASSWORD(std::string_view password) {
  typed::SetDigestText(*this, "ACCOUNTPASSWORD", password);
}

bool TQelAccountEntry::CheckACCOUNTPASSWORD(std::string_view password) {
  return VerifyOperatorPassword(password, typed::GetText(*this, "ACCOUNTPASSWORD", true));
}

std::string TQelAccountEntry::GetDATABASEPASSWORD() { return typed::GetOpenedText(*this, "DATABASEPASSWORD"); }

void TQelAccountEntry::SetDATABASEPASSWORD(std::string_view password) {
  typed::SetSealedText(*this, "DATABASEPASSWORD", password, kSealedPasswordCapacity);
}

std::string TQelAccountEntry::GetIMPERSONATIONPASSWORD() {
  return typed::GetOpenedText(*this, "IMPERSONATIONPASSWORD");
}

void TQelAccountEntry::SetIMPERSONATIONPASSWORD(std::string_view password) {
  typed::SetSealedText(*this, "IMPERSONATIONPASSWORD", password, kSealedPasswordCapacity);
}

void TQelAccountsTable::ClearPasswords(IQelAccountEntry& entry) {
  for (const char* column : {"ACCOUNTPASSWORD", "DATABASEPASSWORD", "IMPERSONATIONPASSWORD"})
    typed::SetText(entry, column, "");
}

bool TQelAccountsTable::FindByAccountName(std::string_view name, std::shared_ptr<IQelAccountEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::ACCOUNTNAME, Variant(name)), entry);
}

// ---- ACCOUNTACTIVITY ----

bool TQelAccountActivityTable::FindByCookie(std::string_view cookie, std::shared_ptr<IQelAccountActivityEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::COOKIE, Variant(cookie)), entry);
}

bool TQelAccountActivityTable::DeleteByCookie(std::string_view cookie) {
  return DeleteWhere(typed::Equals(*this, Col::COOKIE, Variant(cookie)));
}

bool TQelAccountActivityTable::DeleteByClientId(std::int32_t clientId) {
  return DeleteWhere(typed::Equals(*this, Col::CLIENTID, Variant(clientId)));
}

bool TQelAccountActivityTable::RecordActivity(std::int32_t clientId, std::string_view cookie,
                                              std::int32_t activityType) {
  DeleteByCookie(cookie);
  DeleteByClientId(clientId);
  auto entry = NewEntry();
  entry->SetCLIENTID(clientId);
  entry->SetCOOKIE(cookie);
  entry->SetACTIVITYTYPE(activityType);
  entry->SetDTTMSTAMP(Now());
  return entry->InsertFast();
}

bool TQelAccountActivityTable::FindByClientId(std::int32_t clientId, std::shared_ptr<IQelAccountActivityEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::CLIENTID, Variant(clientId)), entry);
}

// ---- PREFERENCES ----

Variant TQelPreferencesTable::VersionOneBlock() { return VersionOne(); }

bool TQelPreferencesTable::FindByClientId(std::int32_t clientId, std::shared_ptr<IQelPreferencesEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::CLIENTID, Variant(clientId)), entry);
}

// ---- EMPLOYEEDOCS ----

Variant TQelEmployeeDocsTable::VersionOneBlock() { return VersionOne(); }

void TQelEmployeeDocsTable::ListDocuments(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate,
                                          std::shared_ptr<IQelBaseList>& list) {
  const std::string created = FieldName(Col::CREATED);
  typed::SelectedList(*this, "",
                      Format("(%s=%d) and (%s>=%s) and (%s<=%s)", FieldName(Col::FILEKEY).c_str(), fileKey,
                             created.c_str(), typed::QuotedDate(*this, Col::CREATED, fromDate).c_str(), created.c_str(),
                             typed::QuotedDate(*this, Col::CREATED, toDate).c_str()),
                      Format("%s desc", created.c_str()), list, ListKind::Always);
}

bool TQelEmployeeDocsTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelEmployeeDocsEntry>& entry) {
  return typed::FindFirst(*this, Format("(%s=%d)", FieldName(Col::UNIQUEID).c_str(), uniqueId), entry);
}

}  // namespace korvane
