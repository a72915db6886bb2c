#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/core/api.h"
#include "system/config/config_object.h"

// The settings a time-card section keeps in its "UserData" bag are read by a
// class chosen by the section's kind. The section itself never interprets
// the bag; the renderers and the section editors choose through this table.

namespace korvane {

/// The class word of the settings of that section kind ("TCDataSectionPunchGrid"
/// for the punch bodies, ...), or empty for a kind whose settings have no class.
KORVANE_API std::string_view TimeCardSettingsClass(std::int32_t sectionKind);

/// The settings object of that kind made from the bag (null: defaults), or null
/// for a kind without a settings class.
KORVANE_API std::shared_ptr<IQelConfigObject> CreateTimeCardSettings(
    std::int32_t sectionKind, const std::shared_ptr<IDataRegistryMultiValue>& userData);

}  // namespace korvane
