#include "reports/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace korvane {

CAtomicFile::~CAtomicFile() { Abandon(); }

bool CAtomicFile::Open(const std::string& target) {
  Abandon();
  target_ = target;
  std::vector<char> name(target.begin(), target.end());
  const char suffix[] = ".XXXXXX";
  name.insert(name.end(), suffix, suffix + sizeof suffix);
  fd_ = mkstemp(name.data());
  if (fd_ < 0) return false;
  temp_.assign(name.data());
  return true;
}

bool CAtomicFile::Write(const void* data, std::size_t size) {
  if (fd_ < 0) return false;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool CAtomicFile::Commit() {
  if (fd_ < 0) return false;
  const bool written = ::fsync(fd_) == 0;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!written || !closed || std::rename(temp_.c_str(), target_.c_str()) != 0) {
    const int saved = errno;
    Abandon();
    errno = saved;
    return false;
  }
  temp_.clear();
  return true;
}

void CAtomicFile::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool CommitText(std::unique_ptr<CAtomicFile>& file, std::string& text) {
  if (!file) {
    errno = EBADF;
    return false;
  }
  const bool ok = file->Write(text.data(), text.size()) && file->Commit();
  const int error = errno;
  file.reset();
  text.clear();
  errno = error;
  return ok;
}

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size) {
  CAtomicFile file;
  return file.Open(path) && file.Write(data, size) && file.Commit();
}

}  // namespace korvane
