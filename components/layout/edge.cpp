#include "components/layout/edge.h"

#include <QtGui/QPainter>

#include "components/base/edge_painter.h"

namespace korvane::components {

namespace {
// The edge drawing's extra border flags (the platform's values).
constexpr unsigned kMiddle = 0x0800;
constexpr unsigned kSoft = 0x1000;
constexpr unsigned kFlat = 0x4000;
constexpr unsigned kMono = 0x8000;

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// The edge, then the interior in button face when asked (flat or mono edges
// are drawn as the edge drawing's one-colour lines by the painter).
void DrawEdgeLook(QPainter& p, const QWidget& w, const EdgeLook& look, bool fill) {
  QRect r = w.rect();
  const unsigned sides = look.SideFlags();
  if (look.EdgeFlags() != 0 && sides != 0) EdgePainter::DrawEdge(p, r, look.EdgeFlags(), sides | BF_ADJUST, w.palette());
  else r = ToQRect(look.Inside(Rect{0, 0, w.width(), w.height()}));
  if (fill) p.fillRect(r, w.palette().color(QPalette::Button));
}
}  // namespace

unsigned EdgeLook::EdgeFlags() const {
  unsigned f = 0;
  if (Outer == wbetRaised) f |= BDR_RAISEDOUTER;
  if (Outer == wbetSunken) f |= BDR_SUNKENOUTER;
  if (Inner == wbetRaised) f |= BDR_RAISEDINNER;
  if (Inner == wbetSunken) f |= BDR_SUNKENINNER;
  return f;
}

unsigned EdgeLook::SideFlags() const {
  unsigned f = 0;
  if (Soft) f |= kSoft;
  if (Flat) f |= kFlat;
  if (Mono) f |= kMono;
  if (Sides & wbsLeft) f |= BF_LEFT;
  if (Sides & wbsTop) f |= BF_TOP;
  if (Sides & wbsRight) f |= BF_RIGHT;
  if (Sides & wbsBottom) f |= BF_BOTTOM;
  return f & ~(kSoft | kFlat | kMono);  // the drawing here knows the sides only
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

// ---- TWBEdge ------------------------------------------------------------------

TWBEdge::TWBEdge(QWidget* parent) : QWidget(parent) {
  resize(185, 41);
  Relayout();
}

Rect TWBEdge::GetAdjustedClientRect() const {
  Rect r = look_.Inside(Rect{0, 0, width(), height()});
  r.left += spaces_[0];
  r.top += spaces_[1];
  r.right -= spaces_[2];
  r.bottom -= spaces_[3];
  return r;
}

void TWBEdge::Relayout() {
  const Rect inner = GetAdjustedClientRect();
  setContentsMargins(inner.left, inner.top, width() - inner.right, height() - inner.bottom);
  update();
}

void TWBEdge::SetOuter(TWBEdgeType v) {
  look_.Outer = v;
  Relayout();
}
void TWBEdge::SetInner(TWBEdgeType v) {
  look_.Inner = v;
  Relayout();
}
void TWBEdge::SetSides(TWBSides v) {
  look_.Sides = v & wbsAll;
  Relayout();
}
void TWBEdge::SetFlat(bool v) {
  look_.Flat = v;
  update();
}
void TWBEdge::SetSoft(bool v) {
  look_.Soft = v;
  update();
}
void TWBEdge::SetMono(bool v) {
  look_.Mono = v;
  update();
}
void TWBEdge::SetFill(bool v) {
  fill_ = v;
  update();
}
void TWBEdge::SetSpace(int index, int value) {
  spaces_[index & 3] = value;
  Relayout();
}

void TWBEdge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The margin between the edge and the spaces is button face; the interior
  // belongs to the children unless Fill asks for it.
  const QRect outer = ToQRect(look_.Inside(Rect{0, 0, width(), height()}));
  const QRect inner = ToQRect(GetAdjustedClientRect());
  const QRegion margin = QRegion(outer).subtracted(QRegion(inner));
  for (const QRect& part : margin) p.fillRect(part, palette().color(QPalette::Button));
  DrawEdgeLook(p, *this, look_, fill_);
  if (OnPaint) OnPaint(this, p);
}

void TWBEdge::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TWBEdge::leaveEvent(QEvent* event) {
  if (OnMouseLeave) OnMouseLeave(this);
  QWidget::leaveEvent(event);
}

// ---- TWBGraphicEdge -----------------------------------------------------------

TWBGraphicEdge::TWBGraphicEdge(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

Rect TWBGraphicEdge::GetAdjustedClientRect() const { return look_.Inside(Rect{0, 0, width(), height()}); }

void TWBGraphicEdge::SetOuter(TWBEdgeType v) {
  look_.Outer = v;
  update();
}
void TWBGraphicEdge::SetInner(TWBEdgeType v) {
  look_.Inner = v;
  update();
}
void TWBGraphicEdge::SetSides(TWBSides v) {
  look_.Sides = v & wbsAll;
  update();
}
void TWBGraphicEdge::SetFlat(bool v) {
  look_.Flat = v;
  update();
}
void TWBGraphicEdge::SetSoft(bool v) {
  look_.Soft = v;
  update();
}
void TWBGraphicEdge::SetMono(bool v) {
  look_.Mono = v;
  update();
}

void TWBGraphicEdge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawEdgeLook(p, *this, look_, !OnPaint);
  if (OnPaint) OnPaint(this, p);
}

void TWBGraphicEdge::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TWBGraphicEdge::leaveEvent(QEvent* event) {
  if (OnMouseLeave) OnMouseLeave(this);
  QWidget::leaveEvent(event);
}

}  // namespace korvane::components
