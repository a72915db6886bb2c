#pragma once
// The zone arithmetic of the system object. A zone word holds the offset from
// GMT in whole hours as a signed low byte and, in its high byte, 1 when the
// zone observes no daylight saving; 0 means no zone of its own.
#include <cstdint>
#include <vector>

#include "foundation/core/api.h"
#include "foundation/time/datetime.h"

namespace korvane {

struct TDaylightSavingPeriod {
  TDateTime Start = 0;
  TDateTime End = 0;
};

/// The system's own zone, as the setup profile keeps it.
struct TSystemZone {
  std::int32_t OffsetHours = 0;
  bool NoDaylightSaving = false;
  std::vector<TDaylightSavingPeriod> DaylightSavingPeriods;
};

/// The signed offset in hours of a zone word.
KORVANE_API std::int32_t ZoneOffsetHours(std::uint16_t zone);
/// Whether a zone word says its zone observes no daylight saving.
KORVANE_API bool ZoneHasNoDaylightSaving(std::uint16_t zone);
/// A zone word of an offset and a no-daylight-saving switch.
KORVANE_API std::uint16_t MakeZoneWord(std::int32_t offsetHours, bool noDaylightSaving);

/// Whether some period has start <= time < end.
KORVANE_API bool WithinDaylightSaving(const TSystemZone& system, TDateTime time);

/// A GMT time in a zone: the offset added, and one hour more when the result
/// lies in a daylight-saving period of the system and the zone observes
/// daylight saving. daylightSaving receives the test's answer.
KORVANE_API TDateTime AdjustFromGMT(const TSystemZone& system, std::uint16_t zone, TDateTime gmt, bool& daylightSaving);

/// A time of the system's clock moved to a zone: the zone's offset added; in a
/// daylight-saving period, an hour added when only the system observes no
/// daylight saving, or taken off when only the zone observes none.
KORVANE_API TDateTime ConvertToZone(const TSystemZone& system, std::uint16_t zone, TDateTime time,
                                    bool& daylightSaving);

}  // namespace korvane
