#include "comms/tickline/timer_queue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sync/sync.h"

namespace korvane::tickline {

using win::Event;

KORVANE_DEFINE_EXCEPTION(ETimerQueue);

namespace {

constexpr std::uint32_t kKindMask = 3;
constexpr std::uint32_t kStopped = 0x01000000;
constexpr std::uint32_t kExpired = 0x10000000;
constexpr std::uint32_t kInfiniteWait = 0xFFFFFFFF;

enum SlotState : std::uint32_t { Free = 0, Changed = 1, SettingUp = 2, Armed = 3, Examined = 4, Deleting = 5 };
enum Command : std::uint32_t { Wake = 0, Delete = 1, Stop = 2, Start = 3, Set = 4, DeleteQueue = 5 };

struct Slot {
  std::atomic<std::uint32_t> state{Free};
  std::uint32_t mode = 0;
  std::uint32_t generation = 0;
  std::uint32_t stopCount = 0;
  std::uint32_t due = 0;
  std::uint32_t period = 0;
  std::uint64_t countsFrom = 0;  // the clock when its due time was given or it was started
  std::shared_ptr<Event> event;
  TimerProcedure procedure = nullptr;
  void* argument = nullptr;

  void Release() {
    state = Deleting;
    event.reset();
    procedure = nullptr;
    state = Free;
  }
};

struct Request {
  Command command = Wake;
  std::uint32_t p1 = 0, p2 = 0, p3 = 0;
  std::uint32_t result = 0;
  std::shared_ptr<Event> completion;  // null: nobody waits
};

std::uint64_t SteadyMilliseconds() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

class CTimerQueue : public std::enable_shared_from_this<CTimerQueue> {
 public:
  CTimerQueue(std::uint32_t timers, TimerClock clock) : clock_(std::move(clock)), slots_(timers) {
    if (!clock_) clock_ = SteadyMilliseconds;
  }

  void StartThread() {
    auto self = shared_from_this();
    std::lock_guard guard(lock_);
    thread_ = win::Thread::Start([self] { self->Run(); });
  }

  std::uint32_t Create(std::uint32_t mode, std::uint32_t due, std::uint32_t period,
                       const std::shared_ptr<Event>& event, TimerProcedure procedure, void* argument) {
    if (due == 0) due = period;
    const std::uint32_t kind = mode & kKindMask;
    if (due == 0 || kind == 3 || (kind == kTimerCallProcedure && !procedure) || (kind == kTimerSetEvent && !event))
      return Fail(win::ERROR_INVALID_PARAMETER);
    if (kind == kTimerQueueApc) return Fail(win::ERROR_NOT_SUPPORTED);
    for (std::uint32_t index = 0; index < slots_.size(); ++index) {
      Slot& slot = slots_[index];
      std::uint32_t expected = Free;
      if (!slot.state.compare_exchange_strong(expected, SettingUp)) continue;
      slot.mode = mode & (kKindMask | kStopped);
      slot.due = due;
      slot.period = period;
      slot.stopCount = (mode & kStopped) ? 1 : 0;
      slot.event = event;
      slot.procedure = procedure;
      slot.argument = argument;
      slot.countsFrom = clock_();
      const std::uint32_t generation = ++slot.generation;
      slot.state = Changed;
      auto wake = std::make_shared<Request>();
      Post(wake);
      return index | ((generation & 0xFFFF) << 16);
    }
    return Fail(win::ERROR_TOO_MANY_TCBS);
  }

  // Posts a request and waits as the completion says.
  bool Call(Command command, std::uint32_t p1, std::uint32_t p2, std::uint32_t p3, const TimerCompletion& how) {
    const bool synchronous = how.kind == TimerCompletion::Kind::Synchronous;
    if (synchronous && std::this_thread::get_id() == threadId_) {
      win::SetLastError(win::ERROR_POSSIBLE_DEADLOCK);
      return false;
    }
    auto request = std::make_shared<Request>();
    request->command = command;
    request->p1 = p1;
    request->p2 = p2;
    request->p3 = p3;
    std::shared_ptr<win::Thread> thread;  // the delete waits for it
    {
      std::lock_guard guard(lock_);
      thread = thread_;
    }
    if (synchronous) request->completion = Event::Create(Event::Kind::ManualReset);
    else if (how.kind == TimerCompletion::Kind::Signal) request->completion = how.event;
    Post(request);
    if (!synchronous) {
      if (how.kind == TimerCompletion::Kind::NoWait) return true;
      win::SetLastError(win::ERROR_IO_PENDING);
      return false;
    }
    const win::WaitItem done[] = {win::WaitItem::Of(*request->completion)};
    win::WaitAny(done, win::kInfinite);
    if (command == DeleteQueue && request->result == 0 && thread) thread->Join();
    if (request->result != 0) {
      win::SetLastError(request->result);
      return false;
    }
    return true;
  }

