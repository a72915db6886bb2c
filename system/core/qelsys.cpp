// The system object's life cycle, its connection and its identity texts.
#include "system/core/qelsys.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "database/db_connection_intf.h"
#include "database/tables/complete_intf.h"
#include "database/tables/qel_complete.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/host_identity.h"
#include "foundation/core/trace.h"
#include "foundation/text/text.h"
#include "platform/ado/connection.h"
#include "platform/ado/error.h"
#include "system/core/host_admin.h"
#include "system/core/not_built.h"
#include "system/core/qel_connection_intf.h"
#include "system/core/server_time.h"

#ifndef KORVANE_PRODUCT_VERSION
#define KORVANE_PRODUCT_VERSION ""
#endif

namespace korvane {

IQelSys::~IQelSys() = default;

namespace {

constexpr std::int32_t kServerTimeInterval = 60;
constexpr std::int32_t kDefinitionTimeout = 15;
constexpr std::int32_t kLongestTimeout = 18000;

std::string Redacted(const std::string& connectionString) { return ado::Connection::RedactPassword(connectionString); }

// "v<major>.<minor two digits>.<patch two digits>" of the build's version.
std::string BuildVersion() {
  int major = 0, minor = 0, patch = 0;
  const int parts = std::sscanf(KORVANE_PRODUCT_VERSION, "%d.%d.%d", &major, &minor, &patch);
  if (parts < 1) return "v1.00.00";
  return Format("v%d.%.2d.%.2d", major, minor, patch);
}

// The first error the ADO connection keeps, for a failed connect that raised nothing.
std::string FirstADOError(IQelComplete& complete) {
  auto connection = complete.GetConnectionObj()->GetADOConnection();
  if (connection && connection->Errors().Count() > 0) return connection->Errors().Item(0).Description;
  return "Unable to connect";
}

}  // namespace

// ---- The caller's lock ----

bool TOwnerMutex::Lock(std::int32_t timeoutMs) {
  const auto self = std::this_thread::get_id();
  std::unique_lock lock(guard_);
  if (depth_ > 0 && owner_ == self) {
    ++depth_;
    return true;
  }
  const auto free = [&] { return depth_ == 0; };
  if (timeoutMs < 0) {
    released_.wait(lock, free);
  } else if (!released_.wait_for(lock, std::chrono::milliseconds(timeoutMs), free)) {
    return false;
  }
  owner_ = self;
  depth_ = 1;
  return true;
}

bool TOwnerMutex::Unlock() {
  std::unique_lock lock(guard_);
  if (depth_ == 0 || owner_ != std::this_thread::get_id()) return false;
  if (--depth_ == 0) {
    owner_ = {};
    lock.unlock();
    released_.notify_one();
  }
  return true;
}

// ---- Life cycle ----

TQelSys::TQelSys() {
  DebugOut(Format("TQelSys.Create Mutex:%.8x RefCount %d Allocated %d",
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&mutex_)), 0, 0));
  MakeServerTime();
  hostedService_ = HostAdminAvailable();
}

TQelSys::~TQelSys() {
  serverTime_.reset();
  DebugOut(Format("TQelSys Mutex:%.8x Released", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&mutex_))));
}

bool GetQelSysObj(std::shared_ptr<IQelSys>& system) {
  system.reset();
  try {
    system = std::make_shared<TQelSys>();
    return true;
  } catch (...) {
    return false;
  }
}

bool GetQelGlobalDataObj(const std::shared_ptr<IQelSys>&, std::shared_ptr<IQelGlobalData>& globalData) {
  globalData.reset();
  DebugOut("GetQelGlobalDataObj is not built yet");
  return false;
}

void TQelSys::MakeServerTime() {
  serverTime_ = std::make_unique<CServerTime>(
      0, kServerTimeInterval, [this](CServerTime&, TDateTime& time) { time = GetDatabaseTime(timeZoneMode_); },
      [this] { return TickCount(); });
}

std::uint32_t TQelSys::TickCount() { return SystemTickCount(); }

// ---- Connecting ----

