#include "components/core/tree_nodes.h"

#include <algorithm>

#include "foundation/core/format.h"

namespace korvane::components {

KORVANE_DEFINE_EXCEPTION(ETreeViewError);

TreeNodesObserver::~TreeNodesObserver() = default;

namespace {

int SubtreeSize(const TWBTreeNode& node) {
  int size = 0;
  std::vector<const TWBTreeNode*> stack{&node};
  while (!stack.empty()) {
    const TWBTreeNode* current = stack.back();
    stack.pop_back();
    ++size;
    for (int i = 0; i < current->Count(); ++i) stack.push_back(current->Item(i));
  }
  return size;
}

// Post-order over a subtree: children before their parent, as the control deletes them.
template <typename F>
void ForSubtreePostOrder(TWBTreeNode& node, F&& visit) {
  std::vector<std::pair<TWBTreeNode*, int>> stack{{&node, 0}};
  while (!stack.empty()) {
    auto& [current, next] = stack.back();
    if (next < current->Count()) {
      TWBTreeNode* child = current->Item(next++);
      stack.push_back({child, 0});
    } else {
      TWBTreeNode* done = current;
      stack.pop_back();
      visit(done);
    }
  }
}

}  // namespace

// ---- TWBTreeNode ----

TWBTreeNode::TWBTreeNode(TWBTreeNodes& owner) : owner_(&owner) {}

TWBTreeNode::~TWBTreeNode() {
  // Flattened so that a deep subtree never recurses through the destructors.
  std::vector<std::unique_ptr<TWBTreeNode>> pending = std::move(children_);
  while (!pending.empty()) {
    std::unique_ptr<TWBTreeNode> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->children_) pending.push_back(std::move(child));
    node->children_.clear();
  }
}

std::vector<std::unique_ptr<TWBTreeNode>>& TWBTreeNode::Siblings() const {
  return parent_ ? parent_->children_ : owner_->roots_;
}

void TWBTreeNode::Changed() {
  if (owner_->observer_) owner_->observer_->NodeChanged(this);
}

void TWBTreeNode::SetText(std::string text) {
  text_ = std::move(text);
  Changed();
  const TSortType sort = owner_->SortType;
  if ((sort == TSortType::stText || sort == TSortType::stBoth) && !deleting_)
    owner_->SortChildren(parent_, nullptr, 0);
}

void TWBTreeNode::SetData(std::int32_t data) {
  data_ = data;
  const TSortType sort = owner_->SortType;
  if ((sort == TSortType::stData || sort == TSortType::stBoth) && owner_->Events.Compare && !deleting_)
    owner_->SortChildren(parent_, nullptr, 0);
}

void TWBTreeNode::SetImageIndex(int value) {
  imageIndex_ = value;
  Changed();
}
void TWBTreeNode::SetSelectedIndex(int value) {
  selectedIndex_ = value;
  Changed();
}
void TWBTreeNode::SetOverlayIndex(int value) {
  overlayIndex_ = value;
  Changed();
}
void TWBTreeNode::SetStateIndex(int value) {
  stateIndex_ = value;
  Changed();
}

void TWBTreeNode::SetStateBit(TWBNodeState state, bool on) {
  const unsigned before = state_;
  state_ = on ? state_ | state : state_ & ~static_cast<unsigned>(state);
  if (state_ != before) Changed();
}

void TWBTreeNode::SetExpanded(bool value) {
  if (value)
    Expand(false);
  else
    Collapse(false);
}

void TWBTreeNode::SetSelected(bool value) {
  if (value) {
    if (owner_->observer_) owner_->observer_->SelectionRequested(this);
    SetStateBit(wbnsSelected, true);
  } else if (Selected()) {
    SetStateBit(wbnsSelected, false);
    if (owner_->observer_) owner_->observer_->SelectionRequested(nullptr);
  }
}

void TWBTreeNode::SetHasChildren(bool value) {
  if (hasChildren_ == value) return;
  hasChildren_ = value;
  Changed();
}

