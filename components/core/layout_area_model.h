#pragma once
#include <string>
#include <vector>

#include "components/core/layout_model.h"

// The layout area's side of the tree without a window: it owns the root
// group, carries the settings the root inherits, answers the layout size and
// runs one alignment pass. The widget fills in the window facts.

namespace korvane::components {

class KORVANE_API TWBLayoutAreaBase : public LayoutComponent {
 public:
  TWBLayoutAreaBase();
  ~TWBLayoutAreaBase() override;
  TWBLayoutAreaBase(const TWBLayoutAreaBase&) = delete;
  TWBLayoutAreaBase& operator=(const TWBLayoutAreaBase&) = delete;

  // Window facts.
  virtual bool AreaVisible() const { return true; }
  virtual bool AreaEnabled() const { return true; }
  virtual TColor AreaColor() const { return clBtnFace; }
  virtual bool Ctl3D() const { return true; }
  virtual bool RightToLeft() const { return false; }
  virtual bool HasWindow() const { return true; }
  /// Measures in the area's font.
  virtual ILayoutCanvas& Canvas() = 0;
  /// Lays the tree out again, or later while alignment is disabled or running.
  void Realign();
  virtual void InvalidateRect(const Rect& r, bool erase) = 0;
  /// Whether the area's owner already holds a component of that name.
  virtual bool NameTaken(const std::string& name) const;
  /// Makes the form focus the control (nothing in the bare model).
  virtual void FocusControl(ILayoutControl* /*control*/) {}
  /// The area can take the focus.
  virtual bool CanFocus() const { return AreaVisible() && AreaEnabled(); }

  void EnableAlign();
  void DisableAlign();
  bool AlignDisabled() const { return alignDisabled_ > 0; }

 protected:
  /// Frees the tree without calling back into the window; a widget's destructor calls it first.
  void DestroyTree();
  /// The window's re-align (a toolkit layout pass, or a count in tests).
  virtual void DoRealign() = 0;

 public:

  // Settings the tree inherits.
  TWBLayoutOffsets& Offsets() { return offsets_; }
  TWBLayoutStyleSettings& Style() { return style_; }
  TWBLayoutCaptionOptions& CaptionOptions() { return captionOptions_; }
  TWBLayoutOffsets& Spacing() { return spacing_; }
  bool AutoTabOrder() const { return autoTabOrder_; }
  void SetAutoTabOrder(bool v) { autoTabOrder_ = v; }

  // The tree.
  TWBLayoutGroup* Root() const { return root_; }
  /// Takes ownership; a container that is not a group is refused (the old root stays).
  void SetRootContainer(TWBLayoutContainer* container);
  /// Frees the root when it is `container`.
  void ClearRootContainer(TWBLayoutContainer* container);
  /// Lets the root go without freeing it (it is being moved elsewhere).
  void ReleaseRootContainer(TWBLayoutContainer* container);
  TWBLayoutCustomItem* FindControlItem(const ILayoutControl* control) const;
  std::string GetContainerName(const std::string& base) const;
  std::string GetGroupName() const { return GetContainerName(Name() + "Group"); }
  std::string GetItemName() const { return GetContainerName(Name() + "Item"); }
  TWBLayoutInsertPoint FindContainerPoint(int x, int y);
  void PositionContainer(TWBLayoutContainer* container, int x, int y);
  /// The size the tree wants in a client of `size`, offsets included.
  LSize GetLayoutSize(LSize size);
  void GetTabOrderList(std::vector<ILayoutControl*>& list);
  /// One alignment pass over the client rectangle `client`; (0, 0) without a root.
  LSize AlignTree(const Rect& client);
  bool Aligning() const { return aligning_; }

  // The area's own changes, passed to the root.
  void AreaEnabledChanged();
  void AreaColorChanged();
  void AreaFontChanged();
  /// An accelerator key from the window; true when the tree took it.
  bool AreaDialogChar(char32_t key);

 private:
  TWBLayoutGroup* root_ = nullptr;
  TWBLayoutOffsets offsets_;
  TWBLayoutStyleSettings style_;
  TWBLayoutCaptionOptions captionOptions_;
  TWBLayoutOffsets spacing_;
  bool autoTabOrder_ = true;
  bool aligning_ = false;
  int alignDisabled_ = 0;
  bool alignPending_ = false;
};

}  // namespace korvane::components