std::int32_t TQelSys::Initialize(const std::string& connectionString) {
  DebugOut(Format("TQelSys.Initialize(AsConnectionString)  %s", Redacted(connectionString).c_str()));
  std::int32_t result = 1;
  try {
    if (connected_) Disconnect();
    complete_ = CreateQelComplete();
    connectionString_ = connectionString;
    if (complete_->GetConnectionObj()->Connect(connectionString)) {
      connected_ = true;
      result = 0;
      std::string ignored;
      ExtractServerName(ignored);
      ExtractDatabaseName(ignored);
    } else {
      lastInitializeError_ = FirstADOError(*complete_);
      complete_.reset();
    }
  } catch (...) {
    lastInitializeError_ = CurrentExceptionMessage();
    result = 1;
  }
  return result;
}

HRESULT TQelSys::Initialize(const std::shared_ptr<ado::Connection>& connection) {
  DebugOut("TQelSys.Initialize(AsADOCOnnection)");
  if (connected_) Disconnect();
  complete_ = CreateQelComplete();
  complete_->GetConnectionObj()->SetADOConnection(connection);
  connected_ = true;
  try {
    connectionString_ = connection->ConnectionString();
  } catch (...) {
    connectionString_.clear();
    DebugOut(Format("TQelSys.Initialize _ADOConnection.Get_ConnectionString [%s]", CurrentExceptionMessage().c_str()));
  }
  std::string ignored;
  ExtractServerName(ignored);
  ExtractDatabaseName(ignored);
  return S_OK;
}

bool TQelSys::Initialize(const std::shared_ptr<IQelComplete>& complete) {
  DebugOut("TQelSys.Initialize(AsQelComplete)");
  if (connected_) return true;
  try {
    complete_ = complete;
    connectionString_ = complete_->GetConnectionObj()->GetConnectionString();
    connected_ = true;
    std::string ignored;
    ExtractServerName(ignored);
    ExtractDatabaseName(ignored);
    return false;
  } catch (...) {
    return true;
  }
}

std::shared_ptr<ado::Connection> TQelSys::OpenADO(const std::string& text, std::int32_t timeout) {
  auto connection = std::make_shared<ado::Connection>();
  connection->SetCommandTimeout(3L * timeout);
  connection->SetConnectionTimeout(timeout);
  connection->Open(text, "", "", ado::adOptionUnspecified);
  return connection;
}

std::shared_ptr<ado::Connection> TQelSys::PerformDirectConnection(std::int32_t timeout) {
  DebugOut(Format("PerformDirectConnection %s", Redacted(connectionString_).c_str()));
  try {
    auto connection = OpenADO(connectionString_ + ";Application Name=TQelSys.Initialize(IQelConnection) 3", timeout);
    connection->Execute("select @@spid", nullptr, ado::adCmdText);
    return connection;
  } catch (...) {
    RaiseChained("PerformDirectConnection");
  }
}