TWBTreeNode* TWBTreeNode::getFirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
TWBTreeNode* TWBTreeNode::GetLastChild() const { return children_.empty() ? nullptr : children_.back().get(); }

TWBTreeNode* TWBTreeNode::getNextSibling() const {
  const auto& siblings = Siblings();
  const int index = Index();
  return index + 1 < static_cast<int>(siblings.size()) ? siblings[static_cast<std::size_t>(index + 1)].get()
                                                       : nullptr;
}

TWBTreeNode* TWBTreeNode::getPrevSibling() const {
  const int index = Index();
  return index > 0 ? Siblings()[static_cast<std::size_t>(index - 1)].get() : nullptr;
}

TWBTreeNode* TWBTreeNode::GetNext() const {
  if (!children_.empty()) return children_.front().get();
  for (const TWBTreeNode* node = this; node; node = node->parent_)
    if (TWBTreeNode* next = node->getNextSibling()) return next;
  return nullptr;
}

TWBTreeNode* TWBTreeNode::GetPrev() const {
  TWBTreeNode* prev = getPrevSibling();
  if (!prev) return parent_;
  while (!prev->children_.empty()) prev = prev->children_.back().get();
  return prev;
}

bool TWBTreeNode::IsNodeVisible() const {
  for (const TWBTreeNode* p = parent_; p; p = p->parent_)
    if (!p->Expanded()) return false;
  return true;
}

TWBTreeNode* TWBTreeNode::GetNextVisible() const {
  if (!IsNodeVisible()) return nullptr;
  if (Expanded() && !children_.empty()) return children_.front().get();
  for (const TWBTreeNode* node = this; node; node = node->parent_)
    if (TWBTreeNode* next = node->getNextSibling()) return next;
  return nullptr;
}

TWBTreeNode* TWBTreeNode::GetPrevVisible() const {
  TWBTreeNode* prev = getPrevSibling();
  if (!prev) return parent_;
  while (prev->Expanded() && !prev->children_.empty()) prev = prev->children_.back().get();
  return prev;
}

int TWBTreeNode::AbsoluteIndex() const {
  const int cached = owner_->CachedIndexOf(this);
  if (cached >= 0) return cached;
  int index = 0;
  for (const TWBTreeNode* node = GetPrev(); node; node = node->GetPrev()) ++index;
  return index;
}

