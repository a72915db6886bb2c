#pragma once
#include <cstdint>

namespace korvane {

/// Binary search over `count` entries kept in order. compareAt(i) compares
/// entry i with the searched key (negative: entry sorts before the key).
/// Answers whether an equal entry exists; index is, without duplicates, the
/// equal entry's position; with duplicates, the first of the run of equal
/// entries (a new equal entry goes before them); when not found, the position
/// that keeps the order.
template <typename CompareAt>
bool SortedSearch(std::int32_t count, bool duplicates, CompareAt&& compareAt, std::int32_t& index) {
  std::int32_t low = 0;
  std::int32_t high = count - 1;
  bool found = false;
  while (low <= high) {
    const auto middle =
        static_cast<std::int32_t>((static_cast<std::uint32_t>(low) + static_cast<std::uint32_t>(high)) >> 1);
    const auto c = compareAt(middle);
    if (c < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (c == 0) {
        found = true;
        if (!duplicates) low = middle;
      }
    }
  }
  index = low;
  return found;
}

}  // namespace korvane
