#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/api.h"
#include "foundation/core/exception.h"

// The tree view's nodes without a window: a node owns its children and keeps
// the states a tree control shows (expanded, selected, bold, cut, drop
// highlight ...). The view learns of every change through TreeNodesObserver
// and decides expansion through TreeNodeEvents.

namespace korvane::components {

KORVANE_DECLARE_EXCEPTION(ETreeViewError, Exception);

enum TWBNodeState : unsigned {
  wbnsFocused = 0x01,
  wbnsSelected = 0x02,
  wbnsCut = 0x04,
  wbnsDropHilited = 0x08,
  wbnsBold = 0x10,
  wbnsExpanded = 0x20,
  wbnsExpandedOnce = 0x40,
  wbnsExpandedPartial = 0x80,
};

enum class TWBNodeAttachMode { wbnaAdd, wbnaAddFirst, wbnaAddChild, wbnaAddChildFirst, wbnaInsert };

enum class TSortType { stNone, stData, stText, stBoth };

class TWBTreeNodes;

class KORVANE_API TWBTreeNode {
 public:
  explicit TWBTreeNode(TWBTreeNodes& owner);
  ~TWBTreeNode();
  TWBTreeNode(const TWBTreeNode&) = delete;
  TWBTreeNode& operator=(const TWBTreeNode&) = delete;

  TWBTreeNodes& Owner() const { return *owner_; }

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  std::int32_t Data() const { return data_; }
  void SetData(std::int32_t data);
  int ImageIndex() const { return imageIndex_; }
  int SelectedIndex() const { return selectedIndex_; }
  int OverlayIndex() const { return overlayIndex_; }
  int StateIndex() const { return stateIndex_; }
  void SetImageIndex(int value);
  void SetSelectedIndex(int value);
  void SetOverlayIndex(int value);
  void SetStateIndex(int value);

  bool GetState(TWBNodeState state) const { return (state_ & state) != 0; }
  /// Sets or clears a state bit as the control would (no events).
  void SetStateBit(TWBNodeState state, bool on);
  bool Expanded() const { return GetState(wbnsExpanded); }
  void SetExpanded(bool value);
  bool Selected() const { return GetState(wbnsSelected); }
  void SetSelected(bool value);
  bool Focused() const { return GetState(wbnsFocused); }
  bool DropTarget() const { return GetState(wbnsDropHilited); }
  bool Cut() const { return GetState(wbnsCut); }
  bool Bold() const { return GetState(wbnsBold); }
  bool HasChildren() const { return !children_.empty() || hasChildren_; }
  /// A button without real children is possible; false on a node with children drops the button only.
  void SetHasChildren(bool value);

  TWBTreeNode* Parent() const { return parent_; }
  TWBTreeNode* getFirstChild() const;
  TWBTreeNode* GetLastChild() const;
  TWBTreeNode* getNextSibling() const;
  TWBTreeNode* getPrevSibling() const;
  /// Pre-order successor and predecessor over the whole tree; nil at the ends.
  TWBTreeNode* GetNext() const;
  TWBTreeNode* GetPrev() const;
  /// Visible: no collapsed ancestor.
  bool IsNodeVisible() const;
  TWBTreeNode* GetNextVisible() const;
  TWBTreeNode* GetPrevVisible() const;
  int AbsoluteIndex() const;
  int Index() const;
  int Count() const { return static_cast<int>(children_.size()); }
  /// The child at a position; out of range raises ETreeViewError.
  TWBTreeNode* Item(int index) const;
  int IndexOf(const TWBTreeNode* child) const;
  int Level() const;
  /// True for nil; else whether `node` is an ancestor.
  bool HasAsParent(const TWBTreeNode* node) const;

  /// Expands or collapses, through the tree's vetoes; with recurse the whole subtree.
  void Expand(bool recurse);
  void Collapse(bool recurse);
  /// Moves the node (with its subtree) relative to `destination`; nothing when
  /// the destination lies inside the node's own subtree.
  virtual void MoveTo(TWBTreeNode* destination, TWBNodeAttachMode mode);
  /// Frees the node and its subtree (OnDeletion for each).
  void Delete();
  void DeleteChildren();
  /// Text, data, image indexes and the focused, drop-target, cut and has-children flags.
  void Assign(const TWBTreeNode& source);
  bool IsEqual(const TWBTreeNode& other) const { return text_ == other.text_ && data_ == other.data_; }

 private:
  friend class TWBTreeNodes;
  std::vector<std::unique_ptr<TWBTreeNode>>& Siblings() const;
  void Changed();

  TWBTreeNodes* owner_;
  TWBTreeNode* parent_ = nullptr;
  std::vector<std::unique_ptr<TWBTreeNode>> children_;
  std::string text_;
  std::int32_t data_ = 0;
  int imageIndex_ = 0;
  int selectedIndex_ = 0;
  int overlayIndex_ = -1;
  int stateIndex_ = -1;
  unsigned state_ = 0;
  bool hasChildren_ = false;
  bool deleting_ = false;
};

/// What the nodes tell their view; every hook does nothing by default.
class KORVANE_API TreeNodesObserver {
 public:
  virtual ~TreeNodesObserver();
  virtual void BeforeInsert(TWBTreeNode* /*parent*/, int /*row*/) {}
  virtual void AfterInsert(TWBTreeNode* /*node*/) {}
  virtual void BeforeRemove(TWBTreeNode* /*node*/) {}
  virtual void AfterRemove() {}
  virtual void BeforeReset() {}
  virtual void AfterReset() {}
  virtual void NodeChanged(TWBTreeNode* /*node*/) {}
  virtual void ExpansionChanged(TWBTreeNode* /*node*/) {}
  virtual void SelectionRequested(TWBTreeNode* /*node, nil clears*/) {}
};

/// The tree's answers to the nodes: vetoes preset to true, notifications after the fact.
struct TreeNodeEvents {
  std::function<bool(TWBTreeNode*)> CanExpand;
  std::function<bool(TWBTreeNode*)> CanCollapse;
  std::function<void(TWBTreeNode*)> Expanded;
  std::function<void(TWBTreeNode*)> Collapsed;
  std::function<void(TWBTreeNode*)> Deletion;
  /// Every insertion: a pending delayed change notification is dropped.
  std::function<void()> Inserted;
  /// Default comparison override (OnCompare); without it texts compare case-sensitively.
  std::function<int(TWBTreeNode*, TWBTreeNode*, int data)> Compare;
};

class KORVANE_API TWBTreeNodes {
 public:
  TWBTreeNodes();
  ~TWBTreeNodes();
  TWBTreeNodes(const TWBTreeNodes&) = delete;
  TWBTreeNodes& operator=(const TWBTreeNodes&) = delete;

