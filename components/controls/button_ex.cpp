#include "components/controls/button_ex.h"

#include <QtCore/QEvent>

#include <QtGui/QPainter>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QStylePainter>

#include "components/base/edge_painter.h"
#include "foundation/core/exception.h"

namespace korvane::components {

namespace {
int TextFlags(TAlignment horizontal, TAlignmentVert vertical, bool wrap) {
  int flags = Qt::TextShowMnemonic | (wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
  flags |= horizontal == TAlignment::taLeftJustify ? Qt::AlignLeft : horizontal == TAlignment::taRightJustify ? Qt::AlignRight : Qt::AlignHCenter;
  flags |= vertical == tavTop ? Qt::AlignTop : vertical == tavBottom ? Qt::AlignBottom : Qt::AlignVCenter;
  return flags;
}

// A check or radio button drawn as a push button that stays down while checked.
void PaintPushLikeFace(QStylePainter& p, const QAbstractButton& button, bool flat) {
  QStyleOptionButton option;
  option.initFrom(&button);
  if (flat) option.features |= QStyleOptionButton::Flat;
  if (button.isChecked() || button.isDown())
    option.state |= QStyle::State_Sunken | QStyle::State_On;
  else
    option.state |= QStyle::State_Raised;
  p.drawControl(QStyle::CE_PushButtonBevel, option);
}

void PaintButtonText(QStylePainter& p, const QAbstractButton& button, const QRect& r, int flags) {
  p.setPen(button.palette().color(button.isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  p.drawText(r, flags, button.text());
}
}  // namespace

TButtonEx::TButtonEx(QWidget* parent) : QPushButton(parent) {}

TButtonEx::~TButtonEx() {
  if (buddy_) buddy_->removeEventFilter(this);
}

void TButtonEx::SetFlatStyle(bool v) { setFlat(v); }

void TButtonEx::SetAlignment(TAlignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  update();
}

void TButtonEx::SetAlignmentVert(TAlignmentVert v) {
  if (v == alignmentVert_) return;
  alignmentVert_ = v;
  update();
}

void TButtonEx::SetWordWrap(bool v) {
  if (v == wordWrap_) return;
  wordWrap_ = v;
  update();
}

void TButtonEx::SetBuddy(QWidget* buddy) {
  if (buddy && parentWidget()) {
    for (TButtonEx* other : parentWidget()->findChildren<TButtonEx*>(Qt::FindDirectChildrenOnly)) {
      if (other != this && other->Buddy() == buddy) {
        throw Exception("Control \"" + buddy->objectName().toStdString() +
                        "\" is already associated with a TButtonEx \"" + other->objectName().toStdString() +
                        "\" control");
      }
    }
  }
  if (buddy_) buddy_->removeEventFilter(this);
  buddy_ = nullptr;
  if (buddy && buddy->parentWidget() == parentWidget()) {
    buddy_ = buddy;
    buddy_->installEventFilter(this);
    AutoPosition();
  }
  update();
}

void TButtonEx::AutoPosition() {
  if (!buddy_) return;
  const QRect b = buddy_->geometry();
  setGeometry(b.x() + b.width() - 2, b.y(), width(), b.height());
  raise();
}

bool TButtonEx::eventFilter(QObject* watched, QEvent* event) {
  if (watched == buddy_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) AutoPosition();
  return QPushButton::eventFilter(watched, event);
}

void TButtonEx::paintEvent(QPaintEvent* event) {
  const bool plain = !buddy_ && !wordWrap_ && alignment_ == TAlignment::taCenter && alignmentVert_ == tavCenter;
  if (plain) {
    QPushButton::paintEvent(event);
    return;
  }
  QStylePainter p(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString text = option.text;
  option.text.clear();
  option.icon = QIcon();
  p.drawControl(QStyle::CE_PushButton, option);
  QRect r = rect().adjusted(4, 3, -4, -3);
  if (buddy_) {
    // Part of the buddy's frame: a sunken edge on the top, right and bottom only.
    QRect frame = rect();
    EdgePainter::DrawEdge(p, frame, EDGE_SUNKEN, BF_TOP | BF_RIGHT | BF_BOTTOM, palette());
  }
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  p.drawText(r, TextFlags(alignment_, alignmentVert_, wordWrap_), text);
}

// ---- radio buttons ----------------------------------------------------------

TRadioButtonEx::TRadioButtonEx(QWidget* parent) : QRadioButton(parent) { setAutoExclusive(false); }

void TRadioButtonEx::SetChecked(bool value) {
  if (value == isChecked()) return;
  setChecked(value);
  setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus);
  if (!value || !parentWidget()) return;
  for (TRadioButtonEx* other : parentWidget()->findChildren<TRadioButtonEx*>(Qt::FindDirectChildrenOnly))
    if (other != this && other->Group() == group_) other->SetChecked(false);
  if (OnClick) OnClick(this);
}

void TRadioButtonEx::nextCheckState() {
  // A click checks; only a sibling of the same group unchecks.
  if (!isChecked()) SetChecked(true);
}

void TRadioButtonEx::paintEvent(QPaintEvent* event) {
  const bool plain = !pushLike_ && !flat_ && !wordWrap_ && alignment_ == TAlignment::taLeftJustify &&
                     alignmentVert_ == tavCenter;
  if (plain) {
    QRadioButton::paintEvent(event);
    return;
  }
  QStylePainter p(this);
  QRect textArea = rect().adjusted(4, 3, -4, -3);
  if (pushLike_) {
    PaintPushLikeFace(p, *this, flat_);
  } else {
    // The mark keeps the left edge; it follows the text's vertical alignment.
    QStyleOptionButton option;
    initStyleOption(&option);
    QRect mark = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    const int top = alignmentVert_ == tavTop ? 0 : alignmentVert_ == tavBottom ? height() - mark.height()
                                                                              : (height() - mark.height()) / 2;
    mark.moveTop(top);
    option.rect = mark;
    if (flat_) option.state &= ~QStyle::State_Raised;
    p.drawPrimitive(QStyle::PE_IndicatorRadioButton, option);
    textArea = QRect(mark.right() + 5, 0, width() - mark.right() - 5, height());
  }
  PaintButtonText(p, *this, textArea, TextFlags(alignment_, alignmentVert_, wordWrap_));
}

// ---- check box --------------------------------------------------------------

TCheckBoxEx::TCheckBoxEx(QWidget* parent) : QCheckBox(parent) {}

void TCheckBoxEx::SetPushLike(bool v) {
  if (v == pushLike_) return;
  pushLike_ = v;
  update();
}

void TCheckBoxEx::paintEvent(QPaintEvent* event) {
  if (!pushLike_) {
    QCheckBox::paintEvent(event);
    return;
  }
  QStylePainter p(this);
  PaintPushLikeFace(p, *this, false);
  PaintButtonText(p, *this, rect(), Qt::AlignCenter | Qt::TextShowMnemonic);
}

}  // namespace korvane::components
