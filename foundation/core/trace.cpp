#include "foundation/core/trace.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/core/format.h"

namespace korvane {
namespace {

struct SinkSlot {
  std::mutex mutex;
  std::shared_ptr<const TraceSink> sink;
  std::atomic<bool> enabled{false};
};

TraceSink SinkFromEnvironment() {
  const char* target = std::getenv("KORVANE_TRACE");
  if (target == nullptr || *target == '\0') return {};
  if (std::strcmp(target, "stderr") == 0) {
    return [](std::string_view line) { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); };
  }
  std::string path = target;
  auto mutex = std::make_shared<std::mutex>();
  return [path, mutex](std::string_view line) {
    std::lock_guard<std::mutex> guard(*mutex);
    if (FILE* file = std::fopen(path.c_str(), "a")) {
      std::fprintf(file, "%.*s\n", static_cast<int>(line.size()), line.data());
      std::fclose(file);
    }
  };
}

SinkSlot& Slot() {
  static SinkSlot* slot = [] {
    auto* s = new SinkSlot;  // never destroyed: traces may run during static destruction
    TraceSink fromEnv = SinkFromEnvironment();
    if (fromEnv) {
      s->sink = std::make_shared<const TraceSink>(std::move(fromEnv));
      s->enabled = true;
    }
    return s;
  }();
  return *slot;
}

}  // namespace

long CurrentThreadId() { return static_cast<long>(::syscall(SYS_gettid)); }

bool TraceEnabled() { return Slot().enabled.load(std::memory_order_relaxed); }

void DebugOut(std::string_view message) {
  if (!TraceEnabled()) return;
  try {
    std::shared_ptr<const TraceSink> sink;
    {
      std::lock_guard<std::mutex> guard(Slot().mutex);
      sink = Slot().sink;
    }
    if (!sink || !*sink) return;
    (*sink)(Format("(%ld) %.*s", CurrentThreadId(), static_cast<int>(message.size()), message.data()));
  } catch (...) {
    // Tracing must never disturb the caller.
  }
}

TraceSink SetTraceSink(TraceSink sink) {
  SinkSlot& slot = Slot();
  std::lock_guard<std::mutex> guard(slot.mutex);
  TraceSink previous = slot.sink ? *slot.sink : TraceSink{};
  const bool enabled = static_cast<bool>(sink);
  slot.sink = enabled ? std::make_shared<const TraceSink>(std::move(sink)) : nullptr;
  slot.enabled = enabled;
  return previous;
}

struct TraceCapture::State {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

TraceCapture::TraceCapture() : state_(std::make_shared<State>()) {
  auto state = state_;
  previous_ = SetTraceSink([state](std::string_view line) {
    std::lock_guard<std::mutex> guard(state->mutex);
    state->lines.emplace_back(line);
  });
}

TraceCapture::~TraceCapture() { SetTraceSink(std::move(previous_)); }

std::vector<std::string> TraceCapture::Lines() const {
  std::lock_guard<std::mutex> guard(state_->mutex);
  return state_->lines;
}

std::vector<std::string> TraceCapture::Messages() const {
  std::vector<std::string> messages;
  for (const std::string& line : Lines()) {
    const size_t close = line.find(") ");
    messages.push_back(line.size() > 0 && line[0] == '(' && close != std::string::npos ? line.substr(close + 2) : line);
  }
  return messages;
}

bool TraceCapture::Contains(std::string_view text) const {
  for (const std::string& message : Messages())
    if (message.find(text) != std::string::npos) return true;
  return false;
}

void TraceCapture::Clear() {
  std::lock_guard<std::mutex> guard(state_->mutex);
  state_->lines.clear();
}

}  // namespace korvane
