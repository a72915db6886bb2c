#include <set>
#include <utility>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/text/text.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_store.h"
#include "system/core/connection_password.h"
#include "system/core/qel_connection_intf.h"

namespace korvane {

IQelConnection2::~IQelConnection2() = default;
IQelConnections::~IQelConnections() = default;

namespace {

constexpr std::int32_t kRootNotChosen = -1;
constexpr std::int32_t kDefaultTimeout = 15;
constexpr const char* kDefaultName = "Default";

win::RegistryScope ScopeOf(std::int32_t root) {
  return root == 1 ? win::RegistryScope::LocalMachine : win::RegistryScope::CurrentUser;
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return std::string(text);
}

std::string ConnectionsKeyPath(const std::string& productKey) {
  return "SOFTWARE\\Tervash, Inc.\\" + productKey + "\\Connections";
}

// The text values of a definition's key, with their fields.
struct TextValue {
  const char* Name;
  std::string TQelConnectionRecord::*Member;
};
constexpr TextValue kTextValues[] = {
    {"Provider", &TQelConnectionRecord::Provider}, {"Network Library", &TQelConnectionRecord::NetworkLibrary},
    {"Login", &TQelConnectionRecord::Login},       {"Password", &TQelConnectionRecord::Password},
    {"Server", &TQelConnectionRecord::Server},     {"Database", &TQelConnectionRecord::Database},
    {"DSN", &TQelConnectionRecord::DSN},
};

class TQelConnection final : public IQelConnection2 {
 public:
  TQelConnection(std::string productKey, std::string name, std::int32_t root)
      : productKey_(std::move(productKey)), name_(std::move(name)), root_(root) {}

  std::string GetConnectionsKeyPath() override { return ConnectionsKeyPath(productKey_); }
  std::string GetKeyPath() override { return GetConnectionsKeyPath() + "\\" + name_; }

  void SetDefaults() override {
    record_ = {};
    record_.Provider = "sqloledb";
    record_.NetworkLibrary = "DBMSSOCN";
    record_.Server = CutConnectionText(DefaultConnectionServer());
    record_.Database = "Korvane";
    record_.DSN = "Korvane BSQL";
    record_.Timeout = kDefaultTimeout;
    BuildConnectionString(record_, TConnectionStringForm::Full);
  }

  bool Load() override {
    if (name_.empty()) return false;
    const auto key = win::RegistryKey::Open(ScopeOf(root_), GetKeyPath(), win::RegistryAccess::Read);
    if (!key) return false;
    for (const TextValue& value : kTextValues) {
      auto text = key->ReadString(value.Name);
      if (!text || text->empty()) continue;
      if (value.Member == &TQelConnectionRecord::Password) text = UnprotectPassword(ScopeOf(root_), *text);
      record_.*value.Member = CutConnectionText(*text);
    }
    record_.TrustedConnection = ReadFlag(*key, "Trusted Connection");
    record_.AppRole = ReadFlag(*key, "AppRole");
    record_.UseODBCDSN = ReadFlag(*key, "Use ODBC DSN");
    try {
      const auto timeout = key->ReadDWord("Timeout");
      record_.Timeout = timeout ? static_cast<std::int32_t>(*timeout) : kDefaultTimeout;
    } catch (const std::exception&) {
      record_.Timeout = kDefaultTimeout;
    }
    return true;
  }

