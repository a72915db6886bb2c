#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane::components {

class TWBTreeNodes;

/// The nodes as a list of strings, in pre-order: string i is node i's text
/// after one tab per level, its object the node's Data. Bad indexes raise
/// ETreeViewError as the node list's own look-up does.
class KORVANE_API TWBTreeStrings {
 public:
  explicit TWBTreeStrings(TWBTreeNodes& nodes) : nodes_(nodes) {}

  int GetCount() const;
  std::string Get(int index) const;
  std::int32_t GetObject(int index) const;
  void PutObject(int index, std::int32_t data);
  /// One line of the text form after the last node; the count before it
  /// (-1 for a lone end-of-file mark, which adds nothing).
  int Add(std::string_view text);
  void Clear();
  void Delete(int index);
  /// A new node just before node `index`, with the text as given.
  void Insert(int index, std::string_view text);
  /// Brackets changes: drawing stops on the first, and comes back with a
  /// refresh on the last.
  void SetUpdateState(bool updating);

 private:
  TWBTreeNodes& nodes_;
};

}  // namespace korvane::components
