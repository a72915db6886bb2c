#pragma once
#include "foundation/core/api.h"

// Press-and-hold repetition as a step function of the time held: widgets
// drive it from a timer, tests from simulated ticks.

namespace korvane::components {

struct RepeatSchedule {
  int firstDelayMs;    ///< from the press to the first repeat
  int repeatMs;        ///< between repeats
  int fastAfterMs;     ///< from the press to the fast phase; 0: none
  int fastRepeatMs;    ///< between repeats in the fast phase
  int fastMultiplier;  ///< steps per repeat in the fast phase
};

inline constexpr RepeatSchedule CalendarArrowRepeat{250, 100, 0, 0, 1};
inline constexpr RepeatSchedule ClockButtonRepeat{250, 100, 6250, 50, 5};
inline constexpr RepeatSchedule ListScrollRepeat{40, 40, 0, 0, 1};
inline constexpr RepeatSchedule UpDownArrowRepeat{250, 100, 0, 0, 1};

/// One held press: NextDelayMs() is when to call Fire() next; Fire() answers
/// how many steps that repeat makes.
class KORVANE_API PressRepeat {
 public:
  explicit PressRepeat(const RepeatSchedule& schedule) : schedule_(schedule) {}
  int NextDelayMs() const;
  int Fire();
  int ElapsedMs() const { return elapsedMs_; }

 private:
  bool Fast() const { return schedule_.fastAfterMs > 0 && elapsedMs_ >= schedule_.fastAfterMs; }
  RepeatSchedule schedule_;
  int elapsedMs_ = 0;
};

}  // namespace korvane::components
