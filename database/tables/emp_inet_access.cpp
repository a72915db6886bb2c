// EMPINETACCESS: what goes beyond its columns.
#include "database/tables/emp_inet_access.h"

#include <cstdlib>

#include "database/db_connection_intf.h"
#include "database/tables/emp_inet_settings.h"
#include "database/tables/typed_ops.h"

namespace korvane {

namespace {

// The marker of a row whose employee registered no browser yet.
constexpr std::string_view kNoBrowser = "Unused";

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// An identifier that stands for no browser or subscriber finds nobody:
// cleared rows hold the empty text, new ones the marker.
bool Unregistered(std::string_view id) { return id.empty() || id == kNoBrowser; }

}  // namespace

// The default PIN and the address that says no address was given come from
// the installation's settings; without them a new row has neither.
void TQelEmpINetAccessTable::SiteDefaults(IQelEmpINetAccessEntry& entry) {
  entry.SetPIN(Setting(kDefaultEmployeePinSetting));
  entry.SetEMail(Setting(kNoEmailPlaceholderSetting));
  entry.SetSubscriberID("");
  entry.SetPermissions(0);
  entry.SetWMLPermissions(0);
  entry.SetUserData(Variant::Null());
}

bool TQelEmpINetAccessTable::FindByFileKey(std::int32_t fileKey, std::shared_ptr<IQelEmpINetAccessEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::FILEKEY, Variant(fileKey)), entry);
}

bool TQelEmpINetAccessTable::FindByBrowserID(std::string_view browserId,
                                             std::shared_ptr<IQelEmpINetAccessEntry>& entry) {
  entry.reset();
  if (Unregistered(browserId)) return false;
  return typed::FindFirst(*this, typed::Equals(*this, Col::BROWSERID, Variant(std::string(browserId))), entry);
}

bool TQelEmpINetAccessTable::FindBySubscriberID(std::string_view subscriberId,
                                                std::shared_ptr<IQelEmpINetAccessEntry>& entry) {
  entry.reset();
  if (Unregistered(subscriberId)) return false;
  return typed::FindFirst(*this, typed::Equals(*this, Col::SUBSCRIBERID, Variant(std::string(subscriberId))), entry);
}

bool TQelEmpINetAccessTable::ClearBrowserIDs(TDateTime before) {
  return GetConnection()->Execute("UPDATE " + GetTableName() + " SET " + FieldName(Col::BROWSERID) + "=" +
                                  DataItemForField(Col::BROWSERID, Variant(std::string()), true) + " WHERE (" +
                                  FieldName(Col::LASTACCESS) + "<" +
                                  DataItemForField(Col::LASTACCESS, Variant::FromDate(before), true) + ")");
}

}  // namespace korvane
