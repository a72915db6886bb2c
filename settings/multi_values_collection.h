#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

/// One value of a bag: its name (any bytes but NUL), type code and data.
struct CMultiValue {
  std::string name;
  std::uint8_t type = 0;
  std::vector<std::uint8_t> data;

  /// Bytes the entry takes in the plain stream: name, NUL, type, length, data.
  std::uint64_t EntrySize() const { return name.size() + 6 + data.size(); }
};

/// Bag order: bytes compared as unsigned after folding a..z to A..Z only; a
/// name sorts before every longer name that begins with it.
int CompareValueNames(std::string_view a, std::string_view b);

/// The entries of a bag in ascending name order, no two names equal under
/// CompareValueNames, with the running total of their entry sizes, which never
/// passes kMaxMultiValueSize. Changes that would pass it throw EDataRegistry
/// with code 16 and leave the collection as it was.
class CMultiValuesCollection {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  std::size_t Count() const { return entries_.size(); }
  std::uint32_t TotalSize() const { return totalSize_; }
  const std::vector<CMultiValue>& Items() const { return entries_; }
  const CMultiValue& operator[](std::size_t index) const { return entries_[index]; }

  /// Index of the entry of that name, or npos.
  std::size_t IndexOf(std::string_view name) const;
  /// Inserts at its sorted place. Answers false and keeps nothing when an
  /// equal name is already there.
  bool Insert(CMultiValue entry);
  /// Gives the entry a new type and a copy of length bytes of data (zeros when
  /// data is null).
  void SetValue(std::size_t index, std::uint8_t type, const void* data, std::uint32_t length);
  void SetType(std::size_t index, std::uint8_t type) { entries_[index].type = type; }
  /// Renames and moves the entry to its new place; the new name must not be present.
  void Rename(std::size_t index, std::string_view newName);
  void Erase(std::size_t index);
  void Clear();
  void Swap(CMultiValuesCollection& other) noexcept;
  /// Throws code 16 unless total - oldSize + newSize stays within the limit.
  void CheckGrowth(std::uint64_t oldSize, std::uint64_t newSize) const;

 private:
  /// First index whose name does not sort before name.
  std::size_t LowerBound(std::string_view name) const;

  std::vector<CMultiValue> entries_;
  std::uint32_t totalSize_ = 0;
};

}  // namespace korvane
