#include "engine/definitions/guid_lookup.h"
#include "engine/definitions/params_autopay_classes.h"

namespace korvane {

std::int32_t TQelCallbackStyleParams::IndexOfGUID(std::string_view guid) {
  return definitions::IndexOfGuid<IQelCallbackStyleParam>(*this, guid);
}

void TQelCallbackStyleParams::FindByGUID(std::string_view guid, std::shared_ptr<IQelCallbackStyleParam>& style) {
  style = definitions::FindByGuid<IQelCallbackStyleParam>(*this, guid);
}

}  // namespace korvane
