#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/sync/sync.h"

using namespace korvane::win;
using namespace std::chrono_literals;

TEST(Events, ManualStaysSetAutoIsTakenByOneWait) {
  auto manual = Event::Create(Event::Kind::ManualReset);
  auto automatic = Event::Create(Event::Kind::AutoReset);
  EXPECT_FALSE(manual->IsSet());
  manual->Set();
  automatic->Set();
  automatic->Set();  // two sets before a wait wake it once
  const WaitItem items[] = {WaitItem::Of(*automatic)};
  EXPECT_EQ(WaitAny(items, 0), 0);
  EXPECT_EQ(WaitAny(items, 0), kWaitTimeout);
  const WaitItem m[] = {WaitItem::Of(*manual)};
  EXPECT_EQ(WaitAny(m, 0), 0);
  EXPECT_EQ(WaitAny(m, 0), 0);
  manual->Reset();
  EXPECT_EQ(WaitAny(m, 10), kWaitTimeout);
}

TEST(Events, WaitAnyAnswersTheLowestReadyAndSeesDescriptors) {
  auto a = Event::Create(Event::Kind::ManualReset);
  auto b = Event::Create(Event::Kind::ManualReset, true);
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const WaitItem items[] = {WaitItem::Of(*a), WaitItem::Descriptor(pipeFds[0], POLLIN), WaitItem::Of(*b)};
  EXPECT_EQ(WaitAny(items, 0), 2);
  b->Reset();
  ASSERT_EQ(write(pipeFds[1], "x", 1), 1);
  EXPECT_EQ(WaitAny(items, 1000), 1);
  close(pipeFds[0]);
  close(pipeFds[1]);
}

TEST(Events, WaitAllNeedsEveryItemAndRefusesAutoReset) {
  auto a = Event::Create(Event::Kind::ManualReset, true);
  auto b = Event::Create(Event::Kind::ManualReset);
  const WaitItem items[] = {WaitItem::Of(*a), WaitItem::Of(*b)};
  EXPECT_EQ(WaitAll(items, 20), kWaitTimeout);
  std::thread setter([&] {
    std::this_thread::sleep_for(20ms);
    b->Set();
  });
  EXPECT_EQ(WaitAll(items, 5000), 0);
  setter.join();
  auto automatic = Event::Create(Event::Kind::AutoReset, true);
  const WaitItem mixed[] = {WaitItem::Of(*a), WaitItem::Of(*automatic)};
  EXPECT_EQ(WaitAll(mixed, 0), kWaitFailed);
}

TEST(Threads, EndCanBeWaitedOnAndLastErrorIsPerThread) {
  SetLastError(6);
  std::atomic<std::uint32_t> seen{99};
  auto gate = Event::Create(Event::Kind::ManualReset);
  auto thread = Thread::Start([&] {
    seen = GetLastError();
    SetLastError(87);
    const WaitItem g[] = {WaitItem::Of(*gate)};
    WaitAny(g, kInfinite);
  });
  const WaitItem end[] = {WaitItem::Of(*thread)};
  EXPECT_EQ(WaitAny(end, 30), kWaitTimeout);
  gate->Set();
  EXPECT_EQ(WaitAny(end, 5000), 0);
  EXPECT_TRUE(thread->HasEnded());
  EXPECT_EQ(seen.load(), 0u);
  EXPECT_EQ(GetLastError(), 6u);
}
