#pragma once
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane::ipc {

/// Membership of the users of a named shared object ("DataRegistry_<db>_Users"),
/// counted by the kernel: each SharedUsers object holds a shared lock of its own
/// on the name, dropped when the object is destroyed or its process ends, killed
/// or not. So a user that died never counts, and the last living user can be
/// told, which decides when shared memory is founded anew and when it is freed.
///
/// Every object counts as one user, also several in one process. A forked child
/// shares its parent's membership rather than adding one.
///
/// IsOnlyUser answers for the moment it is asked: make joining, leaving and the
/// question one step under the NamedMutex that guards the shared object.
class KORVANE_API SharedUsers {
 public:
  /// Joins; throws EIpcError when the object cannot be made or belongs to another user.
  explicit SharedUsers(std::string_view name);
  ~SharedUsers();
  SharedUsers(SharedUsers&& other) noexcept;
  SharedUsers& operator=(SharedUsers&& other) noexcept;
  SharedUsers(const SharedUsers&) = delete;
  SharedUsers& operator=(const SharedUsers&) = delete;

  /// True when no other living member is joined, in this process or any other.
  bool IsOnlyUser() const;
  /// Leaves and removes the name (call it as the last user); a later member
  /// starts a new membership.
  void LeaveAndUnlink();

  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  std::string posixName_;
  int fd_ = -1;
};

}  // namespace korvane::ipc