  bool Save() override {
    try {
      const win::RegistryScope scope = ScopeOf(root_);
      std::vector<std::pair<std::string, win::RegistryValue>> values;
      for (const TextValue& value : kTextValues) {
        std::string text = record_.*value.Member;
        if (value.Member == &TQelConnectionRecord::Password) text = ProtectPassword(scope, text);
        values.emplace_back(value.Name, win::RegistryValue{win::RegistryValueType::String, std::move(text), 0});
      }
      auto flag = [](bool on) { return win::RegistryValue{win::RegistryValueType::DWord, {}, on ? 1u : 0u}; };
      values.emplace_back("Trusted Connection", flag(record_.TrustedConnection));
      values.emplace_back("AppRole", flag(record_.AppRole));
      values.emplace_back("Timeout", win::RegistryValue{win::RegistryValueType::DWord, {},
                                                        static_cast<std::uint32_t>(record_.Timeout)});
      values.emplace_back("Use ODBC DSN", flag(record_.UseODBCDSN));
      win::RegistryKey::Create(scope, GetKeyPath()).WriteValues(values);
      return true;
    } catch (...) {
      return false;
    }
  }

  bool DeleteKey(const std::string& name) override {
    return win::RegistryKey::Delete(ScopeOf(root_), GetConnectionsKeyPath() + "\\" + name);
  }

  std::string GetName() override { return name_; }

  void Rename(const std::string& newName) override {
    try {
      if (AsciiSameText(newName, name_) || !Load()) return;
      const std::string oldName = name_;
      name_ = newName;
      if (Save()) {
        DeleteKey(oldName);
      } else {
        name_ = oldName;
      }
    } catch (...) {
    }
  }

  std::string GetProvider() override { return record_.Provider; }
  void SetProvider(const std::string& value) override { record_.Provider = CutConnectionText(value); }
  std::string GetNetworkLibrary() override { return record_.NetworkLibrary; }
  void SetNetworkLibrary(const std::string& value) override { record_.NetworkLibrary = CutConnectionText(value); }
  std::string GetLogin() override { return record_.Login; }
  void SetLogin(const std::string& value) override { record_.Login = CutConnectionText(value); }
  std::string GetPassword() override { return record_.Password; }
  void SetPassword(const std::string& value) override { record_.Password = CutConnectionText(value); }
  std::string GetServer() override { return record_.Server; }
  void SetServer(const std::string& value) override { record_.Server = CutConnectionText(value); }
  std::string GetDatabase() override { return record_.Database; }
  void SetDatabase(const std::string& value) override { record_.Database = CutConnectionText(value); }
  std::string GetDSN() override { return record_.DSN; }
  void SetDSN(const std::string& value) override { record_.DSN = CutConnectionText(value); }

  std::string GetConnectionString() override {
    if (overrideFlag_) return overrideString_;
    return BuildConnectionString(record_, TConnectionStringForm::Full);
  }
  std::string GetServerConnectionString() override {
    return BuildConnectionString(record_, TConnectionStringForm::ServerOnly);
  }
  void SetConnectionString(const std::string& value) override {
    record_.ConnectionString = CutConnectionText(value, kConnectionStringMax);
  }
  bool GetTrustedConnection() override { return record_.TrustedConnection; }
  void SetTrustedConnection(bool value) override { record_.TrustedConnection = value; }
  bool GetUseODBCDSN() override { return record_.UseODBCDSN; }
  void SetUseODBCDSN(bool value) override { record_.UseODBCDSN = value; }

  void GetRecord(std::span<std::uint8_t, kConnectionRecordSize> record) override {
    const TQelConnectionRecordBytes bytes = EncodeConnectionRecord(record_);
    std::copy(bytes.begin(), bytes.end(), record.begin());
  }
  void SetRecord(std::span<const std::uint8_t, kConnectionRecordSize> record) override {
    record_ = DecodeConnectionRecord(record);
  }
  std::string GetConnectionStringNoNetworkLibrary() override {
    return BuildConnectionString(record_, TConnectionStringForm::NoNetworkLibrary);
  }

