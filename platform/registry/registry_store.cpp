#include "platform/registry/registry_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace korvane::win {
namespace {

constexpr const char* kMachineFile = "machine.reg";

[[noreturn]] void ThrowErrno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Holds an exclusive or shared lock on the lock file beside the store.
class FileLock {
 public:
  FileLock(const std::string& path, int operation) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) ThrowErrno("open " + path);
    while (::flock(fd_, operation) != 0) {
      if (errno != EINTR) {
        ::close(fd_);
        ThrowErrno("lock " + path);
      }
    }
  }
  ~FileLock() { ::close(fd_); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

std::string StorePath() { return KorvaneHome() + "/" + kMachineFile; }

void EnsureHome() {
  std::error_code error;
  std::filesystem::create_directories(KorvaneHome(), error);
  if (error) throw std::system_error(error, "create " + KorvaneHome());
}

// The value of [key] name=value in the file's text, or none.
std::optional<std::string> FindValue(const std::string& text, std::string_view key, std::string_view name) {
  std::istringstream lines(text);
  std::string line;
  bool inKey = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.front() == '[' && line.back() == ']') {
      inKey = std::string_view(line).substr(1, line.size() - 2) == key;
      continue;
    }
    if (!inKey) continue;
    const auto equals = line.find('=');
    if (equals != std::string::npos && std::string_view(line).substr(0, equals) == name)
      return line.substr(equals + 1);
  }
  return std::nullopt;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes the text beside the file and moves it into place.
void ReplaceFile(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) ThrowErrno("open " + temporary);
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      ThrowErrno("write " + temporary);
    }
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) ThrowErrno("write " + temporary);
  if (::rename(temporary.c_str(), path.c_str()) != 0) ThrowErrno("rename " + temporary);
}

// Adds name=value under [key], after the key's last line or as a new section.
std::string WithValue(const std::string& text, std::string_view key, std::string_view name, std::string_view value) {
  const std::string header = "[" + std::string(key) + "]";
  const std::string entry = std::string(name) + "=" + std::string(value) + "\n";
  std::string result = text;
  if (!result.empty() && result.back() != '\n') result += '\n';
  const auto at = result.find(header + "\n");
  if (at == std::string::npos || (at != 0 && result[at - 1] != '\n')) return result + header + "\n" + entry;
  auto next = result.find("\n[", at + header.size());
  next = next == std::string::npos ? result.size() : next + 1;
  result.insert(next, entry);
  return result;
}

void CheckText(std::string_view text, bool isName) {
  if (text.find_first_of("\r\n") != std::string_view::npos || (isName && text.find('=') != std::string_view::npos))
    throw std::invalid_argument("registry key, name or value holds a character it cannot keep");
}

}  // namespace

std::string KorvaneHome() {
  if (const char* home = std::getenv("KORVANE_HOME"); home && *home) return home;
  if (const char* user = std::getenv("HOME"); user && *user) return std::string(user) + "/.korvane";
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return std::string(entry->pw_dir) + "/.korvane";
  return ".korvane";
}

std::optional<std::string> MachineRegistry::ReadString(std::string_view key, std::string_view name) {
  const std::string path = StorePath();
  if (!std::filesystem::exists(path)) return std::nullopt;
  FileLock lock(path + ".lock", LOCK_SH);
  return FindValue(ReadFile(path), key, name);
}

std::string MachineRegistry::ReadOrCreateString(std::string_view key, std::string_view name,
                                                const std::function<std::string()>& make) {
  CheckText(key, false);
  CheckText(name, true);
  EnsureHome();
  const std::string path = StorePath();
  FileLock lock(path + ".lock", LOCK_EX);
  const std::string text = ReadFile(path);
  if (auto found = FindValue(text, key, name)) return *found;
  std::string value = make();
  CheckText(value, false);
  ReplaceFile(path, WithValue(text, key, name, value));
  return value;
}

}  // namespace korvane::win
