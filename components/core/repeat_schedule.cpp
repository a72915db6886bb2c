#include "components/core/repeat_schedule.h"

namespace korvane::components {

int PressRepeat::NextDelayMs() const {
  if (elapsedMs_ == 0) return schedule_.firstDelayMs;
  return Fast() ? schedule_.fastRepeatMs : schedule_.repeatMs;
}

int PressRepeat::Fire() {
  const bool fastBefore = Fast();
  elapsedMs_ += NextDelayMs();
  // The repeat that reaches the switch-over still steps slowly; the fast
  // phase begins with the repeat after it.
  return fastBefore ? schedule_.fastMultiplier : 1;
}

}  // namespace korvane::components
