#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane::ipc {

struct MutexState;

/// A machine-wide mutex opened by name ("DataRegistry_<db>_SharedMutex").
///
/// - Exclusive across processes and across threads: all NamedMutex objects of
///   one name in a process share one holder, so two objects on two threads
///   exclude each other as two processes do.
/// - Re-entrant for the holding thread: each Lock needs one Unlock; the mutex is
///   released when the count returns to 0.
/// - A process that ends (or is killed) while holding it releases it: the kernel
///   drops the lock with the process. The data it guarded may be half written;
///   nothing reports that.
/// - Lock waits without a time limit.
///
/// The object behind the name is created on first use and stays until Unlink.
/// Destroying the last NamedMutex of a name in a process gives up any hold.
class KORVANE_API NamedMutex {
 public:
  /// Opens (or creates) the mutex; throws EIpcError when the object cannot be
  /// made or belongs to another user.
  explicit NamedMutex(std::string_view name);
  ~NamedMutex();
  NamedMutex(NamedMutex&&) noexcept;
  NamedMutex& operator=(NamedMutex&&) noexcept;
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  /// Blocks until this thread holds the mutex; throws EIpcError on a system failure.
  void Lock();
  /// Takes the mutex when that needs no waiting.
  bool TryLock();
  /// Gives back one Lock; throws EIpcError when this thread does not hold it.
  void Unlock();
  /// Removes the name while holding the mutex (call it when the last user
  /// leaves, as the last step before Unlock: a process opening the name from
  /// now on makes a new object and no longer waits for this holder). Waiters
  /// that had opened the old object move to the new one, so the processes after
  /// this holder still exclude each other.
  void Unlink();

  const std::string& Name() const { return name_; }

 private:
  MutexState& State();

  std::string name_;
  std::string posixName_;
  std::shared_ptr<MutexState> state_;
};

/// Holds a NamedMutex for a scope.
class KORVANE_API NamedMutexLock {
 public:
  explicit NamedMutexLock(NamedMutex& mutex) : mutex_(mutex) { mutex_.Lock(); }
  ~NamedMutexLock() { mutex_.Unlock(); }
  NamedMutexLock(const NamedMutexLock&) = delete;
  NamedMutexLock& operator=(const NamedMutexLock&) = delete;

 private:
  NamedMutex& mutex_;
};

}  // namespace korvane::ipc
