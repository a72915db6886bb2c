// The system object's access to the settings store and the settings it keeps.
#include <functional>

#include "database/db_connection_intf.h"
#include "database/base_table_intf.h"
#include "database/tables/complete_intf.h"
#include "database/tables/qel_complete.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "settings/data_registry.h"
#include "settings/multi_value.h"
#include "system/core/not_built.h"
#include "system/core/qelsys.h"
#include "system/config/custom_edits_intf.h"
#include "system/config/custom_exceptions_intf.h"
#include "system/config/data_pairings_intf.h"
#include "system/config/hours_allocation_intf.h"
#include "system/config/schedules_rates_intf.h"

namespace korvane {

namespace {

constexpr std::int32_t kTypeString = 1, kTypeBoolean = 3, kTypeInteger = 4, kTypeDouble = 8, kTypeSingle = 9;
constexpr std::uint32_t kStringMax = 255;
constexpr std::uint32_t kErrorOutOfMemory = 4, kErrorUnexpected = 5, kErrorNoValue = 13;
constexpr std::int32_t kDefaultServerExecution = 3;

// A key of the store, opened or else created; closed when the object ends.
class OpenedKey {
 public:
  OpenedKey(IDataRegistry& store, const std::string& path) : store_(store) {
    key_ = store.OpenKey(HDKEY_ROOT, path);
    if (key_ == HDKEY_INVALID) key_ = store.CreateKey(HDKEY_ROOT, path);
  }
  ~OpenedKey() {
    if (key_ != HDKEY_INVALID) store_.CloseKey(key_);
  }
  OpenedKey(const OpenedKey&) = delete;
  OpenedKey& operator=(const OpenedKey&) = delete;
  bool IsOpen() const { return key_ != HDKEY_INVALID; }
  HDKEY Key() const { return key_; }

