#include "components/base/popup_grip.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <QtGui/QRegion>

#include "components/base/qt_rect.h"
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

void CornerSizing::Press(QWidget* popup, const QPoint& global) {
  popup_ = popup;
  pressed_ = global;
  start_ = popup->geometry();
}

bool CornerSizing::Move(const QPoint& global, bool topRight, bool square) {
  if (!popup_) return false;
  const QPoint delta = global - pressed_;
  const Rect sized = TrackSizing(ToRect(start_), delta.x(), delta.y(), topRight, popup_->minimumWidth(),
                                 popup_->minimumHeight(), square);
  popup_->setGeometry(ToQRect(sized));
  return true;
}

void PopupGrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  sizing_.Press(window(), event->globalPosition().toPoint());
  event->accept();
}

void PopupGrip::mouseMoveEvent(QMouseEvent* event) {
  if (!sizing_.Move(event->globalPosition().toPoint(), topRight_, square_)) return QWidget::mouseMoveEvent(event);
  event->accept();
}

void PopupGrip::mouseReleaseEvent(QMouseEvent* event) {
  if (!sizing_.Active()) return QWidget::mouseReleaseEvent(event);
  sizing_.Release();
  event->accept();
}

}  // namespace korvane::components
