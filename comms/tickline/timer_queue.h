#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/core/api.h"
#include "foundation/core/exception.h"

namespace korvane::win {
class Event;
}

namespace korvane::tickline {

/// A timer queue's handle: 0 names the process's default queue; handles are
/// never reused, so a stale one is refused with 6.
using TimerQueueHandle = std::uintptr_t;
inline constexpr TimerQueueHandle kNoTimerQueue = static_cast<TimerQueueHandle>(-1);
inline constexpr std::uint32_t kNoTimer = 0xFFFFFFFF;

/// Mode bits of TimerCreate: the notification kind (0 set an event, 2 call a
/// procedure on the queue's thread; 1 has no counterpart and is refused with
/// 50) and "created stopped".
inline constexpr std::uint32_t kTimerSetEvent = 0;
inline constexpr std::uint32_t kTimerQueueApc = 1;
inline constexpr std::uint32_t kTimerCallProcedure = 2;
inline constexpr std::uint32_t kTimerCreateStopped = 0x01000000;

/// Called on the queue's thread; answering 0 deletes the timer.
using TimerProcedure = std::uint32_t (*)(void* argument);
/// Milliseconds of the queue's clock (steady_clock by default).
using TimerClock = std::function<std::uint64_t()>;

KORVANE_DECLARE_EXCEPTION(ETimerQueue, Exception);

/// How a request's caller waits: for it (synchronous), not at all, or by an
/// event of its own that the queue's thread sets.
struct TimerCompletion {
  enum class Kind { Synchronous, NoWait, Signal } kind = Kind::Synchronous;
  std::shared_ptr<win::Event> event;
  static TimerCompletion Synchronous() { return {}; }
  static TimerCompletion NoWait() { return {Kind::NoWait, nullptr}; }
  static TimerCompletion Signal(std::shared_ptr<win::Event> e) { return {Kind::Signal, std::move(e)}; }
};

// Failures answer kNoTimer or false and leave a Win32 code in the thread's
// last error (platform/sync): 6 bad handle or identifier, 87 bad parameter,
// 84 no free timer, 1 start of a running timer, 50 an APC timer, 1131 a
// synchronous call on the queue's own thread, 997 a request left pending.
KORVANE_API TimerQueueHandle TimerQueueCreate(std::uint32_t timers, TimerClock clock = {});
KORVANE_API std::uint32_t TimerCreate(TimerQueueHandle queue, std::uint32_t mode, std::uint32_t due,
                                      std::uint32_t period, const std::shared_ptr<win::Event>& event,
                                      TimerProcedure procedure, void* argument);
KORVANE_API bool TimerSet(TimerQueueHandle queue, std::uint32_t timer, std::uint32_t due, std::uint32_t period,
                          const TimerCompletion& completion);
KORVANE_API bool TimerStop(TimerQueueHandle queue, std::uint32_t timer, const TimerCompletion& completion);
KORVANE_API bool TimerStart(TimerQueueHandle queue, std::uint32_t timer, const TimerCompletion& completion);
KORVANE_API bool TimerDelete(TimerQueueHandle queue, std::uint32_t timer, const TimerCompletion& completion);
/// A synchronous delete returns after the queue's thread has ended.
KORVANE_API bool TimerQueueDelete(TimerQueueHandle queue, const TimerCompletion& completion);
/// Runs one countdown pass at once (a queue on an injected clock is woken
/// this way after its clock moved).
KORVANE_API bool TimerQueueWake(TimerQueueHandle queue, const TimerCompletion& completion);

}  // namespace korvane::tickline
