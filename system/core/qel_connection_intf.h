#pragma once
// Named database-connection definitions kept in the registry, and their list.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "database/connection_definition_intf.h"
#include "foundation/collections/qel_lists.h"
#include "foundation/core/hresult.h"
#include "system/core/connection_record.h"

namespace korvane {

/// The whole method table of a definition (the definition's second identity);
/// the database core reads only the two operations of IQelConnection.
class KORVANE_API IQelConnection2 : public virtual IQelConnection {
 public:
  static constexpr Guid IID = Guid::Parse("{F27E4253-4C88-4366-AC3F-42E035CC35C6}");
  ~IQelConnection2() override;

  virtual std::string GetConnectionsKeyPath() = 0;
  virtual std::string GetKeyPath() = 0;
  virtual void SetDefaults() = 0;
  virtual bool Load() = 0;
  virtual bool Save() = 0;
  virtual bool DeleteKey(const std::string& name) = 0;
  virtual std::string GetName() = 0;
  virtual void Rename(const std::string& newName) = 0;
  virtual std::string GetProvider() = 0;
  virtual void SetProvider(const std::string& value) = 0;
  virtual std::string GetNetworkLibrary() = 0;
  virtual void SetNetworkLibrary(const std::string& value) = 0;
  virtual std::string GetLogin() = 0;
  virtual void SetLogin(const std::string& value) = 0;
  virtual std::string GetPassword() = 0;
  virtual void SetPassword(const std::string& value) = 0;
  virtual std::string GetServer() = 0;
  virtual void SetServer(const std::string& value) = 0;
  virtual std::string GetDatabase() = 0;
  virtual void SetDatabase(const std::string& value) = 0;
  virtual std::string GetDSN() = 0;
  virtual void SetDSN(const std::string& value) = 0;
  // GetConnectionString: IQelConnection.
  virtual std::string GetServerConnectionString() = 0;
  virtual void SetConnectionString(const std::string& value) = 0;
  virtual bool GetTrustedConnection() = 0;
  virtual void SetTrustedConnection(bool value) = 0;
  virtual bool GetUseODBCDSN() = 0;
  virtual void SetUseODBCDSN(bool value) = 0;
  virtual void GetRecord(std::span<std::uint8_t, kConnectionRecordSize> record) = 0;
  virtual void SetRecord(std::span<const std::uint8_t, kConnectionRecordSize> record) = 0;
  virtual std::string GetConnectionStringNoNetworkLibrary() = 0;
  virtual bool GetAppRole() = 0;
  virtual void SetAppRole(bool value) = 0;
  // GetTimeout: IQelConnection.
  virtual void SetTimeout(std::int32_t seconds) = 0;
  virtual bool GetKeepPooling() = 0;
  virtual void SetKeepPooling(bool value) = 0;
  virtual void SetOverrideConnectionString(const std::string& value) = 0;
  virtual bool GetOverrideFlag() = 0;
  virtual void SetOverrideFlag(bool value) = 0;
  /// 0 the current user's root, 1 the machine's, E_FAIL when none is chosen.
  virtual HRESULT GetRegistryRoot() = 0;
};

/// The definitions of one product key; the list methods come first.
class KORVANE_API IQelConnections : public virtual IQelSimpleList {
 public:
  static constexpr Guid IID = Guid::Parse("{47701B2E-76E8-4871-8D8C-92A0496BDD1D}");
  ~IQelConnections() override;

  /// False for no list; otherwise the names in list order.
  virtual bool GetNames(std::vector<std::string>* names) = 0;
  virtual bool Refresh() = 0;
  virtual void AddConnection(const TQelConnectionRecordBytes* record, const std::string& name,
                             std::shared_ptr<IQelConnection2>& definition) = 0;
  virtual bool DeleteConnection(const std::string& name) = 0;
  virtual void FindConnection(const std::string& name, std::shared_ptr<IQelConnection2>& definition) = 0;
  virtual bool HasDefault() = 0;
  virtual void GetDefault(std::shared_ptr<IQelConnection2>& definition) = 0;
  virtual std::int32_t IndexOfDefault() = 0;
  virtual bool LoadCurrentUser() = 0;
  virtual bool LoadLocalMachine() = 0;
  virtual std::int32_t IndexOf(const std::string& name) = 0;
};

/// The product key of the system's own definitions.
inline constexpr const char* kDefaultProductKey = "Korvane\\1.0";

KORVANE_API bool GetQelConnectionObj(const std::string& productKey, const std::string& name,
                                     std::shared_ptr<IQelConnection2>& definition);
KORVANE_API bool GetQelConnectionObj2(const std::string& productKey, const std::string& name, std::int32_t root,
                                      std::shared_ptr<IQelConnection2>& definition);
/// Raises "GetQelConnectionObj3 [key,name,root,message]" when the definition is missing.
KORVANE_API bool GetQelConnectionObj3(const std::string& productKey, const std::string& name, std::int32_t root,
                                      std::shared_ptr<IQelConnection2>& definition);
/// A blank definition, not read from the registry.
KORVANE_API bool MakeQelConnectionObj(const std::string& productKey, const std::string& name, std::int32_t root,
                                      std::shared_ptr<IQelConnection2>& definition);
KORVANE_API bool GetQelConnectionsObj(const std::string& productKey, std::shared_ptr<IQelConnections>& list);

/// The server of a new definition: the site's database directory in KORVANE_HOME.
KORVANE_API std::string DefaultConnectionServer();

}  // namespace korvane