 private:
  IDataRegistry& store_;
  HDKEY key_;
};

// The text of the store's last error; "GetLastErrorMessage Failed Error %d" when it cannot be read.
std::string LastErrorMessage(IDataRegistry& store) {
  auto* detailed = dynamic_cast<IDataRegistry5*>(&store);
  std::uint32_t needed = 0;
  if (detailed) {
    detailed->GetLastErrorText(nullptr, 0, &needed);
    std::string text(needed, '\0');
    if (needed > 0 && detailed->GetLastErrorText(text.data(), needed, &needed)) {
      text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
      return text;
    }
  }
  return Format("GetLastErrorMessage Failed Error %u", store.GetLastError());
}

}  // namespace

void RaiseBagReadFailure(std::uint32_t code, const std::function<std::string()>& errorText,
                         const std::string& valueName) {
  switch (code) {
    case kErrorOutOfMemory: throw std::bad_alloc();
    case kErrorUnexpected: RaiseFormat("Unexpected Error: %s", errorText().c_str());
    case kErrorNoValue: DebugOut(Format("GetAppRegMultiValue Value %s Not Found", valueName.c_str())); return;
    default: RaiseFormat("Unknown Error %u", code);
  }
}

std::string UserKeyPath(const std::string& userName, const std::string& suffix) {
  if (userName.empty()) throw Exception("A user's settings need a user name");
  if (userName.find('\\') != std::string::npos)
    throw Exception(Format("The user name \"%s\" holds \"\\\" and names no user's settings", userName.c_str()));
  std::string path = "Korvane\\Users\\" + userName;
  if (!suffix.empty()) path += "\\" + suffix;
  return path;
}

void TQelSys::GetDataRegistry(std::shared_ptr<IDataRegistry>& registry) {
  registry = Connection()->GetThreadConnectionObj()->GetDataRegistry();
}

std::shared_ptr<IDataRegistry3> TQelSys::Store() {
  std::shared_ptr<IDataRegistry> registry;
  GetDataRegistry(registry);
  return IntfCast<IDataRegistry3>(registry);
}

void TQelSys::GetAppReg(const std::string& key, std::int32_t type, const std::string& name,
                        const Variant& defaultValue, Variant& value) {
  value = defaultValue;
  if (remote_) {
    value = Variant();
    Connection()->RemoteRequest(value, Variant(name), key);
    return;
  }
  DebugOut(Format("GetAppReg %s %s", key.c_str(), name.c_str()));
  try {
    const auto store = Store();
    const OpenedKey opened(*store, key);
    if (!opened.IsOpen()) return;
    switch (type) {
      case kTypeString: {
        char buffer[kStringMax + 1] = {};
        std::uint32_t length = 0;
        if (store->ReadString(opened.Key(), name, defaultValue.AsString(), buffer, sizeof buffer, &length))
          value = Variant(std::string(buffer));
        break;
      }
      case kTypeBoolean: {
        std::uint8_t read = 0;
        if (store->ReadBoolean(opened.Key(), name, defaultValue.AsBoolean() ? 1 : 0, read)) value = Variant(read != 0);
        break;
      }
      case kTypeInteger: {
        std::uint32_t read = 0;
        if (store->ReadDWORD(opened.Key(), name, static_cast<std::uint32_t>(defaultValue.AsInteger()), read))
          value = Variant(static_cast<std::int32_t>(read));
        break;
      }
      case kTypeDouble: {
        double read = 0;
        if (store->ReadDouble(opened.Key(), name, defaultValue.AsDouble(), read)) value = Variant(read);
        break;
      }
      case kTypeSingle: {
        float read = 0;
        if (store->ReadFloat(opened.Key(), name, defaultValue.AsSingle(), read)) value = Variant(read);
        break;
      }
      default:
        break;
    }
  } catch (...) {
    RaiseChained("GetAppReg");
  }
}

void TQelSys::SetAppReg(const std::string& key, std::int32_t type, const std::string& name, const Variant& value) {
  if (remote_) {
    Connection()->RemoteSend(value, key + "\\" + name);
    return;
  }
  DebugOut(Format("SetAppReg %s %s", key.c_str(), name.c_str()));
  try {
    const auto store = Store();
    const OpenedKey opened(*store, key);
    if (!opened.IsOpen()) return;
    switch (type) {
      case kTypeString: store->WriteString(opened.Key(), name, value.AsString()); break;
      case kTypeBoolean: store->WriteBoolean(opened.Key(), name, value.AsBoolean() ? 1 : 0); break;
      case kTypeInteger:
        store->WriteDWORD(opened.Key(), name, static_cast<std::uint32_t>(value.AsInteger()));
        break;
      case kTypeDouble: store->WriteDouble(opened.Key(), name, value.AsDouble()); break;
      case kTypeSingle: store->WriteFloat(opened.Key(), name, value.AsSingle()); break;
      default: break;
    }
  } catch (...) {
    RaiseChained("SetAppReg");
  }
}

void TQelSys::GetAppRegMultiValue(const std::string& key, std::int32_t, const std::string& name,
                                  std::shared_ptr<IDataRegistryMultiValue>& bag) {
  bag.reset();
  if (remote_) {
    Variant ignored;
    Connection()->RemoteRequest(ignored, Variant(name), key);
    return;
  }
  try {
    const auto store = Store();
    DebugOut(Format("GetAppRegMultiValue %s %s", key.c_str(), name.c_str()));
    const OpenedKey opened(*store, key);
    if (!opened.IsOpen()) {
      DebugOut(Format("GetAppRegMultiValue Open/Create Key:%s Err:%u", key.c_str(), store->GetLastError()));
      return;
    }
    if (store->ReadMultiValue(opened.Key(), name, bag)) return;
    bag.reset();
    RaiseBagReadFailure(store->GetLastError(), [&] { return LastErrorMessage(*store); }, name);
  } catch (...) {
    RaiseFormat("QelSys Unable to read multivalue from key,value [%s,%s] [%s]", key.c_str(), name.c_str(),
                CurrentExceptionMessage().c_str());
  }
}

void TQelSys::SetAppRegMultiValue(const std::string& key, std::int32_t, const std::string& name,
                                  const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  if (remote_) {
    Connection()->RemoteSend(Variant(name), key);
    return;
  }
  try {
    const auto store = Store();
    DebugOut(Format("SetAppRegMultiValue %s %s", key.c_str(), name.c_str()));
    const OpenedKey opened(*store, key);
    if (!opened.IsOpen()) {
      DebugOut(Format("SetAppRegMultiValue Key:%d", HDKEY_INVALID));
      return;
    }
    if (bag && !store->WriteMultiValue(opened.Key(), name, bag))
      RaiseFormat("WriteMultiValue Error:%.8x; Key:%s; Value:%s; ", store->GetLastError(), key.c_str(), name.c_str());
  } catch (...) {
    RaiseChained("SetAppRegMultiValue");
  }
}

// ---- Workstation values ----

std::string TQelSys::WorkstationKey() {
  std::string computer;
  GetComputerName(computer);
  return "Korvane\\Workstations\\" + computer;
}

void TQelSys::GetHostServer(std::string& hostServer) {
  if (hostServer_.empty()) {
    Variant value;
    GetAppReg(WorkstationKey(), kTypeString, "HostServer", Variant(std::string()), value);
    hostServer_ = value.AsString();
  }
  hostServer = hostServer_;
}

void TQelSys::SetHostServer(const std::string& hostServer) {
  hostServer_ = hostServer;
  SetAppReg(WorkstationKey(), kTypeString, "HostServer", Variant(hostServer));
}

std::int32_t TQelSys::GetServerExecution() {
  if (!serverExecution_) {
    serverExecution_ = kDefaultServerExecution;  // kept also when the key cannot be read
    try {
      Variant value;
      GetAppReg(WorkstationKey(), kTypeInteger, "ServerExecution", Variant(kDefaultServerExecution), value);
      serverExecution_ = value.AsInteger();
    } catch (...) {
      DebugOut(Format("GetServerExecution [%s]", CurrentExceptionMessage().c_str()));
    }
  }
  return *serverExecution_;
}

void TQelSys::SetServerExecution(std::int32_t mode) {
  serverExecution_ = mode;
  SetAppReg(WorkstationKey(), kTypeInteger, "ServerExecution", Variant(mode));
}

// ---- Session switches ----

void TQelSys::LoadSessionSettings() {
  auto complete = Complete();
  // A table's own existence test; an exception counts as no table.
  const auto exists = [&](const char* table, bool needRows = false) {
    try {
      std::shared_ptr<IQelDBTable> object;
      GetDBTableByName(*complete, table, object);
      return object && object->TableExists() && (!needRows || object->RecordCount() > 0);
    } catch (...) {
      return false;
    }
  };
  const auto readInteger = [this](const char* name, std::int32_t fallback) {
    Variant value;
    GetAppReg("Korvane\\System", kTypeInteger, name, Variant(fallback), value);
    return value.AsInteger();
  };
  enableMultiLanguage_ = false;
  if (exists("LANGUAGE")) {
    Variant value;
    GetAppReg("Korvane\\System", kTypeBoolean, "EnableMultiLanguage", Variant(false), value);
    enableMultiLanguage_ = value.AsBoolean();
  }
  browserPerfLogMode_ = exists("PERFLOG") ? readInteger("BrowserPerfLogMode", 0) : 0;
  wgTranslationActive_ = exists("WGXLATE", true);
  teamLeaderWGLevel_ = readInteger("TeamLeaderWGLevel", 0);
  employeeActivityAvailable_ = exists("EMPLOYEEACTIVITY");
  leaveRequestHistoryAvailable_ = exists("LEAVEREQHIST");
  leaveRequestHistoryAvailable2_ = leaveRequestHistoryAvailable_;
  passwordHistoryAvailable_ = exists("USERPASS");
  userContactsAvailable_ = exists("USERCONTACTS");
  controlGroupsAvailable_ = exists("CONTROLGROUPS");
}

std::int32_t TQelSys::GetTeamLeaderWGLevel() { return teamLeaderWGLevel_; }
bool TQelSys::IsEmployeeActivityAvailable() { return employeeActivityAvailable_; }
bool TQelSys::IsWGTranslationActive() { return wgTranslationActive_; }
void TQelSys::SetWGTranslationActive(bool active) { wgTranslationActive_ = active; }
bool TQelSys::IsLeaveRequestHistoryAvailable() { return leaveRequestHistoryAvailable_; }
bool TQelSys::IsLeaveRequestHistoryAvailable2() { return leaveRequestHistoryAvailable2_; }

// ---- Browser state copied between users ----

void TQelSys::CopyBrowserPreferences(const std::string& sourceUser, const std::string& targetUser, bool asOverride) {
  // A target who is logged on gets override bags, which its next log-on
  // applies; any other target gets the bags themselves.
  const bool overriding = asOverride && GetLoggedCount(targetUser) != 0;
  struct Bag {
    const char* suffix;
    const char* name;
    const char* overrideName;
  } constexpr kBags[] = {{"Browser", "Favorites", "OverrideFavorites"},
                         {"Browser\\Cache", "Primary", "OverridePrimary"},
                         {"Browser\\Cache", "StateCache", "OverrideStateCache"}};
  for (const Bag& bag : kBags) {
    std::shared_ptr<IDataRegistryMultiValue> value;
    GetAppRegMultiValue(UserKeyPath(sourceUser, bag.suffix), 13, bag.name, value);
    if (value)
      SetAppRegMultiValue(UserKeyPath(targetUser, bag.suffix), 13, overriding ? bag.overrideName : bag.name, value);
  }
  if (asOverride) SetAppReg(UserKeyPath(targetUser, "Browser"), kTypeBoolean, "Override", Variant(overriding));
}

void TQelSys::ApplyOverrideBrowserPreferences() {
  const std::string browser = UserKeyPath(userName_, "Browser");
  const std::string cache = UserKeyPath(userName_, "Browser\\Cache");
  try {
    Variant overridden;
    GetAppReg(browser, kTypeBoolean, "Override", Variant(false), overridden);
    if (overridden.AsBoolean()) {
      std::shared_ptr<IDataRegistryMultiValue> favorites, primary, stateCache;
      GetAppRegMultiValue(browser, 13, "OverrideFavorites", favorites);
      GetAppRegMultiValue(cache, 13, "OverridePrimary", primary);
      GetAppRegMultiValue(cache, 13, "OverrideStateCache", stateCache);
      if (favorites) {
        SetAppRegMultiValue(browser, 13, "Favorites", favorites);
        if (primary) SetAppRegMultiValue(cache, 13, "Primary", primary);
        if (stateCache) SetAppRegMultiValue(cache, 13, "StateCache", stateCache);
      }
    }
  } catch (...) {
    SetAppReg(browser, kTypeBoolean, "Override", Variant(false));
    throw;
  }
  SetAppReg(browser, kTypeBoolean, "Override", Variant(false));
}

// ---- Objects a later part of the system builds ----

void TQelSys::GetWorkgroupMask1(std::string&) { RaiseNotBuilt("GetWorkgroupMask1"); }
void TQelSys::GetWorkgroupMask2(std::string&) { RaiseNotBuilt("GetWorkgroupMask2"); }
void TQelSys::GetWorkgroupMask3(std::string&) { RaiseNotBuilt("GetWorkgroupMask3"); }
void TQelSys::GetWorkgroupMask4(std::string&) { RaiseNotBuilt("GetWorkgroupMask4"); }
void TQelSys::FormatWorkgroup1(const TWorkgroupLevels&, bool, std::string&) { RaiseNotBuilt("FormatWorkgroup1"); }
void TQelSys::FormatWorkgroup3(const TWorkgroupLevels&, bool, std::string&) { RaiseNotBuilt("FormatWorkgroup3"); }
// ---- Configuration objects kept as bags ----

namespace {

constexpr const char* kSystemKey = "Korvane\\System";
constexpr const char* kHoursAllocationKey = "Korvane\\System\\HoursAllocation";

// Hands out the held object, first building it from its stored bag (none
// stored: the factory's defaults) and holding it.
template <class Interface, class Factory>
void HeldFromBag(TQelSys& system, std::shared_ptr<Interface>& held, const std::string& key, const char* name,
                 Factory factory, std::shared_ptr<Interface>& out) {
  if (!held) {
    std::shared_ptr<IDataRegistryMultiValue> bag;
    system.GetAppRegMultiValue(key, 13, name, bag);
    std::shared_ptr<Interface> built;
    factory(built, bag);
    held = built;
  }
  out = held;
}

}  // namespace

void TQelSys::ResetHoursAllocationSets() {
  std::shared_ptr<IQelHoursAllocation> allocation, addedAllocation;
  GetQelHoursAllocationObj(allocation, nullptr);
  allocation->SetFormula(3);
  allocation->SetPayDesCount(0);
  allocation->AddPayDes(1);
  std::shared_ptr<IQelHoursAllocationSet> set, addedSet;
  GetQelHoursAllocationSetObj(set, nullptr);
  set->SetID(1);
  set->SetName("Default Sup Edit Allocations");
  set->AddAllocation(allocation, addedAllocation);
  std::shared_ptr<IQelHoursAllocationSets> sets;
  GetQelHoursAllocationSetsObj(sets, nullptr);
  sets->Add(set, addedSet);
  std::shared_ptr<IDataRegistryMultiValue> bag;
  sets->AsMultiValue(bag);
  SetAppRegMultiValue(kHoursAllocationKey, 13, "HoursAllocationSets", bag);
  hoursAllocationSets_ = sets;
}
void TQelSys::GetHoursAllocationSets(std::shared_ptr<IQelHoursAllocationSets>& sets) {
  HeldFromBag(*this, hoursAllocationSets_, kHoursAllocationKey, "HoursAllocationSets", GetQelHoursAllocationSetsObj,
              sets);
}
void TQelSys::GetCustomEdits(std::shared_ptr<IQelCustomEdits>& edits) {
  HeldFromBag(*this, customEdits_, kSystemKey, "CustomEdits", GetCustomEditsObj, edits);
}
void TQelSys::GetAutoSchedules(std::shared_ptr<IQelAutoSchedules>& schedules) {
  HeldFromBag(*this, autoSchedules_, kSystemKey, "AutoSchedules", GetQelAutoSchedulesObj, schedules);
}
void TQelSys::GetCustomExceptions(std::shared_ptr<IQelCustomExceptions>& exceptions) {
  HeldFromBag(*this, customExceptions_, kSystemKey, "CustomExceptions", GetQelCustomExceptionsObj, exceptions);
}

// The current user's colour pairs; the system's when the user has none (or
// no user is logged on, as no user key can be named then).
void TQelSys::GetMSS2Colors(std::shared_ptr<IQelNameValuePairs>& colors) {
  if (!mss2Colors_) {
    std::shared_ptr<IQelNameValuePairs> pairs;
    if (!userName_.empty()) {
      std::shared_ptr<IDataRegistryMultiValue> bag;
      GetAppRegMultiValue(UserKeyPath(userName_, "Preferences\\Browser"), 13, "MSS2Colors", bag);
      GetQelNameValuePairsObj(pairs, bag);
    }
    if (!pairs || pairs->GetCount() == 0) {
      std::shared_ptr<IDataRegistryMultiValue> bag;
      GetAppRegMultiValue(std::string(kSystemKey) + "\\MSS2Colors", 13, "MSS2Colors", bag);
      GetQelNameValuePairsObj(pairs, bag);
    }
    mss2Colors_ = pairs;
  }
  colors = mss2Colors_;
}

void TQelSys::GetQelBrowserPreferencesForUser(const std::string&) {
  RaiseNotBuilt("GetQelBrowserPreferencesForUser");
}
void TQelSys::SaveQelBrowserPreferencesForUser(const std::string&, const std::shared_ptr<IQelBrowserPreferences>&) {
  RaiseNotBuilt("SaveQelBrowserPreferencesForUser");
}
void TQelSys::GetBrowserPreferences(std::shared_ptr<IQelBrowserPreferences>&) {
  RaiseNotBuilt("GetBrowserPreferences");
}
void TQelSys::GetQelBrowserPrivatePreferencesForUser(const std::string&,
                                                     std::shared_ptr<IQelBrowserPrivatePreferences>&) {
  RaiseNotBuilt("GetQelBrowserPrivatePreferencesForUser");
}
void TQelSys::SaveQelBrowserPrivatePreferencesForUser(const std::string&,
                                                      const std::shared_ptr<IQelBrowserPrivatePreferences>&) {
  RaiseNotBuilt("SaveQelBrowserPrivatePreferencesForUser");
}
void TQelSys::GetBrowserPrivatePreferences(std::shared_ptr<IQelBrowserPrivatePreferences>&) {
  RaiseNotBuilt("GetBrowserPrivatePreferences");
}

}  // namespace korvane