 private:
  static std::uint32_t Fail(std::uint32_t error) {
    win::SetLastError(error);
    return kNoTimer;
  }

  void Post(std::shared_ptr<Request> request) {
    {
      std::lock_guard guard(lock_);
      requests_.push_back(std::move(request));
    }
    wake_.notify_one();
  }

  static void Complete(Request& request, std::uint32_t result) {
    request.result = result;
    if (request.completion) request.completion->Set();
  }

  Slot* Find(std::uint32_t timer) {
    const std::uint32_t index = timer & 0xFFFF;
    if (index >= slots_.size()) return nullptr;
    Slot& slot = slots_[index];
    const std::uint32_t state = slot.state;
    if ((state != Changed && state != Armed) || (slot.generation & 0xFFFF) != (timer >> 16)) return nullptr;
    return &slot;
  }

  void ExecuteRequests() {
    std::vector<std::shared_ptr<Request>> taken;
    {
      std::lock_guard guard(lock_);
      taken.swap(requests_);
    }
    for (auto& request : taken) {
      if (request->command == Wake) {
        // Done once the countdown pass that it asked for has run.
        wakes_.push_back(request);
        continue;
      }
      if (request->command == DeleteQueue) {
        if (stopRequest_) {
          Complete(*request, win::ERROR_INVALID_HANDLE);
        } else {
          stopRequest_ = request;
          stopping_ = true;
        }
        continue;
      }
      Slot* slot = Find(request->p1);
      if (!slot) {
        Complete(*request, win::ERROR_INVALID_HANDLE);
        continue;
      }
      std::uint32_t result = 0;
      switch (request->command) {
        case Delete: slot->Release(); break;
        case Stop: ++slot->stopCount; break;
        case Start:
          if (slot->stopCount == 0) result = win::ERROR_INVALID_FUNCTION;
          else if (--slot->stopCount == 0) slot->countsFrom = clock_();
          break;
        case Set:
          slot->due = request->p2;
          slot->period = request->p3;
          slot->mode &= ~kExpired;
          slot->countsFrom = clock_();
          slot->state = Changed;
          break;
        default: break;
      }
      Complete(*request, result);
    }
  }

  // Arms the changed timers and answers the time until the nearest one is due.
  std::uint32_t WaitTime() {
    ExecuteRequests();
    std::uint32_t wait = kInfiniteWait;
    for (Slot& slot : slots_) {
      std::uint32_t expected = Changed;
      if (!slot.state.compare_exchange_strong(expected, Examined)) continue;
      if (slot.stopCount > 0) slot.mode |= kStopped;
      else slot.mode &= ~kStopped;
      const bool counting = !(slot.mode & kStopped) && !((slot.mode & kExpired) && slot.period == 0);
      if (counting && slot.due < wait) wait = slot.due;
      slot.state = Armed;
    }
    return wait;
  }

  void Countdown(std::uint64_t now, std::uint64_t last) {
    ExecuteRequests();
    for (Slot& slot : slots_) {
      std::uint32_t expected = Armed;
      if (!slot.state.compare_exchange_strong(expected, Examined)) continue;
      // A due time given or restarted since the last pass counts from then.
      const std::uint64_t from = slot.countsFrom > last ? slot.countsFrom : last;
      const auto elapsed = static_cast<std::uint32_t>(now > from ? now - from : 0);
      if ((slot.mode & kStopped) || ((slot.mode & kExpired) && slot.period == 0)) {
      } else if (slot.stopCount > 0) {
        slot.due = slot.due > elapsed ? slot.due - elapsed : 0;
        slot.mode |= kStopped;
      } else if (slot.due <= elapsed) {
        if ((slot.mode & kKindMask) == kTimerSetEvent) {
          slot.event->Set();
        } else {
          std::uint32_t answer = 1;
          try {
            answer = slot.procedure(slot.argument);
          } catch (...) {
          }
          if (answer == 0) {
            slot.Release();
            continue;
          }
        }
        slot.mode |= kExpired;
        slot.due = slot.period;
      } else {
        slot.due -= elapsed;
      }
      slot.state = Changed;
    }
    for (auto& wake : wakes_) Complete(*wake, 0);
    wakes_.clear();
  }

  void Run();

