#pragma once
// A fresh directory per test (ctest runs the cases side by side), removed
// afterwards, and the file helpers the file tests share.
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace korvane::testing {

class TempDirectory {
 public:
  explicit TempDirectory(const std::string& prefix = "korvane") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
    path_ = pattern;
  }
  ~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string PathOf(const std::string& name) const { return (path_ / name).string(); }
  std::string Write(const std::string& name, const std::string& content) const {
    std::ofstream(PathOf(name), std::ios::binary) << content;
    return PathOf(name);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

 private:
  std::filesystem::path path_;
};

// A fresh KORVANE_HOME for one test or fixture; the run's own home (or its
// absence) comes back afterwards, before the directory goes.
class ScopedHome : public TempDirectory {
 public:
  explicit ScopedHome(const std::string& prefix = "korvane-home") : TempDirectory(prefix) {
    if (const char* given = std::getenv("KORVANE_HOME")) previous_ = given;
    ::setenv("KORVANE_HOME", Path().c_str(), 1);
  }
  ~ScopedHome() {
    if (previous_) ::setenv("KORVANE_HOME", previous_->c_str(), 1);
    else ::unsetenv("KORVANE_HOME");
  }
  std::string Home() const { return Path().string(); }

 private:
  std::optional<std::string> previous_;
};

}  // namespace korvane::testing