  bool GetAppRole() override { return record_.AppRole; }
  void SetAppRole(bool value) override { record_.AppRole = value; }
  std::int32_t GetTimeout() override { return record_.Timeout; }
  void SetTimeout(std::int32_t seconds) override { record_.Timeout = seconds; }
  bool GetKeepPooling() override { return record_.KeepPooling; }
  void SetKeepPooling(bool value) override { record_.KeepPooling = value; }
  void SetOverrideConnectionString(const std::string& value) override {
    overrideString_ = value;
    overrideFlag_ = true;
  }
  bool GetOverrideFlag() override { return overrideFlag_; }
  void SetOverrideFlag(bool value) override { overrideFlag_ = value; }
  HRESULT GetRegistryRoot() override { return root_ == 0 || root_ == 1 ? root_ : E_FAIL; }

  void SetRoot(std::int32_t root) { root_ = root; }

 private:
  static bool ReadFlag(const win::RegistryKey& key, const char* name) {
    try {
      const auto value = key.ReadDWord(name);
      return value && *value != 0;
    } catch (const std::exception&) {
      return false;
    }
  }

  std::string productKey_;
  std::string name_;
  std::int32_t root_;
  TQelConnectionRecord record_;
  bool overrideFlag_ = false;
  std::string overrideString_;
};

// Creation form 1: the current user's root, then the machine's, then the defaults.
std::shared_ptr<TQelConnection> FindDefinition(std::string productKey, std::string name) {
  if (productKey.empty()) productKey = kDefaultProductKey;
  if (name.empty()) name = kDefaultName;
  auto definition = std::make_shared<TQelConnection>(std::move(productKey), std::move(name), 0);
  if (definition->Load()) return definition;
  definition->SetRoot(1);
  if (!definition->Load()) definition->SetDefaults();
  return definition;
}

// Creation form 2: only the given root, else the defaults.
std::shared_ptr<TQelConnection> RootDefinition(std::string productKey, std::string name, std::int32_t root) {
  if (productKey.empty()) productKey = kDefaultProductKey;
  if (name.empty()) name = kDefaultName;
  auto definition = std::make_shared<TQelConnection>(std::move(productKey), std::move(name), root);
  if (!definition->Load()) definition->SetDefaults();
  return definition;
}

class TQelConnections final : public TQelSimpleList, public IQelConnections {
 public:
  explicit TQelConnections(std::string productKey) : productKey_(std::move(productKey)) {}

  bool GetNames(std::vector<std::string>* names) override {
    if (!names) return false;
    names->clear();
    for (std::int32_t i = 0; i < Count(); ++i) names->push_back(Definition(i)->GetName());
    return true;
  }

  bool Refresh() override {
    Clear();
    std::set<std::string> seen;
    LoadRoot(0, seen);
    LoadRoot(1, seen);
    return true;
  }

  void AddConnection(const TQelConnectionRecordBytes* record, const std::string& name,
                     std::shared_ptr<IQelConnection2>& definition) override {
    auto made = FindDefinition(productKey_, name);
    if (record) {
      made->SetRecord(*record);
      made->Save();
    }
    Add(made);
    definition = made;
  }

  bool DeleteConnection(const std::string& name) override {
    for (std::int32_t i = 0; i < Count(); ++i) {
      auto definition = Definition(i);
      if (!AsciiSameText(definition->GetName(), name)) continue;
      if (!definition->DeleteKey(definition->GetName())) return false;
      Delete(i);
      return true;
    }
    return false;
  }

  void FindConnection(const std::string& name, std::shared_ptr<IQelConnection2>& definition) override {
    const std::int32_t index = IndexOf(name);
    definition = index >= 0 ? Definition(index) : nullptr;
  }

  bool HasDefault() override { return IndexOfDefault() >= 0; }
  void GetDefault(std::shared_ptr<IQelConnection2>& definition) override {
    definition.reset();
    if (HasDefault()) FindConnection(kDefaultName, definition);
  }
  std::int32_t IndexOfDefault() override { return IndexOf(kDefaultName); }

  bool LoadCurrentUser() override {
    Clear();
    std::set<std::string> seen;
    LoadRoot(0, seen);
    return true;
  }
  bool LoadLocalMachine() override {
    Clear();
    std::set<std::string> seen;
    LoadRoot(1, seen);
    return true;
  }

