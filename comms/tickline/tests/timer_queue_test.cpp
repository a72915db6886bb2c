#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "comms/tickline/timer_queue.h"
#include "platform/sync/sync.h"

using namespace korvane;
using namespace korvane::tickline;
using win::Event;

namespace {

// A queue on a clock the test moves; a synchronous wake runs one pass.
struct TimerFixture : ::testing::Test {
  std::atomic<std::uint64_t> now{1000};
  TimerQueueHandle queue = kNoTimerQueue;
  std::shared_ptr<Event> fired = Event::Create(Event::Kind::AutoReset);
  const TimerCompletion sync = TimerCompletion::Synchronous();

  void SetUp() override { queue = TimerQueueCreate(8, [this] { return now.load(); }); }
  void TearDown() override {
    if (queue != kNoTimerQueue) TimerQueueDelete(queue, sync);
  }
  // Moves the clock and lets the queue count down.
  void Advance(std::uint64_t ms) {
    now += ms;
    ASSERT_TRUE(TimerQueueWake(queue, sync));
  }
  bool Fired() { return fired->TryTake(); }
};

struct ProcedureState {
  std::atomic<int> calls{0};
  std::uint32_t answer = 1;
  TimerQueueHandle queue = 0;
  std::uint32_t timer = 0;
  std::atomic<std::uint32_t> syncError{0};
};

std::uint32_t CountingProcedure(void* argument) {
  auto* state = static_cast<ProcedureState*>(argument);
  ++state->calls;
  return state->answer;
}

std::uint32_t SynchronousCallProcedure(void* argument) {
  auto* state = static_cast<ProcedureState*>(argument);
  ++state->calls;
  if (!TimerStop(state->queue, state->timer, TimerCompletion::Synchronous())) state->syncError = win::GetLastError();
  return 1;
}

}  // namespace

TEST_F(TimerFixture, ACreatedStoppedTimerFiresOnceAfterItIsSetAndStarted) {
  const std::uint32_t timer = TimerCreate(queue, kTimerSetEvent | kTimerCreateStopped, 1, 0, fired, nullptr, nullptr);
  ASSERT_NE(timer, kNoTimer);
  Advance(100);
  EXPECT_FALSE(Fired());
  ASSERT_TRUE(TimerSet(queue, timer, 500, 0, sync));
  ASSERT_TRUE(TimerStart(queue, timer, sync));
  Advance(499);
  EXPECT_FALSE(Fired());
  Advance(1);
  EXPECT_TRUE(Fired());
  Advance(1000);
  EXPECT_FALSE(Fired());
  EXPECT_FALSE(TimerStart(queue, timer, sync));
  EXPECT_EQ(win::GetLastError(), 1u);
}

TEST_F(TimerFixture, AStoppedTimerKeepsTheTimeItHadLeft) {
  const std::uint32_t timer = TimerCreate(queue, kTimerSetEvent, 1000, 0, fired, nullptr, nullptr);
  Advance(0);
  Advance(300);
  ASSERT_TRUE(TimerStop(queue, timer, sync));
  Advance(0);
  Advance(5000);
  EXPECT_FALSE(Fired());
  ASSERT_TRUE(TimerStart(queue, timer, sync));
  Advance(0);
  Advance(699);
  EXPECT_FALSE(Fired());
  Advance(1);
  EXPECT_TRUE(Fired());
}

