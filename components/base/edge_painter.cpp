#include "components/base/edge_painter.h"

#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtGui/QPalette>

namespace korvane::components {

namespace {

QPalette::ColorRole ToRole(PaletteRole role) {
  switch (role) {
    case PaletteRole::Button:
      return QPalette::Button;
    case PaletteRole::Light:
      return QPalette::Light;
    case PaletteRole::Midlight:
      return QPalette::Midlight;
    case PaletteRole::Dark:
      return QPalette::Dark;
    case PaletteRole::Shadow:
      return QPalette::Shadow;
    case PaletteRole::Base:
      return QPalette::Base;
    case PaletteRole::Text:
      return QPalette::Text;
    case PaletteRole::ButtonText:
      return QPalette::ButtonText;
    case PaletteRole::Highlight:
      return QPalette::Highlight;
    case PaletteRole::HighlightedText:
      return QPalette::HighlightedText;
    case PaletteRole::WindowText:
      return QPalette::WindowText;
    case PaletteRole::ToolTipBase:
      return QPalette::ToolTipBase;
    case PaletteRole::ToolTipText:
      return QPalette::ToolTipText;
    case PaletteRole::PlaceholderText:
      return QPalette::PlaceholderText;
    case PaletteRole::Window:
      break;
  }
  return QPalette::Window;
}

// One ring of an edge: top-left in one colour, bottom-right in the other.
void Ring(QPainter& p, QRect& r, unsigned sides, const QColor& topLeft, const QColor& bottomRight) {
  if (sides & BF_TOP) p.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
  if (sides & BF_LEFT) p.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
  if (sides & BF_BOTTOM) p.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
  if (sides & BF_RIGHT) p.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
  r.adjust(sides & BF_LEFT ? 1 : 0, sides & BF_TOP ? 1 : 0, sides & BF_RIGHT ? -1 : 0, sides & BF_BOTTOM ? -1 : 0);
}

}  // namespace

QColor EdgePainter::ColorOf(TColor color, const QPalette& palette) {
  if (IsSystemColor(color)) return palette.color(ToRole(RoleOfSystemColor(static_cast<int>(color & 0xFF))));
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

void EdgePainter::DrawEdge(QPainter& painter, QRect& rect, unsigned edge, unsigned sides, const QPalette& palette) {
  QRect r = rect;
  const bool outer = (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) != 0;
  const bool inner = (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) != 0;
  QColor middle = palette.color(QPalette::Button);
  if (sides & (BF_MONO | BF_FLAT)) {
    // One line all round, then a ring the colour of what it frames.
    const bool mono = (sides & BF_MONO) != 0;
    const QColor line = palette.color(mono ? QPalette::WindowText : QPalette::Dark);
    middle = palette.color(mono ? QPalette::Base : QPalette::Button);
    if (outer) Ring(painter, r, sides, line, line);
    if (inner) Ring(painter, r, sides, middle, middle);
  } else {
    const QColor light = palette.color(QPalette::Light), face = palette.color(QPalette::Midlight);
    const QColor shadow = palette.color(QPalette::Dark), dark = palette.color(QPalette::Shadow);
    const bool soft = (sides & BF_SOFT) != 0;
    if (edge & BDR_RAISEDOUTER)
      Ring(painter, r, sides, soft ? light : face, dark);
    else if (edge & BDR_SUNKENOUTER)
      Ring(painter, r, sides, soft ? dark : shadow, light);
    if (edge & BDR_RAISEDINNER)
      Ring(painter, r, sides, soft ? face : light, shadow);
    else if (edge & BDR_SUNKENINNER)
      Ring(painter, r, sides, soft ? shadow : dark, face);
  }
  if ((sides & BF_MIDDLE) && !r.isEmpty()) painter.fillRect(r, middle);
  if (sides & BF_ADJUST) rect = r;
}

void EdgePainter::FillFrameEdges(QPainter& painter, QRect& rect, const QColor& color, unsigned flags) {
  const bool adjust = (flags & 0x10000000u) != 0;
  if (flags & 4) {
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, color);
    if (adjust) rect.setTop(rect.top() + 1);
  }
  if (flags & 1) {
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), color);
    if (adjust) rect.setLeft(rect.left() + 1);
  }
  if (flags & 2) {
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), color);
    if (adjust) rect.setRight(rect.right() - 1);
  }
  if (flags & 8) {
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, color);
    if (adjust) rect.setBottom(rect.bottom() - 1);
  }
}

}  // namespace korvane::components
