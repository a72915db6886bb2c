#pragma once
#include "foundation/time/datetime.h"

namespace korvane::testing {

/// The day the engine-definition tests work on, and a moment of it.
inline const double kTestDay = EncodeDate(2026, 3, 2);
inline double At(int hour, int minute = 0, int second = 0) {
  return kTestDay + EncodeTime(hour, minute, second, 0);
}

}  // namespace korvane::testing
