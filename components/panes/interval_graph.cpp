#include "components/panes/interval_graph.h"

#include <QtCore/QTimer>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

#include "components/base/edge_painter.h"
#include "components/base/qt_rect.h"

namespace korvane::components {

TWBIntervalGraph::TWBIntervalGraph(QWidget* parent) : QFrame(parent), timer_(new QTimer(this)) {
  resize(100, 100);
  setAttribute(Qt::WA_OpaquePaintEvent);
  timer_->setInterval(interval_);
  connect(timer_, &QTimer::timeout, this, &TWBIntervalGraph::OnTimer);
}

TWBIntervalGraph::~TWBIntervalGraph() = default;

void TWBIntervalGraph::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  if (value) {
    timer_->start();
    repaint();
  } else {
    timer_->stop();
  }
}

void TWBIntervalGraph::SetInterval(int ms) {
  if (ms <= 0 || ms == interval_) return;
  interval_ = ms;
  timer_->setInterval(ms);
}

void TWBIntervalGraph::SetSampleDistance(int value) {
  if (plot_.SetSampleDistance(value)) Relayout();
}
void TWBIntervalGraph::SetHorizontalDistance(int value) {
  if (plot_.SetHorizontalDistance(value)) Relayout();
}
void TWBIntervalGraph::SetVerticalDistance(int value) {
  if (plot_.SetVerticalDistance(value)) Relayout();
}
void TWBIntervalGraph::SetAutoRange(bool value) {
  plot_.SetAutoRange(value);
  update();
}
void TWBIntervalGraph::SetLines(int value) {
  if (plot_.SetLines(value)) update();
}
void TWBIntervalGraph::SetLineColor(TColor color) {
  if (color == lineColor_) return;
  lineColor_ = color;
  update();
}
void TWBIntervalGraph::SetRuleColor(TColor color) {
  if (color == ruleColor_) return;
  ruleColor_ = color;
  update();
}

QRect TWBIntervalGraph::PlotRect() const {
  int inset = BorderWidth;
  if (BevelOuter != TBevelCut::bvNone) inset += BevelWidth;
  if (BevelInner != TBevelCut::bvNone) inset += BevelWidth;
  return rect().adjusted(inset, inset, -inset, -inset);
}

void TWBIntervalGraph::Relayout() {
  const QRect r = PlotRect();
  plot_.Resize(ToRect(r));
  update();
}

void TWBIntervalGraph::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  Relayout();
}

void TWBIntervalGraph::OnTimer() {
  const bool widened = plot_.Tick([this](int line) {
    double sample = 0.0;
    if (OnGetSample) OnGetSample(this, line, sample);
    return sample;
  });
  if (widened) {
    update();
    return;
  }
  // Scroll the plotted pixels and draw only the uncovered strip.
  const QRect r = PlotRect();
  scroll(-plot_.SampleDistance(), 0, r);
}

void TWBIntervalGraph::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  QRect r = rect();
  auto bevel = [&](TBevelCut cut) {
    if (cut == TBevelCut::bvNone) return;
    const QColor light = palette().color(QPalette::Light), shadow = palette().color(QPalette::Dark);
    for (int i = 0; i < BevelWidth; ++i) {
      const QColor& topLeft = cut == TBevelCut::bvRaised ? light : shadow;
      const QColor& bottomRight = cut == TBevelCut::bvRaised ? shadow : light;
      painter.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
      painter.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
      painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
      painter.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
      r.adjust(1, 1, -1, -1);
    }
  };
  bevel(BevelOuter);
  const QColor background = EdgePainter::ColorOf(Color, palette());
  for (int i = 0; i < BorderWidth; ++i) {
    painter.setPen(background);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    r.adjust(1, 1, -1, -1);
  }
  bevel(BevelInner);
  painter.setClipRect(r.intersected(event->rect()));
  painter.fillRect(r, background);
  if (plot_.SampleCount() == 0) return;
  painter.setPen(EdgePainter::ColorOf(ruleColor_, palette()));
  for (const IntervalRule& rule : plot_.Rules()) painter.drawLine(rule.from.x, rule.from.y, rule.to.x, rule.to.y);
  for (int line = 0; line < plot_.Lines(); ++line) {
    TColor color = lineColor_;
    if (OnGetLineColor) OnGetLineColor(this, line, color);
    painter.setPen(EdgePainter::ColorOf(color, palette()));
    const auto& points = plot_.Points(line);
    QPolygon polygon;
    polygon.reserve(static_cast<int>(points.size()));
    for (const Point& p : points) polygon << QPoint(p.x, p.y);
    painter.drawPolyline(polygon);
  }
}

}  // namespace korvane::components