int TWBTreeNode::Index() const {
  const auto& siblings = Siblings();
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

TWBTreeNode* TWBTreeNode::Item(int index) const {
  if (index < 0 || index >= Count()) throw ETreeViewError(Format("List index out of bounds (%d)", index));
  return children_[static_cast<std::size_t>(index)].get();
}

int TWBTreeNode::IndexOf(const TWBTreeNode* child) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

int TWBTreeNode::Level() const {
  int level = 0;
  for (const TWBTreeNode* p = parent_; p; p = p->parent_) ++level;
  return level;
}

bool TWBTreeNode::HasAsParent(const TWBTreeNode* node) const {
  if (!node) return true;
  for (const TWBTreeNode* p = parent_; p; p = p->parent_)
    if (p == node) return true;
  return false;
}

void TWBTreeNode::Expand(bool recurse) {
  if (recurse) {
    Expand(false);
    for (TWBTreeNode* n = GetNext(); n && n->HasAsParent(this); n = n->GetNext()) n->Expand(false);
    return;
  }
  if (!HasChildren() || Expanded()) return;
  auto& events = owner_->Events;
  if (events.CanExpand && !events.CanExpand(this)) return;
  if (events.Expanded) events.Expanded(this);
  owner_->SetExpandedState(this, true);
}

void TWBTreeNode::Collapse(bool recurse) {
  if (recurse) {
    Collapse(false);
    for (TWBTreeNode* n = GetNext(); n && n->HasAsParent(this); n = n->GetNext()) n->Collapse(false);
    return;
  }
  if (!Expanded()) return;
  auto& events = owner_->Events;
  if (events.CanCollapse && !events.CanCollapse(this)) return;
  if (events.Collapsed) events.Collapsed(this);
  owner_->SetExpandedState(this, false);
}

void TWBTreeNode::MoveTo(TWBTreeNode* destination, TWBNodeAttachMode mode) {
  TWBTreeNodes& nodes = *owner_;
  ++nodes.suspendChange_;
  struct Resume {
    TWBTreeNodes& nodes;
    ~Resume() { --nodes.suspendChange_; }
  } resume{nodes};
  if (destination && destination->HasAsParent(this)) return;
  TWBTreeNode* parent = nullptr;
  if (mode == TWBNodeAttachMode::wbnaAddChild || mode == TWBNodeAttachMode::wbnaAddChildFirst)
    parent = destination;
  else if (destination)
    parent = destination->parent_;
  TWBTreeNodes::Place place = TWBTreeNodes::Place::Last;
  if (mode == TWBNodeAttachMode::wbnaAddFirst || mode == TWBNodeAttachMode::wbnaAddChildFirst)
    place = TWBTreeNodes::Place::First;
  if (mode == TWBNodeAttachMode::wbnaInsert) {
    destination = destination ? destination->getPrevSibling() : nullptr;
    place = destination ? TWBTreeNodes::Place::After : TWBTreeNodes::Place::First;
  }
  if (destination != this) nodes.InternalMove(this, parent, place, destination);
  if (parent) {
    parent->SetHasChildren(true);
    parent->Expand(false);
  }
}

void TWBTreeNode::Delete() {
  if (!deleting_) owner_->Delete(this);
}

void TWBTreeNode::DeleteChildren() {
  owner_->ClearCache();
  owner_->SetExpandedState(this, false);
  while (!children_.empty()) owner_->Delete(children_.back().get());
  SetHasChildren(false);
}

void TWBTreeNode::Assign(const TWBTreeNode& source) {
  if (&source == this) return;
  SetText(source.text_);
  SetData(source.data_);
  SetImageIndex(source.imageIndex_);
  SetSelectedIndex(source.selectedIndex_);
  SetStateIndex(source.stateIndex_);
  SetOverlayIndex(source.overlayIndex_);
  SetStateBit(wbnsFocused, source.Focused());
  SetStateBit(wbnsDropHilited, source.DropTarget());
  SetStateBit(wbnsCut, source.Cut());
  SetHasChildren(source.HasChildren());
}

// ---- TWBTreeNodes ----

TWBTreeNodes::TWBTreeNodes() = default;

TWBTreeNodes::~TWBTreeNodes() {
  observer_ = nullptr;
  Events = {};
  roots_.clear();
}

TWBTreeNode* TWBTreeNodes::Item(int index) {
  lookupSteps_ = 0;
  if (index < 0) throw ETreeViewError("Invalid index");
  TWBTreeNode* node = nullptr;
  if (cacheNode_ && std::abs(cacheIndex_ - index) <= 1) {
    node = cacheNode_;
    if (index == cacheIndex_ + 1) {
      node = node->GetNext();
      lookupSteps_ = 1;
    } else if (index == cacheIndex_ - 1) {
      node = node->GetPrev();
      lookupSteps_ = 1;
    }
  } else {
    node = GetFirstNode();
    for (int i = 0; i < index && node; ++i, ++lookupSteps_) node = node->GetNext();
  }
  if (!node) throw ETreeViewError("Invalid index");
  cacheNode_ = node;
  cacheIndex_ = index;
  return node;
}

TWBTreeNode* TWBTreeNodes::Add(TWBTreeNode* sibling, std::string text) { return AddObject(sibling, std::move(text), 0); }
TWBTreeNode* TWBTreeNodes::AddObject(TWBTreeNode* sibling, std::string text, std::int32_t data) {
  return InsertNode(sibling ? sibling->parent_ : nullptr, Place::Last, nullptr, std::move(text), data);
}
TWBTreeNode* TWBTreeNodes::AddFirst(TWBTreeNode* sibling, std::string text) {
  return AddObjectFirst(sibling, std::move(text), 0);
}
TWBTreeNode* TWBTreeNodes::AddObjectFirst(TWBTreeNode* sibling, std::string text, std::int32_t data) {
  return InsertNode(sibling ? sibling->parent_ : nullptr, Place::First, nullptr, std::move(text), data);
}
TWBTreeNode* TWBTreeNodes::AddChild(TWBTreeNode* parent, std::string text) {
  return AddChildObject(parent, std::move(text), 0);
}
TWBTreeNode* TWBTreeNodes::AddChildObject(TWBTreeNode* parent, std::string text, std::int32_t data) {
  return InsertNode(parent, Place::Last, nullptr, std::move(text), data);
}
TWBTreeNode* TWBTreeNodes::AddChildFirst(TWBTreeNode* parent, std::string text) {
  return AddChildObjectFirst(parent, std::move(text), 0);
}
TWBTreeNode* TWBTreeNodes::AddChildObjectFirst(TWBTreeNode* parent, std::string text, std::int32_t data) {
  return InsertNode(parent, Place::First, nullptr, std::move(text), data);
}
TWBTreeNode* TWBTreeNodes::Insert(TWBTreeNode* sibling, std::string text) {
  return InsertObject(sibling, std::move(text), 0);
}
TWBTreeNode* TWBTreeNodes::InsertObject(TWBTreeNode* sibling, std::string text, std::int32_t data) {
  if (!sibling) return InsertNode(nullptr, Place::Last, nullptr, std::move(text), data);
  TWBTreeNode* prev = sibling->getPrevSibling();
  return InsertNode(sibling->parent_, prev ? Place::After : Place::First, prev, std::move(text), data);
}

TWBTreeNode* TWBTreeNodes::InsertNode(TWBTreeNode* parent, Place place, TWBTreeNode* after, std::string text,
                                      std::int32_t data) {
  auto node = std::make_unique<TWBTreeNode>(*this);
  node->data_ = data;
  node->text_ = std::move(text);
  TWBTreeNode* raw = node.get();
  auto& siblings = parent ? parent->children_ : roots_;
  int row = static_cast<int>(siblings.size());
  if (place == Place::First) row = 0;
  if (place == Place::After && after) row = after->Index() + 1;
  ClearCache();
  if (Events.Inserted) Events.Inserted();
  Attach(std::move(node), parent, row);
  if (parent) parent->SetHasChildren(true);
  const TSortType sort = SortType;
  if (sort == TSortType::stText || sort == TSortType::stBoth) SortChildren(parent, nullptr, 0);
  return raw;
}

void TWBTreeNodes::Attach(std::unique_ptr<TWBTreeNode> node, TWBTreeNode* parent, int row) {
  if (observer_) observer_->BeforeInsert(parent, row);
  node->parent_ = parent;
  const int size = SubtreeSize(*node);
  auto& siblings = parent ? parent->children_ : roots_;
  TWBTreeNode* raw = node.get();
  siblings.insert(siblings.begin() + row, std::move(node));
  count_ += size;
  if (observer_) observer_->AfterInsert(raw);
}

std::unique_ptr<TWBTreeNode> TWBTreeNodes::Detach(TWBTreeNode* node) {
  if (observer_) observer_->BeforeRemove(node);
  auto& siblings = node->Siblings();
  const int index = node->Index();
  std::unique_ptr<TWBTreeNode> owned = std::move(siblings[static_cast<std::size_t>(index)]);
  siblings.erase(siblings.begin() + index);
  count_ -= SubtreeSize(*owned);
  owned->parent_ = nullptr;
  if (observer_) observer_->AfterRemove();
  return owned;
}

void TWBTreeNodes::RaiseDeletion(TWBTreeNode* node) {
  ForSubtreePostOrder(*node, [this](TWBTreeNode* n) {
    n->deleting_ = true;
    if (Events.Deletion) Events.Deletion(n);
  });
}

void TWBTreeNodes::Delete(TWBTreeNode* node) {
  if (!node || node->owner_ != this) return;
  ClearCache();
  node->deleting_ = true;
  TWBTreeNode* parent = node->parent_;
  if (parent && !parent->deleting_ && parent->children_.size() == 1) {
    SetExpandedState(parent, false);
    parent->hasChildren_ = false;
  }
  RaiseDeletion(node);
  Detach(node);  // the node and its subtree are freed here
  if (parent && !parent->deleting_) parent->Changed();
}

void TWBTreeNodes::Clear() {
  ClearCache();
  if (roots_.empty()) return;
  if (observer_) observer_->BeforeReset();
  for (auto& root : roots_) RaiseDeletion(root.get());
  roots_.clear();
  count_ = 0;
  if (observer_) observer_->AfterReset();
}

void TWBTreeNodes::ReplaceRoots(std::vector<std::unique_ptr<TWBTreeNode>> roots) {
  ClearCache();
  if (observer_) observer_->BeforeReset();
  for (auto& root : roots_) RaiseDeletion(root.get());
  roots_ = std::move(roots);
  count_ = 0;
  for (auto& root : roots_) root->parent_ = nullptr;
  count_ = 0;
  for (TWBTreeNode* n = GetFirstNode(); n; n = n->GetNext()) {
    n->owner_ = this;
    ++count_;
  }
  if (observer_) observer_->AfterReset();
}

std::vector<std::unique_ptr<TWBTreeNode>> TWBTreeNodes::TakeRoots() {
  ClearCache();
  count_ = 0;
  return std::move(roots_);
}

void TWBTreeNodes::InternalMove(TWBTreeNode* node, TWBTreeNode* parent, Place place, TWBTreeNode* after) {
  ClearCache();
  const bool hadChildren = node->hasChildren_;
  const bool selected = node->Selected();
  TWBTreeNode* oldParent = node->parent_;
  if (oldParent && oldParent->children_.size() == 1) {
    SetExpandedState(oldParent, false);
    oldParent->hasChildren_ = false;
    oldParent->Changed();
  }
  std::unique_ptr<TWBTreeNode> owned = Detach(node);
  auto& siblings = parent ? parent->children_ : roots_;
  int row = static_cast<int>(siblings.size());
  if (place == Place::First) row = 0;
  if (place == Place::After && after) row = after->Index() + 1;
  Attach(std::move(owned), parent, row);
  node->hasChildren_ = hadChildren;
  if (selected) node->SetSelected(true);
}

void TWBTreeNodes::SetExpandedState(TWBTreeNode* node, bool expanded) {
  if (node->Expanded() == expanded) return;
  node->state_ = expanded ? node->state_ | wbnsExpanded | wbnsExpandedOnce : node->state_ & ~unsigned{wbnsExpanded};
  if (observer_) observer_->ExpansionChanged(node);
}

int TWBTreeNodes::DefaultCompare(TWBTreeNode* a, TWBTreeNode* b, int data) const {
  if (Events.Compare) return Events.Compare(a, b, data);
  return a->Text().compare(b->Text());
}

void TWBTreeNodes::SortChildren(TWBTreeNode* parent,
                                const std::function<int(TWBTreeNode*, TWBTreeNode*, int)>& compare, int data) {
  ClearCache();
  auto& siblings = parent ? parent->children_ : roots_;
  if (siblings.size() < 2) return;
  auto less = [&](const std::unique_ptr<TWBTreeNode>& a, const std::unique_ptr<TWBTreeNode>& b) {
    return (compare ? compare(a.get(), b.get(), data) : DefaultCompare(a.get(), b.get(), data)) < 0;
  };
  if (std::is_sorted(siblings.begin(), siblings.end(), less)) return;
  if (observer_) observer_->BeforeReset();
  std::stable_sort(siblings.begin(), siblings.end(), less);
  if (observer_) observer_->AfterReset();
}

}  // namespace korvane::components
