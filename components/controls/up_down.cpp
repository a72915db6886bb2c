#include "components/controls/up_down.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QTreeView>
#include <algorithm>

#include "components/base/edge_painter.h"
#include "components/base/popup_buttons.h"
#include "components/controls/arrows.h"
#include "components/core/control_texts.h"
#include "foundation/core/exception.h"

namespace korvane::components {

namespace {
constexpr int kSmallintMin = -32768;
constexpr int kSmallintMax = 32767;

bool DataAware(const QWidget* w) {
  for (const QMetaObject* m = w->metaObject(); m; m = m->superClass())
    if (qstrcmp(m->className(), "TDBEdit") == 0 || qstrcmp(m->className(), "TDBMemo") == 0) return true;
  return false;
}

}  // namespace

TUpDownEx::TUpDownEx(QWidget* parent) : QWidget(parent) {
  const int bar = 16;
  resize(bar, bar + bar / 2);
  setFocusPolicy(Qt::NoFocus);
}

TUpDownEx::~TUpDownEx() {
  if (associate_) associate_->removeEventFilter(this);
}

void TUpDownEx::SetAssociate(QWidget* value) {
  if (value && parentWidget()) {
    for (TUpDownEx* other : parentWidget()->findChildren<TUpDownEx*>(Qt::FindDirectChildrenOnly))
      if (other != this && other->Associate() == value)
        throw Exception("'" + value->objectName().toStdString() + "' is already associated with '" +
                        other->objectName().toStdString() + "'");
  }
  if (associate_) associate_->removeEventFilter(this);
  associate_ = nullptr;
  if (!value || value->parentWidget() != parentWidget() || qobject_cast<TUpDownEx*>(value) ||
      qobject_cast<QTreeView*>(value) || qobject_cast<QListView*>(value) || DataAware(value))
    return;
  associate_ = value;
  associate_->installEventFilter(this);
  Attach();
  WriteText();
}

void TUpDownEx::Attach() {
  if (!associate_) return;
  // Beside the associate and overlapping its frame by two pixels.
  const QRect a = associate_->geometry();
  const int x = alignButton_ == udRight ? a.x() + a.width() - 2 : a.x() - width() + 2;
  setGeometry(x, a.y(), width(), a.height());
  raise();
  update();
}

void TUpDownEx::WriteText() {
  if (auto* edit = qobject_cast<QLineEdit*>(associate_.data()))
    edit->setText(QString::fromStdString(UpDownText(position_, thousands_)));
}

void TUpDownEx::SetMin(int v) { min_ = std::clamp(v, kSmallintMin, kSmallintMax); }
void TUpDownEx::SetMax(int v) { max_ = std::clamp(v, kSmallintMin, kSmallintMax); }

void TUpDownEx::SetPosition(int v) {
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  if (v == position_) return;
  position_ = v;
  WriteText();
}

void TUpDownEx::SetAlignButton(TUDAlignButton v) {
  if (v == alignButton_) return;
  alignButton_ = v;
  Attach();
}

void TUpDownEx::SetOrientation(TUDOrientation v) {
  if (v == orientation_) return;
  orientation_ = v;
  resize(height(), width());
  Attach();
}

void TUpDownEx::SetThousands(bool v) {
  if (v == thousands_) return;
  thousands_ = v;
  WriteText();
}

bool TUpDownEx::CanChange() {
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  return allow;
}

void TUpDownEx::Step(TUDBtnType direction) {
  const int low = std::min(min_, max_), high = std::max(min_, max_);
  // Up means towards Max, whichever way the range runs.
  const int sign = (direction == btNext) == (max_ >= min_) ? 1 : -1;
  long long next = static_cast<long long>(position_) + static_cast<long long>(sign) * increment_;
  if (next > high) next = wrap_ ? low : high;
  if (next < low) next = wrap_ ? high : low;
  if (next == position_ || !CanChange()) return;
  const int old = position_;
  position_ = static_cast<int>(next);
  WriteText();
  update();
  if (OnClick) OnClick(this, position_ > old ? btNext : btPrev);
}

void TUpDownEx::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isEnabled()) return;
  const bool first = orientation_ == udVertical ? event->position().y() < height() / 2.0
                                                : event->position().x() < width() / 2.0;
  // The first half is "up" vertically and "down" (left) horizontally.
  pressed_ = first ? 0 : 1;
  held_ = orientation_ == udVertical ? (first ? btNext : btPrev) : (first ? btPrev : btNext);
  Step(held_);
  // Held down, the arrow keeps stepping until it is released.
  if (!repeat_)
    repeat_ = std::make_unique<RepeatTimer>([this](int steps) {
      for (int i = 0; i < steps; ++i) Step(held_);
    });
  repeat_->Start(UpDownArrowRepeat);
  update();
}

void TUpDownEx::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || pressed_ < 0) return;
  pressed_ = -1;
  if (repeat_) repeat_->Stop();
  update();
}

bool TUpDownEx::eventFilter(QObject* watched, QEvent* event) {
  if (watched == associate_) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
      Attach();
    } else if (arrowKeys_ && event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Up || key == Qt::Key_Down) {
        Step(key == Qt::Key_Up ? btNext : btPrev);
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TUpDownEx::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect();
  if (associate_) {
    // Part of the associate's frame: a sunken edge on the top, bottom and outer side.
    EdgePainter::DrawEdge(p, r, EDGE_SUNKEN, BF_TOP | BF_BOTTOM | (alignButton_ == udRight ? BF_RIGHT : BF_LEFT) | BF_ADJUST,
                          palette());
  }
  const bool vertical = orientation_ == udVertical;
  QRect first = vertical ? QRect(r.x(), r.y(), r.width(), r.height() / 2) : QRect(r.x(), r.y(), r.width() / 2, r.height());
  QRect second = vertical ? QRect(r.x(), first.bottom() + 1, r.width(), r.height() - first.height())
                          : QRect(first.right() + 1, r.y(), r.width() - first.width(), r.height());
  const QColor face = palette().color(QPalette::Button);
  const QColor arrow = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
  for (int i = 0; i < 2; ++i) {
    QRect box = i == 0 ? first : second;
    p.fillRect(box, face);
    EdgePainter::DrawEdge(p, box, pressed_ == i ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST, palette());
    DrawArrow(p, box, vertical ? (i == 0 ? Qt::UpArrow : Qt::DownArrow) : (i == 0 ? Qt::LeftArrow : Qt::RightArrow), arrow);
  }
}

}  // namespace korvane::components
