#include "foundation/loaders/dynamic_library.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <atomic>
#include <cfenv>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/text/text.h"

#ifndef KORVANE_INSTALL_LIBDIR
#define KORVANE_INSTALL_LIBDIR "/usr/local/lib"
#endif

namespace korvane {

namespace detail {
struct LibrarySearchOverride {
  LibrarySearchPath path;
  std::atomic<std::size_t> searches{0};
};
}  // namespace detail

namespace {

thread_local LibraryError tLastError;

void SetLastLibraryError(int code, std::string_view text) noexcept {
  tLastError.code = code;
  try {
    tLastError.text.assign(text);
  } catch (...) {
    tLastError.text.clear();  // the code alone still tells what happened
  }
}

// Never destroyed: libraries may still be looked up while statics are destroyed.
std::mutex& OverrideMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

std::shared_ptr<detail::LibrarySearchOverride>& OverrideSlot() {
  static auto* slot = new std::shared_ptr<detail::LibrarySearchOverride>;
  return *slot;
}

std::string ParentDirectory(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string CanonicalPath(const char* path) {
  char resolved[PATH_MAX];
  if (path == nullptr || ::realpath(path, resolved) == nullptr) return {};
  return resolved;
}

std::string ProgramDirectory() {
  char buffer[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return {};
  return ParentDirectory(std::string(buffer, static_cast<std::size_t>(length)));
}

std::string FoundationDirectory() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<const void*>(&DefaultLibrarySearchPath), &info) == 0) return {};
  return ParentDirectory(CanonicalPath(info.dli_fname));
}

// Absolute path of an object already in the process whose file is named fileName.
std::string LoadedLibraryPath(const std::string& fileName) {
  struct Search {
    const std::string* fileName;
    std::string found;
  } search{&fileName, {}};
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) -> int {
        auto* s = static_cast<Search*>(data);
        const char* name = info->dlpi_name;
        if (name == nullptr || name[0] != '/') return 0;
        const std::string_view path(name);
        const auto slash = path.rfind('/');
        if (path.substr(slash + 1) != *s->fileName) return 0;
        s->found.assign(path);
        return 1;
      },
      &search);
  return search.found;
}

void* OpenLoaded(const std::string& path, int extraMode) {
  ::dlerror();
  return ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | extraMode);
}

// The search path in force; counts the search against a replacing scope.
LibrarySearchPath SearchPathForLoad() {
  std::shared_ptr<detail::LibrarySearchOverride> scope;
  {
    std::lock_guard<std::mutex> guard(OverrideMutex());
    scope = OverrideSlot();
  }
  if (!scope) return DefaultLibrarySearchPath();
  scope->searches.fetch_add(1, std::memory_order_relaxed);
  return scope->path;
}


}  // namespace

const LibraryError& LastLibraryError() { return tLastError; }

std::string LibraryFileName(std::string_view name) {
  auto endsWithNoCase = [&](std::string_view suffix) {
    return name.size() >= suffix.size() && AsciiSameText(name.substr(name.size() - suffix.size()), suffix);
  };
  if (endsWithNoCase(".so")) return std::string(name);
  if (endsWithNoCase(".dll")) name.remove_suffix(4);
  return "lib" + std::string(name) + ".so";
}

LibrarySearchPath DefaultLibrarySearchPath() {
  LibrarySearchPath path;
  for (std::string dir : {ProgramDirectory(), FoundationDirectory(), std::string(KORVANE_INSTALL_LIBDIR)}) {
    if (dir.empty() || dir.front() != '/') continue;
    bool known = false;
    for (const auto& d : path.directories) known = known || d == dir;
    if (!known) path.directories.push_back(std::move(dir));
  }
  return path;
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(other.handle_), path_(std::move(other.path_)) {
  other.handle_ = nullptr;
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    path_ = std::move(other.path_);
    other.handle_ = nullptr;
  }
  return *this;
}

DynamicLibrary::~DynamicLibrary() { Close(); }

DynamicLibrary DynamicLibrary::Open(const std::string& absolutePath, int extraMode) {
  if (absolutePath.empty() || absolutePath.front() != '/' || absolutePath.find('\0') != std::string::npos) {
    SetLastLibraryError(LibraryErrorInvalidParameter,
                        Format("%s: a library is opened by absolute path only", absolutePath.c_str()));
    return {};
  }
  // A library's start-up code may change the floating-point modes; the caller's stay.
  std::fenv_t environment;
  std::fegetenv(&environment);
  ::dlerror();
  void* handle = ::dlopen(absolutePath.c_str(), RTLD_NOW | extraMode);
  std::fesetenv(&environment);
  if (handle == nullptr) {
    const char* text = ::dlerror();
    const int code = ::access(absolutePath.c_str(), F_OK) == 0 ? LibraryErrorBadFormat : LibraryErrorModuleNotFound;
    SetLastLibraryError(code, text != nullptr ? std::string(text) : absolutePath + ": cannot be loaded");
    return {};
  }
  SetLastLibraryError(LibraryErrorNone, {});
  return DynamicLibrary(handle, absolutePath);
}

