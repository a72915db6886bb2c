// PREAUTHPKG, EMPCONTACTS and USERCONTACTS: what goes beyond their columns.
#include "database/tables/preauth_contacts.h"

#include "database/tables/log_support.h"
#include "foundation/core/format.h"
#include "foundation/time/datetime.h"
#include "settings/bag_helpers.h"
#include "settings/multi_value.h"

namespace korvane {

using typed::ListKind;

// ---- PREAUTHPKG ----

TDateTime TQelPreAuthPkgTable::DefaultUseEnd() { return Now() + 1; }

void TQelPreAuthPkgTable::FinishDefaults(IQelPreAuthPkgEntry& entry) {
  // The token, reply package and user data are stored as given and never traced.
  entry.SetUserDataMultiValue(VariantToConfstore(Variant::Null()));
}

bool TQelPreAuthPkgTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelPreAuthPkgEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

bool TQelPreAuthPkgTable::FindByDomainName(std::string_view domainName, std::shared_ptr<IQelPreAuthPkgEntry>& entry) {
  return typed::FindFirstNotNull(*this, "", typed::Equals(*this, Col::DOMAINNAME, Variant(domainName)), entry);
}

// ---- EMPCONTACTS and USERCONTACTS ----

namespace {

// Connection types of the contacts.
constexpr std::int32_t kPhoneCall = 0;
constexpr std::int32_t kMobileApp = 3;

// The stored form of an empty bag; Null when the store hands out no bag.
Variant EmptyBagVariant() {
  std::shared_ptr<IDataRegistryMultiValue> bag;
  if (GetRegistryMultiValue(nullptr, 0, bag) != 0 || !bag) return Variant::Null();
  return ConfstoreToVariant(bag);
}

// "(CONNTYPE=0) and (CONNDATA='...')": a phone-call contact with this datum.
template <class Table>
std::string PhoneContact(Table& table, std::string_view connData) {
  return Format("(%s=%d) and (%s=%s)", table.FieldName(Table::Col::CONNTYPE).c_str(), kPhoneCall,
                table.FieldName(Table::Col::CONNDATA).c_str(), typed::QuotedText(connData).c_str());
}

template <class Table>
std::string AnyContact(Table& table, std::string_view connData) {
  return Format("(%s=%s)", table.FieldName(Table::Col::CONNDATA).c_str(), typed::QuotedText(connData).c_str());
}

// "(<owner>=%d) and (CONNTYPE=%d) and (PREFINDEX=0)": an owner's first choice of a type.
template <class Table>
std::string FirstChoice(Table& table, std::int32_t ownerColumn, std::int32_t owner, std::int32_t connType) {
  return Format("(%s=%d) and (%s=%d) and (%s=%d)", table.FieldName(ownerColumn).c_str(), owner,
                table.FieldName(Table::Col::CONNTYPE).c_str(), connType,
                table.FieldName(Table::Col::PREFINDEX).c_str(), 0);
}

}  // namespace

Variant TQelEmpContactsTable::EmptyBagData() { return EmptyBagVariant(); }

bool TQelEmpContactsTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelEmpContactsEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

void TQelEmpContactsTable::GetContactList(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", typed::EqualsNumber(*this, Col::FILEKEY, fileKey), FieldName(Col::CONNTYPE), list,
                      ListKind::Always);
}

bool TQelEmpContactsTable::FindPhoneContact(std::string_view connData, std::shared_ptr<IQelEmpContactsEntry>& entry) {
  return typed::FindFirstNotNull(*this, "", PhoneContact(*this, connData), entry);
}

bool TQelEmpContactsTable::FindContactByNumber(std::string_view connData,
                                               std::shared_ptr<IQelEmpContactsEntry>& entry) {
  return FindPhoneContact(connData, entry);
}

bool TQelEmpContactsTable::FindByConnData(std::string_view connData, std::shared_ptr<IQelEmpContactsEntry>& entry) {
  return typed::FindFirstNotNull(*this, "", AnyContact(*this, connData), entry);
}

bool TQelEmpContactsTable::FindMobileAppContact(std::int32_t fileKey, std::shared_ptr<IQelEmpContactsEntry>& entry) {
  return typed::FindFirstNotNull(*this, "", FirstChoice(*this, Col::FILEKEY, fileKey, kMobileApp), entry);
}

Variant TQelUserContactsTable::EmptyBagData() { return EmptyBagVariant(); }

bool TQelUserContactsTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelUserContactsEntry>& entry) {
  return typed::FindByUniqueID(*this, uniqueId, entry);
}

void TQelUserContactsTable::GetContactList(std::int32_t userId, std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", typed::EqualsNumber(*this, Col::USERID, userId), FieldName(Col::CONNTYPE), list,
                      ListKind::Always);
}

bool TQelUserContactsTable::FindPhoneContact(std::string_view connData,
                                             std::shared_ptr<IQelUserContactsEntry>& entry) {
  return typed::FindFirstNotNull(*this, "", PhoneContact(*this, connData), entry);
}

bool TQelUserContactsTable::FindContactByNumber(std::string_view connData,
                                                std::shared_ptr<IQelUserContactsEntry>& entry) {
  return FindPhoneContact(connData, entry);
}

bool TQelUserContactsTable::FindByConnData(std::string_view connData, std::shared_ptr<IQelUserContactsEntry>& entry) {
  return typed::FindFirstNotNull(*this, "", AnyContact(*this, connData), entry);
}

bool TQelUserContactsTable::FindPreferredPhoneContact(std::int32_t userId,
                                                      std::shared_ptr<IQelUserContactsEntry>& entry) {
  return typed::FindFirstNotNull(*this, "", FirstChoice(*this, Col::USERID, userId, kPhoneCall), entry);
}

bool TQelUserContactsTable::FindMobileAppContact(std::int32_t userId, std::shared_ptr<IQelUserContactsEntry>& entry) {
  return typed::FindFirstNotNull(*this, "", FirstChoice(*this, Col::USERID, userId, kMobileApp), entry);
}

}  // namespace korvane
