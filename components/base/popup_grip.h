#pragma once
#include <QtCore/QRect>
#include <QtWidgets/QWidget>

#include "foundation/core/api.h"

// The triangular size grip in a corner of the clock and the workgroup tree
// drop-downs: drawn as diagonal ridges, it shows the diagonal sizing cursor
// and resizes the top-level popup from its own corner while dragged.

namespace korvane::components {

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
  bool dragging_ = false;
  QPoint pressed_;
  QRect startGeometry_;
};

}  // namespace korvane::components
