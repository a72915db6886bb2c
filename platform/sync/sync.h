#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <thread>

#include "foundation/core/api.h"
#include "foundation/core/exception.h"

namespace korvane::win {

/// Win32 error numbers the layers and their users report.
inline constexpr std::uint32_t ERROR_INVALID_FUNCTION = 1;
inline constexpr std::uint32_t ERROR_INVALID_HANDLE = 6;
inline constexpr std::uint32_t ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr std::uint32_t ERROR_OUTOFMEMORY = 14;
inline constexpr std::uint32_t ERROR_GEN_FAILURE = 31;
inline constexpr std::uint32_t ERROR_NOT_SUPPORTED = 50;
inline constexpr std::uint32_t ERROR_TOO_MANY_TCBS = 84;  // no free timer
inline constexpr std::uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr std::uint32_t ERROR_NO_DATA = 232;
inline constexpr std::uint32_t ERROR_IO_PENDING = 997;
inline constexpr std::uint32_t ERROR_POSSIBLE_DEADLOCK = 1131;

/// The calling thread's last error (0 = none).
KORVANE_API std::uint32_t GetLastError();
KORVANE_API void SetLastError(std::uint32_t code);

/// A system call failed; Code() is the Win32-style number (errno values are
/// carried as they are).
class KORVANE_API EOSError : public Exception {
 public:
  EOSError(std::string message, std::uint32_t code);
  ~EOSError() override;
  std::uint32_t Code() const { return code_; }

 private:
  std::uint32_t code_;
};

/// An event over eventfd: one poll waits on events and descriptors together.
/// A manual-reset event stays set until Reset; an auto-reset event is reset by
/// the one wait that it wakes. A duplicated handle is a shared_ptr copy.
class KORVANE_API Event {
 public:
  enum class Kind { ManualReset, AutoReset };
  /// Throws EOSError (the errno) when the descriptor cannot be made.
  static std::shared_ptr<Event> Create(Kind kind, bool initiallySet = false);
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Set();
  void Reset();
  /// True when set; consumes the signal of an auto-reset event.
  bool TryTake();
  /// True when set, without consuming anything.
  bool IsSet() const;
  bool IsManualReset() const { return kind_ == Kind::ManualReset; }
  /// Polls readable while the event is set.
  int Descriptor() const { return fd_; }
  /// Called by a waiter that saw the descriptor ready: what the setter wrote
  /// before Set() is visible after this (the kernel's counter alone orders
  /// nothing for the language's memory model or the thread sanitizer).
  void Observe() const { (void)sets_.load(std::memory_order_acquire); }

 private:
  Event(Kind kind, int fd) : kind_(kind), fd_(fd) {}
  Kind kind_;
  int fd_;
  std::atomic<std::uint64_t> sets_{0};
};

/// A thread that signals a manual-reset event when its body has returned.
/// Destroying the object joins the thread (or detaches it when destroyed on
/// the thread itself).
class KORVANE_API Thread {
 public:
  static std::shared_ptr<Thread> Start(std::function<void()> body);
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  const std::shared_ptr<Event>& EndEvent() const { return end_; }
  bool HasEnded() const { return end_->IsSet(); }
  std::thread::id Id() const { return thread_.get_id(); }
  void Join();

 private:
  Thread() = default;
  std::shared_ptr<Event> end_;
  std::thread thread_;
};

/// One thing a wait can end on: an event, a thread's end, or a descriptor
/// becoming ready for the given poll events.
struct WaitItem {
  const Event* event = nullptr;
  int fd = -1;
  short pollEvents = 0;

  static WaitItem Of(const Event& e) { return WaitItem{&e, -1, 0}; }
  static WaitItem Of(const Thread& t) { return WaitItem{t.EndEvent().get(), -1, 0}; }
  static WaitItem Descriptor(int fd, short events) { return WaitItem{nullptr, fd, events}; }
};

inline constexpr std::uint32_t kInfinite = 0xFFFFFFFF;
inline constexpr int kWaitTimeout = -1;
inline constexpr int kWaitFailed = -2;

/// Waits until one item is ready and answers its index (the lowest ready
/// one), kWaitTimeout when the time (milliseconds, kInfinite for none) runs
/// out, kWaitFailed when poll fails. An auto-reset event is taken by the wait.
KORVANE_API int WaitAny(std::span<const WaitItem> items, std::uint32_t timeoutMs);
/// Waits until every item is set: 0, kWaitTimeout or kWaitFailed. Only
/// manual-reset events and thread ends; anything else is kWaitFailed.
KORVANE_API int WaitAll(std::span<const WaitItem> items, std::uint32_t timeoutMs);

}  // namespace korvane::win
