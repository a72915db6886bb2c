#include "components/editors/editor.h"

#include <QtGui/QFocusEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QPainter>
#include <algorithm>

#include "components/base/edge_painter.h"
#include "components/editors/editor_controller.h"

namespace korvane::components {

EEditorException::EEditorException(std::string message, TWBEditor* editor)
    : Exception(std::move(message)), editor_(editor) {}
EEditorException::~EEditorException() = default;
KORVANE_DEFINE_EXCEPTION(EConvertException);
KORVANE_DEFINE_EXCEPTION(EMutatorException);
KORVANE_DEFINE_EXCEPTION(EInvalidPopup);

// ---- editor ----

TWBEditor::TWBEditor(QWidget* parent) : QLineEdit(parent) {
  setFrame(false);
  UpdateFrame();
}

TWBEditor::~TWBEditor() { SetController(nullptr); }

TWBEditorController* TWBEditor::GetController() const { return controller_.data(); }

void TWBEditor::SetController(TWBEditorController* controller) {
  if (controller_.data() == controller) return;
  TWBEditorController* old = controller_.data();
  controller_ = controller;
  if (old) old->RemoveEditor(this);
  if (controller) controller->InsertEditor(this);
  UpdateFrame();
}

const ControllerSettings* TWBEditor::ControllerSettingsOrNull() const {
  return controller_ ? &controller_->Settings() : nullptr;
}

void TWBEditor::SetText(const QString& text) { QLineEdit::setText(text); }

void TWBEditor::AssignText(const QString& text) {
  QString value = text;
  OnSetText(value);
  QLineEdit::setText(value);
}

void TWBEditor::SetFlat(TWBBooleanType value) {
  if (flat_ == value) return;
  flat_ = value;
  UpdateFrame();
}

void TWBEditor::SetCaption(const QString& value) {
  if (caption_ == value) return;
  caption_ = value;
  // The caption's accelerator (Alt and the "&" letter) brings the focus here.
  if (mnemonicId_) releaseShortcut(mnemonicId_);
  const QKeySequence mnemonic = QKeySequence::mnemonic(caption_);
  mnemonicId_ = mnemonic.isEmpty() ? 0 : grabShortcut(mnemonic);
  if (GetEmpty()) update();
}

bool TWBEditor::event(QEvent* event) {
  if (event->type() == QEvent::Shortcut && mnemonicId_ &&
      static_cast<QShortcutEvent*>(event)->shortcutId() == mnemonicId_) {
    if (!caption_.isEmpty() && isEnabled() && isVisible() && focusPolicy() != Qt::NoFocus) {
      setFocus(Qt::ShortcutFocusReason);
      return true;
    }
    return false;
  }
  return QLineEdit::event(event);
}

bool TWBEditor::GetCanonicalize() const {
  return ResolveBoolean(canonicalize_, ControllerSettingsOrNull(), &ControllerSettings::Canonicalize, true);
}

bool TWBEditor::GetFlat() const {
  return ResolveBoolean(flat_, ControllerSettingsOrNull(), &ControllerSettings::Flat, false);
}

void TWBEditor::OnEditorEvent(unsigned event, unsigned, void*) {
  if (event == EditorEventFlat && flat_ == TWBBooleanType::btDefault) UpdateFrame();
}

void TWBEditor::OnSetText(QString&) {}

int TWBEditor::FrameWidth() const { return CurrentUiMetrics().EdgeSize; }

void TWBEditor::UpdateFrame() {
  const int frame = FrameWidth();
  setTextMargins(frame, frame, frame + RightExtra(), frame);
  update();
}

void TWBEditor::PaintFrame(QPainter& painter) {
  QRect r = rect();
  const QPalette& pal = palette();
  if (GetFlat()) {
    EdgePainter::FillFrameEdges(painter, r, pal.color(QPalette::Dark), 0x1000000Fu);
    EdgePainter::FillFrameEdges(painter, r, pal.color(QPalette::Base), 0x1000000Fu);
  } else {
    EdgePainter::DrawEdge(painter, r, EDGE_SUNKEN, BF_RECT, pal);
  }
}

void TWBEditor::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  QPainter painter(this);
  if (!focused_ && !caption_.isEmpty() && GetEmpty()) {
    QFont italic = font();
    italic.setItalic(true);
    painter.setFont(italic);
    painter.setPen(palette().color(QPalette::Dark));
    const int frame = FrameWidth();
    const QRect area = rect().adjusted(frame + 1, frame + 1, -frame - RightExtra(), -frame);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                     fontMetrics().elidedText(caption_, Qt::ElideRight, area.width()));
  }
  PaintFrame(painter);
}

void TWBEditor::focusInEvent(QFocusEvent* event) {
  if (PopupFocusLock) return;
  focused_ = true;
  update();
  QLineEdit::focusInEvent(event);
}

void TWBEditor::focusOutEvent(QFocusEvent* event) {
  if (PopupFocusLock) return;
  // While the editor's own popup is open the editor keeps its text as it is.
  if (event->reason() != Qt::PopupFocusReason) {
    if (GetCanonicalize()) OnCanonicalize();
    focused_ = false;
  }
  update();
  QLineEdit::focusOutEvent(event);
}

void TWBEditor::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ReadOnlyChange) UpdateColors();
  QLineEdit::changeEvent(event);
}

void TWBEditor::UpdateColors() {
  // Read-only and disabled editors show the button face, disabled ones grey text.
  QPalette pal = palette();
  const QPalette app = QPalette();
  const bool greyed = !isEnabled() || isReadOnly();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    pal.setColor(group, QPalette::Base, greyed ? app.color(group, QPalette::Button) : app.color(group, QPalette::Base));
  setPalette(pal);
}

// ---- plain text ----

TWBEdit::TWBEdit(QWidget* parent) : TWBEditor(parent) {}
TWBEdit::~TWBEdit() = default;
TWBMaskedEdit::~TWBMaskedEdit() = default;

void TWBEdit::OnCanonicalize() {
  if (!OnGetCanonical) return;
  std::string value = ToStd(text());
  OnGetCanonical(this, value);
  SetText(ToQt(value));
}

QString TWBEdit::OnDisplayFormat(const void*) { return {}; }
QString TWBEdit::GetValueAsString() { return text(); }
void TWBEdit::SetValueAsString(const QString& text) { SetText(text); }

}  // namespace korvane::components
