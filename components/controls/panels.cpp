#include "components/controls/panels.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QTabBar>

#include "components/base/edge_painter.h"
#include "components/controls/arrows.h"
#include "components/core/ui_ground.h"

namespace korvane::components {

namespace {
// The flat frame's two shadow lines, each with a highlight pixel at its start.
void FlatLines(QPainter& p, const QWidget& w, int bottomFrom, int rightFrom) {
  const QColor shadow = EdgePainter::ColorOf(clBtnShadow, w.palette());
  const QColor light = EdgePainter::ColorOf(clBtnHighlight, w.palette());
  const int right = w.width(), bottom = w.height();
  p.fillRect(QRect(bottomFrom, bottom - 1, right - 1 - bottomFrom, 1), shadow);
  p.fillRect(QRect(bottomFrom, bottom - 2, 1, 1), light);
  p.fillRect(QRect(right - 1, rightFrom, 1, bottom - rightFrom), shadow);
  p.fillRect(QRect(right - 2, rightFrom, 1, 1), light);
}
}  // namespace

TTabControlEx::TTabControlEx(QWidget* parent) : QWidget(parent), tabs_(new QTabBar(this)) {
  tabs_->setDrawBase(false);
  resize(289, 193);
}

QRect TTabControlEx::DisplayRect() const {
  const int top = tabs_->sizeHint().height();
  QRect r(0, top, width(), height() - top);
  return r.adjusted(1, -3 + 1, 1, 1).intersected(rect());
}

void TTabControlEx::resizeEvent(QResizeEvent*) { tabs_->setGeometry(0, 0, width(), tabs_->sizeHint().height()); }

void TTabControlEx::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect a = DisplayRect().adjusted(-3, -3, 3, 3);
  // The display area's frame is flat: a highlight line left and above, shadow right and below.
  const QColor light = EdgePainter::ColorOf(clBtnHighlight, palette());
  p.fillRect(QRect(0, a.top() + 3, width(), 1), light);
  p.fillRect(QRect(0, a.top() + 3, 1, height()), light);
  FlatLines(p, *this, std::max(a.left(), 0), 0);
}

TPageControlEx::TPageControlEx(QWidget* parent) : QTabWidget(parent) {}

void TPageControlEx::paintEvent(QPaintEvent* event) {
  QTabWidget::paintEvent(event);
  QPainter p(this);
  const int top = tabBar()->isVisible() ? tabBar()->geometry().bottom() + 1 : 0;
  // The style's right and bottom frame give way to one flat line each.
  const QColor face = palette().color(QPalette::Window);
  p.fillRect(QRect(width() - 2, top, 2, height() - top), face);
  p.fillRect(QRect(0, height() - 2, width(), 2), face);
  FlatLines(p, *this, 0, top);
}

// ---- drop panel -------------------------------------------------------------

TWBDropPanel::TWBDropPanel(QWidget* parent) : QWidget(parent) { resize(40, 20); }

void TWBDropPanel::SetStyle(TWBDropStyle v) {
  if (v == style_) return;
  style_ = v;
  update();
}

void TWBDropPanel::SetBorder(int v) {
  if (v == border_) return;
  border_ = v;
  update();
}

void TWBDropPanel::SetAlignment(TAlignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  if (style_ != wbdsDropDown) update();
}

void TWBDropPanel::SetCaption(const QString& v) {
  caption_ = v;
  if (style_ == wbdsDropDown) update();
}

void TWBDropPanel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange && style_ == wbdsDropDown) update();
}

void TWBDropPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick(this);
}

void TWBDropPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect().adjusted(border_, border_, -border_, -border_);
  const int b = CurrentUiMetrics().ScrollBarSize;
  QRect button = r;
  Qt::ArrowType arrow = Qt::DownArrow;
  if (style_ == wbdsDropDown) {
    QRect text(r.x(), r.y(), std::max(0, r.width() - b), r.height());
    button = QRect(text.right() + 1, r.y(), r.width() - text.width(), r.height());
    EdgePainter::DrawEdge(p, text, BDR_RAISEDINNER, BF_RECT | BF_ADJUST, palette());
    p.fillRect(text, palette().color(QPalette::Button));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
               fontMetrics().elidedText(caption_, Qt::ElideRight, text.width()));
  } else {
    arrow = style_ == wbdsLeft ? Qt::LeftArrow : Qt::RightArrow;
  }
  EdgePainter::DrawEdge(p, button, BDR_RAISEDINNER, BF_RECT | BF_ADJUST, palette());
  p.fillRect(button, palette().color(QPalette::Button));
  DrawArrow(p, button, arrow, palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
}

TWBParameterEditor::TWBParameterEditor(QWidget* parent) : QListView(parent) {
  setUniformItemSizes(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

}  // namespace korvane::components