HRESULT TQelSys::Initialize(const std::shared_ptr<IQelConnection2>& definition) {
  DebugOut(Format("TQelSys.Initialize(AsQelConnection Server:%s; DB:%s)", definition->GetServer().c_str(),
                  definition->GetDatabase().c_str()));
  connectionDefinition_.reset();
  if (connected_) return S_OK;
  if (definition->GetOverrideFlag()) {
    connectionString_ = definition->GetConnectionString();
    const std::int32_t timeout = definition->GetTimeout() < 1 ? kDefinitionTimeout : definition->GetTimeout();
    const HRESULT result = Initialize(PerformDirectConnection(timeout));
    if (result == S_OK) {
      connectionString_ = definition->GetConnectionString();
      connectionDefinition_ = definition;
      databaseName_ = definition->GetDatabase();
    }
    return result;
  }
  bool changed = false;
  if (definition->GetTimeout() < 1 || definition->GetTimeout() > kLongestTimeout) {
    definition->SetTimeout(kDefinitionTimeout);
    changed = true;
  }
  const std::int32_t timeout = definition->GetTimeout();
  const std::string own = definition->GetNetworkLibrary();
  const std::string candidates[] = {own, "DBMSSOCN", "DBNMPNTW", ""};
  std::shared_ptr<ado::Connection> opened;
  std::size_t working = 0;
  for (; working < std::size(candidates) && !opened; ++working) {
    definition->SetNetworkLibrary(candidates[working]);
    connectionString_ = definition->GetConnectionString();
    const std::string serverOnly = definition->GetServerConnectionString();
    definition->SetNetworkLibrary(own);
    try {
      opened = OpenADO(connectionString_ + ";Application Name=TQelSys.Initialize(IQelConnection) 1", timeout);
      break;
    } catch (...) {
      DebugOut(Format("TQelSys.Connect (Full) %s", CurrentExceptionMessage().c_str()));
    }
    bool serverAnswers = false;
    try {
      OpenADO(serverOnly + ";Application Name=TQelSys.Initialize(IQelConnection) 2", timeout);
      serverAnswers = true;
    } catch (...) {
      DebugOut(Format("TQelSys.Connect (Partial) %s", CurrentExceptionMessage().c_str()));
    }
    if (serverAnswers)
      RaiseFormat("Unable to connect to database \"%s\" on \"%s\".  Please validate Account information.",
                  definition->GetDatabase().c_str(), definition->GetServer().c_str());
  }
  if (!opened)
    RaiseFormat("Unable to connect to Server \"%s\".  Please validate Server and Authentication properties.",
                definition->GetServer().c_str());
  if (working != 0 || changed) {
    definition->SetNetworkLibrary(candidates[working]);
    definition->Save();  // a failure to save is ignored
  }
  const std::string used = connectionString_;
  const HRESULT result = Initialize(opened);
  if (result == S_OK) connectionDefinition_ = definition;
  connectionString_ = used;
  return result;
}

bool TQelSys::InitializeDefault() {
  try {
    std::shared_ptr<IQelConnections> definitions;
    if (!GetQelConnectionsObj(kDefaultProductKey, definitions)) return false;
    std::shared_ptr<IQelConnection2> definition;
    definitions->GetDefault(definition);
    if (!definition) return false;
    return Initialize(definition->GetConnectionString()) == 0;
  } catch (...) {
    return false;
  }
}

std::int32_t TQelSys::InitializeRemote(const std::string& first, const std::string& second, const std::string& third,
                                       std::int32_t number, const std::string& connectionPath) {
  DebugOut(Format("TQelSys.InitializeRemote %s;%s;%s; %d; ConnPath:%s;", first.c_str(), second.c_str(), third.c_str(),
                  number, connectionPath.c_str()));
  std::int32_t result = 1;
  try {
    if (connected_) Disconnect();
    complete_ = CreateQelComplete();
    if (complete_->GetConnectionObj()->ConnectRemote(first, second, third)) {
      connected_ = true;
      remote_ = true;
      databaseVersion_ = 1;
      result = 0;
    }
  } catch (...) {
    lastInitializeError_ = CurrentExceptionMessage();
    result = 1;
  }
  return result;
}

void TQelSys::GetComplete(std::shared_ptr<IQelComplete>& complete) {
  if (!complete_) {
    const std::string userName = userName_;
    if (connectionString_.empty()) throw Exception("Unable to reinstantiate QelComplete, no connection string");
    if (Initialize(connectionString_) != 0) throw Exception("Unable to reinitialize QelComplete via Initialize");
    if (userName.empty()) throw Exception("Unable to validate user on reinstantiate, no user name");
    RaiseNotBuilt("ValidateUser");
  }
  complete = complete_;
}

std::shared_ptr<IQelComplete> TQelSys::Complete() {
  std::shared_ptr<IQelComplete> complete;
  GetComplete(complete);
  return complete;
}

std::shared_ptr<IQelDBConnection> TQelSys::Connection() { return Complete()->GetConnectionObj(); }

void TQelSys::Disconnect() {
  DebugOut("WARNING!  TQelSys.Disconnect may cause unexpected behaviour.");
  if (complete_) {
    if (auto connection = complete_->GetConnectionObj()) connection->Disconnect();
  }
  userData_.reset();
  complete_.reset();
  connected_ = false;
  remote_ = false;
}

void TQelSys::CloseConnection() { Disconnect(); }
bool TQelSys::IsConnected() { return connected_; }

