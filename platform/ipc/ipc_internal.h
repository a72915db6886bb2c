#pragma once
// Helpers shared by the objects of this layer; not exported.
#include <sys/types.h>

#include <string>

namespace korvane::ipc::detail {

/// Throws EIpcError "<what>: <strerror(error)>".
[[noreturn]] void ThrowError(const std::string& what, int error);

/// Refuses an object that is not of the kind (S_IFREG, S_IFIFO), not owned by
/// this user or open to group or others.
void CheckPrivate(int fd, mode_t kind, const std::string& posixName);

/// shm_open with mode 0600 and close-on-exec, then CheckPrivate; answers -1 with
/// errno set when shm_open fails, throws when the object is refused.
int OpenPrivateObject(const std::string& posixName, int flags);

/// Closes a descriptor on scope exit.
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int Get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd = -1);

 private:
  int fd_;
};

}  // namespace korvane::ipc::detail