  TimerClock clock_;
  std::vector<Slot> slots_;
  std::shared_ptr<win::Thread> thread_;
  std::atomic<std::thread::id> threadId_{};
  std::mutex lock_;
  std::condition_variable wake_;
  std::vector<std::shared_ptr<Request>> requests_;
  std::shared_ptr<Request> stopRequest_;
  std::vector<std::shared_ptr<Request>> wakes_;  // the queue's thread only
  bool stopping_ = false;
};

std::mutex registryLock;
std::map<TimerQueueHandle, std::shared_ptr<CTimerQueue>> registry;
TimerQueueHandle nextHandle = 1;
std::shared_ptr<CTimerQueue>* defaultQueue = nullptr;  // lives until exit

void CTimerQueue::Run() {
  threadId_ = std::this_thread::get_id();
  std::uint64_t last = clock_();
  for (;;) {
    const std::uint32_t wait = WaitTime();
    if (stopping_) break;
    if (wakes_.empty()) {
      std::unique_lock guard(lock_);
      auto ready = [this] { return !requests_.empty(); };
      if (wait == kInfiniteWait) wake_.wait(guard, ready);
      else wake_.wait_for(guard, std::chrono::milliseconds(wait), ready);
    }
    const std::uint64_t now = clock_();
    Countdown(now, last);
    last = now;
    if (stopping_) break;
  }
  // Destruction on the queue's own thread: pending requests get 6.
  {
    std::lock_guard guard(registryLock);
    for (auto it = registry.begin(); it != registry.end(); ++it) {
      if (it->second.get() == this) {
        registry.erase(it);
        break;
      }
    }
  }
  std::vector<std::shared_ptr<Request>> left;
  {
    std::lock_guard guard(lock_);
    left.swap(requests_);
  }
  for (auto& request : left) Complete(*request, win::ERROR_INVALID_HANDLE);
  for (auto& wake : wakes_) Complete(*wake, 0);
  for (Slot& slot : slots_) slot.Release();
  auto stop = std::move(stopRequest_);
  {
    std::lock_guard guard(lock_);
    thread_.reset();  // a synchronous caller holds its own copy while it waits
  }
  if (stop) Complete(*stop, 0);
}

std::shared_ptr<CTimerQueue> Lookup(TimerQueueHandle handle) {
  std::lock_guard guard(registryLock);
  auto it = registry.find(handle);
  if (it == registry.end()) {
    win::SetLastError(win::ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second;
}

std::shared_ptr<CTimerQueue> DefaultQueue() {
  std::lock_guard guard(registryLock);
  if (!defaultQueue) {
    auto queue = std::make_shared<CTimerQueue>(64, TimerClock());
    queue->StartThread();
    defaultQueue = new std::shared_ptr<CTimerQueue>(queue);
  }
  return *defaultQueue;
}

}  // namespace

TimerQueueHandle TimerQueueCreate(std::uint32_t timers, TimerClock clock) {
  std::shared_ptr<CTimerQueue> queue;
  try {
    queue = std::make_shared<CTimerQueue>(timers, std::move(clock));
    queue->StartThread();
  } catch (const win::EOSError&) {
    throw ETimerQueue("CreateEvent");
  }
  std::lock_guard guard(registryLock);
  const TimerQueueHandle handle = nextHandle++;
  registry.emplace(handle, std::move(queue));
  return handle;
}

std::uint32_t TimerCreate(TimerQueueHandle queue, std::uint32_t mode, std::uint32_t due, std::uint32_t period,
                          const std::shared_ptr<win::Event>& event, TimerProcedure procedure, void* argument) {
  auto q = queue == 0 ? DefaultQueue() : Lookup(queue);
  return q ? q->Create(mode, due, period, event, procedure, argument) : kNoTimer;
}

bool TimerSet(TimerQueueHandle queue, std::uint32_t timer, std::uint32_t due, std::uint32_t period,
              const TimerCompletion& completion) {
  auto q = Lookup(queue);
  return q && q->Call(Set, timer, due, period, completion);
}

bool TimerStop(TimerQueueHandle queue, std::uint32_t timer, const TimerCompletion& completion) {
  auto q = Lookup(queue);
  return q && q->Call(Stop, timer, 0, 0, completion);
}

bool TimerStart(TimerQueueHandle queue, std::uint32_t timer, const TimerCompletion& completion) {
  auto q = Lookup(queue);
  return q && q->Call(Start, timer, 0, 0, completion);
}

bool TimerDelete(TimerQueueHandle queue, std::uint32_t timer, const TimerCompletion& completion) {
  auto q = Lookup(queue);
  return q && q->Call(Delete, timer, 0, 0, completion);
}

bool TimerQueueDelete(TimerQueueHandle queue, const TimerCompletion& completion) {
  auto q = Lookup(queue);
  return q && q->Call(DeleteQueue, 0, 0, 0, completion);
}

bool TimerQueueWake(TimerQueueHandle queue, const TimerCompletion& completion) {
  auto q = Lookup(queue);
  return q && q->Call(Wake, 0, 0, 0, completion);
}

}  // namespace korvane::tickline
