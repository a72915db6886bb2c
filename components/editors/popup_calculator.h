#pragma once
#include <memory>

#include "components/core/calculator_engine.h"
#include "components/editors/popup_control.h"

namespace korvane::components {

class TWBNumericEditor;

/// The key pads of the calculator and the clockulator; the editor is the display.
class KORVANE_API TKeyPadPopup : public TPopupControl {
 public:
  ~TKeyPadPopup() override;
  QSize GetSize() override;
  int HitTest(const QPoint& point) override;
  bool Initialize(const QString& text, char chActivate) override;
  void OnCloseDropDown(bool cancelled) override;
  void PaintWindow(QPainter& painter) override;
  bool KeyDown(QKeyEvent* event) override;
  bool KeyChar(QChar ch, Qt::KeyboardModifiers modifiers) override;
  bool KeyUp(QKeyEvent*) override { return true; }
  void MousePress(QMouseEvent* event) override;
  void MouseMove(QMouseEvent* event) override;
  void MouseRelease(QMouseEvent* event) override;

  QRect GetButtonRect(int key) const;
  /// Performs a key as a press would, showing it.
  void PerformOperation(int key);
  const CalculatorEngine& Engine() const { return *engine_; }

 protected:
  TKeyPadPopup(TWBNumericEditor* owner, bool clockulator);
  /// The accumulator in the editor's own display form.
  virtual QString FormatResult() = 0;
  std::unique_ptr<CalculatorEngine> engine_;

 private:
  void PaintButton(QPainter& painter, int key, bool pressed);
  void ShowPressed(int key, bool pressed);
  /// The key's column and row; row 5 is the memory row.
  void KeyPlace(int key, int& column, int& row, int& span) const;
  TWBNumericEditor* numeric_;
  bool clockulator_;
  int keyWidth_ = 0;
  int keyHeight_ = 0;
  int frame_ = 0;
  int trackedKey_ = 0;
  int pressedKey_ = 0;
};

/// The four-function calculator of the float, currency and integer editors.
class KORVANE_API TPopupCalculator : public TKeyPadPopup {
 public:
  explicit TPopupCalculator(TWBCustomComboEditor* owner);
  ~TPopupCalculator() override;

 protected:
  QString FormatResult() override;
};

/// The calculator on durations: ":" and "." choose minutes or hundredths.
class KORVANE_API TPopupClockulator : public TKeyPadPopup {
 public:
  explicit TPopupClockulator(TWBCustomComboEditor* owner);
  ~TPopupClockulator() override;

 protected:
  QString FormatResult() override;
};

}  // namespace korvane::components
