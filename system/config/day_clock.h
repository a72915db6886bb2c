#pragma once
// A date-time as its day and the whole milliseconds of its time of day, and
// back. Days before 30 December 1899 are negative and count their time of
// day backwards (-1.25 is 29 December 06:00), as the foundation's decoding
// reads them.
#include <cstdint>

#include "foundation/time/datetime.h"

namespace korvane::config {

struct DayClock {
  std::int64_t day = 0;   // 0 is 30 December 1899
  std::int64_t msec = 0;  // 0 .. 86'399'999
};

inline DayClock SplitDay(TDateTime value) {
  const std::int64_t ms = DateTimeToMSecs(value);
  const std::int64_t rest = ms % MSecsPerDay;
  return {ms / MSecsPerDay, rest < 0 ? -rest : rest};
}

inline TDateTime JoinDay(std::int64_t day, std::int64_t msec) {
  return MSecsToDateTime(day * MSecsPerDay + (day < 0 ? -msec : msec));
}

}  // namespace korvane::config
