#include "components/panes/splitter.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLayout>
#include <QtWidgets/QRubberBand>

namespace korvane::components {

namespace {
constexpr const char* AlignProperty = "korvaneAlign";
}

void SetAlignment(QWidget* widget, TAlign side) { widget->setProperty(AlignProperty, static_cast<int>(side)); }

TAlign AlignmentOf(const QWidget* widget) {
  const QVariant value = widget->property(AlignProperty);
  return value.isValid() ? static_cast<TAlign>(value.toInt()) : TAlign::alNone;
}

TWBSplitter::TWBSplitter(QWidget* parent) : QWidget(parent) {
  setFixedWidth(3);
  setCursor(Qt::SplitHCursor);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);
  SetAlignment(this, align_);
}

TWBSplitter::~TWBSplitter() {
  if (control_) qApp->removeEventFilter(this);
}

void TWBSplitter::SetAlign(TAlign align) {
  align_ = align;
  SetAlignment(this, align);
  if (IsHorizontalSplit(align)) {
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    setFixedWidth(3);
    setCursor(Qt::SplitHCursor);
  } else {
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
    setFixedHeight(3);
    setCursor(Qt::SplitVCursor);
  }
}

void TWBSplitter::SetBeveled(bool value) {
  beveled_ = value;
  update();
}

int TWBSplitter::ExtentOf(const QWidget* widget) const {
  return IsHorizontalSplit(align_) ? widget->width() : widget->height();
}

QWidget* TWBSplitter::FindControl() const {
  QPoint p = pos();
  switch (align_) {
    case TAlign::alTop: p.ry() -= 1; break;
    case TAlign::alBottom: p.ry() += height(); break;
    case TAlign::alLeft: p.rx() -= 1; break;
    case TAlign::alRight: p.rx() += width(); break;
    default: return nullptr;
  }
  if (!parentWidget()) return nullptr;
  for (QObject* child : parentWidget()->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || widget == this || widget->isWindow() || !widget->isVisible() || !widget->isEnabled()) continue;
    QRect bounds = widget->geometry();
    // A control of no width or height still counts one pixel towards the splitter.
    if (bounds.width() == 0) {
      if (align_ == TAlign::alTop || align_ == TAlign::alLeft)
        bounds.setLeft(bounds.left() - 1);
      else
        bounds.setRight(bounds.right() + 1);
    }
    if (bounds.height() == 0) {
      if (align_ == TAlign::alTop || align_ == TAlign::alLeft)
        bounds.setTop(bounds.top() - 1);
      else
        bounds.setBottom(bounds.bottom() + 1);
    }
    if (bounds.contains(p)) return widget;
  }
  return nullptr;
}

bool TWBSplitter::DoCanResize(int& newSize) {
  bool accept = true;
  if (OnCanResize) OnCanResize(this, newSize, accept);
  if (accept && AutoSnap) newSize = SnapSplitSize(newSize, Sizes.Of(align_), true);
  return accept;
}

void TWBSplitter::UpdateSize(const QPoint& pos) {
  const int delta = IsHorizontalSplit(align_) ? pos.x() - down_.x() : pos.y() - down_.y();
  const SplitSize s = CalcSplitSize(align_, delta, ExtentOf(control_), Sizes.Of(align_), maxSize_);
  split_ = s.split;
  newSize_ = s.size;
}

void TWBSplitter::DrawLine() {
  if (!feedback_) {
    feedback_ = new QRubberBand(ResizeStyle == TResizeStyle::rsLine ? QRubberBand::Line : QRubberBand::Rectangle,
                                parentWidget());
  }
  const QRect at = IsHorizontalSplit(align_) ? geometry().translated(split_, 0) : geometry().translated(0, split_);
  feedback_->setGeometry(at);
  feedback_->show();
}

void TWBSplitter::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  control_ = FindControl();
  down_ = event->position().toPoint();
  if (!control_) return;
  const bool horizontal = IsHorizontalSplit(align_);
  const int parentExtent = horizontal ? parentWidget()->contentsRect().width() : parentWidget()->contentsRect().height();
  int aligned = 0;
  for (QObject* child : parentWidget()->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || widget->isWindow() || !widget->isVisible()) continue;
    const TAlign side = AlignmentOf(widget);
    if (horizontal && (side == TAlign::alLeft || side == TAlign::alRight)) aligned += widget->width();
    if (!horizontal && (side == TAlign::alTop || side == TAlign::alBottom)) aligned += widget->height();
  }
  maxSize_ = SplitterMaximum(align_, parentExtent, aligned, ExtentOf(control_), Sizes);
  UpdateSize(down_);
  oldSize_ = ExtentOf(control_);
  // Escape anywhere in the window ends the drag.
  qApp->installEventFilter(this);
  if (ResizeStyle == TResizeStyle::rsLine || ResizeStyle == TResizeStyle::rsPattern) DrawLine();
}

void TWBSplitter::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton) || !control_) return;
  const int keepSplit = split_, keepSize = newSize_;
  UpdateSize(event->position().toPoint());
  int size = newSize_;
  if (!DoCanResize(size)) {
    split_ = keepSplit;  // refused: the feedback stays where it was
    newSize_ = keepSize;
    return;
  }
  newSize_ = size;
  if (ResizeStyle == TResizeStyle::rsUpdate) UpdateControlSize();
  if (ResizeStyle == TResizeStyle::rsLine || ResizeStyle == TResizeStyle::rsPattern) DrawLine();
}

void TWBSplitter::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !control_) return;
  if (feedback_) feedback_->hide();
  UpdateControlSize();
  StopSizing();
}

void TWBSplitter::UpdateControlSize() {
  if (!control_ || newSize_ == oldSize_) return;
  const bool horizontal = IsHorizontalSplit(align_);
  const bool laidOut = parentWidget() && parentWidget()->layout();
  if (laidOut) {
    // In a layout the size is the control's fixed extent, which the layout honours.
    if (horizontal)
      control_->setFixedWidth(newSize_);
    else
      control_->setFixedHeight(newSize_);
    parentWidget()->layout()->activate();
  } else {
    QRect g = control_->geometry();
    switch (align_) {
      case TAlign::alTop: g.setHeight(newSize_); break;
      case TAlign::alBottom: g.setTop(g.top() + g.height() - newSize_); break;
      case TAlign::alLeft: g.setWidth(newSize_); break;
      case TAlign::alRight: g.setLeft(g.left() + g.width() - newSize_); break;
      default: break;
    }
    control_->setGeometry(g);
  }
  repaint();
  oldSize_ = newSize_;
  if (OnMoved) OnMoved(this);
}

void TWBSplitter::StopSizing() {
  if (control_) {
    if (feedback_) feedback_->hide();
    control_ = nullptr;
    qApp->removeEventFilter(this);
  }
  if (OnMoved) OnMoved(this);
}

bool TWBSplitter::eventFilter(QObject* watched, QEvent* event) {
  if (control_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    StopSizing();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TWBSplitter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(backgroundRole()));
  if (beveled_) {
    QRect r = IsHorizontalSplit(align_) ? rect().adjusted(1, -2, -1, 2) : rect().adjusted(-2, 1, 2, -1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(r.translated(1, 1).adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(r.translated(-1, -1).adjusted(0, 0, -1, -1));
  }
  if (OnPaint) OnPaint(this);
}

}  // namespace korvane::components