  TreeNodeEvents Events;
  /// Automatic sorting of a node's siblings when its text (or data, with a comparison) changes.
  TSortType SortType = TSortType::stNone;
  void SetObserver(TreeNodesObserver* observer) { observer_ = observer; }
  TreeNodesObserver* Observer() const { return observer_; }

  /// Every node of the tree.
  int Count() const { return count_; }
  const std::vector<std::unique_ptr<TWBTreeNode>>& Roots() const { return roots_; }
  TWBTreeNode* GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front().get(); }
  /// The node at an absolute pre-order index, stepping once from the last
  /// one looked up when they are neighbours; a bad index raises ETreeViewError.
  TWBTreeNode* Item(int index);
  /// GetNext/GetPrev steps the last Item() took.
  int LookupSteps() const { return lookupSteps_; }
  void ClearCache() { cacheNode_ = nullptr; }
  int CachedIndexOf(const TWBTreeNode* node) const { return node == cacheNode_ ? cacheIndex_ : -1; }

  TWBTreeNode* Add(TWBTreeNode* sibling, std::string text);
  TWBTreeNode* AddObject(TWBTreeNode* sibling, std::string text, std::int32_t data);
  TWBTreeNode* AddFirst(TWBTreeNode* sibling, std::string text);
  TWBTreeNode* AddObjectFirst(TWBTreeNode* sibling, std::string text, std::int32_t data);
  TWBTreeNode* AddChild(TWBTreeNode* parent, std::string text);
  TWBTreeNode* AddChildObject(TWBTreeNode* parent, std::string text, std::int32_t data);
  TWBTreeNode* AddChildFirst(TWBTreeNode* parent, std::string text);
  TWBTreeNode* AddChildObjectFirst(TWBTreeNode* parent, std::string text, std::int32_t data);
  /// Just before the sibling; a nil sibling places the new root last.
  TWBTreeNode* Insert(TWBTreeNode* sibling, std::string text);
  TWBTreeNode* InsertObject(TWBTreeNode* sibling, std::string text, std::int32_t data);

  void Delete(TWBTreeNode* node);
  void Clear();
  /// Takes the given roots in place of the current ones (used by readers
  /// that build a complete list first); OnDeletion is raised for the old nodes.
  void ReplaceRoots(std::vector<std::unique_ptr<TWBTreeNode>> roots);
  /// Hands the roots over without events (a list built aside gives its nodes away).
  std::vector<std::unique_ptr<TWBTreeNode>> TakeRoots();

  void BeginUpdate() { ++updateCount_; }
  void EndUpdate() {
    if (updateCount_ > 0) --updateCount_;
  }
  bool Updating() const { return updateCount_ > 0; }
  /// True while a move runs: the view raises no change events.
  bool ChangeSuspended() const { return suspendChange_ > 0; }

  /// Sorts one level (the roots for nil) by the tree's comparison.
  void SortChildren(TWBTreeNode* parent, const std::function<int(TWBTreeNode*, TWBTreeNode*, int)>& compare,
                    int data);
  /// The comparison used when none is given: OnCompare, else texts compared case-sensitively.
  int DefaultCompare(TWBTreeNode* a, TWBTreeNode* b, int data) const;

  /// Sets the expanded state without the tree's vetoes and events (the
  /// control expanding on its own or the state being restored).
  void SetExpandedState(TWBTreeNode* node, bool expanded);

 private:
  friend class TWBTreeNode;
  enum class Place { First, Last, After };
  TWBTreeNode* InsertNode(TWBTreeNode* parent, Place place, TWBTreeNode* after, std::string text, std::int32_t data);
  void Attach(std::unique_ptr<TWBTreeNode> node, TWBTreeNode* parent, int row);
  std::unique_ptr<TWBTreeNode> Detach(TWBTreeNode* node);
  void RaiseDeletion(TWBTreeNode* node);
  void InternalMove(TWBTreeNode* node, TWBTreeNode* parent, Place place, TWBTreeNode* after);

  std::vector<std::unique_ptr<TWBTreeNode>> roots_;
  TreeNodesObserver* observer_ = nullptr;
  int count_ = 0;
  int updateCount_ = 0;
  int suspendChange_ = 0;
  bool clearing_ = false;
  TWBTreeNode* cacheNode_ = nullptr;
  int cacheIndex_ = -1;
  int lookupSteps_ = 0;
};

}  // namespace korvane::components

namespace korvane::components {

enum class TWBBorderStyle { wbbsNone, wbbsRaised, wbbsSunken };
enum TWBBorderSide : unsigned { wbbsLeft = 1, wbbsTop = 2, wbbsRight = 4, wbbsBottom = 8, wbbsAllSides = 15 };

}  // namespace korvane::components
