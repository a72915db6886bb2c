// Look-ups of filter overrides and exception qualifiers.
#include "system/config/employee_qualifiers_classes.h"

#include "system/config/list_search.h"

namespace korvane {

void TQelEmployeeFilterOverrides::FindByOverrideType(std::int32_t overrideType,
                                                     std::shared_ptr<IQelEmployeeFilterOverride>& item) {
  item = config::FirstWhere<IQelEmployeeFilterOverride>(
      *this, [&](IQelEmployeeFilterOverride& o) { return o.GetOverrideType() == overrideType; });
}

std::int32_t TQelExceptionQualifiers::IndexOfException(std::int32_t exception) {
  return config::IndexWhere<IQelExceptionQualifier>(
      *this, [&](IQelExceptionQualifier& q) { return q.GetException() == exception; });
}

}  // namespace korvane
