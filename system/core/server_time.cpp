#include "system/core/server_time.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "foundation/core/format.h"

namespace korvane {

KORVANE_DEFINE_EXCEPTION(EServerTime);

namespace {

// The shared seconds counter of the mode-1 objects and its thread.
struct SharedCounterState {
  std::mutex Guard;  // start and stop, and the user count
  std::atomic<std::uint32_t> Counter{0};
  int Users = 0;
  std::thread Thread;
  std::mutex WakeGuard;
  std::condition_variable Wake;
  bool Stop = false;
};

SharedCounterState& Shared() {
  static SharedCounterState* state = new SharedCounterState;  // outlives every object
  return *state;
}

void CountSeconds(SharedCounterState& state) {
  std::unique_lock lock(state.WakeGuard);
  while (!state.Stop) {
    if (!state.Wake.wait_for(lock, std::chrono::seconds(1), [&] { return state.Stop; })) ++state.Counter;
  }
}

void StartThread() {
  SharedCounterState& state = Shared();
  std::lock_guard guard(state.Guard);
  if (state.Users == 0) {
    state.Counter = 0;
    state.Stop = false;
    try {
      state.Thread = std::thread(CountSeconds, std::ref(state));
    } catch (const std::system_error& error) {
      throw EServerTime(Format("CServerTime.StartThread: BeginThread failed. Error %d", error.code().value()));
    }
  }
  ++state.Users;
}

void StopThread() {
  SharedCounterState& state = Shared();
  std::lock_guard guard(state.Guard);
  if (state.Users <= 0) return;
  if (--state.Users > 0) return;
  {
    std::lock_guard wake(state.WakeGuard);
    state.Stop = true;
  }
  state.Wake.notify_all();
  state.Thread.join();
  state.Counter = 0;
}

}  // namespace

std::uint32_t SystemTickCount() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

CServerTime::CServerTime(std::uint8_t mode, std::uint32_t refreshSeconds, TServerTimeFetcher fetcher, TTickSource tick)
    : mode_(mode), refreshSeconds_(refreshSeconds), fetcher_(std::move(fetcher)), tick_(std::move(tick)) {
  if (!tick_) tick_ = SystemTickCount;
  if (mode_ == 1) StartThread();
}

CServerTime::~CServerTime() {
  if (mode_ == 1) StopThread();
}

std::uint32_t CServerTime::CurrentMark() const { return mode_ == 1 ? Shared().Counter.load() : tick_(); }

std::uint32_t CServerTime::ElapsedSeconds() const {
  if (mode_ == 1) return Shared().Counter.load() - mark_;
  const std::uint32_t now = tick_();
  // A tick count that wrapped past 2^32 since the mark counts on from there.
  const std::uint32_t elapsedMs = now >= mark_ ? now - mark_ : now + (0xFFFFFFFFu - mark_);
  return elapsedMs / 1000;
}

TDateTime CServerTime::GetTime(const TServerTimeFetcher& fetcher) {
  if (cached_ != 0) {
    const std::uint32_t elapsed = ElapsedSeconds();
    if (elapsed <= refreshSeconds_) return cached_ + static_cast<double>(elapsed) / SecsPerDay;
  }
  TDateTime fetched = 0;
  if (fetcher) {
    fetcher(*this, fetched);
  } else if (fetcher_) {
    fetcher_(*this, fetched);
  } else {
    fetched = Now();
  }
  cached_ = fetched;
  mark_ = CurrentMark();
  return fetched;
}

std::uint32_t CServerTime::SharedCounter() { return Shared().Counter.load(); }

bool CServerTime::CounterThreadRunning() {
  SharedCounterState& state = Shared();
  std::lock_guard guard(state.Guard);
  return state.Thread.joinable();
}

}  // namespace korvane
