#include "database/schema_indexes.h"

#include "foundation/text/text.h"

namespace korvane {

namespace {

constexpr std::size_t kIndexNameTableBytes = 16;

}  // namespace

std::string GeneratedIndexName(int ordinal, std::string_view tableName) {
  return "I" + std::to_string(ordinal) + "_" + std::string(Utf8Cut(tableName, kIndexNameTableBytes));
}

std::vector<TQelIndexDefinition> IndexesFromSegments(
    std::string_view tableName, std::span<const TQelDBFieldDefRec> fields,
    std::span<const TQelDBIndexSegmentDefRec> segments,
    const std::function<bool(std::uint32_t fieldIndex)>& isExcluded) {
  std::vector<TQelIndexDefinition> indexes;
  const TQelDBIndexSegmentDefRec* previous = nullptr;
  for (const TQelDBIndexSegmentDefRec& segment : segments) {
    if (previous == nullptr || segment.Segment <= previous->Segment) {
      TQelIndexDefinition& index = indexes.emplace_back();
      const int ordinal = static_cast<int>(indexes.size());
      index.Name = segment.Name.empty() ? GeneratedIndexName(ordinal, tableName) : std::string(segment.Name);
      index.Unique = segment.Unique != 0;
    }
    previous = &segment;
    if (segment.FieldIndex >= fields.size()) continue;
    if (isExcluded && isExcluded(segment.FieldIndex)) continue;
    indexes.back().Columns.emplace_back(fields[segment.FieldIndex].Name);
    indexes.back().FieldIndexes.push_back(segment.FieldIndex);
  }
  return indexes;
}

}  // namespace korvane
