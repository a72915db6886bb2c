#include "platform/ipc/named_event.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "foundation/core/guid.h"
#include "platform/ipc/ipc_internal.h"
#include "platform/ipc/ipc_names.h"

namespace korvane::ipc {

using detail::ThrowError;
using detail::UniqueFd;

namespace {

std::string PathOf(std::string_view name) { return ObjectDirectory() + PosixObjectName(name); }

std::string NewGuidText() {
  std::array<std::uint8_t, 16> bytes{};
  size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowError("Cannot make a fresh event name", errno);
    }
    filled += static_cast<size_t>(got);
  }
  bytes[7] = static_cast<std::uint8_t>((bytes[7] & 0x0F) | 0x40);  // version 4, random
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  return Guid::FromBytes(bytes).ToString();
}

// Removes a FIFO of this user that nobody reads any more.
void RemoveStale(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode) && info.st_uid == ::geteuid())
    ::unlink(path.c_str());
}

enum class Probe { Listening, Gone, Refused };

// Opens the event for setting. A FIFO that no process holds open for reading
// refuses a non-blocking writer with ENXIO: its owner has ended.
Probe OpenForSetting(std::string_view name, UniqueFd& out) {
  const std::string path = PathOf(name);
  out.Reset(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
  if (out.Get() < 0) {
    if (errno == ENOENT) return Probe::Gone;
    if (errno == ENXIO) {
      RemoveStale(path);
      return Probe::Gone;
    }
    return Probe::Refused;
  }
  detail::CheckPrivate(out.Get(), S_IFIFO, path);
  return Probe::Listening;
}

}  // namespace

NamedEvent::NamedEvent(std::string name, std::string path, int fd)
    : name_(std::move(name)), path_(std::move(path)), fd_(fd), ownerPid_(::getpid()) {}

NamedEvent NamedEvent::CreateUnique() { return Create(NewGuidText()); }

NamedEvent NamedEvent::Create(std::string_view name) {
  const std::string path = PathOf(name);
  if (::mkfifo(path.c_str(), 0600) != 0) ThrowError("Cannot create the event " + std::string(name), errno);
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
  try {
    if (fd.Get() < 0) ThrowError("Cannot open the event " + std::string(name), errno);
    if (::fchmod(fd.Get(), 0600) != 0) ThrowError("Cannot protect the event " + std::string(name), errno);
    detail::CheckPrivate(fd.Get(), S_IFIFO, path);
  } catch (...) {
    ::unlink(path.c_str());
    throw;
  }
  return NamedEvent(std::string(name), path, fd.Release());
}

NamedEvent::~NamedEvent() { Close(); }

NamedEvent::NamedEvent(NamedEvent&& other) noexcept
    : name_(std::move(other.name_)), path_(std::move(other.path_)), fd_(other.fd_), ownerPid_(other.ownerPid_) {
  other.fd_ = -1;
}

NamedEvent& NamedEvent::operator=(NamedEvent&& other) noexcept {
  if (this != &other) {
    Close();
    name_ = std::move(other.name_);
    path_ = std::move(other.path_);
    fd_ = other.fd_;
    ownerPid_ = other.ownerPid_;
    other.fd_ = -1;
  }
  return *this;
}

void NamedEvent::Close() noexcept {
  if (fd_ < 0) return;
  // Remove the name only when it still leads to this FIFO, and never from a
  // forked child that inherited the object.
  struct stat mine {}, named {};
  if (ownerPid_ == ::getpid() && ::fstat(fd_, &mine) == 0 && ::lstat(path_.c_str(), &named) == 0 &&
      mine.st_dev == named.st_dev && mine.st_ino == named.st_ino)
    ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
}

bool NamedEvent::Wait(std::chrono::milliseconds timeout) {
  if (fd_ < 0) throw EIpcError("Wait on a closed event", EBADF);
  using Clock = std::chrono::steady_clock;
  const bool forever = timeout == std::chrono::milliseconds::max();
  const auto deadline = forever ? Clock::time_point::max() : Clock::now() + timeout;
  for (;;) {
    // Reading everything that is pending resets the event.
    bool signalled = false;
    char buffer[64];
    for (;;) {
      const ssize_t got = ::read(fd_, buffer, sizeof buffer);
      if (got > 0) {
        signalled = true;
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && errno != EAGAIN) ThrowError("Cannot read the event " + name_, errno);
      break;
    }
    if (signalled) return true;
    int wait = -1;
    if (!forever) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      wait = static_cast<int>(std::min<long long>(left, INT_MAX));
    }
    pollfd poller{fd_, POLLIN, 0};
    if (::poll(&poller, 1, wait) < 0 && errno != EINTR) ThrowError("Cannot wait for the event " + name_, errno);
  }
}

void NamedEvent::Wait() { Wait(std::chrono::milliseconds::max()); }

NamedEvent::SetResult NamedEvent::Set(std::string_view name) noexcept {
  try {
    UniqueFd fd;
    switch (OpenForSetting(name, fd)) {
      case Probe::Gone: return SetResult::Gone;
      case Probe::Refused: return SetResult::Refused;
      case Probe::Listening: break;
    }
    const char signal = 1;
    for (;;) {
      if (::write(fd.Get(), &signal, 1) == 1) return SetResult::Signalled;
      if (errno == EINTR) continue;
      // A full pipe holds plenty of unread signals already.
      return errno == EAGAIN ? SetResult::Signalled : SetResult::Refused;
    }
  } catch (...) {
    return SetResult::Refused;
  }
}

bool NamedEvent::IsAlive(std::string_view name) noexcept {
  try {
    UniqueFd fd;
    return OpenForSetting(name, fd) == Probe::Listening;
  } catch (...) {
    return false;
  }
}

}  // namespace korvane::ipc
