#pragma once
#include <string>
#include <string_view>

#include "foundation/api.h"
#include "foundation/exception.h"

// Machine-wide named objects for processes of one user, in place of the
// platform's named kernel objects:
//
//   NamedMutex    a mutex every process opens by name (flock on a shared-memory
//                 object); re-entrant for its holding thread; a killed holder's
//                 lock is released by the kernel.
//   NamedEvent    an auto-reset event owned by one waiting process (a FIFO);
//                 any process sets it by name; a killed owner is detected.
//   SharedMemory  a named, zero-filled, fixed-size shared mapping (shm_open);
//                 it outlives its users until its name is removed, so a larger
//                 successor gets a new name (one name per generation).
//   SharedUsers   membership that counts only living users (an open-file-
//                 description lock per member), to tell the last user.
//
// Every object is created with mode 0600 and an object found with another owner
// or with group or other access is refused: objects are private to the user
// (unlike the null access list the kernel objects were given). The same kernel
// object name therefore meets only processes of the same user.
//
// Objects are per process: a forked child opens its own on first use and does
// not inherit a held mutex. Errors throw EIpcError carrying the errno value.

namespace korvane::ipc {

class KORVANE_API EIpcError : public Exception {
 public:
  EIpcError(std::string message, int errorCode);
  ~EIpcError() override;
  /// The errno value behind the failure (ENOENT, EEXIST, EACCES, ...).
  int ErrorCode() const noexcept { return errorCode_; }

 private:
  int errorCode_;
};

/// The POSIX name of a kernel object name: "/korvane-<uid>-" and the name, with
/// every byte other than A-Z a-z 0-9 '_' '-' '.' written as %XX. A name whose
/// result would pass 250 bytes keeps its first part and ends in '~' and 32 hex
/// digits of its SHA-256 digest. The same name always gives the same result and
/// different names give different results. An empty name throws (EINVAL).
KORVANE_API std::string PosixObjectName(std::string_view kernelName);

/// Directory holding the objects (shared memory and event FIFOs).
KORVANE_API std::string ObjectDirectory();

}  // namespace korvane::ipc
