#pragma once
#include <QtGui/QPainter>
#include <algorithm>

// The small filled triangle of spin and drop buttons, centred in its box.

namespace korvane::components {

inline void DrawArrow(QPainter& p, const QRect& r, Qt::ArrowType type, const QColor& c) {
  const QPoint m = r.center();
  const int s = std::max(2, std::min(r.width(), r.height()) / 4);
  QPolygon tri;
  switch (type) {
    case Qt::UpArrow: tri << QPoint(m.x() - s, m.y() + s / 2) << QPoint(m.x() + s, m.y() + s / 2) << QPoint(m.x(), m.y() - s / 2 - 1); break;
    case Qt::DownArrow: tri << QPoint(m.x() - s, m.y() - s / 2) << QPoint(m.x() + s, m.y() - s / 2) << QPoint(m.x(), m.y() + s / 2 + 1); break;
    case Qt::LeftArrow: tri << QPoint(m.x() + s / 2, m.y() - s) << QPoint(m.x() + s / 2, m.y() + s) << QPoint(m.x() - s / 2 - 1, m.y()); break;
    default: tri << QPoint(m.x() - s / 2, m.y() - s) << QPoint(m.x() - s / 2, m.y() + s) << QPoint(m.x() + s / 2 + 1, m.y()); break;
  }
  p.save();
  p.setPen(c);
  p.setBrush(c);
  p.drawPolygon(tri);
  p.restore();
}

}  // namespace korvane::components
