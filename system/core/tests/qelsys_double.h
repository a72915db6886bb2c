#pragma once
// A system object for tests of its callers: every operation raises
// "<operation> is not part of this test" unless the test overrides it. An
// operation added to IQelSys is added here too.
#include <memory>
#include <string>

#include "foundation/core/exception.h"
#include "system/core/qelsys_intf.h"

namespace korvane::testing {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
class TestQelSys : public IQelSys {
 public:
#define KORVANE_TABLE_ACCESSOR(Accessor, Interface) \
  void Accessor(std::shared_ptr<Interface>&) override { Unexpected(#Accessor); }
#include "system/core/table_accessors_each.h"
#undef KORVANE_TABLE_ACCESSOR
  std::int32_t Initialize(const std::string& connectionString) override { Unexpected(__func__); }
  bool Initialize(const std::shared_ptr<IQelComplete>& complete) override { Unexpected(__func__); }
  bool InitializeDefault() override { Unexpected(__func__); }
  void ExtractServerName(std::string& serverName) override { Unexpected(__func__); }
  std::int32_t GetConnectionStringW(char16_t* buffer, std::int32_t size) override { Unexpected(__func__); }
  void GetConnectionString(std::string& connectionString) override { Unexpected(__func__); }
  void GetComplete(std::shared_ptr<IQelComplete>& complete) override { Unexpected(__func__); }
  void GetQelWGTablesObj(std::shared_ptr<IInterface>& tables) override { Unexpected(__func__); }
  void GetQelClocksTableObj(std::shared_ptr<IInterface>& table) override { Unexpected(__func__); }
  void GetQelUserData(std::shared_ptr<IQelUserData>& userData) override { Unexpected(__func__); }
  bool AddEvent(std::int32_t severity, std::int32_t eventClass, std::int32_t action, std::int32_t eventType, std::int32_t code, const std::string& message) override { Unexpected(__func__); }
  void GetProductName(std::string& name) override { Unexpected(__func__); }
  void GetProductVersion(std::string& version) override { Unexpected(__func__); }
  void GetProductTitle(std::string& title) override { Unexpected(__func__); }
  void GetLastInitializeError(std::string& message) override { Unexpected(__func__); }
  void GetDataRegistry(std::shared_ptr<IDataRegistry>& registry) override { Unexpected(__func__); }
  TDateTime GetNow() override { Unexpected(__func__); }
  std::int16_t GetTodayDate(TQelDateRecord& date) override { Unexpected(__func__); }
  void GetTodayDate2(TQelDateRecord& date) override { Unexpected(__func__); }
  void GetEmptyObj(std::shared_ptr<IInterface>& object) override { Unexpected(__func__); }
  void NoOperation() override { Unexpected(__func__); }
  void GetServerName(std::string& serverName) override { Unexpected(__func__); }
  HRESULT AssignBadge(std::int32_t badge, std::int32_t fileKey, bool takeOver) override { Unexpected(__func__); }
  void GetHostServer(std::string& hostServer) override { Unexpected(__func__); }
  void SetHostServer(const std::string& hostServer) override { Unexpected(__func__); }
  std::int32_t GetServerExecution() override { Unexpected(__func__); }
  void SetServerExecution(std::int32_t mode) override { Unexpected(__func__); }
  void GetComputerName(std::string& computerName) override { Unexpected(__func__); }
  bool AddEventText(std::int32_t severity, std::int32_t eventClass, std::int32_t action, const std::string& userName, const std::string& message) override { Unexpected(__func__); }
  HRESULT Initialize(const std::shared_ptr<ado::Connection>& connection) override { Unexpected(__func__); }
  void Disconnect() override { Unexpected(__func__); }
  bool IsConnected() override { Unexpected(__func__); }
  void ExtractDatabaseName(std::string& databaseName) override { Unexpected(__func__); }
  void GetDatabaseName(std::string& databaseName) override { Unexpected(__func__); }
  bool PurgeEvents(std::int32_t days) override { Unexpected(__func__); }
  HRESULT Initialize(const std::shared_ptr<IQelConnection2>& definition) override { Unexpected(__func__); }
  void SetConnectionString(const std::string& connectionString) override { Unexpected(__func__); }
  void GetAppReg(const std::string& key, std::int32_t type, const std::string& name, const Variant& defaultValue, Variant& value) override { Unexpected(__func__); }
  void SetAppReg(const std::string& key, std::int32_t type, const std::string& name, const Variant& value) override { Unexpected(__func__); }
  void GetAppRegMultiValue(const std::string& key, std::int32_t type, const std::string& name, std::shared_ptr<IDataRegistryMultiValue>& bag) override { Unexpected(__func__); }
  void SetAppRegMultiValue(const std::string& key, std::int32_t type, const std::string& name, const std::shared_ptr<IDataRegistryMultiValue>& bag) override { Unexpected(__func__); }
  void CloseConnection() override { Unexpected(__func__); }
  std::int32_t GetQelExtraWGLevels() override { Unexpected(__func__); }
  void GetQelWGTableObj(std::int32_t level, std::shared_ptr<IQelWGTable>& table) override { Unexpected(__func__); }
  void GetWorkgroupMask1(std::string& mask) override { Unexpected(__func__); }
  void GetWorkgroupMask2(std::string& mask) override { Unexpected(__func__); }
  void GetWorkgroupMask3(std::string& mask) override { Unexpected(__func__); }
  void GetWorkgroupMask4(std::string& mask) override { Unexpected(__func__); }
  void FormatWorkgroup1(const TWorkgroupLevels& workgroup, bool flag, std::string& text) override { Unexpected(__func__); }
  void FormatWorkgroup3(const TWorkgroupLevels& workgroup, bool flag, std::string& text) override { Unexpected(__func__); }
  std::int32_t GetDatabaseVersion() override { Unexpected(__func__); }
  bool SendEMail(std::int32_t uiParameter, std::int32_t technology, const std::string& recipients, const std::string& subject, const std::string& body, const std::string& attachmentPath, const std::string& source) override { Unexpected(__func__); }
  void GetConnectionDefinition(std::shared_ptr<IQelConnection2>& definition) override { Unexpected(__func__); }
  void GetConnectionStringText(std::string& connectionString) override { Unexpected(__func__); }
  void ApplyOverrideBrowserPreferences() override { Unexpected(__func__); }
  void CopyBrowserPreferences(const std::string& sourceUser, const std::string& targetUser, bool asOverride) override { Unexpected(__func__); }
  bool GetUseLocalClock() override { Unexpected(__func__); }
  void SetUseLocalClock(bool useLocalClock) override { Unexpected(__func__); }
  void SetComplete(const std::shared_ptr<IQelComplete>& complete) override { Unexpected(__func__); }
  std::shared_ptr<IQelComplete> GetCompleteDirect() override { Unexpected(__func__); }
  bool Lock(std::int32_t timeoutMs) override { Unexpected(__func__); }
  void Unlock() override { Unexpected(__func__); }
  void AllocateBadgeRange(std::int32_t first, std::int32_t last) override { Unexpected(__func__); }
  bool FindBadgeHolder(std::int32_t badge, std::shared_ptr<IInterface>& holder) override { Unexpected(__func__); }
  std::int32_t GetNextFreeBadge() override { Unexpected(__func__); }
  bool SetBadgeStatus(std::int32_t badge, std::int32_t status) override { Unexpected(__func__); }
  std::int32_t GetNextFreeBadgeFrom(std::int32_t lowest) override { Unexpected(__func__); }
  TDateTime AdjustFromGMT(std::uint16_t zone, TDateTime gmt) override { Unexpected(__func__); }
  TDateTime GetDatabaseTime(std::int32_t mode) override { Unexpected(__func__); }
  std::uint8_t GetTimeZoneMode() override { Unexpected(__func__); }
  void SetTimeZoneMode(std::uint8_t mode) override { Unexpected(__func__); }
  bool GetLastWasDaylightSaving() override { Unexpected(__func__); }
  TDateTime GMTToSystemTime(TDateTime gmt) override { Unexpected(__func__); }
  bool TimeStampWithinDaylightSavings(TDateTime time) override { Unexpected(__func__); }
  bool GetWGExpiration() override { Unexpected(__func__); }
  void SetWGExpiration(bool on) override { Unexpected(__func__); }
  bool GetWGFactors() override { Unexpected(__func__); }
  void SetWGFactors(bool on) override { Unexpected(__func__); }
  std::int32_t GetWGExpirationDays2Live() override { Unexpected(__func__); }
  void SetWGExpirationDays2Live(std::int32_t days) override { Unexpected(__func__); }
  void LogPerformance(std::int32_t id, const std::string& message, TDateTime start, TDateTime end, const std::string& input, const std::string& address, const std::string& content) override { Unexpected(__func__); }
  std::int32_t GetTeamLeaderWGLevel() override { Unexpected(__func__); }
  bool IsEmployeeActivityAvailable() override { Unexpected(__func__); }
  TDateTime NowInZone(std::uint16_t zone) override { Unexpected(__func__); }
  TDateTime ReturnTimeOfStationOffsetGMT(std::int32_t station, TDateTime time) override { Unexpected(__func__); }
  TDateTime ReturnTimeOfEmployeeOffsetGMT(std::uint16_t zone) override { Unexpected(__func__); }
  std::int32_t InitializeRemote(const std::string& first, const std::string& second, const std::string& third, std::int32_t number, const std::string& connectionPath) override { Unexpected(__func__); }
  void ResetHoursAllocationSets() override { Unexpected(__func__); }
  void GetHoursAllocationSets(std::shared_ptr<IQelHoursAllocationSets>& sets) override { Unexpected(__func__); }
  void GetCustomEdits(std::shared_ptr<IQelCustomEdits>& edits) override { Unexpected(__func__); }
  void GetAutoSchedules(std::shared_ptr<IQelAutoSchedules>& schedules) override { Unexpected(__func__); }
  void GetCustomExceptions(std::shared_ptr<IQelCustomExceptions>& exceptions) override { Unexpected(__func__); }
  bool IsWGTranslationActive() override { Unexpected(__func__); }
  void SetWGTranslationActive(bool active) override { Unexpected(__func__); }
  void GetQelBrowserPreferencesForUser(const std::string& userName) override { Unexpected(__func__); }
  void SaveQelBrowserPreferencesForUser(const std::string& userName, const std::shared_ptr<IQelBrowserPreferences>& preferences) override { Unexpected(__func__); }
  void GetBrowserPreferences(std::shared_ptr<IQelBrowserPreferences>& preferences) override { Unexpected(__func__); }
  void GetQelBrowserPrivatePreferencesForUser(const std::string& userName, std::shared_ptr<IQelBrowserPrivatePreferences>& preferences) override { Unexpected(__func__); }
  void SaveQelBrowserPrivatePreferencesForUser( const std::string& userName, const std::shared_ptr<IQelBrowserPrivatePreferences>& preferences) override { Unexpected(__func__); }
  void GetBrowserPrivatePreferences(std::shared_ptr<IQelBrowserPrivatePreferences>& preferences) override { Unexpected(__func__); }
  bool GetHostedService() override { Unexpected(__func__); }
  void SetHostedService(bool hosted) override { Unexpected(__func__); }
  bool GetAuxiliaryFlag() override { Unexpected(__func__); }
  void SetAuxiliaryFlag(bool flag) override { Unexpected(__func__); }
  bool IsLeaveRequestHistoryAvailable() override { Unexpected(__func__); }
  void GetMSS2Colors(std::shared_ptr<IQelNameValuePairs>& colors) override { Unexpected(__func__); }
  bool IsLeaveRequestHistoryAvailable2() override { Unexpected(__func__); }
  bool RebuildActivationConditions() override { Unexpected(__func__); }
  void PerformVersionCheck() override { Unexpected(__func__); }
  bool IsLocalSystem() override { Unexpected(__func__); }
  bool IsWorkgroupCodeUnused(std::int32_t level, std::int32_t code) override { Unexpected(__func__); }
  bool IsPasswordHistoryAvailable() override { Unexpected(__func__); }
  bool IsUserContactsAvailable() override { Unexpected(__func__); }
  void LogOnCount(const std::string& userName) override { Unexpected(__func__); }
  void LogOffCount(const std::string& userName) override { Unexpected(__func__); }
  std::int32_t GetLoggedCount(const std::string& userName) override { Unexpected(__func__); }
  void ResetLoggedCount(const std::string& userName) override { Unexpected(__func__); }
#define KORVANE_HELD_SETTING(Member, Getter, Saver, Resetter, Interface, Key, Value, Factory, Wrap) \
  void Getter(std::shared_ptr<Interface>&) override { Unexpected(#Getter); }                        \
  void Saver() override { Unexpected(#Saver); }                                                      \
  void Resetter() override { Unexpected(#Resetter); }
#include "system/core/held_settings_each.h"
#undef KORVANE_HELD_SETTING
  void GetQelGeneralDBSettings(std::shared_ptr<IQelGeneralDBSettings>& settings) override { Unexpected(__func__); }

 protected:
  [[noreturn]] static void Unexpected(const char* operation) {
    throw Exception(std::string(operation) + " is not part of this test");
  }
};
#pragma GCC diagnostic pop

}  // namespace korvane::testing
