#include "foundation/loaders/library_loaders.h"

#include <array>

#include "foundation/loaders/dynamic_library.h"
#include "foundation/core/exception.h"
#include "foundation/loaders/qelsys_services.h"

namespace korvane {

IQelSysServices::~IQelSysServices() = default;
IQelProcess::~IQelProcess() = default;

const TQelZanAddressRestrTransOptionsRec QelZanAddressRestrTransOptions[3] = {
    {0, "Take No Action"},
    {1, "Accept Transaction"},
    {2, "Remove Transaction"},
};

namespace {

constexpr std::uint32_t kProcessLoadFlags = 0x11;
constexpr const char* kProcessesKeyPath = "Korvane\\System\\Processes";

constexpr std::array<const char*, 6> kTaskEntryNames = {
    "GetTaskInterfaceID",         "GetTaskInterfaceEntry", "CreateTaskInterface", "CreateTaskInterfaceEx",
    "CreateGenericTaskInterface", "PromptForTask"};
constexpr std::size_t kGetTaskInterfaceEntry = 1;

// The outside libraries stay loaded until the process ends: objects they made
// may be held by statics that are destroyed after ours, so these states are
// never destroyed.
struct ProcessLibrary {
  std::mutex mutex;
  DynamicLibrary library;
  GetProcessInterfaceFn* entry = nullptr;
};

ProcessLibrary& Processes() {
  static auto* state = new ProcessLibrary;
  return *state;
}

struct TaskLibrary {
  std::mutex mutex;
  DynamicLibrary library;
  std::array<void*, kTaskEntryNames.size()> entries{};
};

TaskLibrary& Tasks() {
  static auto* state = new TaskLibrary;
  return *state;
}

void ReportTaskLibraryFailure(IQelSysServices* system, const std::string& text) {
  if (system == nullptr) return;
  try {
    system->AddEvent(2, 0, text, 0, 0, 0);
  } catch (...) {
    // The bind failure is what the caller must see, not a failing event log.
  }
}

class KeyCloser {
 public:
  KeyCloser(IQelSysServices& system, std::int32_t key) : system_(system), key_(key) {}
  ~KeyCloser() {
    try {
      system_.CloseKey(key_);
    } catch (...) {
    }
  }
  KeyCloser(const KeyCloser&) = delete;
  KeyCloser& operator=(const KeyCloser&) = delete;

 private:
  IQelSysServices& system_;
  std::int32_t key_;
};

}  // namespace

NameBoundEntry::NameBoundEntry(std::string library, std::string entry)
    : library_(std::move(library)), entry_(std::move(entry)) {}

void* NameBoundEntry::Get() noexcept {
  try {
    std::call_once(once_, [this] {
      try {
        DynamicLibrary library = DynamicLibrary::Load(library_);
        if (!library) return;
        address_ = library.Symbol(entry_.c_str());
        // Never unloaded: the entry, and every object it makes, must stay valid.
        library.KeepLoaded();
      } catch (...) {
        address_ = nullptr;  // a failed bind is remembered like a missing library
      }
    });
  } catch (...) {
    return nullptr;
  }
  return address_;
}

bool GetQelEmployeeDataObj(const std::string& key, const std::shared_ptr<IQelSys>& system,
                           const std::shared_ptr<IInterface>& other, std::shared_ptr<IQelEmployeeData>& object) {
  static NameBoundFactory<GetQelEmployeeDataObjFn> factory("QelEmp", "GetQelEmployeeDataObj");
  object.reset();
  GetQelEmployeeDataObjFn* entry = factory.Get();
  if (entry == nullptr) return false;
  return entry(key, system, other, object);
}

bool GetQelDBExecObj(const std::shared_ptr<IQelSys>& system, std::shared_ptr<IQelDBExec>& object) {
  static NameBoundFactory<GetQelDBExecObjFn> factory("QelDBExe", "GetQelDBExecObj");
  object.reset();
  GetQelDBExecObjFn* entry = factory.Get();
  if (entry == nullptr) return false;
  return entry(system, object);
}

void BindProcessInterface(std::shared_ptr<IQelProcess>& process, const std::shared_ptr<IDataRegistry>& registry,
                          const std::shared_ptr<IQelSys>& system) {
  process.reset();
  GetProcessInterfaceFn* entry = nullptr;
  {
    ProcessLibrary& state = Processes();
    std::lock_guard<std::mutex> guard(state.mutex);
    if (!state.library) {
      state.entry = nullptr;
      state.library = LoadLibraryNoErrorBox(u"QelProcs", nullptr, 0);
      if (state.library) {
        state.entry = state.library.Entry<GetProcessInterfaceFn>("GetProcessInterface");
        if (state.entry == nullptr) state.library.Close();
      }
    }
    entry = state.entry;
  }
  if (entry != nullptr) entry(process, registry, system);
}

bool ListSystemProcesses(const std::shared_ptr<IQelSysServices>& system, TPROCESSARRAY& processes,
                         std::uint32_t required) {
  processes.clear();
  if (!system) return false;
  const std::shared_ptr<IDataRegistry> registry = system->GetDataRegistry();
  const std::int32_t key = system->OpenKey(0, kProcessesKeyPath);
  if (key == -1) return false;
  KeyCloser closer(*system, key);

  std::vector<std::string> names;
  if (!system->EnumKeys(key, names) || names.empty()) return true;
  const std::shared_ptr<IQelSys> qelSys = system->GetSystem();
  const std::uint32_t rights = system->GetQelUserRights();
  for (const auto& name : names) {
    const auto id = Guid::TryParse(name);
    if (!id) continue;
    std::shared_ptr<IQelProcess> process;
    BindProcessInterface(process, registry, qelSys);
    if (!process || !process->LoadDefinition(*id, kProcessLoadFlags)) continue;
    if ((process->GetPermissions(rights) & required) == required) processes.push_back(std::move(process));
  }
  return true;
}

bool BindTaskLibrary(IQelSysServices* system) {
  TaskLibrary& state = Tasks();
  std::string failure;
  {
    std::lock_guard<std::mutex> guard(state.mutex);
    if (state.library) return true;
    DynamicLibrary library = LoadLibraryNoErrorBox(u"QelTasks", nullptr, 0);
    if (!library) {
      failure = "1 " + LastLibraryError().text;
    } else {
      std::array<void*, kTaskEntryNames.size()> entries{};
      for (std::size_t i = 0; i < entries.size() && failure.empty(); ++i) {
        entries[i] = library.Symbol(kTaskEntryNames[i]);
        if (entries[i] == nullptr) failure = "3 " + LastLibraryError().text;
      }
      if (failure.empty()) {
        state.library = std::move(library);
        state.entries = entries;
        return true;
      }
      library.Close();
    }
  }
  ReportTaskLibraryFailure(system, failure.substr(2));
  throw Exception(failure);
}

void TaskLibraryGetEntry(std::shared_ptr<ITaskInterfaceEntry>& entry, const std::shared_ptr<IInterface>& task,
                         const std::shared_ptr<IDataRegistry>& registry,
                         const std::shared_ptr<IQelSysServices>& system) {
  entry.reset();
  BindTaskLibrary(system.get());
  void* address;
  {
    TaskLibrary& state = Tasks();
    std::lock_guard<std::mutex> guard(state.mutex);
    address = state.entries[kGetTaskInterfaceEntry];
  }
  auto* getEntry = reinterpret_cast<GetTaskInterfaceEntryFn*>(address);
  getEntry(entry, task, registry, system ? system->GetSystem() : nullptr);
}

}  // namespace korvane
