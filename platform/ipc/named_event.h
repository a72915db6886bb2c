#pragma once
#include <chrono>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane::ipc {

/// An auto-reset event that one process owns and waits on, and that any process
/// of the same user sets by name: the notification events of shared sections.
///
/// - The owner creates it (under a fresh GUID name or a given one), publishes
///   the name (for example in shared memory) and waits on it. Only the owner
///   waits; one wait consumes every Set made since the last wait.
/// - Set(name) signals it from anywhere, without keeping it open.
/// - When the owner ends, killed or not, the event is gone: Set and IsAlive
///   then answer so and remove the name left behind, which lets a process
///   reclaim a registration whose owner died.
/// - Destroying the owner's object removes the name.
///
/// A FIFO in ObjectDirectory(), mode 0600, held open for reading by the owner.
class KORVANE_API NamedEvent {
 public:
  /// Creates an event named by the registry form of a new random GUID
  /// ("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case).
  static NamedEvent CreateUnique();
  /// Creates an event under the name; EIpcError with EEXIST when it is taken.
  static NamedEvent Create(std::string_view name);

  ~NamedEvent();
  NamedEvent(NamedEvent&& other) noexcept;
  NamedEvent& operator=(NamedEvent&& other) noexcept;
  NamedEvent(const NamedEvent&) = delete;
  NamedEvent& operator=(const NamedEvent&) = delete;

  const std::string& Name() const { return name_; }
  /// A descriptor that polls readable while the event is set; unique in this
  /// process while the event lives (usable as the handle value of a
  /// registration). Use Wait to reset it.
  int Handle() const { return fd_; }

  /// Waits until the event is set, then resets it. False when the time runs out.
  bool Wait(std::chrono::milliseconds timeout);
  /// Waits without a time limit.
  void Wait();

  enum class SetResult {
    Signalled,  // the owner will wake (or was already due to)
    Gone,       // no such event, or its owner has ended (the stale name is removed)
    Refused,    // not an event of this user, or a system failure
  };
  /// Sets the event of that name. Never throws.
  static SetResult Set(std::string_view name) noexcept;
  /// True while the owner of the event lives; removes a name whose owner ended.
  /// Never throws.
  static bool IsAlive(std::string_view name) noexcept;

 private:
  NamedEvent(std::string name, std::string path, int fd);
  void Close() noexcept;

  std::string name_;
  std::string path_;
  int fd_ = -1;
  int ownerPid_ = 0;
};

}  // namespace korvane::ipc
