#include "components/base/popup_buttons.h"

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QPalette>

#include "components/base/edge_painter.h"

namespace korvane::components {

void PaintArrowGlyph(QPainter& painter, const QPoint& c, ArrowGlyph glyph, const QColor& ink) {
  for (int i = 0; i < 4; ++i) {
    switch (glyph) {
      case ArrowGlyph::Down:
        painter.fillRect(c.x() - 3 + i, c.y() - 1 + i, 7 - 2 * i, 1, ink);
        break;
      case ArrowGlyph::Up:
        painter.fillRect(c.x() - 3 + i, c.y() + 1 - i, 7 - 2 * i, 1, ink);
        break;
      case ArrowGlyph::Right:
        painter.fillRect(c.x() - 1 + i, c.y() - 3 + i, 1, 7 - 2 * i, ink);
        break;
      case ArrowGlyph::Left:
        painter.fillRect(c.x() + 1 - i, c.y() - 3 + i, 1, 7 - 2 * i, ink);
        break;
    }
  }
}

void PaintPopupButton(QPainter& painter, const QRect& rect, const QString& text, bool pressed, PopupButtonKind kind,
                      const QPalette& palette) {
  QRect r = rect;
  painter.fillRect(r, palette.color(QPalette::Button));
  EdgePainter::DrawEdge(painter, r, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_ADJUST, palette);
  const QPoint shift = pressed ? QPoint(1, 1) : QPoint();
  const QColor ink = palette.color(QPalette::ButtonText);
  if (kind == PopupButtonKind::Left || kind == PopupButtonKind::Right) {
    PaintArrowGlyph(painter, r.center() + shift, kind == PopupButtonKind::Left ? ArrowGlyph::Left : ArrowGlyph::Right,
                    ink);
    return;
  }
  if (kind == PopupButtonKind::Drop) {
    PaintArrowGlyph(painter, QPoint(r.right() - 5, r.center().y()) + shift, ArrowGlyph::Down, ink);
    r.setRight(r.right() - 12);
  }
  painter.setPen(ink);
  painter.drawText(r.translated(shift), Qt::AlignCenter, text);
}

RepeatTimer::RepeatTimer(std::function<void(int)> step) : step_(std::move(step)), timer_(std::make_unique<QTimer>()) {
  timer_->setSingleShot(true);
  QObject::connect(timer_.get(), &QTimer::timeout, [this] {
    if (!repeat_) return;
    const int steps = repeat_->Fire();
    timer_->start(repeat_->NextDelayMs());
    step_(steps);
  });
}

RepeatTimer::~RepeatTimer() = default;

void RepeatTimer::Start(const RepeatSchedule& schedule) {
  repeat_ = std::make_unique<PressRepeat>(schedule);
  timer_->start(repeat_->NextDelayMs());
}

void RepeatTimer::Stop() {
  timer_->stop();
  repeat_.reset();
}

bool RepeatTimer::Active() const { return repeat_ != nullptr; }

}  // namespace korvane::components
