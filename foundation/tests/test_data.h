#pragma once
// Where a test executable finds its files: everything is named from the
// executable's own directory (the build's bin/), never by an absolute path
// compiled in, so the build of any clone of the tree is the same.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace korvane::testing {

/// The directory holding the running executable.
inline std::filesystem::path ExecutableDirectory() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

/// A file named relative to the executable's directory ("../lib/libX.so").
inline std::string BesideExecutable(std::string_view relative) {
  return (ExecutableDirectory() / relative).lexically_normal().string();
}

#ifdef KORVANE_TEST_DATA_NAME
/// The library's tests/data, which the build links in as test-data/<library dir>;
/// with a relative name, a file in it.
inline std::string TestData(std::string_view relative = {}) {
  auto path = ExecutableDirectory().parent_path() / "test-data" / KORVANE_TEST_DATA_NAME;
  if (!relative.empty()) path /= relative;
  return path.string();
}
#endif

}  // namespace korvane::testing
