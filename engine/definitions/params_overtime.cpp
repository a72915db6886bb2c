#include "engine/definitions/guid_lookup.h"
#include "engine/definitions/params_overtime_classes.h"

namespace korvane {

std::int32_t TQelSpecialOvertimeParams::IndexOfGUID(std::string_view guid) {
  return definitions::IndexOfGuid<IQelSpecialOvertimeParam>(*this, guid);
}

void TQelSpecialOvertimeParams::FindByGUID(std::string_view guid, std::shared_ptr<IQelSpecialOvertimeParam>& rule) {
  rule = definitions::FindByGuid<IQelSpecialOvertimeParam>(*this, guid);
}

}  // namespace korvane
