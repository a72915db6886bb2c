#pragma once
#include <QtCore/QRect>
#include <QtWidgets/QWidget>

#include "foundation/core/api.h"

// The triangular size grip in a corner of the clock and the workgroup tree
// drop-downs: drawn as diagonal ridges, it shows the diagonal sizing cursor
// and resizes the top-level popup from its own corner while dragged.

namespace korvane::components {

/// Sizing a top-level popup from its right-hand corner while the mouse is
/// dragged: Press, Move with each global mouse position, Release.
class KORVANE_API CornerSizing {
 public:
  void Press(QWidget* popup, const QPoint& global);
  /// False when no sizing is under way.
  bool Move(const QPoint& global, bool topRight, bool square);
  void Release() { popup_ = nullptr; }
  bool Active() const { return popup_ != nullptr; }

 private:
  QWidget* popup_ = nullptr;
  QPoint pressed_;
  QRect start_;
};

class KORVANE_API PopupGrip : public QWidget {
 public:
  explicit PopupGrip(QWidget* popup);
  /// Top-right when the popup lies above its editor, else bottom-right.
  void SetTopRight(bool topRight);
  bool TopRight() const { return topRight_; }
  /// Keeps the popup square while it is dragged.
  void SetSquare(bool square) { square_ = square; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void UpdateShape();
  bool topRight_ = false;
  bool square_ = false;
  CornerSizing sizing_;
};

}  // namespace korvane::components
