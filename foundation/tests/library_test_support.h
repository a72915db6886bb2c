#pragma once
// A private directory of libraries for one test: copies of the test libraries
// under the names the loaders look for, searched instead of the usual places.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/loaders/dynamic_library.h"
#include "foundation/tests/test_data.h"

namespace korvane::testing {

inline const std::string kFactoriesLibrary = BesideExecutable(KORVANE_TEST_FACTORIES_LIBRARY);
inline const std::string kPlainEntriesLibrary = BesideExecutable(KORVANE_TEST_PLAIN_ENTRIES_LIBRARY);

class LibraryDirectory {
 public:
  /// alreadyLoaded: whether the search also takes libraries already in the process.
  explicit LibraryDirectory(bool alreadyLoaded = false) {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-libs-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    scope_ = std::make_unique<ScopedLibrarySearchPath>(LibrarySearchPath{alreadyLoaded, {path_.string()}});
  }
  ~LibraryDirectory() {
    scope_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  /// Copies a test library in as the file of the library name ("QelEmp" gives
  /// libQelEmp.so) and answers its path.
  std::string Install(const std::string& source, const std::string& name) const {
    const auto target = path_ / LibraryFileName(name);
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
    return target.string();
  }

  std::string Path() const { return path_.string(); }
  std::size_t Searches() const { return scope_->Searches(); }

 private:
  std::filesystem::path path_;
  std::unique_ptr<ScopedLibrarySearchPath> scope_;
};

/// Whether the file at path is loaded in the process now.
inline bool IsLoaded(const std::string& path) {
  return static_cast<bool>(DynamicLibrary::Open(path, RTLD_NOLOAD));
}

}  // namespace korvane::testing
