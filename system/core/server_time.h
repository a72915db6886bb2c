#pragma once
// The database server's time, fetched once per refresh interval and advanced
// in between by the time elapsed since the fetch.
#include <cstdint>
#include <functional>

#include "foundation/core/exception.h"
#include "foundation/time/datetime.h"

namespace korvane {

KORVANE_DECLARE_EXCEPTION(EServerTime, Exception);

class CServerTime;

/// Stores the current server time in its second argument.
using TServerTimeFetcher = std::function<void(CServerTime& sender, TDateTime& time)>;
/// A millisecond tick count that wraps at 2^32.
using TTickSource = std::function<std::uint32_t()>;

/// The system's tick count in milliseconds (a monotonic clock cut to 32 bits).
KORVANE_API std::uint32_t SystemTickCount();

/// Serves one thread at a time. Mode 0 measures elapsed time with the tick
/// count, mode 1 with a seconds counter shared by every mode-1 object and kept
/// by one thread that the last of them stops.
class KORVANE_API CServerTime {
 public:
  CServerTime(std::uint8_t mode, std::uint32_t refreshSeconds, TServerTimeFetcher fetcher = {},
              TTickSource tick = SystemTickCount);
  ~CServerTime();
  CServerTime(const CServerTime&) = delete;
  CServerTime& operator=(const CServerTime&) = delete;

  /// The cached time plus the whole seconds elapsed, while they do not pass
  /// the refresh interval; otherwise a new fetch (the fetcher given here, else
  /// the one given at creation, else the local clock). A fetch that stores 0
  /// caches nothing; an exception of a fetcher passes on, the cache unchanged.
  TDateTime GetTime(const TServerTimeFetcher& fetcher = {});

  /// The shared counter and whether its thread runs (for tests and traces).
  static std::uint32_t SharedCounter();
  static bool CounterThreadRunning();

 private:
  std::uint32_t ElapsedSeconds() const;
  std::uint32_t CurrentMark() const;

  std::uint8_t mode_;
  std::uint32_t refreshSeconds_;
  TServerTimeFetcher fetcher_;
  TTickSource tick_;
  TDateTime cached_ = 0;
  std::uint32_t mark_ = 0;
};

}  // namespace korvane
