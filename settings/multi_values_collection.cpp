#include "settings/multi_values_collection.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "foundation/text/text.h"
#include "settings/registry_errors.h"
#include "settings/value_types.h"

namespace korvane {

int CompareValueNames(std::string_view a, std::string_view b) { return AsciiCompareNoCase(a, b); }

std::size_t CMultiValuesCollection::LowerBound(std::string_view name) const {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                                   [](const CMultiValue& e, std::string_view n) { return CompareValueNames(e.name, n) < 0; });
  return static_cast<std::size_t>(it - entries_.begin());
}

std::size_t CMultiValuesCollection::IndexOf(std::string_view name) const {
  const std::size_t i = LowerBound(name);
  return (i < entries_.size() && CompareValueNames(entries_[i].name, name) == 0) ? i : npos;
}

void CMultiValuesCollection::CheckGrowth(std::uint64_t oldSize, std::uint64_t newSize) const {
  if (totalSize_ - oldSize + newSize > kMaxMultiValueSize) throw EDataRegistry(HDERR_VALUE_TOO_LARGE);
}

bool CMultiValuesCollection::Insert(CMultiValue entry) {
  // Streams arrive in order, so appending is the common case.
  std::size_t at = entries_.size();
  if (!entries_.empty() && CompareValueNames(entries_.back().name, entry.name) >= 0) {
    at = LowerBound(entry.name);
    if (CompareValueNames(entries_[at].name, entry.name) == 0) return false;
  }
  const std::uint64_t size = entry.EntrySize();
  CheckGrowth(0, size);
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
  totalSize_ += static_cast<std::uint32_t>(size);
  return true;
}

void CMultiValuesCollection::SetValue(std::size_t index, std::uint8_t type, const void* data, std::uint32_t length) {
  CMultiValue& entry = entries_[index];
  const std::uint64_t oldSize = entry.EntrySize();
  const std::uint64_t newSize = entry.name.size() + 6 + static_cast<std::uint64_t>(length);
  CheckGrowth(oldSize, newSize);
  std::vector<std::uint8_t> bytes(length);
  if (data && length > 0) std::memcpy(bytes.data(), data, length);
  entry.type = type;
  entry.data = std::move(bytes);
  totalSize_ = static_cast<std::uint32_t>(totalSize_ - oldSize + newSize);
}

void CMultiValuesCollection::Rename(std::size_t index, std::string_view newName) {
  const std::uint64_t oldSize = entries_[index].EntrySize();
  const std::uint64_t newSize = oldSize - entries_[index].name.size() + newName.size();
  CheckGrowth(oldSize, newSize);
  std::string name(newName);
  CMultiValue entry = std::move(entries_[index]);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  entry.name = std::move(name);
  const std::size_t at = LowerBound(entry.name);
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
  totalSize_ = static_cast<std::uint32_t>(totalSize_ - oldSize + newSize);
}

void CMultiValuesCollection::Erase(std::size_t index) {
  totalSize_ -= static_cast<std::uint32_t>(entries_[index].EntrySize());
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

void CMultiValuesCollection::Clear() {
  entries_.clear();
  totalSize_ = 0;
}

void CMultiValuesCollection::Swap(CMultiValuesCollection& other) noexcept {
  entries_.swap(other.entries_);
  std::swap(totalSize_, other.totalSize_);
}

}  // namespace korvane
