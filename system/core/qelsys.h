#pragma once
// The system object: its connection, settings, tables, logs and time.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "system/core/qelsys_intf.h"
#include "system/core/time_zones.h"

namespace korvane {

class CServerTime;
class IQelEventEntry;
class IQelDBConnection;
class IDataRegistry3;

/// A recursive mutex with a time-out that knows its owner: an Unlock from a
/// thread that does not own it changes nothing and answers false.
class KORVANE_API TOwnerMutex {
 public:
  bool Lock(std::int32_t timeoutMs);
  bool Unlock();

 private:
  std::mutex guard_;
  std::condition_variable released_;
  std::thread::id owner_;
  int depth_ = 0;
};

/// The settings key of a user: "Korvane\Users\<name>" and the suffix. A name
/// that is empty or holds "\" is refused (Exception), so that no name can
/// reach another user's key.
KORVANE_API std::string UserKeyPath(const std::string& userName, const std::string& suffix = {});

/// What a failed read of a bag means, by the store's last error: 4 out of
/// memory (std::bad_alloc), 5 "Unexpected Error: <the store's text>", 13 no
/// such value (traced, nothing raised), any other "Unknown Error <code>".
KORVANE_API void RaiseBagReadFailure(std::uint32_t code, const std::function<std::string()>& errorText,
                                     const std::string& valueName);

class KORVANE_API TQelSys : public IQelSys {
 public:
  TQelSys();
  ~TQelSys() override;
  TQelSys(const TQelSys&) = delete;
  TQelSys& operator=(const TQelSys&) = delete;

  std::int32_t Initialize(const std::string& connectionString) override;
  bool Initialize(const std::shared_ptr<IQelComplete>& complete) override;
  bool InitializeDefault() override;
  void ExtractServerName(std::string& serverName) override;
  std::int32_t GetConnectionStringW(char16_t* buffer, std::int32_t size) override;
  void GetConnectionString(std::string& connectionString) override;
  void GetComplete(std::shared_ptr<IQelComplete>& complete) override;

#define KORVANE_TABLE_ACCESSOR(Accessor, Interface) void Accessor(std::shared_ptr<Interface>& table) override;
#include "system/core/table_accessors_each.h"
#undef KORVANE_TABLE_ACCESSOR
  void GetQelWGTablesObj(std::shared_ptr<IInterface>& tables) override;
  void GetQelClocksTableObj(std::shared_ptr<IInterface>& table) override;

