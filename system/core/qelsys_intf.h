#pragma once
// The system object's interface. Its operations stand in the order of the
// object's method table; the issues that complete the system object add their
// operations in their places.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/core/guid.h"
#include "foundation/core/hresult.h"
#include "foundation/core/interface.h"
#include "foundation/core/variant.h"
#include "foundation/time/datetime.h"
#include "foundation/workgroups/workgroup.h"

namespace korvane {

class IQelComplete;
class IQelConnection2;
class IDataRegistry;
class IDataRegistryMultiValue;
class IQelWGTable;
class IQelGlobalData;
class IQelHoursAllocationSets;
class IQelCustomEdits;
class IQelAutoSchedules;
class IQelCustomExceptions;
class IQelNameValuePairs;
class IQelBrowserPreferences;
class IQelBrowserPrivatePreferences;
class IQelEasySetup;
class IQelRegionalRates;
class IQelTimedSessionDefs;
class IQelTouchPointDefs;
class IQelNotificationRecipients;
class IQelDBPerfProps;
class IQelESSMGlobals;
class IQelStationMonitors;
class IQelChannelPartner;
class IQelProcessQueContainers;
class IQelGeneralDBSettings;
namespace ado {
class Connection;
}
#define KORVANE_TABLE_INTERFACE(Interface) class Interface;
#include "system/core/table_accessors_interfaces.inc"
#undef KORVANE_TABLE_INTERFACE

/// How the current user sees values: hours, dollars and the like.
class IQelDataPres : public virtual IInterface {
 public:
  ~IQelDataPres() override = default;
  /// Hours of an integer number of minutes, in the user's hours mode.
  virtual std::string HoursText(std::int32_t minutes) = 0;
  /// Hours of a real number of hours, in the user's hours mode.
  virtual std::string HoursTextOfReal(double hours) = 0;
  /// Dollars; the blank amount " .    " for a user who may not see dollars.
  virtual std::string DollarsText(float dollars) = 0;
};

/// The current user's data object.
class IQelUserData : public virtual IInterface {
 public:
  ~IQelUserData() override = default;
  virtual void GetDataPres(std::shared_ptr<IQelDataPres>& dataPres) = 0;
};

/// A date split as month, day and year.
struct TQelDateRecord {
  std::uint16_t Month = 0;
  std::uint16_t Day = 0;
  std::uint16_t Year = 0;
};

/// The system object. One caller uses it at a time; a caller that shares it
/// between threads serialises its work with Lock and Unlock.
class KORVANE_API IQelSys : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{49BE7CD3-A846-43FC-A130-A87B48431623}");
  ~IQelSys() override;

  /// Connects from an ADO connection string: 0 connected, 1 not (the message
  /// kept for GetLastInitializeError). Never raises.
  virtual std::int32_t Initialize(const std::string& connectionString) = 0;
  /// Adopts a comprehensive object: false on success, true on failure or when
  /// already connected.
  virtual bool Initialize(const std::shared_ptr<IQelComplete>& complete) = 0;
  /// Connects from the "Default" definition; true when connected.
  virtual bool InitializeDefault() = 0;
  virtual void ExtractServerName(std::string& serverName) = 0;
  /// 0 copied (cut to size characters), 1 not.
  virtual std::int32_t GetConnectionStringW(char16_t* buffer, std::int32_t size) = 0;
  virtual void GetConnectionString(std::string& connectionString) = 0;
  /// The held comprehensive object, made again from the connection string
  /// (and the user validated again) when none is held.
  virtual void GetComplete(std::shared_ptr<IQelComplete>& complete) = 0;

