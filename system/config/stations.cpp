// Look-ups of restriction classes and time-clock station definitions.
#include "system/config/stations_classes.h"

#include "system/config/list_search.h"

namespace korvane {

std::int32_t TQelRestrClasss::IndexOfClassNum(std::int32_t classNum) {
  return config::IndexWhere<IQelRestrClass>(*this, [&](IQelRestrClass& c) { return c.GetClassNum() == classNum; });
}

std::int32_t TQelTimeClockStationDefs::IndexOfCaption(std::string_view caption) {
  // Exact and case-sensitive: "front door" is not "Front Door".
  return config::IndexWhere<IQelTimeClockStationDef>(
      *this, [&](IQelTimeClockStationDef& s) { return s.GetCaption() == caption; });
}

std::int32_t TQelTimeClockStationDefs::IndexOfStationNum(std::int32_t stationNum) {
  return config::IndexWhere<IQelTimeClockStationDef>(
      *this, [&](IQelTimeClockStationDef& s) { return s.GetStationNum() == stationNum; });
}

}  // namespace korvane
