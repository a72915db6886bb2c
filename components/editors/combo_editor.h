#pragma once
#include <memory>

#include "components/editors/editor.h"

namespace korvane::components {

class TPopupControl;

/// An editor with a drop-down button right of its text that opens its popup.
class KORVANE_API TWBCustomComboEditor : public TWBEditor {
  Q_OBJECT

 public:
  explicit TWBCustomComboEditor(QWidget* parent = nullptr);
  ~TWBCustomComboEditor() override;

  TNotifyEvent OnDropDown;
  TOnCloseUp OnCloseUp;
  TOnDrawDropButton OnDrawDropButton;

  TWBBooleanType DropDown() const { return dropDown_; }
  void SetDropDown(TWBBooleanType value);
  bool GetDropDown() const;

  /// Opens the popup: fMouse when the button opened it, chActivate the character that did.
  virtual void ActivateDropDown(bool fMouse, char chActivate) = 0;

  /// The button rectangle in the editor's and in screen coordinates.
  QRect GetDropButtonRect() const;
  QRect GetDropButtonScreenRect() const;
  void DrawDropButton(TWBDropButtonState state);
  TWBDropButtonState ButtonState() const;
  void FireDropDown();
  void FireCloseUp(bool cancelled);
  /// Sets fDefault, asks the editor's handler and then, while fDefault holds, the controller's.
  void FireDrawDropButton(QPainter& painter, const QRect& rect, TWBDropButtonState state, bool& fDefault);

  void OnEditorEvent(unsigned event, unsigned param, void* data) override;

  /// Whether the combo editor's own keys (Alt+Down, the read-only beep, stepping) apply.
  virtual bool ComboKeys() const { return true; }

  /// The open popup, if any.
  TPopupControl* Popup() const { return popup_.get(); }

 protected:
  /// Runs a popup the subclass made: positions and activates it, and frees it
  /// once it has closed. A failure while opening closes it cancelled.
  void RunPopup(std::unique_ptr<TPopupControl> popup, bool fMouse, char chActivate);
  /// Whether the editor may open its popup now.
  bool CanDropDown() const { return GetDropDown() && !isReadOnly() && isEnabled(); }
  virtual void DrawButtonControl(QPainter& painter, const QRect& rect, TWBDropButtonState state);

  /// Stepping keys of the typed editors; true when the key was used.
  virtual bool KeyDown(QKeyEvent* event);
  /// Characters the typed editors take over; true when used.
  virtual bool KeyPress(QKeyEvent* event);

  int RightExtra() const override;
  void PaintFrame(QPainter& painter) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  friend class TPopupControl;
  void PopupClosed();
  TWBBooleanType dropDown_ = TWBBooleanType::btDefault;
  TWBDropButtonState drawnState_ = TWBDropButtonState::dbsNone;
  bool stateOverride_ = false;
  std::unique_ptr<TPopupControl> popup_;
};

}  // namespace korvane::components
