#pragma once
#include <memory>

#include "components/editors/popup_control.h"
#include "foundation/workgroups/workgroup_mask.h"

class QTreeView;

namespace korvane::components {

class PopupGrip;

class TWBWorkgroupEditor;
class WorkgroupTreeModel;

/// The workgroup editor's tree: one level of the mask per depth, each item's
/// children asked of the host when it is first expanded.
class KORVANE_API TPopupWorkgroupTree : public TPopupControl {
 public:
  explicit TPopupWorkgroupTree(TWBCustomComboEditor* owner);
  ~TPopupWorkgroupTree() override;

  QSize GetSize() override;
  int GetDefaultAlignment() override { return 0x301; }
  bool Initialize(const QString& text, char chActivate) override;
  void OnCloseDropDown(bool cancelled) override;
  void PaintWindow(QPainter& painter) override;
  bool KeyDown(QKeyEvent* event) override;
  bool KeyChar(QChar, Qt::KeyboardModifiers) override { return true; }
  bool KeyUp(QKeyEvent* event) override;
  void Wheel(QWheelEvent* event) override;
  void Resized() override;

  QTreeView* Tree() const { return tree_; }
  /// The identifiers of the selected item and its ancestors; false when none is selected.
  bool GetSelectedWorkgroup(TLARGEWORKGROUP& chosen) const;
  void SelectWorkgroup(const TWORKGROUPDESCRIPTOR& descriptor);
  void UpdateWorkgroupDisplay();

 private:
  friend class WorkgroupTreeModel;
  TWBWorkgroupEditor* Editor() const;
  void Enter();

  TWORKGROUPORDER order_;
  std::unique_ptr<WorkgroupTreeModel> model_;
  QTreeView* tree_ = nullptr;
  PopupGrip* grip_ = nullptr;
};

}  // namespace korvane::components
