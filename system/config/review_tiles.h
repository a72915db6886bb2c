#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "system/config/config_engine.h"

// The default review tiles of the self-service and of the Win-Application
// clocks: one table of section kinds and periods, two presets that differ in
// the punch grid's settings.

namespace korvane::config {

enum class ReviewTilePreset : std::uint8_t { SelfService, WinApplication };

/// What a default tile of a data entity holds besides its texts.
struct DefaultTile {
  std::int32_t tcDataSection = 0;
  std::int32_t dataSource = 0;
  std::int32_t periodType = 0;
  std::int32_t periodSel = 0;
  BagPtr userData;  ///< the bag of the tile's time-card data section
};

/// The preset of data entities 1 to 5; false (and nothing set) for others.
bool BuildDefaultTile(std::int32_t dataEntity, ReviewTilePreset preset, DefaultTile& tile);

/// The data entities of the tiles BuildDefaultTiles adds, in order.
inline constexpr std::int32_t kDefaultTileEntities[] = {1, 2, 3, 4, 5};

}  // namespace korvane::config