void TQelSys::SetConnectionString(const std::string& connectionString) {
  connectionString_ = connectionString;
  if (complete_) complete_->GetConnectionObj()->SetConnectionString(connectionString);
}

void TQelSys::SetComplete(const std::shared_ptr<IQelComplete>& complete) { complete_ = complete; }
std::shared_ptr<IQelComplete> TQelSys::GetCompleteDirect() { return complete_; }

std::string TQelSys::ExtractValue(const char* key, const char* alternative, std::string& target) {
  std::size_t at = connectionString_.find(key);
  std::size_t length = std::char_traits<char>::length(key);
  if (at == std::string::npos && alternative) {
    at = connectionString_.find(alternative);
    length = std::char_traits<char>::length(alternative);
  }
  if (at == std::string::npos) return {};
  const std::size_t begin = at + length;
  target = connectionString_.substr(begin, connectionString_.find(';', begin) - begin);
  return target;
}

void TQelSys::ExtractServerName(std::string& serverName) {
  serverName = ExtractValue("Data Source=", "Server=", serverName_);
}

void TQelSys::ExtractDatabaseName(std::string& databaseName) {
  databaseName = ExtractValue("Initial Catalog=", nullptr, databaseName_);
}

void TQelSys::GetServerName(std::string& serverName) { serverName = serverName_; }
void TQelSys::GetDatabaseName(std::string& databaseName) { databaseName = databaseName_; }
void TQelSys::GetConnectionString(std::string& connectionString) { connectionString = connectionString_; }
void TQelSys::GetConnectionStringText(std::string& connectionString) { connectionString = connectionString_; }
void TQelSys::GetConnectionDefinition(std::shared_ptr<IQelConnection2>& definition) {
  definition = connectionDefinition_;
}
void TQelSys::GetLastInitializeError(std::string& message) { message = lastInitializeError_; }
std::int32_t TQelSys::GetDatabaseVersion() { return databaseVersion_; }

std::int32_t TQelSys::GetConnectionStringW(char16_t* buffer, std::int32_t size) {
  if (!buffer) return 1;
  try {
    const std::u16string wide = Utf8ToUtf16(connectionString_);
    const std::size_t count = std::min<std::size_t>(wide.size(), size > 0 ? static_cast<std::size_t>(size - 1) : 0);
    std::copy_n(wide.begin(), count, buffer);
    if (size > 0) buffer[count] = u'\0';
    return 0;
  } catch (...) {
    return 1;
  }
}

bool TQelSys::Lock(std::int32_t timeoutMs) {
  const bool obtained = mutex_.Lock(timeoutMs);
  DebugOut(Format("TQelSys.Lock Lock %.8x %d %s", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&mutex_)),
                  timeoutMs, obtained ? "Yes" : "No"));
  return obtained;
}

void TQelSys::Unlock() {
  DebugOut(Format("TQelSys.Lock Unlock %.8x", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&mutex_))));
  if (!mutex_.Unlock()) DebugOut("TQelSys.Unlock:  ReleaseMutex failed");
}

// ---- Identity ----

void TQelSys::GetProductName(std::string& name) { name = "Korvane"; }

void TQelSys::GetProductVersion(std::string& version) {
  if (versionText_.empty()) versionText_ = BuildVersion();
  version = versionText_;
}

void TQelSys::GetProductTitle(std::string& title) {
  std::string name, version;
  GetProductName(name);
  GetProductVersion(version);
  title = name + " " + version;
}

void TQelSys::GetComputerName(std::string& computerName) { computerName = ComputerName(); }

bool TQelSys::GetHostedService() { return hostedService_; }
void TQelSys::SetHostedService(bool hosted) { hostedService_ = hosted; }
bool TQelSys::GetAuxiliaryFlag() { return auxiliaryFlag_; }
void TQelSys::SetAuxiliaryFlag(bool flag) { auxiliaryFlag_ = flag; }

void TQelSys::GetQelUserData(std::shared_ptr<IQelUserData>& userData) {
  userData.reset();
  RaiseNotBuilt("GetQelUserData");
}

}  // namespace korvane
