#pragma once
#include <cstdint>
#include <memory>
#include <span>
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

/// The texts a new tile of a data entity takes, by entity from 0.
struct TileTexts {
  const char* caption;
  const char* hint;
  const char* icon;
};

/// "?<entity>" for an entity the table does not hold.
std::string UnknownTileText(std::int32_t dataEntity);

/// A new tile's texts from the table row of its entity.
template <typename Tile>
void SetTileTexts(Tile& tile, std::int32_t dataEntity, std::span<const TileTexts> table) {
  tile.SetDataEntity(dataEntity);
  if (dataEntity >= 0 && static_cast<std::size_t>(dataEntity) < table.size()) {
    const TileTexts& texts = table[static_cast<std::size_t>(dataEntity)];
    tile.SetCaption(texts.caption);
    tile.SetHint(texts.hint);
    tile.SetIcon(texts.icon);
  } else {
    const std::string unknown = UnknownTileText(dataEntity);
    tile.SetCaption(unknown);
    tile.SetHint(unknown);
    tile.SetIcon(unknown);
  }
}

/// The preset of the tile's entity, when it has one.
template <typename Tile>
void ApplyDefaultTile(Tile& tile, std::int32_t dataEntity, ReviewTilePreset preset) {
  DefaultTile made;
  if (!BuildDefaultTile(dataEntity, preset, made)) return;
  tile.SetTCDataSection(made.tcDataSection);
  tile.SetDataSource(made.dataSource);
  tile.SetPeriodType(made.periodType);
  tile.SetPeriodSel(made.periodSel);
  tile.SetUserData(made.userData);
}

/// Empties the list, then adds the default tiles of entities 1 to 5 in order.
template <typename Tile, typename List>
void RebuildDefaultTiles(List& list) {
  list.SetCount(0);
  for (std::int32_t entity = 1; entity <= 5; ++entity) {
    std::shared_ptr<Tile> tile;
    list.NewDefaultTile(entity, tile);
    list.Add(tile);
  }
}

}  // namespace korvane::config
