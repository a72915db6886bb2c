#include "components/layout/edge.h"

#include <QtGui/QPainter>

#include "components/base/edge_painter.h"
#include "components/base/qt_rect.h"

namespace korvane::components {

unsigned EdgeLook::EdgeFlags() const {
  unsigned f = 0;
  if (Outer == wbetRaised) f |= BDR_RAISEDOUTER;
  if (Outer == wbetSunken) f |= BDR_SUNKENOUTER;
  if (Inner == wbetRaised) f |= BDR_RAISEDINNER;
  if (Inner == wbetSunken) f |= BDR_SUNKENINNER;
  return f;
}

unsigned EdgeLook::SideFlags() const {
  unsigned f = (Soft ? BF_SOFT : 0u) | (Flat ? BF_FLAT : 0u) | (Mono ? BF_MONO : 0u);
  if (Sides & wbsLeft) f |= BF_LEFT;
  if (Sides & wbsTop) f |= BF_TOP;
  if (Sides & wbsRight) f |= BF_RIGHT;
  if (Sides & wbsBottom) f |= BF_BOTTOM;
  return f;
}

Rect EdgeLook::Inside(const Rect& r) const {
  const int n = Width();
  Rect out = r;
  if (Sides & wbsLeft) out.left += n;
  if (Sides & wbsTop) out.top += n;
  if (Sides & wbsRight) out.right -= n;
  if (Sides & wbsBottom) out.bottom -= n;
  return out;
}

// ---- shared -------------------------------------------------------------------

TWBEdgeBase::TWBEdgeBase(QWidget* parent) : QWidget(parent) {}

void TWBEdgeBase::SetOuter(TWBEdgeType v) {
  look_.Outer = v;
  LookChanged(true);
}
void TWBEdgeBase::SetInner(TWBEdgeType v) {
  look_.Inner = v;
  LookChanged(true);
}
void TWBEdgeBase::SetSides(TWBSides v) {
  look_.Sides = v & wbsAll;
  LookChanged(true);
}
void TWBEdgeBase::SetFlat(bool v) {
  look_.Flat = v;
  LookChanged(false);
}
void TWBEdgeBase::SetSoft(bool v) {
  look_.Soft = v;
  LookChanged(false);
}
void TWBEdgeBase::SetMono(bool v) {
  look_.Mono = v;
  LookChanged(false);
}

void TWBEdgeBase::LookChanged(bool) { update(); }

void TWBEdgeBase::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TWBEdgeBase::leaveEvent(QEvent* event) {
  if (OnMouseLeave) OnMouseLeave(this);
  QWidget::leaveEvent(event);
}

void TWBEdgeBase::PaintLook(QPainter& p, bool fill) const {
  QRect r = rect();
  if (look_.EdgeFlags() != 0 && (look_.SideFlags() & BF_RECT) != 0) {
    EdgePainter::DrawEdge(p, r, look_.EdgeFlags(), look_.SideFlags() | BF_ADJUST | (fill ? BF_MIDDLE : 0u), palette());
    return;
  }
  r = ToQRect(look_.Inside(Rect{0, 0, width(), height()}));
  if (fill) p.fillRect(r, palette().color(QPalette::Button));
}

// ---- TWBEdge ------------------------------------------------------------------

TWBEdge::TWBEdge(QWidget* parent) : TWBEdgeBase(parent) {
  resize(185, 41);
  LookChanged(true);
}

Rect TWBEdge::GetAdjustedClientRect() const {
  Rect r = Look().Inside(Rect{0, 0, width(), height()});
  r.left += spaces_[0];
  r.top += spaces_[1];
  r.right -= spaces_[2];
  r.bottom -= spaces_[3];
  return r;
}

void TWBEdge::LookChanged(bool widths) {
  if (widths) {
    // Children are laid out inside the edge and the spaces.
    const Rect inner = GetAdjustedClientRect();
    setContentsMargins(inner.left, inner.top, width() - inner.right, height() - inner.bottom);
  }
  update();
}

void TWBEdge::SetFill(bool v) {
  fill_ = v;
  update();
}

void TWBEdge::SetSpace(int index, int value) {
  spaces_[index & 3] = value;
  LookChanged(true);
}

void TWBEdge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The margin between the edge and the spaces is button face; the interior
  // belongs to the children unless Fill asks for it.
  const QRect outer = ToQRect(Look().Inside(Rect{0, 0, width(), height()}));
  const QRect inner = ToQRect(GetAdjustedClientRect());
  for (const QRect& part : QRegion(outer).subtracted(QRegion(inner))) p.fillRect(part, palette().color(QPalette::Button));
  PaintLook(p, fill_);
  if (OnPaint) OnPaint(this, p);
}

// ---- TWBGraphicEdge -----------------------------------------------------------

TWBGraphicEdge::TWBGraphicEdge(QWidget* parent) : TWBEdgeBase(parent) {}

Rect TWBGraphicEdge::GetAdjustedClientRect() const { return Look().Inside(Rect{0, 0, width(), height()}); }

void TWBGraphicEdge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintLook(p, !OnPaint);
  if (OnPaint) OnPaint(this, p);
}

}  // namespace korvane::components
