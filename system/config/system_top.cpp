// The system top definition's load-time values and its badge-number forms.
#include "system/config/system_top_classes.h"

#include <charconv>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "system/config/time_periods_intf.h"

namespace korvane {

namespace {

constexpr std::int32_t kFiveDigitRecorders = 3;  // "PunchEnvironnment": the clocks that keep templates
constexpr std::int32_t kBadgeGrouped = 1;        // "BadgeIDFormat": "123,45678"
constexpr std::int32_t kBadgePadded = 2;         // "BadgeIDFormat": nine digits

}  // namespace

void TQelSystemTopDefinition::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  // A definition always carries a daylight-saving table unless a caller empties it.
  if (const auto periods = GetTimePeriods(); periods && periods->Count() == 0) periods->BuildDSTPeriodsFromToday();
  std::uint8_t stored = 0;
  if (!bag || !bag->ReadBoolean("MaintainBioTemplates", 0, stored))
    SetMaintainBioTemplates(GetPunchEnvironnment() == kFiveDigitRecorders);
}

void TQelSystemTopDefinition::AfterStore(IDataRegistryMultiValue&) const {}

void TQelSystemTopDefinition::BadgeToText(std::int32_t badge, std::string& text) {
  switch (GetBadgeIDFormat()) {
    case kBadgeGrouped:
      text = badge == 0 ? "0" : Format("%.3d,%.5d", badge / 100000, badge % 100000);
      break;
    case kBadgePadded:
      text = Format("%.9d", badge);
      break;
    default:
      text = std::to_string(badge);
      break;
  }
}

std::int32_t TQelSystemTopDefinition::TextToBadge(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  std::int32_t badge = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), badge);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
    throw EConvertError(Format("'%s' is not a valid badge number", digits.c_str()));
  return badge;
}

}  // namespace korvane
