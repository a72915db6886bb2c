// The system object's current time: the database server's clock, kept by the
// server-time object, moved to the system's and the user's zones.
#include "database/db_connection_intf.h"
#include "database/tables/complete_intf.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "foundation/time/datetime_format.h"
#include "system/core/not_built.h"
#include "system/core/qelsys.h"
#include "system/core/server_time.h"

namespace korvane {

namespace {
constexpr TDateTime kHour = 1.0 / 24;
}

TSystemZone TQelSys::SystemZone(const char* operation) { RaiseNotBuilt(operation); }

TDateTime TQelSys::GetNow() {
  // The user's own zone comes with the user data, once a later part builds it.
  return useLocalClock_ ? Now() : serverTime_->GetTime();
}

std::int16_t TQelSys::GetTodayDate(TQelDateRecord& date) {
  GetTodayDate2(date);
  return static_cast<std::int16_t>(date.Year);
}

void TQelSys::GetTodayDate2(TQelDateRecord& date) {
  int year = 0, month = 0, day = 0;
  DecodeDate(GetNow(), year, month, day);
  date = {static_cast<std::uint16_t>(month), static_cast<std::uint16_t>(day), static_cast<std::uint16_t>(year)};
}

bool TQelSys::GetUseLocalClock() { return useLocalClock_; }
void TQelSys::SetUseLocalClock(bool useLocalClock) { useLocalClock_ = useLocalClock; }
std::uint8_t TQelSys::GetTimeZoneMode() { return timeZoneMode_; }
bool TQelSys::GetLastWasDaylightSaving() { return lastWasDaylightSaving_; }

void TQelSys::SetTimeZoneMode(std::uint8_t mode) {
  timeZoneMode_ = mode;
  MakeServerTime();  // nothing cached survives the change
}

bool TQelSys::TimeStampWithinDaylightSavings(TDateTime time) {
  try {
    return WithinDaylightSaving(SystemZone("TimeStampWithinDaylightSavings"), time);
  } catch (...) {
    DebugOut(Format("TimeStampWithinDaylightSavings %s", CurrentExceptionMessage().c_str()));
    return false;
  }
}

TDateTime TQelSys::AdjustFromGMT(std::uint16_t zone, TDateTime gmt) {
  TDateTime result = gmt + ZoneOffsetHours(zone) * kHour;
  lastWasDaylightSaving_ = TimeStampWithinDaylightSavings(result);
  if (lastWasDaylightSaving_ && !ZoneHasNoDaylightSaving(zone)) result += kHour;
  return result;
}

TDateTime TQelSys::GMTToSystemTime(TDateTime gmt) {
  const TSystemZone zone = SystemZone("GMTToSystemTime");
  return AdjustFromGMT(MakeZoneWord(zone.OffsetHours, zone.NoDaylightSaving), gmt);
}

TDateTime TQelSys::GetDatabaseTime(std::int32_t mode) {
  if (mode != 0) return GMTToSystemTime(Connection()->GetSQLServerUTCDateTime());
  return Connection()->GetSQLServerDateTime();
}

TDateTime TQelSys::NowInZone(std::uint16_t zone) {
  const TDateTime now = useLocalClock_ ? Now() : serverTime_->GetTime();
  if (zone == 0) return now;
  return ConvertToZone(SystemZone("NowInZone"), zone, now, lastWasDaylightSaving_);
}

TDateTime TQelSys::ReturnTimeOfStationOffsetGMT(std::int32_t, TDateTime) {
  RaiseNotBuilt("ReturnTimeOfStationOffsetGMT");  // the stations come with the global data
}

TDateTime TQelSys::ReturnTimeOfEmployeeOffsetGMT(std::uint16_t zone) {
  const TSystemZone system = SystemZone("ReturnTimeOfEmployeeOffsetGMT");
  const std::int32_t fullOffset = system.OffsetHours + ZoneOffsetHours(zone);
  const TDateTime gmt = Connection()->GetSQLServerUTCDateTime();
  const TDateTime result = AdjustFromGMT(MakeZoneWord(fullOffset, ZoneHasNoDaylightSaving(zone)), gmt);
  DebugOut(Format("ReturnTimeOfEmployeeOffsetGMT GMT:%s; IsDST:%s; Result:%s; FullOffset:%d; ",
                  FormatDateTime("c", gmt).c_str(), lastWasDaylightSaving_ ? "Yes" : "No",
                  FormatDateTime("c", result).c_str(), fullOffset));
  return result;
}

}  // namespace korvane
