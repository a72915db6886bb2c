#pragma once
#include <string>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/core/exception.h"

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
//
// Shared sections of a database D build on it like this. No coordinator thread
// is needed to keep the memory alive: it outlives its users until removed, and
// SharedUsers tells the last living user, whoever else was killed.
//   attach   hold NamedMutex "DataRegistry_D_SharedMutex"; join SharedUsers
//            "DataRegistry_D_Users"; when IsOnlyUser(), found the database anew
//            (Unlink what dead users left: the header and the generation it
//            names, then CreateNew the 8-byte header and generation 0), else
//            OpenOrCreate the header "DataRegistry_D_Database_Header".
//   lock     hold the mutex, read the generation from the header, Open that
//            generation ("DataRegistry_D_%.8X_Database") and check the head's
//            counts and offsets against Size() before walking them.
//   grow     CreateNew the next generation, copy, store its number in the
//            header, Unlink the old name.
//   notify   a registration keeps NamedEvent::CreateUnique()'s Name() and
//            Handle() in shared memory; a change calls NamedEvent::Set(name),
//            and Gone there (or !IsAlive) means the registrant ended: free its slot.
//   detach   under the mutex, when IsOnlyUser(): Unlink the header and the
//            current generation, LeaveAndUnlink the users, Unlink the mutex as
//            the last step, then release it.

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
