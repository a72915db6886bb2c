#include "foundation/core/private_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"

namespace korvane {

std::string PrivateTempDirectory() {
  const char* base = std::getenv("TMPDIR");
  std::string dir = (base && *base == '/') ? base : "/tmp";
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  dir += Format("/korvane-%u", static_cast<unsigned>(geteuid()));
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    const int error = errno;
    throw EInOutError(Format("Cannot create the private directory %s: %s", dir.c_str(), std::strerror(error)), error);
  }
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
    throw EInOutError(Format("The private directory %s is not a directory of this user", dir.c_str()), EPERM);
  }
  if ((st.st_mode & 07777) != 0700 && chmod(dir.c_str(), 0700) != 0) {
    const int error = errno;
    throw EInOutError(Format("Cannot protect the private directory %s: %s", dir.c_str(), std::strerror(error)), error);
  }
  return dir;
}

int CreatePrivateTempFile(std::string_view prefix, std::string_view suffix, std::string& path) {
  std::string pattern = PrivateTempDirectory() + "/";
  pattern.append(prefix);
  pattern += "XXXXXX";
  pattern.append(suffix);
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemps(name.data(), static_cast<int>(suffix.size()));
  if (fd < 0) {
    const int error = errno;
    throw EInOutError(Format("Cannot create a file in %s: %s", pattern.c_str(), std::strerror(error)), error);
  }
  path.assign(name.data());
  return fd;
}

}  // namespace korvane
