#include "system/core/time_zones.h"

namespace korvane {

namespace {
constexpr TDateTime kOneHour = 1.0 / 24;
}

std::int32_t ZoneOffsetHours(std::uint16_t zone) { return static_cast<std::int8_t>(zone & 0xFF); }

bool ZoneHasNoDaylightSaving(std::uint16_t zone) { return (zone >> 8) == 1; }

std::uint16_t MakeZoneWord(std::int32_t offsetHours, bool noDaylightSaving) {
  return static_cast<std::uint16_t>((static_cast<std::uint8_t>(offsetHours)) | (noDaylightSaving ? 0x100 : 0));
}

bool WithinDaylightSaving(const TSystemZone& system, TDateTime time) {
  for (const TDaylightSavingPeriod& period : system.DaylightSavingPeriods)
    if (period.Start <= time && time < period.End) return true;
  return false;
}

TDateTime AdjustFromGMT(const TSystemZone& system, std::uint16_t zone, TDateTime gmt, bool& daylightSaving) {
  TDateTime result = gmt + ZoneOffsetHours(zone) * kOneHour;
  daylightSaving = WithinDaylightSaving(system, result);
  if (daylightSaving && !ZoneHasNoDaylightSaving(zone)) result += kOneHour;
  return result;
}

TDateTime ConvertToZone(const TSystemZone& system, std::uint16_t zone, TDateTime time, bool& daylightSaving) {
  const bool systemFlag = system.NoDaylightSaving, zoneFlag = ZoneHasNoDaylightSaving(zone);
  TDateTime result = time + ZoneOffsetHours(zone) * kOneHour;
  daylightSaving = WithinDaylightSaving(system, result);
  if (daylightSaving && systemFlag != zoneFlag) {
    if (!zoneFlag) result += kOneHour;
    if (!systemFlag) result -= kOneHour;
  }
  return result;
}

}  // namespace korvane