  std::int32_t IndexOf(const std::string& name) override {
    for (std::int32_t i = 0; i < Count(); ++i)
      if (AsciiSameText(Trimmed(Definition(i)->GetName()), name)) return i;
    return -1;
  }

 private:
  std::shared_ptr<IQelConnection2> Definition(std::int32_t index) {
    return Supports<IQelConnection2>(GetItem(index));
  }

  void LoadRoot(std::int32_t root, std::set<std::string>& seen) {
    const auto key = win::RegistryKey::Open(ScopeOf(root), ConnectionsKeyPath(productKey_), win::RegistryAccess::Read);
    if (!key) return;
    for (const std::string& name : key->SubKeyNames()) {
      if (seen.insert(AsciiLowerCase(name)).second) {
        Add(RootDefinition(productKey_, name, root));
      } else if (root == 1 && AsciiSameText(name, kDefaultName)) {
        CompleteUserDefault(name);
      }
    }
  }

  // The user's "Default" takes an empty server or database from the machine's.
  void CompleteUserDefault(const std::string& name) {
    std::shared_ptr<IQelConnection2> user;
    FindConnection(kDefaultName, user);
    if (!user) return;
    const auto machine = RootDefinition(productKey_, name, 1);
    bool copied = false;
    if (Trimmed(user->GetDatabase()).empty() && !Trimmed(machine->GetDatabase()).empty()) {
      user->SetDatabase(machine->GetDatabase());
      copied = true;
    }
    if (Trimmed(user->GetServer()).empty() && !Trimmed(machine->GetServer()).empty()) {
      user->SetServer(machine->GetServer());
      copied = true;
    }
    if (copied) user->Save();
  }

  std::string productKey_;
};

}  // namespace

std::string DefaultConnectionServer() { return win::KorvaneHome() + "/databases"; }

bool GetQelConnectionObj(const std::string& productKey, const std::string& name,
                         std::shared_ptr<IQelConnection2>& definition) {
  definition.reset();
  try {
    definition = FindDefinition(productKey, name);
    return true;
  } catch (...) {
    return false;
  }
}

bool GetQelConnectionObj2(const std::string& productKey, const std::string& name, std::int32_t root,
                          std::shared_ptr<IQelConnection2>& definition) {
  definition.reset();
  try {
    definition = RootDefinition(productKey, name, root);
    return true;
  } catch (...) {
    return false;
  }
}

bool GetQelConnectionObj3(const std::string& productKey, const std::string& name, std::int32_t root,
                          std::shared_ptr<IQelConnection2>& definition) {
  definition.reset();
  try {
    auto made = std::make_shared<TQelConnection>(productKey, name, root);
    if (!made->Load())
      RaiseFormat("Connection %s not present for type %d on %s", name.c_str(), root, productKey.c_str());
    definition = std::move(made);
    return true;
  } catch (...) {
    RaiseFormat("GetQelConnectionObj3 [%s,%s,%d,%s]", productKey.c_str(), name.c_str(), root,
                CurrentExceptionMessage().c_str());
  }
}

bool MakeQelConnectionObj(const std::string& productKey, const std::string& name, std::int32_t root,
                          std::shared_ptr<IQelConnection2>& definition) {
  definition.reset();
  try {
    definition = std::make_shared<TQelConnection>(productKey, name, root);
    return true;
  } catch (...) {
    RaiseFormat("GetQelConnectionObj4 [%s,%s,%d,%s]", productKey.c_str(), name.c_str(), root,
                CurrentExceptionMessage().c_str());
  }
}

bool GetQelConnectionsObj(const std::string& productKey, std::shared_ptr<IQelConnections>& list) {
  list.reset();
  try {
    auto made = std::make_shared<TQelConnections>(productKey);
    made->Refresh();
    list = std::move(made);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace korvane
