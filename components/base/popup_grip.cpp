#include "components/base/popup_grip.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <QtGui/QRegion>

#include "components/core/popup_geometry.h"

namespace korvane::components {

PopupGrip::PopupGrip(QWidget* popup) : QWidget(popup) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  SetTopRight(false);
}

void PopupGrip::SetTopRight(bool topRight) {
  topRight_ = topRight;
  setCursor(topRight ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor);
  UpdateShape();
  update();
}

void PopupGrip::resizeEvent(QResizeEvent*) { UpdateShape(); }

// Only the triangle in the corner belongs to the grip; the rest of its square
// stays the popup's.
void PopupGrip::UpdateShape() {
  const int r = width(), t = 0, b = height();
  QPolygon triangle;
  if (topRight_)
    triangle << QPoint(r, t) << QPoint(r - 19, t) << QPoint(r, t + 19);
  else
    triangle << QPoint(r, b) << QPoint(r, b - 20) << QPoint(r - 20, b);
  setMask(QRegion(triangle));
}

void PopupGrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor pens[4] = {palette().color(QPalette::Button), palette().color(QPalette::Light),
                          palette().color(QPalette::Mid), palette().color(QPalette::Mid)};
  const int r = width() - 1, t = 0, b = height() - 1;
  // Five ridges of four lines each, every line one pixel nearer the corner.
  for (int k = 0; k < 20; ++k) {
    painter.setPen(pens[k % 4]);
    if (topRight_)
      painter.drawLine(r - 19 + k, t, r, t + 19 - k);
    else
      painter.drawLine(r, b - 20 + k, r - 20 + k, b);
  }
}

void PopupGrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  dragging_ = true;
  pressed_ = event->globalPosition().toPoint();
  startGeometry_ = window()->geometry();
  event->accept();
}

void PopupGrip::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return QWidget::mouseMoveEvent(event);
  const QPoint delta = event->globalPosition().toPoint() - pressed_;
  QWidget* popup = window();
  const QRect& g = startGeometry_;
  const Rect sized = TrackSizing({g.left(), g.top(), g.right() + 1, g.bottom() + 1}, delta.x(), delta.y(), topRight_,
                                 popup->minimumWidth(), popup->minimumHeight(), square_);
  popup->setGeometry(sized.left, sized.top, sized.Width(), sized.Height());
  event->accept();
}

void PopupGrip::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_) return QWidget::mouseReleaseEvent(event);
  dragging_ = false;
  event->accept();
}

}  // namespace korvane::components
