// The exports that make the library's small objects.
#include "database/exports.h"

#include "database/browser_help.h"
#include "database/pay_period_info.h"
#include "database/result_set.h"
#include "database/user_prop_preferences.h"

namespace korvane {

extern "C" {

void GetQelDBFieldObj(std::shared_ptr<IQelDBField>& field) {
  field.reset();
  field = std::make_shared<TQelDBField>();
}

void GetQelDBRecordObj(std::shared_ptr<IQelDBRecord>& record) {
  record.reset();
  record = std::make_shared<TQelDBRecord>();
}

void GetQelDBResultSetObj(std::shared_ptr<IQelDBResultSet>& resultSet) {
  resultSet.reset();
  resultSet = std::make_shared<TQelDBResultSet>();
}

bool FreeConnectionInterface(std::shared_ptr<IInterface>& reference) {
  // Destructors do not throw, so the release cannot fail.
  reference.reset();
  return true;
}

void GetQelPayPeriodInfoObj(std::shared_ptr<IQelPayPeriodInfo>& info) {
  info.reset();
  info = std::make_shared<TQelPayPeriodInfo>();
}

void GetQelDBFieldPropertiesObj(std::shared_ptr<IQelDBFieldProperties>& properties) {
  properties.reset();
  properties = std::make_shared<TQelDBFieldProperties>();
}

void GetQelDBFieldPropertiesListObj(std::shared_ptr<IQelDBFieldPropertiesList>& list) {
  list.reset();
  list = std::make_shared<TQelDBFieldPropertiesList>();
}

void GetQelUserPropPreferencesObj(const std::shared_ptr<IDataRegistryMultiValue>& bag,
                                  std::shared_ptr<IQelUserPropPreferences>& preferences) {
  preferences.reset();
  preferences = std::make_shared<TQelUserPropPreferences>(bag);
}

void GetQelBrowserHelpObj(std::shared_ptr<IQelBrowserHelp>& help, const std::shared_ptr<ado::Connection>& connection) {
  help.reset();
  help = CreateQelBrowserHelp(connection);
}

}  // extern "C"

}  // namespace korvane