  void GetQelUserData(std::shared_ptr<IQelUserData>& userData) override;
  bool AddEvent(std::int32_t severity, std::int32_t eventClass, std::int32_t action, std::int32_t eventType,
                std::int32_t code, const std::string& message) override;
  void GetProductName(std::string& name) override;
  void GetProductVersion(std::string& version) override;
  void GetProductTitle(std::string& title) override;
  void GetLastInitializeError(std::string& message) override;
  void GetDataRegistry(std::shared_ptr<IDataRegistry>& registry) override;
  TDateTime GetNow() override;
  std::int16_t GetTodayDate(TQelDateRecord& date) override;
  void GetTodayDate2(TQelDateRecord& date) override;
  void GetEmptyObj(std::shared_ptr<IInterface>& object) override;
  void NoOperation() override;
  void GetServerName(std::string& serverName) override;
  HRESULT AssignBadge(std::int32_t badge, std::int32_t fileKey, bool takeOver) override;
  bool RebuildActivationConditions() override;
  void GetHostServer(std::string& hostServer) override;
  void SetHostServer(const std::string& hostServer) override;
  std::int32_t GetServerExecution() override;
  void SetServerExecution(std::int32_t mode) override;
  void GetComputerName(std::string& computerName) override;
  bool AddEventText(std::int32_t severity, std::int32_t eventClass, std::int32_t action, const std::string& userName,
                    const std::string& message) override;
  HRESULT Initialize(const std::shared_ptr<ado::Connection>& connection) override;
  void Disconnect() override;
  bool IsConnected() override;
  void ExtractDatabaseName(std::string& databaseName) override;
  void GetDatabaseName(std::string& databaseName) override;
  bool PurgeEvents(std::int32_t days) override;
  HRESULT Initialize(const std::shared_ptr<IQelConnection2>& definition) override;
  void SetConnectionString(const std::string& connectionString) override;
  void GetAppReg(const std::string& key, std::int32_t type, const std::string& name, const Variant& defaultValue,
                 Variant& value) override;
  void SetAppReg(const std::string& key, std::int32_t type, const std::string& name, const Variant& value) override;
  void GetAppRegMultiValue(const std::string& key, std::int32_t type, const std::string& name,
                           std::shared_ptr<IDataRegistryMultiValue>& bag) override;
  void SetAppRegMultiValue(const std::string& key, std::int32_t type, const std::string& name,
                           const std::shared_ptr<IDataRegistryMultiValue>& bag) override;
  void CloseConnection() override;
  std::int32_t GetQelExtraWGLevels() override;
  void GetQelWGTableObj(std::int32_t level, std::shared_ptr<IQelWGTable>& table) override;
  void GetWorkgroupMask1(std::string& mask) override;
  void GetWorkgroupMask2(std::string& mask) override;
  void GetWorkgroupMask3(std::string& mask) override;
  void GetWorkgroupMask4(std::string& mask) override;
  void FormatWorkgroup1(const TWorkgroupLevels& workgroup, bool flag, std::string& text) override;
  void FormatWorkgroup3(const TWorkgroupLevels& workgroup, bool flag, std::string& text) override;
  std::int32_t GetDatabaseVersion() override;
  void PerformVersionCheck() override;
  bool IsLocalSystem() override;
  bool SendEMail(std::int32_t uiParameter, std::int32_t technology, const std::string& recipients,
                 const std::string& subject, const std::string& body, const std::string& attachmentPath,
                 const std::string& source) override;
  void GetConnectionDefinition(std::shared_ptr<IQelConnection2>& definition) override;
  void GetConnectionStringText(std::string& connectionString) override;
  void LogOnCount(const std::string& userName) override;
  void LogOffCount(const std::string& userName) override;
  std::int32_t GetLoggedCount(const std::string& userName) override;
  void ResetLoggedCount(const std::string& userName) override;
  void ApplyOverrideBrowserPreferences() override;
  void CopyBrowserPreferences(const std::string& sourceUser, const std::string& targetUser, bool asOverride) override;
  bool GetUseLocalClock() override;
  void SetUseLocalClock(bool useLocalClock) override;
  void SetComplete(const std::shared_ptr<IQelComplete>& complete) override;
  std::shared_ptr<IQelComplete> GetCompleteDirect() override;
  bool Lock(std::int32_t timeoutMs) override;
  void Unlock() override;
  void AllocateBadgeRange(std::int32_t first, std::int32_t last) override;
  bool FindBadgeHolder(std::int32_t badge, std::shared_ptr<IInterface>& holder) override;
  std::int32_t GetNextFreeBadge() override;
  bool SetBadgeStatus(std::int32_t badge, std::int32_t status) override;
  std::int32_t GetNextFreeBadgeFrom(std::int32_t lowest) override;
  bool IsWorkgroupCodeUnused(std::int32_t level, std::int32_t code) override;
  TDateTime AdjustFromGMT(std::uint16_t zone, TDateTime gmt) override;
  TDateTime GetDatabaseTime(std::int32_t mode) override;
  std::uint8_t GetTimeZoneMode() override;
  void SetTimeZoneMode(std::uint8_t mode) override;
  bool GetLastWasDaylightSaving() override;
  TDateTime GMTToSystemTime(TDateTime gmt) override;
  bool TimeStampWithinDaylightSavings(TDateTime time) override;
  bool GetWGExpiration() override;
  void SetWGExpiration(bool on) override;
  bool GetWGFactors() override;
  void SetWGFactors(bool on) override;
  std::int32_t GetWGExpirationDays2Live() override;
  void SetWGExpirationDays2Live(std::int32_t days) override;
  void LogPerformance(std::int32_t id, const std::string& message, TDateTime start, TDateTime end,
                      const std::string& input, const std::string& address, const std::string& content) override;
  std::int32_t GetTeamLeaderWGLevel() override;
  bool IsEmployeeActivityAvailable() override;
  TDateTime NowInZone(std::uint16_t zone) override;
  bool IsPasswordHistoryAvailable() override;
  TDateTime ReturnTimeOfStationOffsetGMT(std::int32_t station, TDateTime time) override;
  TDateTime ReturnTimeOfEmployeeOffsetGMT(std::uint16_t zone) override;
  std::int32_t InitializeRemote(const std::string& first, const std::string& second, const std::string& third,
                                std::int32_t number, const std::string& connectionPath) override;
  void ResetHoursAllocationSets() override;
  void GetHoursAllocationSets(std::shared_ptr<IQelHoursAllocationSets>& sets) override;
  void GetCustomEdits(std::shared_ptr<IQelCustomEdits>& edits) override;
  void GetAutoSchedules(std::shared_ptr<IQelAutoSchedules>& schedules) override;
  void GetCustomExceptions(std::shared_ptr<IQelCustomExceptions>& exceptions) override;
  bool IsWGTranslationActive() override;
  void SetWGTranslationActive(bool active) override;
  void GetQelBrowserPreferencesForUser(const std::string& userName) override;
  void SaveQelBrowserPreferencesForUser(const std::string& userName,
                                        const std::shared_ptr<IQelBrowserPreferences>& preferences) override;
  void GetBrowserPreferences(std::shared_ptr<IQelBrowserPreferences>& preferences) override;
  void GetQelBrowserPrivatePreferencesForUser(const std::string& userName,
                                              std::shared_ptr<IQelBrowserPrivatePreferences>& preferences) override;
  void SaveQelBrowserPrivatePreferencesForUser(
      const std::string& userName, const std::shared_ptr<IQelBrowserPrivatePreferences>& preferences) override;
  void GetBrowserPrivatePreferences(std::shared_ptr<IQelBrowserPrivatePreferences>& preferences) override;
  bool GetHostedService() override;
  void SetHostedService(bool hosted) override;
  bool GetAuxiliaryFlag() override;
  void SetAuxiliaryFlag(bool flag) override;
  bool IsLeaveRequestHistoryAvailable() override;
  void GetMSS2Colors(std::shared_ptr<IQelNameValuePairs>& colors) override;
  bool IsUserContactsAvailable() override;
  bool IsLeaveRequestHistoryAvailable2() override;

