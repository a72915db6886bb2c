#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include "components/core/ui_ground.h"
#include "components/grid/grid_control.h"
#include "foundation/text/input_mask.h"

namespace korvane::components {

TInplaceEditor::TInplaceEditor(QWidget* parent) : QLineEdit(parent) {
  setFrame(false);
  // Frameless line edits paint no panel; the grid leaves the cell under the editor unpainted.
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  setTextMargins(1, 1, 1, 0);
  hide();
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (grid_) RunGuarded("editor change", [this] { grid_->EditorTextChanged(); });
  });
}

TInplaceEditor::~TInplaceEditor() = default;

void TInplaceEditor::SetGrid(TGridControl* grid) {
  grid_ = grid;
  setFont(grid->font());
}

void TInplaceEditor::UpdateContents() {
  if (!grid_) return;
  clear();
  const int col = grid_->Col(), row = grid_->Row();
  const std::string mask = grid_->GetEditMask(col, row);
  std::string text = grid_->GetEditText(col, row);
  if (!mask.empty()) {
    const CMask edit(mask);
    text = edit.FormatText(text, edit.GetBlank());
  }
  setText(QString::fromStdString(text));
  const int limit = grid_->GetEditLimit();
  setMaxLength(limit > 0 ? limit : 32767);
  EditAlignment = grid_->GetEditAlignment(col, row);
  setAlignment(EditAlignment | Qt::AlignVCenter);
}

void TInplaceEditor::Deselect() {
  deselect();
  setCursorPosition(static_cast<int>(text().size()));
}

void TInplaceEditor::Move(const QRect& rect) {
  if (rect.isEmpty()) {
    HideEditor();
    return;
  }
  setGeometry(rect);
  if (isHidden()) show();
  if (grid_ && grid_->hasFocus()) setFocus(Qt::OtherFocusReason);
}

void TInplaceEditor::HideEditor() {
  if (isHidden()) return;
  // The focus goes back to the grid before the editor disappears, so that
  // losing it is not taken for leaving the grid.
  if (hasFocus() && grid_) {
    grid_->fromEditor_ = true;
    grid_->setFocus(Qt::OtherFocusReason);
    grid_->fromEditor_ = false;
  }
  hide();
}

bool TInplaceEditor::EditCanModify() { return !grid_ || grid_->CanEditModify(); }

bool TInplaceEditor::SendToGrid(QKeyEvent* event) {
  int key = event->key();
  grid_->KeyDown(key, event->modifiers());
  return true;
}

void TInplaceEditor::keyPressEvent(QKeyEvent* event) {
  RunGuarded("editor key press", [&] {
    if (!grid_) {
      QLineEdit::keyPressEvent(event);
      return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shift = mods & Qt::ShiftModifier, ctrl = mods & Qt::ControlModifier, alt = mods & Qt::AltModifier;
    const bool custom = grid_->Core().Flavour().EditorKeepsShiftKeys;
    const int length = static_cast<int>(text().size());
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? start + static_cast<int>(selectedText().size()) : cursorPosition();
    const bool atLeft = start == 0 && (end == 0 || end == length);
    const bool atRight = (start == 0 || start == end) && end == length;
    const bool alwaysShown = grid_->Core().Has(goAlwaysShowEditor) && !(custom && shift);
    switch (event->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_Escape:
        SendToGrid(event);
        return;
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
        if (!alt) {
          SendToGrid(event);
          return;
        }
        break;
      case Qt::Key_Insert:
        if (mods == Qt::NoModifier) {
          SendToGrid(event);
          return;
        }
        if (shift && !EditCanModify()) return;
        break;
      case Qt::Key_Left:
      case Qt::Key_Home:
        if (alwaysShown && (ctrl || atLeft)) {
          SendToGrid(event);
          return;
        }
        break;
      case Qt::Key_Right:
      case Qt::Key_End:
        if (alwaysShown && (ctrl || atRight)) {
          SendToGrid(event);
          return;
        }
        break;
      case Qt::Key_F2: {
        int key = event->key();
        if (grid_->OnKeyDown) grid_->OnKeyDown(grid_, key, mods);
        if (key != 0) Deselect();
        return;
      }
      case Qt::Key_Delete:
        if (!EditCanModify()) return;
        break;
      default: break;
    }
    if (int key = event->key(); key != 0 && grid_->OnKeyDown) {
      grid_->OnKeyDown(grid_, key, mods);
      if (key == 0) return;  // the handler took it
    }
  
    // What the character does, as a key press.
    const QString typed = event->text();
    if (!typed.isEmpty()) {
      QChar ch = typed.at(0);
      grid_->KeyPress(ch);
      const char16_t code = ch.unicode();
      if (code == 0) return;
      if (code >= 32 && !grid_->CanEditAcceptKey(ch)) {
        Beep();
        return;
      }
      if (code == '\r') {
        if (!custom || !(shift || ctrl)) {
          if (custom && grid_->Core().Has(goEnterMoves)) {
            int tab = Qt::Key_Tab;
            grid_->KeyDown(tab, Qt::NoModifier);
          } else if (hasSelectedText() && selectionStart() == 0 && selectedText().size() == text().size()) {
            Deselect();
          } else {
            selectAll();
          }
        }
        return;
      }
      if (code == '\t' || code == 27 || (custom && code == '\n')) return;
      const bool modifying = code == 8 || code >= 32 || (ctrl && (event->key() == Qt::Key_V || event->key() == Qt::Key_X));
      if (modifying && !EditCanModify()) return;
    } else if (ctrl && (event->key() == Qt::Key_V || event->key() == Qt::Key_X) && !EditCanModify()) {
      return;
    }
    QLineEdit::keyPressEvent(event);
  });
}

void TInplaceEditor::keyReleaseEvent(QKeyEvent* event) {
  RunGuarded("editor key release", [&] {
    if (!grid_) return QLineEdit::keyReleaseEvent(event);
    int key = event->key();
    grid_->KeyUp(key, event->modifiers());
    if (key != 0) QLineEdit::keyReleaseEvent(event);
  });
}

void TInplaceEditor::mousePressEvent(QMouseEvent* event) {
  // A press that follows the grid's own press quickly is the second half of a double click.
  if (grid_ && clickTime_ && event->button() == Qt::LeftButton &&
      event->timestamp() - clickTime_ < static_cast<quint64>(CurrentUiMetrics().DoubleClickMs)) {
    clickTime_ = 0;
    grid_->DblClick();
    return;
  }
  clickTime_ = 0;
  QLineEdit::mousePressEvent(event);
}

void TInplaceEditor::mouseDoubleClickEvent(QMouseEvent* event) {
  if (grid_)
    grid_->DblClick();
  else
    QLineEdit::mouseDoubleClickEvent(event);
}

void TInplaceEditor::wheelEvent(QWheelEvent* event) {
  if (grid_)
    QCoreApplication::sendEvent(grid_->viewport(), event);
  else
    QLineEdit::wheelEvent(event);
}

void TInplaceEditor::contextMenuEvent(QContextMenuEvent* event) {
  if (isReadOnly()) return;  // nothing to paste into or cut from
  QLineEdit::contextMenuEvent(event);
}

void TInplaceEditor::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (grid_ && QApplication::focusWidget() != grid_) RunGuarded("editor focus out", [this] { grid_->DoExit(); });
}

}  // namespace korvane::components
