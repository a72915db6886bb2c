// Which restriction zone frames or covers a time. Times compare in whole
// milliseconds, so a time read back from its text form still meets a bound
// it was written from; both ends of a span are included.
#include "system/config/zones_classes.h"

#include <cmath>

#include "system/config/list_search.h"

namespace korvane {

namespace {

std::int64_t Milliseconds(double dateTime) { return std::llround(dateTime * 86400000.0); }

bool Within(double time, double start, double end) {
  const std::int64_t t = Milliseconds(time);
  return Milliseconds(start) <= t && t <= Milliseconds(end);
}

}  // namespace

bool TQelRestrZones::IsInFrame(double time) {
  return config::IndexWhere<IQelRestrZone>(
             *this, [&](IQelRestrZone& z) { return Within(time, z.GetFrameStart(), z.GetFrameEnd()); }) >= 0;
}

std::int32_t TQelRestrZones::GetAreaAt(double time) {
  const auto zone = config::FirstWhere<IQelRestrZone>(
      *this, [&](IQelRestrZone& z) { return Within(time, z.GetStartTime(), z.GetEndTime()); });
  return zone ? zone->GetArea() : 0;
}

}  // namespace korvane
