#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"

namespace korvane {

/// Receives finished trace lines ("(thread id) message"), one call per line.
using TraceSink = std::function<void(std::string_view line)>;

/// Writes "(%d) %s" with the calling thread's id and the message to the trace
/// sink. Silent unless a sink is installed or KORVANE_TRACE names "stderr" or a
/// file to append to. Never throws. Never pass secrets.
KORVANE_API void DebugOut(std::string_view message);

/// True when a sink is installed; hot paths ask before formatting a line.
KORVANE_API bool TraceEnabled();

/// Replaces the sink (an empty function silences tracing) and answers the old one.
KORVANE_API TraceSink SetTraceSink(TraceSink sink);

/// The calling thread's id as the trace line shows it.
KORVANE_API long CurrentThreadId();

/// Collects the trace lines written while it lives (tests); restores the
/// previous sink when destroyed.
class KORVANE_API TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  /// Every line so far, in order, with the "(thread id) " prefix.
  std::vector<std::string> Lines() const;
  /// The lines with the "(thread id) " prefix removed.
  std::vector<std::string> Messages() const;
  /// True when some message contains the text.
  bool Contains(std::string_view text) const;
  void Clear();

 private:
  struct State;
  std::shared_ptr<State> state_;
  TraceSink previous_;
};

}  // namespace korvane
