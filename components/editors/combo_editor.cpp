#include "components/editors/combo_editor.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

#include "components/base/edge_painter.h"
#include "components/base/popup_buttons.h"
#include "components/editors/editor_controller.h"
#include "components/editors/popup_control.h"
#include "foundation/core/trace.h"

namespace korvane::components {

TWBCustomComboEditor::TWBCustomComboEditor(QWidget* parent) : TWBEditor(parent) { UpdateFrame(); }

TWBCustomComboEditor::~TWBCustomComboEditor() = default;

void TWBCustomComboEditor::SetDropDown(TWBBooleanType value) {
  if (dropDown_ == value) return;
  dropDown_ = value;
  UpdateFrame();
}

bool TWBCustomComboEditor::GetDropDown() const {
  return ResolveBoolean(dropDown_, ControllerSettingsOrNull(), &ControllerSettings::DropDown, true);
}

int TWBCustomComboEditor::RightExtra() const { return GetDropDown() ? CurrentUiMetrics().ScrollBarSize : 0; }

QRect TWBCustomComboEditor::GetDropButtonRect() const {
  const int frame = FrameWidth();
  const int width = CurrentUiMetrics().ScrollBarSize;
  QRect r(rect().right() - frame - width + 1, frame, width, height() - 2 * frame);
  // A flat button covers the flat frame on its side.
  if (GetFlat()) r.adjust(0, -frame, frame, frame);
  return r;
}

QRect TWBCustomComboEditor::GetDropButtonScreenRect() const {
  const QRect r = GetDropButtonRect();
  return QRect(mapToGlobal(r.topLeft()), r.size());
}

TWBDropButtonState TWBCustomComboEditor::ButtonState() const {
  if (stateOverride_) return drawnState_;
  return isEnabled() && !isReadOnly() ? TWBDropButtonState::dbsNone : TWBDropButtonState::dbsDisabled;
}

void TWBCustomComboEditor::DrawDropButton(TWBDropButtonState state) {
  stateOverride_ = state != TWBDropButtonState::dbsNone;
  drawnState_ = state;
  update(GetDropButtonRect());
}

void TWBCustomComboEditor::FireDropDown() {
  if (OnDropDown) OnDropDown(this);
  if (auto* c = GetController(); c && c->OnDropDown) c->OnDropDown(this);
}

void TWBCustomComboEditor::FireCloseUp(bool cancelled) {
  if (OnCloseUp) OnCloseUp(this, cancelled);
  if (auto* c = GetController(); c && c->OnCloseUp) c->OnCloseUp(this, cancelled);
}

void TWBCustomComboEditor::FireDrawDropButton(QPainter& painter, const QRect& rect, TWBDropButtonState state,
                                              bool& fDefault) {
  fDefault = true;
  if (OnDrawDropButton) OnDrawDropButton(this, painter, rect, state, fDefault);
  if (fDefault)
    if (auto* c = GetController(); c && c->OnDrawDropButton) c->OnDrawDropButton(this, painter, rect, state, fDefault);
}

void TWBCustomComboEditor::DrawButtonControl(QPainter& painter, const QRect& rect, TWBDropButtonState state) {
  const QPalette& pal = palette();
  painter.fillRect(rect, pal.color(QPalette::Button));
  QRect r = rect;
  const bool pressed = state == TWBDropButtonState::dbsPressed;
  if (pressed) {
    EdgePainter::FillFrameEdges(painter, r, pal.color(QPalette::Dark), 0x1000000Fu);
  } else {
    EdgePainter::DrawEdge(painter, r, EDGE_RAISED, BF_RECT | BF_ADJUST, pal);
  }
  // The down arrow: a small filled triangle, offset by one pixel when pressed.
  const int cx = rect.center().x() + (pressed ? 1 : 0);
  const int cy = rect.center().y() + (pressed ? 1 : 0);
  const QColor ink = state == TWBDropButtonState::dbsDisabled ? pal.color(QPalette::Dark) : pal.color(QPalette::ButtonText);
  PaintArrowGlyph(painter, QPoint(cx, cy), ArrowGlyph::Down, ink);
}

void TWBCustomComboEditor::PaintFrame(QPainter& painter) {
  TWBEditor::PaintFrame(painter);
  if (!GetDropDown()) return;
  const QRect button = GetDropButtonRect();
  const TWBDropButtonState state = ButtonState();
  bool fDefault = true;
  FireDrawDropButton(painter, button, state, fDefault);
  if (fDefault) DrawButtonControl(painter, button, state);
}

void TWBCustomComboEditor::OnEditorEvent(unsigned event, unsigned param, void* data) {
  TWBEditor::OnEditorEvent(event, param, data);
  if (event == EditorEventDropDown && dropDown_ == TWBBooleanType::btDefault) UpdateFrame();
}

bool TWBCustomComboEditor::KeyDown(QKeyEvent*) { return false; }
bool TWBCustomComboEditor::KeyPress(QKeyEvent*) { return false; }

void TWBCustomComboEditor::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (!ComboKeys()) {
    if (!KeyPress(event)) QLineEdit::keyPressEvent(event);
    return;
  }
  if (event->modifiers() & Qt::AltModifier && (key == Qt::Key_Down || key == Qt::Key_Up)) {
    if (key == Qt::Key_Down) ActivateDropDown(false, 0);
    event->accept();
    return;
  }
  if (isReadOnly() && key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta) {
    Beep();
    QLineEdit::keyPressEvent(event);
    return;
  }
  if (KeyPress(event) || KeyDown(event)) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TWBCustomComboEditor::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && GetDropDown() && GetDropButtonRect().contains(event->position().toPoint())) {
    event->accept();
    ActivateDropDown(true, 0);
    return;
  }
  TWBEditor::mousePressEvent(event);
}

void TWBCustomComboEditor::mouseDoubleClickEvent(QMouseEvent* event) {
  if (GetDropDown() && GetDropButtonRect().contains(event->position().toPoint())) {
    event->accept();
    return;
  }
  TWBEditor::mouseDoubleClickEvent(event);
}

void TWBCustomComboEditor::RunPopup(std::unique_ptr<TPopupControl> popup, bool fMouse, char chActivate) {
  if (popup_) return;
  popup_ = std::move(popup);
  try {
    popup_->PositionControl();
    if (!popup_->Activate(fMouse, chActivate)) popup_.reset();
  } catch (...) {
    DebugOut("Drop-down failed: " + CurrentExceptionMessage());
    if (popup_) popup_->Fail();
  }
}

void TWBCustomComboEditor::PopupClosed() {
  // The popup may be inside one of its own handlers: free it once they have returned.
  if (!popup_) return;
  TPopupControl* closing = popup_.release();
  QTimer::singleShot(0, qApp, [closing] { delete closing; });
}

}  // namespace korvane::components
