#pragma once
// The hosted service's administration library, bound by name at run time:
// "HostAdmin.dll" is libHostAdmin.so, found along the library search path
// (never in the current directory). Everything works without it.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/core/api.h"
#include "foundation/core/interface.h"

namespace korvane {

/// What the library hands out through _GetHostAdminExports.
class KORVANE_API HostAdminExports : public virtual IInterface {
 public:
  ~HostAdminExports() override;
  /// Changes a client account's password: 0 done, 1 refused, 2 unknown SID.
  virtual std::int32_t ModifyClientAccount(const std::string& sid, const std::string& friendlyName,
                                           const std::string& password) = 0;
};

/// The library's entries.
using HostAdminGetVersionFn = std::int32_t();
using HostAdminGetExportsFn = void(std::shared_ptr<HostAdminExports>& exports);

/// Whether the library loads (it stays loaded).
KORVANE_API bool HostAdminAvailable();
/// The library's GetVersion, 0 when it cannot be loaded or has no GetVersion.
KORVANE_API std::int32_t GetHostAdminVersion();
/// The exports, or none when the library cannot be used. The binding is tried
/// once per process (one load): a missing library answers none; one whose
/// version is not 1 raises "HostAdmin.DLL version is incorrect..." on that
/// first try, and every later call of a failed binding answers none.
KORVANE_API void GetHostAdminExports(std::shared_ptr<HostAdminExports>& exports);

/// Forgets the binding so that the next call tries again (tests only).
KORVANE_API void ResetHostAdminBindingForTests();

}  // namespace korvane
