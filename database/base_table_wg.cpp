#include "database/base_table_wg.h"

#include <algorithm>

#include "foundation/format.h"

namespace korvane {

namespace {

constexpr std::int32_t kLastLevel = 7;
constexpr std::int32_t kFixedLevels = 3;

void ExcludeUnusedLevels(TQelDBTable& table, const char* prefix, std::int32_t extraWGLevels) {
  const std::int32_t used = kFixedLevels + std::clamp(extraWGLevels, 0, kLastLevel - kFixedLevels);
  for (std::int32_t level = kLastLevel; level > used; --level) table.ExcludeField(Format("%s%d", prefix, level));
}

}  // namespace

TQelDBWGTable::TQelDBWGTable(const TQelDBTableDefinition& definition, std::int32_t extraWGLevels,
                             TQelEntryFactory entryFactory)
    : TQelDBTable(definition, std::move(entryFactory)) {
  ExcludeUnusedLevels(*this, "WG", extraWGLevels);
}

TQelDBWGTable::~TQelDBWGTable() = default;

TQelDBPrevWGTable::TQelDBPrevWGTable(const TQelDBTableDefinition& definition, std::int32_t extraWGLevels,
                                     TQelEntryFactory entryFactory)
    : TQelDBTable(definition, std::move(entryFactory)) {
  ExcludeUnusedLevels(*this, "WG", extraWGLevels);
  ExcludeUnusedLevels(*this, "PREVWG", extraWGLevels);
}

TQelDBPrevWGTable::~TQelDBPrevWGTable() = default;

}  // namespace korvane
