#pragma once
// The factories of the settings store that other modules look up by name in
// Confstore. Each clears its out-argument first, never throws, and answers 0
// or a settings-store code (HDERR_...); the out-argument is set only on 0.
// An interface is asked for by identifier; the caller narrows the answer
// with Supports<T>.
#include <cstdint>
#include <memory>

#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/hresult.h"
#include "foundation/core/interface.h"
#include "settings/registry_errors.h"

namespace korvane {

class IDataRegistry;
namespace win {
class RegistryKey;
}
namespace ado {
class Connection;
}
namespace ole {
class IStream;
}

extern "C" {

/// A data registry over connection when given (it must be an ado::Connection,
/// else 18; the registry never closes it), else over a new connection opened
/// with connectionString (null reads as empty). Answered as iid, one of
/// IDataRegistry .. IDataRegistry5 (another: 21). A connection that cannot be
/// opened: HDERR_DATABASE; out of memory 4; anything else 5.
KORVANE_API std::uint32_t GetRegistryDatabase3(const char* connectionString,
                                               const std::shared_ptr<IInterface>& connection, const Guid& iid,
                                               std::shared_ptr<IInterface>& object);
/// GetRegistryDatabase3 without a connection.
KORVANE_API std::uint32_t GetRegistryDatabase2(const char* connectionString, const Guid& iid,
                                               std::shared_ptr<IInterface>& object);
/// GetRegistryDatabase3 without a connection, as IDataRegistry.
KORVANE_API std::uint32_t GetRegistryDatabase(const char* connectionString, std::shared_ptr<IDataRegistry>& registry);

/// A new, empty structure description as iid (IDataRegistryStructure; another: 21).
KORVANE_API std::uint32_t GetRegistryStructure(const Guid& iid, std::shared_ptr<IInterface>& object);

/// GetRegistryShared of the shared sections, by identifier: a null name 18,
/// an identifier the shared database does not answer 21 before anything is made.
KORVANE_API std::uint32_t GetRegistryShared(const char* databaseName, const Guid& iid,
                                            std::shared_ptr<IInterface>& object);

/// GetRegistryMultiValue answered as iid (a bag interface; another: 21).
KORVANE_API std::uint32_t GetRegistryMultiValue2(const void* buffer, std::uint32_t length, const Guid& iid,
                                                 std::shared_ptr<IInterface>& object);

/// RMVLoadFromStream answered as iid (another: E_NOINTERFACE).
KORVANE_API HRESULT RMVLoadFromStream(ole::IStream& stream, const Guid& iid, std::shared_ptr<IInterface>& object);

}  // extern "C"

/// The bag kept as a binary value of the registry stand-in: valueName of the
/// sub-key subKey of key (opened for reading; null: the key itself), read with
/// GetRegistryMultiValue2 as iid. A value of another type, or an empty one, 13;
/// a missing sub-key or value, or a registry file that cannot be read,
/// HDERR_REGISTRY_CALL (25). Out of memory 4, anything else 5.
KORVANE_API std::uint32_t GetRegRegistryMultiValue(const win::RegistryKey& key, const char* subKey,
                                                   const char* valueName, const Guid& iid,
                                                   std::shared_ptr<IInterface>& object);

/// The registry of one thread, over that thread's open connection: how the
/// database core's per-thread holder makes it, so that settings work shares
/// the connection's transactions. T is IDataRegistry .. IDataRegistry5.
/// Answers 0, or a code of GetRegistryDatabase3 with out empty.
template <typename T>
std::uint32_t GetRegistryDatabase3(const std::shared_ptr<ado::Connection>& connection, std::shared_ptr<T>& out) {
  out.reset();
  std::shared_ptr<IInterface> object;
  if (const std::uint32_t code =
          GetRegistryDatabase3(nullptr, std::static_pointer_cast<IInterface>(connection), T::IID, object))
    return code;
  out = Supports<T>(object);
  return out ? HDERR_SUCCESS : HDERR_INTERFACE_NOT_SUPPORTED;
}

}  // namespace korvane
