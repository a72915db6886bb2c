#include "database/base_table_wg.h"

#include <algorithm>
#include <optional>

#include "database/result_set_intf.h"
#include "foundation/core/format.h"
#include "foundation/core/variant.h"

namespace korvane {

namespace {

constexpr std::int32_t kLastLevel = 7;
constexpr std::int32_t kFixedLevels = 3;

std::int32_t ClampedExtraLevels(std::int32_t extraWGLevels) {
  return std::clamp(extraWGLevels, 0, kLastLevel - kFixedLevels);
}

void ExcludeUnusedLevels(TQelDBTable& table, const char* prefix, std::int32_t extraWGLevels) {
  for (std::int32_t level = kLastLevel; level > kFixedLevels + extraWGLevels; --level)
    table.ExcludeField(Format("%s%d", prefix, level));
}

// COUNT(*) of the rows whose <prefix><level> is the code; nothing when the
// select fails, gives no row or gives Null.
std::optional<std::int32_t> CountLevel(TQelDBTable& table, const char* prefix, std::int32_t level, std::int32_t code) {
  std::shared_ptr<IQelDBResultSet> rows;
  if (!table.Select("COUNT(*)", Format("(%s%d=%d)", prefix, level, code), rows) || !rows || rows->RecordCount() < 1)
    return std::nullopt;
  auto record = rows->GetRecord(0);
  if (!record || record->FieldCount() < 1) return std::nullopt;
  const Variant value = record->GetField(0)->GetValue();
  if (value.IsEmptyOrNull()) return std::nullopt;
  return value.AsInteger();
}

}  // namespace

IQelDBWGTable::~IQelDBWGTable() = default;
IQelDBPrevWGTable::~IQelDBPrevWGTable() = default;

TQelDBWGTable::TQelDBWGTable(const TQelDBTableDefinition& definition, std::int32_t extraWGLevels,
                             TQelEntryFactory entryFactory)
    : TQelDBTable(definition, std::move(entryFactory)), extraWGLevels_(ClampedExtraLevels(extraWGLevels)) {
  ExcludeUnusedLevels(*this, "WG", extraWGLevels_);
}

TQelDBWGTable::~TQelDBWGTable() = default;

std::int32_t TQelDBWGTable::CountByWorkgroupLevel(std::int32_t level, std::int32_t code) {
  return CountLevel(*this, "WG", level, code).value_or(-1);
}

TQelDBPrevWGTable::TQelDBPrevWGTable(const TQelDBTableDefinition& definition, std::int32_t extraWGLevels,
                                     TQelEntryFactory entryFactory)
    : TQelDBTable(definition, std::move(entryFactory)), extraWGLevels_(ClampedExtraLevels(extraWGLevels)) {
  ExcludeUnusedLevels(*this, "WG", extraWGLevels_);
  ExcludeUnusedLevels(*this, "PREVWG", extraWGLevels_);
}

TQelDBPrevWGTable::~TQelDBPrevWGTable() = default;

std::int32_t TQelDBPrevWGTable::CountByWorkgroupLevel(std::int32_t level, std::int32_t code) {
  const std::optional<std::int32_t> current = CountLevel(*this, "WG", level, code);
  if (!current) return -1;
  const std::optional<std::int32_t> previous = CountLevel(*this, "PREVWG", level, code);
  return previous ? *current + *previous : *current;
}

}  // namespace korvane
