#include "system/core/host_admin.h"

#include <exception>
#include <mutex>
#include <vector>

#include "foundation/core/exception.h"
#include "foundation/core/trace.h"
#include "foundation/loaders/dynamic_library.h"

namespace korvane {

HostAdminExports::~HostAdminExports() = default;

namespace {

constexpr const char* kLibrary = "HostAdmin.dll";
constexpr std::int32_t kExpectedVersion = 1;

// The binding, made once per process under the once-flag: the library (kept
// loaded for good) and its entry, or nothing when the binding failed.
struct Binding {
  std::once_flag Once;
  DynamicLibrary Library;
  HostAdminGetExportsFn* GetExports = nullptr;
};

Binding* binding = new Binding;  // outlives the objects the library hands out

// A library that cannot be loaded leaves the binding failed without a word;
// one that loads must answer version 1.
void Bind(Binding& state) {
  DynamicLibrary library = DynamicLibrary::Load(kLibrary);
  if (!library) {
    DebugOut("HostAdmin.dll not found");
    return;
  }
  DebugOut("HostAdmin.dll found");
  auto* getVersion = library.Entry<HostAdminGetVersionFn>("GetVersion");
  const std::int32_t version = getVersion ? getVersion() : 0;
  if (version != kExpectedVersion)
    RaiseFormat("HostAdmin.DLL version is incorrect.  Expecting GetVersion value of %d, but got %d", kExpectedVersion,
                version);
  state.GetExports = library.Entry<HostAdminGetExportsFn>("_GetHostAdminExports");
  state.Library = std::move(library);
}

}  // namespace

bool HostAdminAvailable() {
  DynamicLibrary library = DynamicLibrary::Load(kLibrary);
  if (!library) return false;
  library.KeepLoaded();
  return true;
}

std::int32_t GetHostAdminVersion() {
  DynamicLibrary library = DynamicLibrary::Load(kLibrary);
  if (!library) {
    DebugOut("HostAdmin.dll not found");
    return 0;
  }
  DebugOut("HostAdmin.dll found");
  auto* getVersion = library.Entry<HostAdminGetVersionFn>("GetVersion");
  return getVersion ? getVersion() : 0;
}

void GetHostAdminExports(std::shared_ptr<HostAdminExports>& exports) {
  exports.reset();
  Binding& state = *binding;
  // The call that makes the binding raises its failure; the binding stays
  // failed for every later call.
  std::exception_ptr failure;
  std::call_once(state.Once, [&] {
    try {
      Bind(state);
    } catch (...) {
      failure = std::current_exception();
    }
  });
  if (failure) std::rethrow_exception(failure);
  // A library without _GetHostAdminExports is never called through a null entry.
  if (state.GetExports) state.GetExports(exports);
}

void ResetHostAdminBindingForTests() {
  static std::vector<Binding*> earlier;  // their libraries stay loaded
  earlier.push_back(binding);
  binding = new Binding;
}

}  // namespace korvane
