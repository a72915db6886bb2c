#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"

namespace korvane {

// Last-error codes of library loading. They keep the platform's values because
// traces and messages of the system print them.
inline constexpr int LibraryErrorNone = 0;
inline constexpr int LibraryErrorOutOfMemory = 14;
inline constexpr int LibraryErrorGeneralFailure = 31;
inline constexpr int LibraryErrorInvalidParameter = 87;
inline constexpr int LibraryErrorModuleNotFound = 126;
inline constexpr int LibraryErrorProcNotFound = 127;
inline constexpr int LibraryErrorBadFormat = 193;

/// The outcome of the calling thread's last library operation (open, look-up,
/// search): a code above and the loader's text. Code 0 after a success.
struct LibraryError {
  int code = LibraryErrorNone;
  std::string text;
};
KORVANE_API const LibraryError& LastLibraryError();

/// The file that stands for a library name: "QelEmp" and "QelEmp.dll" give
/// "libQelEmp.so"; a name already ending in ".so" is kept.
KORVANE_API std::string LibraryFileName(std::string_view name);

/// Where Load looks for a library file, in order: the libraries already in the
/// process (when alreadyLoaded is set), then each directory. Directories are
/// absolute; the current directory is never searched.
struct LibrarySearchPath {
  bool alreadyLoaded = true;
  std::vector<std::string> directories;
};

/// Next to the program, next to the library that holds the foundation, then the
/// install directory.
KORVANE_API LibrarySearchPath DefaultLibrarySearchPath();

/// A handle on a loaded library. Closing the last handle may unload it, so a
/// holder whose library has handed out objects keeps its handle, or calls
/// KeepLoaded, for as long as those objects may live. Move-only.
class KORVANE_API DynamicLibrary {
 public:
  DynamicLibrary() noexcept = default;
  DynamicLibrary(DynamicLibrary&& other) noexcept;
  DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;
  ~DynamicLibrary();

  /// Opens the library file at an absolute path (a relative path is refused
  /// with LibraryErrorInvalidParameter). extraMode adds dlopen mode bits to
  /// RTLD_NOW. The floating-point environment is restored after the load, so a
  /// library's start-up code cannot change it. Empty handle on failure, with
  /// LastLibraryError telling why. Throws only std::bad_alloc.
  static DynamicLibrary Open(const std::string& absolutePath, int extraMode = 0);

  /// Finds the file of a library name (see LibraryFileName) along the search
  /// path in force (DefaultLibrarySearchPath unless a ScopedLibrarySearchPath
  /// replaces it) and opens the first one found. A name holding '/' must be an
  /// absolute path and is opened as it is. Empty handle on failure.
  static DynamicLibrary Load(std::string_view name, int extraMode = 0);

  /// The library of that name when it is already in the process; never loads.
  static DynamicLibrary FindLoaded(std::string_view name);

  bool IsLoaded() const noexcept { return handle_ != nullptr; }
  explicit operator bool() const noexcept { return IsLoaded(); }
  /// Absolute path of the file the library was opened from.
  const std::string& Path() const noexcept { return path_; }

  /// Address of an exported symbol; null when missing (LibraryErrorProcNotFound).
  void* Symbol(const char* name) const;
  template <typename Fn>
  Fn* Entry(const char* name) const {
    return reinterpret_cast<Fn*>(Symbol(name));
  }

  /// Lets go of this handle without closing it: the library stays in the
  /// process for good.
  void KeepLoaded() noexcept;
  /// Closes this handle now; the loader unloads the library when no other
  /// handle holds it. Leaves LastLibraryError as it was.
  void Close() noexcept;

 private:
  DynamicLibrary(void* handle, std::string path) noexcept : handle_(handle), path_(std::move(path)) {}
  void* handle_ = nullptr;
  std::string path_;
};

namespace detail {
struct LibrarySearchOverride;
}

/// Replaces the search path of DynamicLibrary::Load while it lives and counts
/// the searches made meanwhile (tests use it to place and count libraries).
/// Scopes nest; each restores the one before it.
class KORVANE_API ScopedLibrarySearchPath {
 public:
  explicit ScopedLibrarySearchPath(LibrarySearchPath path);
  ~ScopedLibrarySearchPath();
  ScopedLibrarySearchPath(const ScopedLibrarySearchPath&) = delete;
  ScopedLibrarySearchPath& operator=(const ScopedLibrarySearchPath&) = delete;

  /// How many times Load searched for a library since this object was made.
  std::size_t Searches() const;

 private:
  std::shared_ptr<detail::LibrarySearchOverride> state_;
  std::shared_ptr<detail::LibrarySearchOverride> previous_;
};

/// Loads a library given by a UTF-16 name: converts the name, loads it with the
/// flags (dlopen mode bits) and answers the handle. reserved must be null.
/// Never throws: a failure gives an empty handle with LastLibraryError set,
/// LibraryErrorOutOfMemory when memory ran out and LibraryErrorGeneralFailure
/// for any other exception (a name that is not valid UTF-16 among them).
KORVANE_API DynamicLibrary LoadLibraryWideName(std::u16string_view name, const void* reserved, int flags);

/// The loading step of the process and task bindings; behaves as
/// LoadLibraryWideName.
KORVANE_API DynamicLibrary LoadLibraryNoErrorBox(std::u16string_view fileName, const void* reserved, int flags);

}  // namespace korvane
