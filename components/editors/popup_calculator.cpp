#include "components/editors/popup_calculator.h"

#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include "components/base/edge_painter.h"
#include "components/base/popup_buttons.h"
#include "components/editors/typed_editors.h"

namespace korvane::components {

namespace {

TWBCalculatorMode ModeOf(ValueKind kind) {
  switch (kind) {
    case ValueKind::Currency:
      return TWBCalculatorMode::cmCurrency;
    case ValueKind::Integer:
      return TWBCalculatorMode::cmInteger;
    case ValueKind::Int64:
      return TWBCalculatorMode::cmInt64;
    default:
      return TWBCalculatorMode::cmFloat;
  }
}

TWBNumericEditor* CalculatorOwner(TWBCustomComboEditor* owner) {
  auto* numeric = dynamic_cast<TWBNumericEditor*>(owner);
  if (!numeric || numeric->Kind() == ValueKind::Duration)
    throw EInvalidPopup(
        "TPopupCalculator: Owner is not a TWBFloatEditor, TWBCurrencyEditor, TWBIntegerEditor, TWBInt64Editor.", owner);
  return numeric;
}


}  // namespace

TKeyPadPopup::TKeyPadPopup(TWBNumericEditor* owner, bool clockulator)
    : TPopupControl(owner), numeric_(owner), clockulator_(clockulator) {
  const QFontMetrics metrics(GetOwnerFont());
  frame_ = CurrentUiMetrics().FrameSize;
  keyWidth_ = 2 * frame_ + 4 * metrics.averageCharWidth();
  if (keyWidth_ % 2 == 0) ++keyWidth_;
  keyHeight_ = 2 * frame_ + metrics.height();
}

TKeyPadPopup::~TKeyPadPopup() = default;

QSize TKeyPadPopup::GetSize() {
  return QSize(4 * frame_ + 4 * keyWidth_ + 3, 5 * frame_ + 6 * keyHeight_ + 3);
}

void TKeyPadPopup::KeyPlace(int key, int& column, int& row, int& span) const {
  span = 1;
  static const int digitPlace[10][2] = {{0, 3}, {0, 2}, {1, 2}, {2, 2}, {0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}};
  if (key >= ckDigit0 && key <= ckDigit0 + 9) {
    column = digitPlace[key - ckDigit0][0];
    row = digitPlace[key - ckDigit0][1];
    return;
  }
  switch (key) {
    case ckDecimal:
      column = 1, row = 3;
      return;
    case ckDivide:
      column = 3, row = 0;
      return;
    case ckMultiply:
      column = 3, row = 1;
      return;
    case ckAdd:
      column = 3, row = 3;
      return;
    case ckSubtract:
      column = 3, row = 2;
      return;
    case ckEqual:
      column = clockulator_ ? 3 : 2, row = 4, span = clockulator_ ? 1 : 2;
      return;
    case ckNegate:
      column = 2, row = 3;
      return;
    case ckClear:
      column = 0, row = 4;
      return;
    case ckBack:
      column = 1, row = 4;
      return;
    case ckColon:
      column = 2, row = 4;
      return;
    default:
      column = key - ckMemoryClear, row = 5;
      return;
  }
}

QRect TKeyPadPopup::GetButtonRect(int key) const {
  const int last = clockulator_ ? ckColon : ckBack;
  if (key < 1 || key > last) return {};
  int column = 0, row = 0, span = 1;
  KeyPlace(key, column, row, span);
  const int x = frame_ + column * (keyWidth_ + 1);
  const int width = span * keyWidth_ + (span - 1);
  if (row == 5) {
    const int memoryY = frame_ + frame_ + 5 * keyHeight_ + 4;
    return QRect(x, memoryY, keyWidth_, keyHeight_);
  }
  return QRect(x, frame_ + row * (keyHeight_ + 1), width, keyHeight_);
}

int TKeyPadPopup::HitTest(const QPoint& point) {
  if (const int base = TPopupControl::HitTest(point)) return base;
  const int last = clockulator_ ? ckColon : ckBack;
  for (int key = 1; key <= last; ++key)
    if (GetButtonRect(key).contains(point)) return key;
  return 0;
}

bool TKeyPadPopup::Initialize(const QString& text, char chActivate) {
  TPopupControl::Initialize(text, chActivate);
  engine_->Initialize(ToStd(text), chActivate);
  if (Owner()) Owner()->SetText(ToQt(engine_->Display()));
  return true;
}

void TKeyPadPopup::OnCloseDropDown(bool cancelled) {
  if (!cancelled && Owner()) Owner()->SetText(FormatResult());
  TPopupControl::OnCloseDropDown(cancelled);
}

void TKeyPadPopup::PaintButton(QPainter& painter, int key, bool pressed) {
  const QPalette& pal = Window()->palette();
  const QString label = QString::fromUtf8(CalculatorKeyLabel(key));
  if (engine_->KeyEnabled(key)) return PaintPopupButton(painter, GetButtonRect(key), label, pressed, PopupButtonKind::Plain, pal);
  // A disabled key: its label embossed.
  QRect r = GetButtonRect(key);
  PaintPopupButton(painter, r, {}, pressed, PopupButtonKind::Plain, pal);
  painter.setPen(pal.color(QPalette::Light));
  painter.drawText(r.translated(1, 1), Qt::AlignCenter, label);
  painter.setPen(pal.color(QPalette::Dark));
  painter.drawText(r, Qt::AlignCenter, label);
}

void TKeyPadPopup::PaintWindow(QPainter& painter) {
  const QPalette& pal = Window()->palette();
  QRect all = Window()->rect();
  painter.fillRect(all, pal.color(QPalette::Button));
  EdgePainter::DrawEdge(painter, all, EDGE_RAISED, BF_RECT, pal);
  painter.setFont(GetOwnerFont());
  const int last = clockulator_ ? ckColon : ckBack;
  for (int key = 1; key <= last; ++key) PaintButton(painter, key, key == pressedKey_);
}

void TKeyPadPopup::ShowPressed(int key, bool pressed) {
  pressedKey_ = pressed ? key : 0;
  Window()->update(GetButtonRect(key));
}

void TKeyPadPopup::PerformOperation(int key) {
  if (key <= 0) return;
  const auto outcome = engine_->Press(key);
  if (Owner()) Owner()->SetText(ToQt(engine_->Display()));
  if (outcome == CalculatorEngine::Outcome::Accept) CloseDropDown(false);
}

bool TKeyPadPopup::KeyDown(QKeyEvent* event) {
  int key = 0;
  if (event->key() == Qt::Key_Left) key = ckBack;
  if (event->key() == Qt::Key_F9) key = ckNegate;
  if (event->key() == Qt::Key_Minus && (event->modifiers() & Qt::ControlModifier)) key = ckNegate;
  if (key == 0) return false;
  ShowPressed(key, true);
  QTimer::singleShot(50, Window(), [this, key] { ShowPressed(key, false); });
  PerformOperation(key);
  return true;
}

bool TKeyPadPopup::KeyChar(QChar ch, Qt::KeyboardModifiers modifiers) {
  const char c = ch.toLatin1();
  const int key = engine_->KeyForChar(c, modifiers & Qt::ControlModifier);
  if (key == 0) return true;
  ShowPressed(key, true);
  QTimer::singleShot(50, Window(), [this, key] { ShowPressed(key, false); });
  PerformOperation(key);
  return true;
}

void TKeyPadPopup::MousePress(QMouseEvent* event) {
  const int key = HitTest(event->position().toPoint());
  if (key == 0) return;
  if (!engine_->KeyEnabled(key)) {
    Beep();
    return;
  }
  trackedKey_ = key;
  ShowPressed(key, true);
}

void TKeyPadPopup::MouseMove(QMouseEvent* event) {
  if (!trackedKey_) return;
  const bool over = GetButtonRect(trackedKey_).contains(event->position().toPoint());
  if (over != (pressedKey_ == trackedKey_)) ShowPressed(trackedKey_, over);
}

void TKeyPadPopup::MouseRelease(QMouseEvent* event) {
  if (!trackedKey_) return;
  const int key = trackedKey_;
  trackedKey_ = 0;
  ShowPressed(key, false);
  if (GetButtonRect(key).contains(event->position().toPoint())) PerformOperation(key);
}

// ---- calculator ----

TPopupCalculator::TPopupCalculator(TWBCustomComboEditor* owner) : TKeyPadPopup(CalculatorOwner(owner), false) {
  auto* numeric = static_cast<TWBNumericEditor*>(owner);
  engine_ = std::make_unique<CalculatorEngine>(ModeOf(numeric->Kind()), *numeric);
}

TPopupCalculator::~TPopupCalculator() = default;

QString TPopupCalculator::FormatResult() {
  auto* numeric = static_cast<TWBNumericEditor*>(Owner());
  const TypedValue value{engine_->FloatValue(), engine_->WholeValue()};
  return numeric->OnDisplayFormat(&value);
}

// ---- clockulator ----

TPopupClockulator::TPopupClockulator(TWBCustomComboEditor* owner)
    : TKeyPadPopup(RequireOwner<TWBNumericEditor>(owner, "TPopupClockulator: Owner is not a TWBDurationEditor."), true) {
  auto* numeric = static_cast<TWBNumericEditor*>(owner);
  engine_ = std::make_unique<CalculatorEngine>(
      *numeric, [numeric] { return numeric->DurationMinutesType(); },
      [numeric](TWBMinutesFormat form) {
        numeric->SetMinutesOverride(form == TWBMinutesFormat::mfHundredths ? TWBEditorMinutesFormat::emfHundredths
                                                                           : TWBEditorMinutesFormat::emfMinutes);
      });
}

TPopupClockulator::~TPopupClockulator() = default;

QString TPopupClockulator::FormatResult() {
  auto* numeric = static_cast<TWBNumericEditor*>(Owner());
  const TypedValue value{0, engine_->WholeValue()};
  return numeric->OnDisplayFormat(&value);
}

}  // namespace korvane::components
