// The look-ups of biometric templates and clock-based employees: every one
// walks from the first slot and takes the first match.
#include "system/config/clock_employees_classes.h"

#include "system/config/list_search.h"

namespace korvane {

using config::FirstWhere;
using config::IndexWhere;

std::int32_t TQelBiometricTemplates::IndexOfTemplate(std::int32_t templateType, std::int32_t templateIndex) {
  return IndexWhere<IQelBiometricTemplate>(*this, [&](IQelBiometricTemplate& t) {
    return t.GetTemplateType() == templateType && t.GetTemplateIndex() == templateIndex;
  });
}

void TQelBiometricTemplates::FindByTemplateIndex(std::int32_t templateIndex,
                                                 std::shared_ptr<IQelBiometricTemplate>& item) {
  item = FirstWhere<IQelBiometricTemplate>(
      *this, [&](IQelBiometricTemplate& t) { return t.GetTemplateIndex() == templateIndex; });
}

void TQelBiometricTemplates::FindByBadgeAndIndex(std::int32_t badgeNumber, std::int32_t templateIndex,
                                                 std::shared_ptr<IQelBiometricTemplate>& item) {
  item = FirstWhere<IQelBiometricTemplate>(*this, [&](IQelBiometricTemplate& t) {
    return t.GetBadgeNumber() == badgeNumber && t.GetTemplateIndex() == templateIndex;
  });
}

void TQelBiometricTemplates::FindByBadge(std::int32_t badgeNumber, std::shared_ptr<IQelBiometricTemplate>& item) {
  item = FirstWhere<IQelBiometricTemplate>(*this,
                                           [&](IQelBiometricTemplate& t) { return t.GetBadgeNumber() == badgeNumber; });
}

void TQelClockBasedEmployees::FindByBadge(std::int32_t badge, std::shared_ptr<IQelClockBasedEmployee>& item) {
  item = FirstWhere<IQelClockBasedEmployee>(*this, [&](IQelClockBasedEmployee& e) { return e.GetBadge() == badge; });
}

}  // namespace korvane
