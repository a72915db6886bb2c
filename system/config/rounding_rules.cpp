// Rounding of punches (date-times) and of minute amounts by a rounding zone.
#include "system/config/rounding_rules_classes.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/time/datetime.h"
#include "system/config/day_clock.h"

namespace korvane {
namespace {

struct RoundingStep {
  std::int32_t grace = 0;
  std::int32_t step = 0;
};

// The step and grace of a mode; false when the mode rounds nothing. The
// custom setting packs grace * 60 + step; a negative one gives a negative
// grace and step (truncating division and remainder).
bool StepOfMode(std::int32_t mode, std::int32_t packed, RoundingStep& out) {
  switch (mode) {
    case 0: out = {packed / 60, packed % 60}; return true;
    case 2: out = {3, 6}; return true;
    case 3: out = {7, 15}; return true;
    case 4: out = {15, 30}; return true;
    default: return false;
  }
}

// Up to the next multiple of the step when the remainder passes the grace,
// else down; a tie with the grace rounds down. Wide, so no step overflows.
std::int64_t RoundToStep(std::int64_t minutes, const RoundingStep& s) {
  const std::int64_t rest = minutes % s.step;
  return rest > s.grace ? minutes + (s.step - rest) : minutes - rest;
}

}  // namespace

double TQelRoundingZoneRule::RoundDateTime(double value) {
  RoundingStep s;
  if (!StepOfMode(GetCommonRound(), GetGGRR(), s) || s.step == 0 || !std::isfinite(value)) return value;
  config::DayClock at = config::SplitDay(value);
  std::int64_t minutes = RoundToStep(at.msec / 60'000, s);  // seconds dropped
  // A rounding past midnight lands on the next day; a negative custom step
  // can pull a time before midnight, onto the day before.
  if (minutes >= MinsPerDay) {
    minutes %= MinsPerDay;
    ++at.day;
  } else if (minutes < 0) {
    minutes += MinsPerDay;
    --at.day;
  }
  return config::JoinDay(at.day, minutes * 60'000);
}

std::int32_t TQelRoundingZoneRule::RoundMinutes(std::int32_t minutes) {
  RoundingStep s;
  if (!StepOfMode(GetCommonRound(), GetGGRR(), s) || s.step == 0) return minutes;
  const std::int64_t rounded = RoundToStep(minutes, s);
  // Past the 32-bit range the other multiple of the step is taken.
  const bool fits = rounded >= std::numeric_limits<std::int32_t>::min() &&
                    rounded <= std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(fits ? rounded : rounded - s.step);
}

}  // namespace korvane
