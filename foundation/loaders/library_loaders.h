#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/core/guid.h"
#include "foundation/core/interface.h"

namespace korvane {

class IQelSys;
class IDataRegistry;
class IQelSysServices;
class IQelEmployeeData;
class IQelDBExec;
class ITaskInterfaceEntry;

/// One export of a library bound by name on first use. The first Get loads the
/// library (DynamicLibrary::Load) and looks the entry up; the outcome, the entry
/// point or the failure, is kept for the life of the process: a failed bind is
/// never tried again, and the library is never unloaded. Concurrent first calls
/// bind once.
class KORVANE_API NameBoundEntry {
 public:
  NameBoundEntry(std::string library, std::string entry);
  NameBoundEntry(const NameBoundEntry&) = delete;
  NameBoundEntry& operator=(const NameBoundEntry&) = delete;

  /// The entry point, or null when the library or the entry is missing. Never throws.
  void* Get() noexcept;

 private:
  std::once_flag once_;
  std::string library_;
  std::string entry_;
  void* address_ = nullptr;
};

/// A NameBoundEntry typed by the factory's signature.
template <typename Fn>
class NameBoundFactory {
 public:
  NameBoundFactory(std::string library, std::string entry) : entry_(std::move(library), std::move(entry)) {}
  Fn* Get() noexcept { return reinterpret_cast<Fn*>(entry_.Get()); }

 private:
  NameBoundEntry entry_;
};

// Factories of the system's own libraries, bound by name. Each clears the out
// argument; when its library or entry is missing it answers false, now and on
// every later call, without loading again. Otherwise it answers what the
// library's factory answers; an exception the factory raises reaches the caller.

/// Export "GetQelEmployeeDataObj" of QelEmp.
using GetQelEmployeeDataObjFn = bool(const std::string& key, const std::shared_ptr<IQelSys>& system,
                                     const std::shared_ptr<IInterface>& other,
                                     std::shared_ptr<IQelEmployeeData>& object);
/// The employee data object for a key ("*" or empty for none).
KORVANE_API bool GetQelEmployeeDataObj(const std::string& key, const std::shared_ptr<IQelSys>& system,
                                       const std::shared_ptr<IInterface>& other,
                                       std::shared_ptr<IQelEmployeeData>& object);

/// Export "GetQelDBExecObj" of QelDBExe.
using GetQelDBExecObjFn = bool(const std::shared_ptr<IQelSys>& system, std::shared_ptr<IQelDBExec>& object);
/// The executor object for a system object.
KORVANE_API bool GetQelDBExecObj(const std::shared_ptr<IQelSys>& system, std::shared_ptr<IQelDBExec>& object);

/// A process object of the outside processes library QelProcs.
class KORVANE_API IQelProcess : public IInterface {
 public:
  ~IQelProcess() override;
  /// Loads the process's definition kept under id; the process list asks
  /// with flags 0x11.
  virtual bool LoadDefinition(const Guid& id, std::uint32_t flags) = 0;
  /// The permission bits a user with these rights has on the process.
  virtual std::uint32_t GetPermissions(std::uint32_t userRights) = 0;
};

/// Process objects in the order they were listed.
using TPROCESSARRAY = std::vector<std::shared_ptr<IQelProcess>>;

/// Export "GetProcessInterface" of QelProcs.
using GetProcessInterfaceFn = void(std::shared_ptr<IQelProcess>& process, const std::shared_ptr<IDataRegistry>& registry,
                                   const std::shared_ptr<IQelSys>& system);

/// Creates one process object of the outside processes library. The library
/// is loaded while none is held; a library without the entry is unloaded
/// again. With no library the process stays empty, and the next call tries to
/// load again.
KORVANE_API void BindProcessInterface(std::shared_ptr<IQelProcess>& process,
                                      const std::shared_ptr<IDataRegistry>& registry,
                                      const std::shared_ptr<IQelSys>& system);

/// The processes defined under "Korvane\System\Processes" of the settings store
/// (one sub-key per process, named by its GUID) that the current user has all
/// the required permission bits on, in enumeration order. False with an empty
/// list when the key cannot be opened or system is null.
KORVANE_API bool ListSystemProcesses(const std::shared_ptr<IQelSysServices>& system, TPROCESSARRAY& processes,
                                     std::uint32_t required);

/// Export "GetTaskInterfaceEntry" of the outside tasks library QelTasks. task
/// is the caller's task item, handed through.
using GetTaskInterfaceEntryFn = void(std::shared_ptr<ITaskInterfaceEntry>& entry, const std::shared_ptr<IInterface>& task,
                                     const std::shared_ptr<IDataRegistry>& registry,
                                     const std::shared_ptr<IQelSys>& system);

/// Binds the six entries of the tasks library; true once bound. On failure
/// nothing stays loaded, the system error text goes to the event log (when a
/// system is given) and an Exception is raised: "1 " followed by the text when
/// the library cannot be loaded, "3 " followed by it when an entry is missing.
/// The next call tries again.
KORVANE_API bool BindTaskLibrary(IQelSysServices* system);

/// Clears entry, binds the tasks library (raising as BindTaskLibrary does) and
/// asks it for the entry of the task.
KORVANE_API void TaskLibraryGetEntry(std::shared_ptr<ITaskInterfaceEntry>& entry,
                                     const std::shared_ptr<IInterface>& task,
                                     const std::shared_ptr<IDataRegistry>& registry,
                                     const std::shared_ptr<IQelSysServices>& system);

/// One action for transactions from restricted addresses.
struct TQelZanAddressRestrTransOptionsRec {
  std::int32_t value;
  const char* text;
};
/// Take No Action, Accept Transaction, Remove Transaction.
KORVANE_API extern const TQelZanAddressRestrTransOptionsRec QelZanAddressRestrTransOptions[3];

}  // namespace korvane
