#include "components/core/tree_strings.h"

#include "components/core/tree_codecs.h"
#include "components/core/tree_nodes.h"

namespace korvane::components {

int TWBTreeStrings::GetCount() const { return nodes_.Count(); }

std::string TWBTreeStrings::Get(int index) const {
  const TWBTreeNode* node = nodes_.Item(index);
  std::string line(static_cast<std::size_t>(node->Level()), '\t');
  return line += node->Text();
}

std::int32_t TWBTreeStrings::GetObject(int index) const { return nodes_.Item(index)->Data(); }

void TWBTreeStrings::PutObject(int index, std::int32_t data) { nodes_.Item(index)->SetData(data); }

int TWBTreeStrings::Add(std::string_view text) { return AddTreeTextLine(nodes_, text); }

void TWBTreeStrings::Clear() { nodes_.Clear(); }

void TWBTreeStrings::Delete(int index) { nodes_.Delete(nodes_.Item(index)); }

void TWBTreeStrings::Insert(int index, std::string_view text) { nodes_.Insert(nodes_.Item(index), std::string(text)); }

void TWBTreeStrings::SetUpdateState(bool updating) {
  if (updating) nodes_.BeginUpdate();
  else nodes_.EndUpdate();
}

}  // namespace korvane::components
