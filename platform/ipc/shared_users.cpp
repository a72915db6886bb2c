#include "platform/ipc/shared_users.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/ipc/ipc_internal.h"
#include "platform/ipc/ipc_names.h"

namespace korvane::ipc {

using detail::ThrowError;

namespace {

// Locks held by an open file description (not by the process), so every member
// object counts on its own and the kernel drops the lock with the last
// descriptor of the member.
struct flock WholeObject(short type) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 1;
  return range;
}

}  // namespace

SharedUsers::SharedUsers(std::string_view name) : name_(name), posixName_(PosixObjectName(name)) {
  detail::UniqueFd fd(detail::OpenPrivateObject(posixName_, O_RDWR | O_CREAT));
  if (fd.Get() < 0) ThrowError("Cannot open the users of " + name_, errno);
  struct flock shared = WholeObject(F_RDLCK);
  while (::fcntl(fd.Get(), F_OFD_SETLKW, &shared) != 0)
    if (errno != EINTR) ThrowError("Cannot join the users of " + name_, errno);
  fd_ = fd.Release();
}

SharedUsers::~SharedUsers() {
  if (fd_ >= 0) ::close(fd_);
}

SharedUsers::SharedUsers(SharedUsers&& other) noexcept
    : name_(std::move(other.name_)), posixName_(std::move(other.posixName_)), fd_(other.fd_) {
  other.fd_ = -1;
}

SharedUsers& SharedUsers::operator=(SharedUsers&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    name_ = std::move(other.name_);
    posixName_ = std::move(other.posixName_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

bool SharedUsers::IsOnlyUser() const {
  if (fd_ < 0) throw EIpcError("The users of " + name_ + " were left", EBADF);
  // Asked through our own description, the question sees only the other members.
  struct flock probe = WholeObject(F_WRLCK);
  if (::fcntl(fd_, F_OFD_GETLK, &probe) != 0) ThrowError("Cannot count the users of " + name_, errno);
  return probe.l_type == F_UNLCK;
}

void SharedUsers::LeaveAndUnlink() {
  if (fd_ < 0) return;
  if (::shm_unlink(posixName_.c_str()) != 0 && errno != ENOENT) ThrowError("Cannot remove the users of " + name_, errno);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace korvane::ipc