  /// Reads the session switches after a completed log-on; never fails on a
  /// missing table.
  void LoadSessionSettings();

  // Held settings objects: the getter reads the object on first request (no
  // bag stored: its defaults) and holds it; the saver writes the held object
  // back (nothing held: nothing written); the resetter drops it.
#define KORVANE_HELD_SETTING(Member, Getter, Saver, Resetter, Interface, Key, Value, Factory, Wrap) \
  void Getter(std::shared_ptr<Interface>& object) override;                                          \
  void Saver() override;                                                                             \
  void Resetter() override;
#include "system/core/held_settings_each.h"
#undef KORVANE_HELD_SETTING
  void GetQelGeneralDBSettings(std::shared_ptr<IQelGeneralDBSettings>& settings) override;

 protected:
  /// The system's zone, as the setup profile keeps it; raises "<operation>
  /// is not built yet" until the setup profile is.
  virtual TSystemZone SystemZone(const char* operation);
  /// The tick source of the server-time object (replaced by tests).
  virtual std::uint32_t TickCount();

 private:
  void MakeServerTime();
  std::shared_ptr<IQelComplete> Complete();
  std::shared_ptr<IQelDBConnection> Connection();
  std::shared_ptr<ado::Connection> PerformDirectConnection(std::int32_t timeout);
  std::shared_ptr<ado::Connection> OpenADO(const std::string& text, std::int32_t timeout);
  std::string ExtractValue(const char* key, const char* alternative, std::string& target);
  void WriteEventRows(IQelEventEntry& row, const std::string& message);
  std::string WorkstationKey();
  template <class Change>
  void ChangeLoggedState(const std::string& userName, Change&& change);
  std::shared_ptr<IDataRegistry3> Store();

  // Connection
  bool connected_ = false;
  bool remote_ = false;
  std::shared_ptr<IQelComplete> complete_;
  std::string connectionString_;
  std::string serverName_;
  std::string databaseName_;
  std::shared_ptr<IQelConnection2> connectionDefinition_;
  std::string lastInitializeError_;
  std::int32_t databaseVersion_ = 0;
  TOwnerMutex mutex_;
  bool hostedService_ = false;
  bool auxiliaryFlag_ = false;
  std::string versionText_;
  // User state (completed by the log-on)
  std::string userName_;
  bool appRoleActive_ = false;
  std::shared_ptr<IQelUserData> userData_;
  // Workgroups
  std::optional<std::int32_t> extraWGLevels_;
  bool wgExpiration_ = false;
  bool wgFactors_ = false;
  std::int32_t wgDays2Live_ = 0;
  // Session switches
  bool enableMultiLanguage_ = false;
  std::int32_t browserPerfLogMode_ = 0;
  bool wgTranslationActive_ = false;
  std::int32_t teamLeaderWGLevel_ = 0;
  bool employeeActivityAvailable_ = false;
  bool leaveRequestHistoryAvailable_ = false;
  bool leaveRequestHistoryAvailable2_ = false;
  bool passwordHistoryAvailable_ = false;
  bool userContactsAvailable_ = false;
  bool controlGroupsAvailable_ = false;
  // Workstation
  std::string hostServer_;
  std::optional<std::int32_t> serverExecution_;
  // Time
  bool useLocalClock_ = false;
  std::uint8_t timeZoneMode_ = 0;
  bool lastWasDaylightSaving_ = false;
  std::unique_ptr<CServerTime> serverTime_;
  // Configuration objects kept as bags, each read on first use
  std::shared_ptr<IQelHoursAllocationSets> hoursAllocationSets_;
  std::shared_ptr<IQelCustomEdits> customEdits_;
  std::shared_ptr<IQelAutoSchedules> autoSchedules_;
  std::shared_ptr<IQelCustomExceptions> customExceptions_;
  std::shared_ptr<IQelNameValuePairs> mss2Colors_;
#define KORVANE_HELD_SETTING(Member, Getter, Saver, Resetter, Interface, Key, Value, Factory, Wrap) \
  std::shared_ptr<Interface> Member;
#include "system/core/held_settings_each.h"
#undef KORVANE_HELD_SETTING
  std::shared_ptr<IQelGeneralDBSettings> generalDBSettings_;
};

}  // namespace korvane