TEST_F(TimerFixture, StaleIdentifiersAndBadArguments) {
  const std::uint32_t timer = TimerCreate(queue, kTimerSetEvent, 100, 0, fired, nullptr, nullptr);
  ASSERT_TRUE(TimerDelete(queue, timer, sync));
  const std::uint32_t reused = TimerCreate(queue, kTimerSetEvent, 100, 0, fired, nullptr, nullptr);
  EXPECT_EQ(reused & 0xFFFF, timer & 0xFFFF);
  EXPECT_FALSE(TimerStop(queue, timer, sync));
  EXPECT_EQ(win::GetLastError(), 6u);
  EXPECT_FALSE(TimerStop(queue + 1000, reused, sync));
  EXPECT_EQ(win::GetLastError(), 6u);
  struct Case {
    std::uint32_t mode, due, period;
    std::uint32_t error;
  } cases[] = {{kTimerSetEvent, 0, 0, 87}, {3, 10, 0, 87}, {kTimerQueueApc, 10, 0, 50}, {kTimerCallProcedure, 10, 0, 87}};
  for (const Case& c : cases) {
    EXPECT_EQ(TimerCreate(queue, c.mode, c.due, c.period, fired, nullptr, nullptr), kNoTimer);
    EXPECT_EQ(win::GetLastError(), c.error);
  }
  std::uint32_t made = 1;  // one timer already lives
  while (TimerCreate(queue, kTimerSetEvent, 100, 0, fired, nullptr, nullptr) != kNoTimer) ++made;
  EXPECT_EQ(made, 8u);
  EXPECT_EQ(win::GetLastError(), 84u);
}

TEST_F(TimerFixture, ProceduresRunOnTheQueueThreadAndZeroDeletesTheTimer) {
  ProcedureState state;
  state.answer = 0;
  const std::uint32_t timer = TimerCreate(queue, kTimerCallProcedure, 10, 10, nullptr, &CountingProcedure, &state);
  Advance(0);
  Advance(10);
  Advance(10);
  EXPECT_EQ(state.calls, 1);
  EXPECT_FALSE(TimerStop(queue, timer, sync));
  EXPECT_EQ(win::GetLastError(), 6u);

  ProcedureState caller;
  caller.queue = queue;
  caller.timer = TimerCreate(queue, kTimerCallProcedure, 10, 0, nullptr, &SynchronousCallProcedure, &caller);
  Advance(0);
  Advance(10);
  EXPECT_EQ(caller.calls, 1);
  EXPECT_EQ(caller.syncError, 1131u);
}

TEST_F(TimerFixture, CompletionKinds) {
  const std::uint32_t timer = TimerCreate(queue, kTimerSetEvent, 100, 0, fired, nullptr, nullptr);
  auto done = Event::Create(Event::Kind::ManualReset);
  EXPECT_FALSE(TimerStop(queue, timer, TimerCompletion::Signal(done)));
  EXPECT_EQ(win::GetLastError(), 997u);
  const win::WaitItem wait[] = {win::WaitItem::Of(*done)};
  EXPECT_EQ(win::WaitAny(wait, 5000), 0);
  EXPECT_TRUE(TimerStart(queue, timer, TimerCompletion::NoWait()));
  EXPECT_TRUE(TimerQueueDelete(queue, sync));
  EXPECT_FALSE(TimerQueueWake(queue, sync));  // the queue is gone
  EXPECT_EQ(win::GetLastError(), 6u);
  queue = kNoTimerQueue;
}

TEST(TimerQueueRealClock, AnEventTimerFiresAfterItsDueTime) {
  const auto queue = TimerQueueCreate(4);
  auto fired = Event::Create(Event::Kind::ManualReset);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_NE(TimerCreate(queue, kTimerSetEvent, 50, 0, fired, nullptr, nullptr), kNoTimer);
  const win::WaitItem wait[] = {win::WaitItem::Of(*fired)};
  ASSERT_EQ(win::WaitAny(wait, 5000), 0);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(elapsed, std::chrono::milliseconds(45));
  EXPECT_LT(elapsed, std::chrono::milliseconds(2000));
  EXPECT_TRUE(TimerQueueDelete(queue, TimerCompletion::Synchronous()));
  // The default queue serves a nil handle.
  auto defaultFired = Event::Create(Event::Kind::ManualReset);
  ASSERT_NE(TimerCreate(0, kTimerSetEvent, 5, 0, defaultFired, nullptr, nullptr), kNoTimer);
  const win::WaitItem waitDefault[] = {win::WaitItem::Of(*defaultFired)};
  EXPECT_EQ(win::WaitAny(waitDefault, 5000), 0);
}