  // The table accessors, each handing out the comprehensive object's table
  // (the same object on every request). They stand between the operations
  // below in the order of system/core/table_accessors.tbl.
#define KORVANE_TABLE_ACCESSOR(Accessor, Interface) virtual void Accessor(std::shared_ptr<Interface>& table) = 0;
#include "system/core/table_accessors_each.h"
#undef KORVANE_TABLE_ACCESSOR
  /// The workgroup tables restricted to the current user's group.
  virtual void GetQelWGTablesObj(std::shared_ptr<IInterface>& tables) = 0;
  /// Always raises "Do Not Call GetQelClocksTableObj".
  virtual void GetQelClocksTableObj(std::shared_ptr<IInterface>& table) = 0;

  virtual void GetQelUserData(std::shared_ptr<IQelUserData>& userData) = 0;
  /// Writes the event; a message of 255 characters or more goes into rows of
  /// 254. False after a failure it swallowed (traced).
  virtual bool AddEvent(std::int32_t severity, std::int32_t eventClass, std::int32_t action, std::int32_t eventType,
                        std::int32_t code, const std::string& message) = 0;
  virtual void GetProductName(std::string& name) = 0;
  /// The version of the build ("v1.00.00" when it has none).
  virtual void GetProductVersion(std::string& version) = 0;
  virtual void GetProductTitle(std::string& title) = 0;
  virtual void GetLastInitializeError(std::string& message) = 0;
  virtual void GetDataRegistry(std::shared_ptr<IDataRegistry>& registry) = 0;
  virtual TDateTime GetNow() = 0;
  /// The record of today; answers the year.
  virtual std::int16_t GetTodayDate(TQelDateRecord& date) = 0;
  virtual void GetTodayDate2(TQelDateRecord& date) = 0;
  /// Clears the out-parameter; no object is ever handed out.
  virtual void GetEmptyObj(std::shared_ptr<IInterface>& object) = 0;
  virtual void NoOperation() = 0;
  virtual void GetServerName(std::string& serverName) = 0;
  /// 0, TYPE_E_DUPLICATEID, STG_E_WRITEFAULT or E_FAIL.
  virtual HRESULT AssignBadge(std::int32_t badge, std::int32_t fileKey, bool takeOver) = 0;
  /// Fills ACTIVECONDITIONS afresh from the active and terminated status types,
  /// all in one transaction; false (nothing changed) on any failure.
  virtual bool RebuildActivationConditions() = 0;
  virtual void GetHostServer(std::string& hostServer) = 0;
  virtual void SetHostServer(const std::string& hostServer) = 0;
  virtual std::int32_t GetServerExecution() = 0;
  virtual void SetServerExecution(std::int32_t mode) = 0;
  virtual void GetComputerName(std::string& computerName) = 0;
  /// True when the row was written.
  virtual bool AddEventText(std::int32_t severity, std::int32_t eventClass, std::int32_t action,
                            const std::string& userName, const std::string& message) = 0;
  /// Adopts an open ADO connection: S_OK or E_FAIL.
  virtual HRESULT Initialize(const std::shared_ptr<ado::Connection>& connection) = 0;
  virtual void Disconnect() = 0;
  virtual bool IsConnected() = 0;
  virtual void ExtractDatabaseName(std::string& databaseName) = 0;
  virtual void GetDatabaseName(std::string& databaseName) = 0;
  virtual bool PurgeEvents(std::int32_t days) = 0;
  /// Connects from a definition, trying its network libraries; raises
  /// "Unable to connect to ..." when neither the database nor the server answers.
  virtual HRESULT Initialize(const std::shared_ptr<IQelConnection2>& definition) = 0;
  virtual void SetConnectionString(const std::string& connectionString) = 0;
  /// Settings of the store's root 0. Types: 1 string, 3 boolean, 4 32-bit
  /// integer, 8 double, 9 single; 13 a bag (the MultiValue forms).
  virtual void GetAppReg(const std::string& key, std::int32_t type, const std::string& name, const Variant& defaultValue,
                         Variant& value) = 0;
  virtual void SetAppReg(const std::string& key, std::int32_t type, const std::string& name, const Variant& value) = 0;
  virtual void GetAppRegMultiValue(const std::string& key, std::int32_t type, const std::string& name,
                                   std::shared_ptr<IDataRegistryMultiValue>& bag) = 0;
  virtual void SetAppRegMultiValue(const std::string& key, std::int32_t type, const std::string& name,
                                   const std::shared_ptr<IDataRegistryMultiValue>& bag) = 0;
  virtual void CloseConnection() = 0;
  /// The workgroup levels beyond three, 0..4, read once.
  virtual std::int32_t GetQelExtraWGLevels() = 0;
  /// Levels 1..7; any other raises "Invalid Request for WGTable".
  virtual void GetQelWGTableObj(std::int32_t level, std::shared_ptr<IQelWGTable>& table) = 0;
  virtual void GetWorkgroupMask1(std::string& mask) = 0;
  virtual void GetWorkgroupMask2(std::string& mask) = 0;
  virtual void GetWorkgroupMask3(std::string& mask) = 0;
  virtual void GetWorkgroupMask4(std::string& mask) = 0;
  /// The workgroup laid out with the user's mask 1 or 3.
  virtual void FormatWorkgroup1(const TWorkgroupLevels& workgroup, bool flag, std::string& text) = 0;
  virtual void FormatWorkgroup3(const TWorkgroupLevels& workgroup, bool flag, std::string& text) = 0;
  virtual std::int32_t GetDatabaseVersion() = 0;
  /// Reads the database version and, for a database of an older schema, leaves
  /// the columns its upgrades added out of the table objects; never raises.
  virtual void PerformVersionCheck() = 0;
  /// True when the process runs as the local system account.
  virtual bool IsLocalSystem() = 0;
  /// Sends a plain message by SMTP (technology 1) or the workstation's mail
  /// client (other numbers); technology 2 sends nothing. True when handed
  /// over; failures raise.
  virtual bool SendEMail(std::int32_t uiParameter, std::int32_t technology, const std::string& recipients,
                         const std::string& subject, const std::string& body, const std::string& attachmentPath,
                         const std::string& source) = 0;
  virtual void GetConnectionDefinition(std::shared_ptr<IQelConnection2>& definition) = 0;
  virtual void GetConnectionStringText(std::string& connectionString) = 0;
  /// Counts a log-on of the user in the user's logged-state record.
  virtual void LogOnCount(const std::string& userName) = 0;
  /// Counts a log-off; a count of 0 stays 0.
  virtual void LogOffCount(const std::string& userName) = 0;
  /// The user's log-on count; 0 when the user has no record.
  virtual std::int32_t GetLoggedCount(const std::string& userName) = 0;
  virtual void ResetLoggedCount(const std::string& userName) = 0;
  virtual void ApplyOverrideBrowserPreferences() = 0;
  virtual void CopyBrowserPreferences(const std::string& sourceUser, const std::string& targetUser,
                                      bool asOverride) = 0;
  virtual bool GetUseLocalClock() = 0;
  virtual void SetUseLocalClock(bool useLocalClock) = 0;
  virtual void SetComplete(const std::shared_ptr<IQelComplete>& complete) = 0;
  /// The held comprehensive object, never made again; null when none is held.
  virtual std::shared_ptr<IQelComplete> GetCompleteDirect() = 0;
  /// Waits up to timeout milliseconds; true when obtained (recursive per thread).
  virtual bool Lock(std::int32_t timeoutMs) = 0;
  virtual void Unlock() = 0;
  /// Adds the free badges first..last that do not exist yet.
  virtual void AllocateBadgeRange(std::int32_t first, std::int32_t last) = 0;
  virtual bool FindBadgeHolder(std::int32_t badge, std::shared_ptr<IInterface>& holder) = 0;
  virtual std::int32_t GetNextFreeBadge() = 0;
  /// True when the row was written.
  virtual bool SetBadgeStatus(std::int32_t badge, std::int32_t status) = 0;
  virtual std::int32_t GetNextFreeBadgeFrom(std::int32_t lowest) = 0;
  /// True when no workgroup-carrying table uses the code at that level (1..7).
  virtual bool IsWorkgroupCodeUnused(std::int32_t level, std::int32_t code) = 0;
  /// A GMT time moved by a zone word (low byte hours, high byte 1: no daylight saving).
  virtual TDateTime AdjustFromGMT(std::uint16_t zone, TDateTime gmt) = 0;
  /// Mode 0 the server's local time; otherwise its UTC time in the system zone.
  virtual TDateTime GetDatabaseTime(std::int32_t mode) = 0;
  /// The setup profile, read on first request and held; Save writes the held
  /// one back, Reset drops it. The settings objects below work alike.
  virtual void GetQelEasySetup(std::shared_ptr<IQelEasySetup>& setup) = 0;
  virtual void SaveQelEasySetup() = 0;
  virtual std::uint8_t GetTimeZoneMode() = 0;
  virtual void SetTimeZoneMode(std::uint8_t mode) = 0;
  virtual bool GetLastWasDaylightSaving() = 0;
  virtual TDateTime GMTToSystemTime(TDateTime gmt) = 0;
  virtual bool TimeStampWithinDaylightSavings(TDateTime time) = 0;
  virtual void GetQelChannelPartner(std::shared_ptr<IQelChannelPartner>& partner) = 0;
  virtual void SaveQelChannelPartner() = 0;
  virtual void ResetQelChannelPartner() = 0;
  virtual void ResetQelEasySetup() = 0;
  virtual bool GetWGExpiration() = 0;
  virtual void SetWGExpiration(bool on) = 0;
  virtual void GetQelDBPerfProps(std::shared_ptr<IQelDBPerfProps>& props) = 0;
  virtual void SaveQelDBPerfProps() = 0;
  virtual void ResetQelDBPerfProps() = 0;
  virtual bool GetWGFactors() = 0;
  virtual void SetWGFactors(bool on) = 0;
  virtual std::int32_t GetWGExpirationDays2Live() = 0;
  virtual void SetWGExpirationDays2Live(std::int32_t days) = 0;
  /// Logs one request of the web tier; start and end are date-times.
  virtual void LogPerformance(std::int32_t id, const std::string& message, TDateTime start, TDateTime end,
                              const std::string& input, const std::string& address, const std::string& content) = 0;
  virtual std::int32_t GetTeamLeaderWGLevel() = 0;
  virtual bool IsEmployeeActivityAvailable() = 0;
  virtual void GetQelStationMonitors(std::shared_ptr<IQelStationMonitors>& monitors) = 0;
  virtual void SaveQelStationMonitors() = 0;
  virtual void ResetQelStationMonitors() = 0;
  virtual TDateTime NowInZone(std::uint16_t zone) = 0;
  virtual bool IsPasswordHistoryAvailable() = 0;
  /// The time of a station's zone; 0 for a station that is not found.
  virtual TDateTime ReturnTimeOfStationOffsetGMT(std::int32_t station, TDateTime time) = 0;
  virtual TDateTime ReturnTimeOfEmployeeOffsetGMT(std::uint16_t zone) = 0;
  /// Connects through the database connection's remote settings: 0 connected, 1 not.
  virtual std::int32_t InitializeRemote(const std::string& first, const std::string& second, const std::string& third,
                                        std::int32_t number, const std::string& connectionPath) = 0;
  virtual void ResetHoursAllocationSets() = 0;
  virtual void GetHoursAllocationSets(std::shared_ptr<IQelHoursAllocationSets>& sets) = 0;
  virtual void GetCustomEdits(std::shared_ptr<IQelCustomEdits>& edits) = 0;
  virtual void GetAutoSchedules(std::shared_ptr<IQelAutoSchedules>& schedules) = 0;
  virtual void GetCustomExceptions(std::shared_ptr<IQelCustomExceptions>& exceptions) = 0;
  virtual void GetQelRegionalRates(std::shared_ptr<IQelRegionalRates>& rates) = 0;
  virtual void SaveQelRegionalRates() = 0;
  virtual void ResetQelRegionalRates() = 0;
  /// The single general values under "Korvane\System", gathered once.
  virtual void GetQelGeneralDBSettings(std::shared_ptr<IQelGeneralDBSettings>& settings) = 0;
  virtual bool IsWGTranslationActive() = 0;
  virtual void SetWGTranslationActive(bool active) = 0;
  virtual void GetQelBrowserPreferencesForUser(const std::string& userName) = 0;
  virtual void SaveQelBrowserPreferencesForUser(const std::string& userName,
                                                const std::shared_ptr<IQelBrowserPreferences>& preferences) = 0;
  virtual void GetBrowserPreferences(std::shared_ptr<IQelBrowserPreferences>& preferences) = 0;
  virtual void GetQelBrowserPrivatePreferencesForUser(const std::string& userName,
                                                      std::shared_ptr<IQelBrowserPrivatePreferences>& preferences) = 0;
  virtual void SaveQelBrowserPrivatePreferencesForUser(
      const std::string& userName, const std::shared_ptr<IQelBrowserPrivatePreferences>& preferences) = 0;
  virtual void GetBrowserPrivatePreferences(std::shared_ptr<IQelBrowserPrivatePreferences>& preferences) = 0;
  /// True when the hosted-service administration library was found at creation.
  virtual bool GetHostedService() = 0;
  virtual void SetHostedService(bool hosted) = 0;
  virtual bool GetAuxiliaryFlag() = 0;
  virtual void SetAuxiliaryFlag(bool flag) = 0;
  virtual bool IsLeaveRequestHistoryAvailable() = 0;
  virtual void GetMSS2Colors(std::shared_ptr<IQelNameValuePairs>& colors) = 0;
  virtual void GetQelESSMGlobals(std::shared_ptr<IQelESSMGlobals>& globals) = 0;
  virtual void SaveQelESSMGlobals() = 0;
  virtual void ResetQelESSMGlobals() = 0;
  virtual void GetLeaveReqNotificationRecipients(std::shared_ptr<IQelNotificationRecipients>& recipients) = 0;
  virtual void SaveLeaveReqNotificationRecipients() = 0;
  virtual void ResetLeaveReqNotificationRecipients() = 0;
  virtual void GetTCTriggerNotificationRecipients(std::shared_ptr<IQelNotificationRecipients>& recipients) = 0;
  virtual void SaveTCTriggerNotificationRecipients() = 0;
  virtual void ResetTCTriggerNotificationRecipients() = 0;
  virtual bool IsUserContactsAvailable() = 0;
  virtual void GetQelTimedSessionDefs(std::shared_ptr<IQelTimedSessionDefs>& definitions) = 0;
  virtual void SaveQelTimedSessionDefs() = 0;
  virtual void ResetQelTimedSessionDefs() = 0;
  virtual void GetQelProcessQueContainers(std::shared_ptr<IQelProcessQueContainers>& containers) = 0;
  virtual void SaveQelProcessQueContainers() = 0;
  virtual void ResetQelProcessQueContainers() = 0;
  virtual void GetQelTouchPointDefs(std::shared_ptr<IQelTouchPointDefs>& definitions) = 0;
  virtual void SaveQelTouchPointDefs() = 0;
  virtual void ResetQelTouchPointDefs() = 0;
  virtual bool IsLeaveRequestHistoryAvailable2() = 0;
};

/// A new, unconnected system object; false (out empty) when it cannot be made.
KORVANE_API bool GetQelSysObj(std::shared_ptr<IQelSys>& system);
/// A new global-data object over the system object; false (out empty) when it
/// cannot be made, as while the global data is not built yet.
KORVANE_API bool GetQelGlobalDataObj(const std::shared_ptr<IQelSys>& system,
                                     std::shared_ptr<IQelGlobalData>& globalData);

}  // namespace korvane
