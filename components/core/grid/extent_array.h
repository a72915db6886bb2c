#pragma once
#include <cstdint>
#include <memory>

#include "foundation/core/api.h"

// Per-column widths, per-row heights and per-column tab stops: absent until a
// value is set, so that every cell then takes the default.

namespace korvane::components {

class KORVANE_API ExtentArray {
 public:
  /// The largest count an array may reach.
  static constexpr int MaxCount = 134217725;

  ExtentArray() = default;
  ExtentArray(const ExtentArray& other);
  ExtentArray& operator=(const ExtentArray& other);
  ExtentArray(ExtentArray&&) noexcept = default;
  ExtentArray& operator=(ExtentArray&&) noexcept = default;
  ~ExtentArray();

  bool Present() const { return values_ != nullptr; }
  int Count() const { return count_; }
  /// The value of cell i, or `fallback` when absent or i lies beyond the count.
  int ValueOr(int i, int fallback) const { return values_ && i >= 0 && i < count_ ? values_[i] : fallback; }
  int& operator[](int i) { return values_[i]; }

  /// Inserts (amount > 0) or drops (amount < 0) entries at `index`. Raises
  /// EInvalidGridOperation for an index outside 0..count, a count below 0 or
  /// above MaxCount, and when the memory cannot be had. Cells from `index` to
  /// the new end take `fill` (values after the index are not shifted); a
  /// count of 0 makes the array absent.
  void Modify(int index, int amount, int fill);
  /// Grows or shrinks to `count` entries, filling only a new tail.
  void Resize(int count, int fill) { Modify(count_, count - count_, fill); }
  /// Moves one entry; the entries between shift by one place.
  void Move(int from, int to);
  void Clear();

  /// Both absent, or both present with equal counts and values.
  friend KORVANE_API bool operator==(const ExtentArray& a, const ExtentArray& b);

 private:
  std::unique_ptr<std::int32_t[]> values_;
  int count_ = 0;
};

}  // namespace korvane::components
