#pragma once
#include <QtWidgets/QScrollArea>
#include <map>
#include <memory>
#include <vector>

#include "components/core/layout_area_model.h"
#include "foundation/core/api.h"

class QMetaObject;

// The window of a property form's layout: a scroll area whose inner surface
// carries the controls. Controls placed on the surface are adopted as items
// of the tree (the item class chosen by the control's class), kept in step
// when code shows, hides or disables them, and placed on every re-align.

namespace korvane::components {

class LayoutSurface;
class QtLayoutControl;
class QtLayoutCanvas;

/// Makes a new item of one class.
using TWBLayoutItemClass = TWBLayoutCustomItem* (*)();
template <typename Item>
TWBLayoutCustomItem* MakeLayoutItem() {
  return new Item;
}

// The built-in item classes.
KORVANE_API TWBLayoutCustomItem* NewWBLayoutItem();
KORVANE_API TWBLayoutCustomItem* NewWBLayoutButtonItem();
KORVANE_API TWBLayoutCustomItem* NewWBLayoutCheckBoxItem();
KORVANE_API TWBLayoutCustomItem* NewWBLayoutRadioButtonItem();
KORVANE_API TWBLayoutCustomItem* NewWBLayoutLabelItem();

/// Registers an item class for a widget class (newest first wins among equals).
KORVANE_API void WBLayoutRegisterItem(const QMetaObject* controlClass, TWBLayoutItemClass itemClass);
/// Removes the first matching pair; an unknown pair is ignored.
KORVANE_API void WBLayoutUnregisterItem(const QMetaObject* controlClass, TWBLayoutItemClass itemClass);
/// The item class for a widget: the most derived registered class it inherits.
KORVANE_API TWBLayoutItemClass WBLayoutItemClassFor(const QMetaObject* widgetClass);

class KORVANE_API TWBLayoutArea : public QScrollArea, public TWBLayoutAreaBase {
  Q_OBJECT
 public:
  explicit TWBLayoutArea(QWidget* parent = nullptr, const QString& name = QStringLiteral("WBLayoutArea1"));
  ~TWBLayoutArea() override;

  /// The widget controls are placed on.
  QWidget* Surface() const;
  /// Adopts the controls placed on the surface since the last call (also done on the next event round).
  void AdoptControls();
  TWBLayoutCustomItem* FindControlItem(QWidget* control);
  using TWBLayoutAreaBase::FindControlItem;

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  void SetCtl3D(bool on);
  /// Extra room kept around a control scrolled into view.
  void SetScrollMargins(int horizontal, int vertical);
  /// Scrolls so that the control and the margins round it are in view.
  void ScrollInView(QWidget* control);
  /// Lays the tree out now over the surface (what a resize does).
  void AlignControls();

  // Window facts for the tree.
  bool AreaVisible() const override;
  bool AreaEnabled() const override;
  TColor AreaColor() const override { return color_; }
  bool Ctl3D() const override { return ctl3d_; }
  bool RightToLeft() const override;
  bool HasWindow() const override { return true; }
  ILayoutCanvas& Canvas() override;
  void InvalidateRect(const Rect& r, bool erase) override;
  bool NameTaken(const std::string& name) const override;
  void FocusControl(ILayoutControl* control) override;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  /// The window size that fits the tree when the window would be
  /// newWidth x newHeight (frame and offsets included); unchanged without a
  /// root. Always true.
  bool CanAutoSize(int& newWidth, int& newHeight);

 protected:
  void DoRealign() override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class LayoutSurface;
  void Adopt(QWidget* widget);
  void Release(QObject* object);
  void RebuildTabOrder();
  void RebuildAccelerators();
  void PaintTree(QPainter& painter);
  LSize LayoutSizeFor(QSize size) const;

  LayoutSurface* surface_;
  std::unique_ptr<QtLayoutCanvas> canvas_;
  std::map<QObject*, std::unique_ptr<QtLayoutControl>> controls_;
  std::vector<QObject*> pending_;
  std::vector<std::pair<int, char32_t>> accelerators_;
  TColor color_ = clBtnFace;
  bool ctl3d_ = true;
  int marginX_ = 0;
  int marginY_ = 0;
  bool adoptPosted_ = false;
};

}  // namespace korvane::components
