#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"

// The operations the arrays of a class share (the elements of several
// count-and-numbered-entry arrays in one object). Index faults raise
// ERangeError naming the operation, as the lists' do.

namespace korvane::config {

template <typename T>
void CheckArrayIndex(const std::vector<T>& array, std::int32_t index, const char* operation) {
  if (index < 0 || static_cast<std::size_t>(index) >= array.size())
    throw ERangeError(Format("%s: index %d is out of range (count %zu)", operation, index, array.size()));
}

template <typename T>
T& ArrayAt(std::vector<T>& array, std::int32_t index, const char* operation) {
  CheckArrayIndex(array, index, operation);
  return array[static_cast<std::size_t>(index)];
}

/// The item at the index as interface T (null for an empty slot).
template <typename T, typename Item>
std::shared_ptr<T> ArrayItemAs(std::vector<std::shared_ptr<Item>>& items, std::int32_t index, const char* operation) {
  return std::dynamic_pointer_cast<T>(ArrayAt(items, index, operation));
}

/// Truncates, or extends with empty or zero elements; a negative count raises.
template <typename T>
void ResizeArray(std::vector<T>& array, std::int32_t count, const char* operation) {
  if (count < 0) throw ERangeError(Format("%s: %d is not a count", operation, count));
  array.resize(static_cast<std::size_t>(count));
}

/// Removes the element and moves the later ones down; an index at or past the
/// last removes the last; an empty array is left as it is; a negative index raises.
template <typename T>
void DeleteOrLast(std::vector<T>& array, std::int32_t index, const char* operation) {
  if (array.empty()) return;
  if (index < 0) CheckArrayIndex(array, index, operation);
  if (static_cast<std::size_t>(index) >= array.size() - 1) array.pop_back();
  else array.erase(array.begin() + index);
}

/// Position of the first element equal to value, or -1.
template <typename T>
std::int32_t IndexOfValue(const std::vector<T>& array, const T& value) {
  const auto at = std::find(array.begin(), array.end(), value);
  return at == array.end() ? -1 : static_cast<std::int32_t>(at - array.begin());
}

}  // namespace korvane::config
