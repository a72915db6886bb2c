#pragma once
#include <cstdint>
#include <memory>

#include "foundation/core/api.h"

// The settings of a Win-Application key's operation live in the key's
// "UserData"; which class reads them depends on the operation.

namespace korvane {

class IQelConfigObject;
class IQelWinAPPFKeySequence;

/// The class word of the settings of a key operation, or null for the
/// operations that keep none.
KORVANE_API const char* WinAPPKeySettingsClass(std::int32_t operation);

/// The key's operation settings read from its "UserData" (null when its
/// operation keeps none).
KORVANE_API std::shared_ptr<IQelConfigObject> WinAPPKeySettings(IQelWinAPPFKeySequence& key);

}  // namespace korvane
