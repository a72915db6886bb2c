#include "platform/sync/sync.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace korvane::win {

namespace {
thread_local std::uint32_t lastError = 0;

using Clock = std::chrono::steady_clock;

// Milliseconds left until the deadline, or -1 for none (poll's infinite).
int RemainingMs(bool infinite, Clock::time_point deadline) {
  if (infinite) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(left);
}
}  // namespace

std::uint32_t GetLastError() { return lastError; }
void SetLastError(std::uint32_t code) { lastError = code; }

EOSError::EOSError(std::string message, std::uint32_t code) : Exception(std::move(message)), code_(code) {}
EOSError::~EOSError() = default;

std::shared_ptr<Event> Event::Create(Kind kind, bool initiallySet) {
  const int fd = eventfd(initiallySet ? 1 : 0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd < 0) throw EOSError(std::string("eventfd: ") + std::strerror(errno), static_cast<std::uint32_t>(errno));
  return std::shared_ptr<Event>(new Event(kind, fd));
}

Event::~Event() { close(fd_); }

void Event::Set() {
  const std::uint64_t one = 1;
  sets_.fetch_add(1, std::memory_order_release);
  // A full counter (EAGAIN) is still set: nothing is lost.
  [[maybe_unused]] auto written = write(fd_, &one, sizeof one);
}

void Event::Reset() {
  std::uint64_t value;
  [[maybe_unused]] auto taken = read(fd_, &value, sizeof value);
}

bool Event::TryTake() {
  if (kind_ == Kind::ManualReset) return IsSet();
  std::uint64_t value;
  const bool taken = read(fd_, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
  if (taken) Observe();
  return taken;
}

bool Event::IsSet() const {
  pollfd p{fd_, POLLIN, 0};
  const bool set = poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
  if (set) Observe();
  return set;
}

std::shared_ptr<Thread> Thread::Start(std::function<void()> body) {
  std::shared_ptr<Thread> thread(new Thread());
  thread->end_ = Event::Create(Event::Kind::ManualReset);
  // The body holds the end event itself, so it may outlive a detached handle.
  thread->thread_ = std::thread([body = std::move(body), end = thread->end_]() {
    try {
      body();
    } catch (...) {
    }
    end->Set();
  });
  return thread;
}

Thread::~Thread() {
  if (!thread_.joinable()) return;
  if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
  else thread_.join();
}

void Thread::Join() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

int WaitAny(std::span<const WaitItem> items, std::uint32_t timeoutMs) {
  const bool infinite = timeoutMs == kInfinite;
  const auto deadline = Clock::now() + std::chrono::milliseconds(infinite ? 0 : timeoutMs);
  std::vector<pollfd> fds(items.size());
  for (;;) {
    for (size_t i = 0; i < items.size(); ++i) {
      fds[i].fd = items[i].event ? items[i].event->Descriptor() : items[i].fd;
      fds[i].events = items[i].event ? POLLIN : items[i].pollEvents;
      fds[i].revents = 0;
    }
    const int ready = poll(fds.data(), fds.size(), RemainingMs(infinite, deadline));
    if (ready < 0) {
      if (errno == EINTR) continue;
      SetLastError(static_cast<std::uint32_t>(errno));
      return kWaitFailed;
    }
    if (ready == 0) {
      if (!infinite && Clock::now() >= deadline) return kWaitTimeout;
      continue;
    }
    for (size_t i = 0; i < items.size(); ++i) {
      if (!fds[i].revents) continue;
      // Another waiter may have taken an auto-reset event first: wait again.
      if (items[i].event && !const_cast<Event*>(items[i].event)->TryTake()) continue;
      return static_cast<int>(i);
    }
  }
}

int WaitAll(std::span<const WaitItem> items, std::uint32_t timeoutMs) {
  for (const WaitItem& item : items)
    if (!item.event || !item.event->IsManualReset()) return kWaitFailed;
  const bool infinite = timeoutMs == kInfinite;
  const auto deadline = Clock::now() + std::chrono::milliseconds(infinite ? 0 : timeoutMs);
  for (const WaitItem& item : items) {
    for (;;) {
      pollfd p{item.event->Descriptor(), POLLIN, 0};
      const int ready = poll(&p, 1, RemainingMs(infinite, deadline));
      if (ready > 0) {
        item.event->Observe();
        break;
      }
      if (ready < 0 && errno != EINTR) return kWaitFailed;
      if (ready == 0 && !infinite && Clock::now() >= deadline) return kWaitTimeout;
    }
  }
  return 0;
}

}  // namespace korvane::win
