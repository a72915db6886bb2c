#include "platform/ipc/named_mutex.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/ipc/ipc_internal.h"
#include "platform/ipc/ipc_names.h"

namespace korvane::ipc {

using detail::ThrowError;
using detail::UniqueFd;

// The holder of one name in one process. The file lock excludes other
// processes; the in-process owner and depth exclude other threads, which share
// the same open file and so would not be excluded by the file lock.
struct MutexState {
  std::string posixName;
  pid_t pid = 0;
  UniqueFd file;
  std::mutex guard;
  std::condition_variable released;
  std::thread::id owner;
  int depth = 0;
};

namespace {

UniqueFd OpenLockFile(const std::string& posixName) {
  const int fd = detail::OpenPrivateObject(posixName, O_RDWR | O_CREAT);
  if (fd < 0) ThrowError("Cannot open the mutex " + posixName, errno);
  return UniqueFd(fd);
}

std::shared_ptr<MutexState> StateFor(const std::string& posixName) {
  static std::mutex registryGuard;
  static std::map<std::string, std::weak_ptr<MutexState>> registry;
  std::lock_guard lock(registryGuard);
  auto& slot = registry[posixName];
  auto state = slot.lock();
  if (state && state->pid == ::getpid()) return state;
  state = std::make_shared<MutexState>();
  state->posixName = posixName;
  state->pid = ::getpid();
  state->file = OpenLockFile(posixName);
  slot = state;
  return state;
}

// True when the name still leads to the object behind fd; false once it was
// unlinked (and perhaps made anew) while this process waited for the lock.
bool StillNamed(const MutexState& state) {
  UniqueFd current(::shm_open(state.posixName.c_str(), O_RDONLY | O_CLOEXEC, 0));
  if (current.Get() < 0) {
    if (errno == ENOENT) return false;
    ThrowError("Cannot reopen the mutex " + state.posixName, errno);
  }
  struct stat held {}, named {};
  if (::fstat(state.file.Get(), &held) != 0 || ::fstat(current.Get(), &named) != 0)
    ThrowError("Cannot inspect the mutex " + state.posixName, errno);
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Takes the file lock for a thread that has claimed the state.
bool LockFile(MutexState& state, bool wait) {
  for (;;) {
    if (::flock(state.file.Get(), LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
      if (errno == EINTR) continue;
      if (errno == EWOULDBLOCK && !wait) return false;
      ThrowError("Cannot lock the mutex " + state.posixName, errno);
    }
    if (StillNamed(state)) return true;
    state.file = OpenLockFile(state.posixName);  // closing the old file drops its lock
  }
}

// Gives up a claim whose file lock was not taken.
void Unclaim(MutexState& state) {
  std::lock_guard lock(state.guard);
  state.depth = 0;
  state.owner = {};
  state.released.notify_one();
}

}  // namespace

NamedMutex::NamedMutex(std::string_view name)
    : name_(name), posixName_(PosixObjectName(name)), state_(StateFor(posixName_)) {}

NamedMutex::~NamedMutex() = default;
NamedMutex::NamedMutex(NamedMutex&&) noexcept = default;
NamedMutex& NamedMutex::operator=(NamedMutex&&) noexcept = default;

MutexState& NamedMutex::State() {
  if (!state_) throw EIpcError("The mutex was moved from", EINVAL);
  if (state_->pid != ::getpid()) state_ = StateFor(posixName_);  // a forked child
  return *state_;
}

void NamedMutex::Lock() {
  MutexState& state = State();
  std::unique_lock lock(state.guard);
  const auto me = std::this_thread::get_id();
  if (state.depth > 0 && state.owner == me) {
    ++state.depth;
    return;
  }
  state.released.wait(lock, [&] { return state.depth == 0; });
  state.owner = me;
  state.depth = 1;
  lock.unlock();
  try {
    LockFile(state, true);
  } catch (...) {
    Unclaim(state);
    throw;
  }
}

bool NamedMutex::TryLock() {
  MutexState& state = State();
  std::unique_lock lock(state.guard);
  const auto me = std::this_thread::get_id();
  if (state.depth > 0) {
    if (state.owner != me) return false;
    ++state.depth;
    return true;
  }
  state.owner = me;
  state.depth = 1;
  lock.unlock();
  bool locked = false;
  try {
    locked = LockFile(state, false);
  } catch (...) {
    Unclaim(state);
    throw;
  }
  if (!locked) Unclaim(state);
  return locked;
}

void NamedMutex::Unlock() {
  MutexState& state = State();
  std::lock_guard lock(state.guard);
  if (state.depth == 0 || state.owner != std::this_thread::get_id())
    throw EIpcError("The mutex " + name_ + " is not held by this thread", EPERM);
  if (--state.depth > 0) return;
  ::flock(state.file.Get(), LOCK_UN);
  state.owner = {};
  state.released.notify_one();
}

void NamedMutex::Unlink() {
  MutexState& state = State();
  {
    std::lock_guard lock(state.guard);
    if (state.depth == 0 || state.owner != std::this_thread::get_id())
      throw EIpcError("Unlink of the mutex " + name_ + " without holding it", EPERM);
  }
  if (::shm_unlink(posixName_.c_str()) != 0 && errno != ENOENT) ThrowError("Cannot remove the mutex " + posixName_, errno);
}

}  // namespace korvane::ipc