DynamicLibrary DynamicLibrary::Load(std::string_view name, int extraMode) {
  if (name.find('/') != std::string_view::npos) return Open(std::string(name), extraMode);
  if (name.empty() || name.find('\0') != std::string_view::npos) {
    SetLastLibraryError(LibraryErrorInvalidParameter, "invalid library name");
    return {};
  }
  const std::string fileName = LibraryFileName(name);
  const LibrarySearchPath search = SearchPathForLoad();
  if (search.alreadyLoaded) {
    const std::string loaded = LoadedLibraryPath(fileName);
    if (!loaded.empty()) {
      if (void* handle = OpenLoaded(loaded, extraMode)) {
        SetLastLibraryError(LibraryErrorNone, {});
        return DynamicLibrary(handle, loaded);
      }
    }
  }
  std::string searched;
  for (const auto& directory : search.directories) {
    if (directory.empty() || directory.front() != '/') continue;
    const std::string candidate = directory + "/" + fileName;
    if (::access(candidate.c_str(), F_OK) == 0) return Open(candidate, extraMode);
    if (!searched.empty()) searched += ", ";
    searched += directory;
  }
  SetLastLibraryError(LibraryErrorModuleNotFound,
                      Format("%s: not found (searched %s)", fileName.c_str(), searched.c_str()));
  return {};
}

DynamicLibrary DynamicLibrary::FindLoaded(std::string_view name) {
  const std::string fileName = LibraryFileName(name);
  const std::string loaded = LoadedLibraryPath(fileName);
  if (!loaded.empty()) {
    if (void* handle = OpenLoaded(loaded, 0)) {
      SetLastLibraryError(LibraryErrorNone, {});
      return DynamicLibrary(handle, loaded);
    }
  }
  SetLastLibraryError(LibraryErrorModuleNotFound, Format("%s: not loaded", fileName.c_str()));
  return {};
}

void* DynamicLibrary::Symbol(const char* name) const {
  if (handle_ == nullptr) {
    SetLastLibraryError(LibraryErrorProcNotFound, Format("%s: no library is loaded", name));
    return nullptr;
  }
  ::dlerror();
  void* address = ::dlsym(handle_, name);
  if (address == nullptr) {
    const char* text = ::dlerror();
    SetLastLibraryError(LibraryErrorProcNotFound,
                        text != nullptr ? std::string(text) : Format("%s: no entry %s", path_.c_str(), name));
    return nullptr;
  }
  SetLastLibraryError(LibraryErrorNone, {});
  return address;
}

void DynamicLibrary::KeepLoaded() noexcept {
  handle_ = nullptr;
  path_.clear();
}

void DynamicLibrary::Close() noexcept {
  if (handle_ == nullptr) return;
  LibraryError saved;
  std::swap(saved, tLastError);  // no allocation: Close never throws
  ::dlclose(handle_);
  std::swap(saved, tLastError);
  handle_ = nullptr;
  path_.clear();
}

ScopedLibrarySearchPath::ScopedLibrarySearchPath(LibrarySearchPath path)
    : state_(std::make_shared<detail::LibrarySearchOverride>()) {
  state_->path = std::move(path);
  std::lock_guard<std::mutex> guard(OverrideMutex());
  previous_ = OverrideSlot();
  OverrideSlot() = state_;
}

ScopedLibrarySearchPath::~ScopedLibrarySearchPath() {
  std::lock_guard<std::mutex> guard(OverrideMutex());
  OverrideSlot() = previous_;
}

std::size_t ScopedLibrarySearchPath::Searches() const { return state_->searches.load(); }

DynamicLibrary LoadLibraryWideName(std::u16string_view name, const void* reserved, int flags) {
  try {
    if (reserved != nullptr) {
      SetLastLibraryError(LibraryErrorInvalidParameter, "the reserved argument must be null");
      return {};
    }
    return DynamicLibrary::Load(Utf16ToUtf8(name), flags);
  } catch (const std::bad_alloc&) {
    SetLastLibraryError(LibraryErrorOutOfMemory, "out of memory while loading a library");
  } catch (...) {
    SetLastLibraryError(LibraryErrorGeneralFailure, CurrentExceptionMessage());
  }
  return {};
}

DynamicLibrary LoadLibraryNoErrorBox(std::u16string_view fileName, const void* reserved, int flags) {
  return LoadLibraryWideName(fileName, reserved, flags);
}

}  // namespace korvane
