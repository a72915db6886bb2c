#include "settings/confstore_exports.h"

#include <optional>
#include <string_view>


#include "platform/ado/connection.h"
#include "platform/registry/registry.h"
#include "settings/cdata_registry.h"
#include "settings/multi_value.h"
#include "settings/multi_values.h"
#include "settings/ole_stream.h"
#include "settings/registry_structure.h"
#include "settings/shared_section.h"

namespace korvane {

namespace {

// The object as the interface iid names, when it is one of Interfaces and the
// object implements it; null otherwise.
template <typename... Interfaces>
std::shared_ptr<IInterface> AnswerAs(const std::shared_ptr<IInterface>& object, const Guid& iid) {
  std::shared_ptr<IInterface> answer;
  ((iid == Interfaces::IID && !answer ? void(answer = Supports<Interfaces>(object)) : void()), ...);
  return answer;
}

std::shared_ptr<IInterface> AnswerAsRegistry(const std::shared_ptr<IInterface>& registry, const Guid& iid) {
  return AnswerAs<IDataRegistry, IDataRegistry2, IDataRegistry3, IDataRegistry4, IDataRegistry5>(registry, iid);
}

std::shared_ptr<IInterface> AnswerAsBag(const std::shared_ptr<IInterface>& bag, const Guid& iid) {
  return AnswerAs<IDataRegistryMultiValue, IDataRegistryMultiValue2, IDataRegistryMultiValueObject,
                  IDataRegistryMultiValuePersist, ole::IPersistStream>(bag, iid);
}

}  // namespace

std::uint32_t GetRegistryDatabase3(const char* connectionString, const std::shared_ptr<IInterface>& connection,
                                   const Guid& iid, std::shared_ptr<IInterface>& object) {
  object.reset();
  try {
    std::shared_ptr<ado::Connection> adoConnection;
    if (connection) {
      adoConnection = Supports<ado::Connection>(connection);
      if (!adoConnection) return HDERR_INVALID_ARGUMENT;
    }
    const std::shared_ptr<IInterface> registry =
        CDataRegistry::Create(connectionString ? connectionString : "", std::move(adoConnection));
    auto answer = AnswerAsRegistry(registry, iid);
    if (!answer) return HDERR_INTERFACE_NOT_SUPPORTED;
    object = std::move(answer);
    return HDERR_SUCCESS;
  } catch (...) {
    return CurrentExceptionCode();
  }
}

std::uint32_t GetRegistryDatabase2(const char* connectionString, const Guid& iid, std::shared_ptr<IInterface>& object) {
  return GetRegistryDatabase3(connectionString, nullptr, iid, object);
}

std::uint32_t GetRegistryDatabase(const char* connectionString, std::shared_ptr<IDataRegistry>& registry) {
  registry.reset();
  std::shared_ptr<IInterface> object;
  const std::uint32_t code = GetRegistryDatabase3(connectionString, nullptr, IDataRegistry::IID, object);
  if (code == HDERR_SUCCESS) registry = Supports<IDataRegistry>(object);
  return code;
}

std::uint32_t GetRegistryStructure(const Guid& iid, std::shared_ptr<IInterface>& object) {
  object.reset();
  try {
    auto answer = AnswerAs<IDataRegistryStructure>(std::make_shared<CDataRegistryStructure>(), iid);
    if (!answer) return HDERR_INTERFACE_NOT_SUPPORTED;
    object = std::move(answer);
    return HDERR_SUCCESS;
  } catch (...) {
    return CurrentExceptionCode();
  }
}

std::uint32_t GetRegistryShared(const char* databaseName, const Guid& iid, std::shared_ptr<IInterface>& object) {
  object.reset();
  try {
    if (!databaseName) return HDERR_INVALID_ARGUMENT;
    if (iid != IDataRegistryShared::IID) return HDERR_INTERFACE_NOT_SUPPORTED;
    std::shared_ptr<IDataRegistryShared> shared;
    const std::uint32_t code = GetRegistryShared(std::string_view(databaseName), shared);
    if (code == HDERR_SUCCESS) object = std::move(shared);
    return code;
  } catch (...) {
    return CurrentExceptionCode();
  }
}

std::uint32_t GetRegistryMultiValue2(const void* buffer, std::uint32_t length, const Guid& iid,
                                     std::shared_ptr<IInterface>& object) {
  object.reset();
  try {
    std::shared_ptr<IDataRegistryMultiValue> bag;
    if (const std::uint32_t code = GetRegistryMultiValue(buffer, length, bag)) return code;
    auto answer = AnswerAsBag(bag, iid);
    if (!answer) return HDERR_INTERFACE_NOT_SUPPORTED;
    object = std::move(answer);
    return HDERR_SUCCESS;
  } catch (...) {
    return CurrentExceptionCode();
  }
}

std::uint32_t GetRegRegistryMultiValue(const win::RegistryKey& key, const char* subKey, const char* valueName,
                                       const Guid& iid, std::shared_ptr<IInterface>& object) {
  object.reset();
  try {
    std::optional<win::RegistryValue> value;
    try {
      std::optional<win::RegistryKey> opened;
      if (subKey) {
        opened = win::RegistryKey::Open(key.Scope(), key.Path() + "\\" + subKey, win::RegistryAccess::Read);
        if (!opened) return HDERR_REGISTRY_CALL;
      }
      value = (opened ? *opened : key).ReadValue(valueName ? valueName : "");
    } catch (const win::RegistryError&) {
      return HDERR_REGISTRY_CALL;
    }
    if (!value) return HDERR_REGISTRY_CALL;
    if (value->Type != win::RegistryValueType::Binary || value->Data.empty()) return HDERR_VALUE_NOT_FOUND;
    return GetRegistryMultiValue2(value->Data.data(), static_cast<std::uint32_t>(value->Data.size()), iid, object);
  } catch (...) {
    return CurrentExceptionCode();
  }
}

HRESULT RMVLoadFromStream(ole::IStream& stream, const Guid& iid, std::shared_ptr<IInterface>& object) {
  object.reset();
  try {
    std::shared_ptr<IDataRegistryMultiValue> bag;
    const HRESULT loaded = RMVLoadFromStream(stream, bag);
    if (Failed(loaded)) return loaded;
    auto answer = AnswerAsBag(bag, iid);
    if (!answer) return E_NOINTERFACE;
    object = std::move(answer);
    return S_OK;
  } catch (...) {
    return CurrentExceptionResult();
  }
}

}  // namespace korvane
