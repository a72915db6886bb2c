// GUID look-ups of the touch-point list: exact, from the first entry.
#include "system/config/touch_points_classes.h"

#include "system/config/list_search.h"

namespace korvane {

std::int32_t TQelTouchPointDefs::IndexOfGUID(std::string_view guid) {
  return config::IndexOfGuidText<IQelTouchPointDef>(*this, guid);
}

void TQelTouchPointDefs::DescrOfGUID(std::string_view guid, std::string& descr) {
  config::TextOfGuid<IQelTouchPointDef>(*this, guid, descr, [](IQelTouchPointDef& item) { return item.GetDescr(); });
}

void TQelTouchPointDefs::FindByGUID(std::string_view guid, std::shared_ptr<IQelTouchPointDef>& item) {
  config::FindByGuidText(*this, guid, item);
}

}  // namespace korvane
