#pragma once
#include <memory>

#include "components/core/clock_math.h"
#include "components/editors/popup_control.h"


namespace korvane::components {

class PopupGrip;

class TWBTimeEditor;
class RepeatTimer;

/// The time editor's drop-down: a 12-hour face whose hands are dragged, hour,
/// minute and AM/PM choice buttons, stepping arrows, OK and a size grip.
class KORVANE_API TPopupClock : public TPopupControl {
 public:
  enum Part {
    HitNone = 0,
    HitHourHand = 1,
    HitMinuteHand = 2,
    HitHourArea = 3,
    HitMinuteArea = 4,
    HitGrip = 5,
    HitRight = 6,
    HitLeft = 7,
    HitMeridian = 8,
    HitHour = 9,
    HitMinute = 10,
    HitOK = 11,
  };

  explicit TPopupClock(TWBCustomComboEditor* owner);
  ~TPopupClock() override;

  QSize GetSize() override;
  int GetDefaultAlignment() override { return 0x301; }
  int HitTest(const QPoint& point) override;
  bool Initialize(const QString& text, char chActivate) override;
  void OnCloseDropDown(bool cancelled) override;
  void PaintWindow(QPainter& painter) override;
  bool KeyDown(QKeyEvent* event) override;
  bool KeyChar(QChar ch, Qt::KeyboardModifiers modifiers) override;
  void MousePress(QMouseEvent* event) override;
  void MouseMove(QMouseEvent* event) override;
  void MouseRelease(QMouseEvent* event) override;
  void Wheel(QWheelEvent* event) override;
  void Resized() override;

  QRect GetButtonRect(int part) const;
  const ClockTime& Time() const { return time_; }
  const ClockFace& Face() const { return face_; }
  /// The hands' angles at the current time.
  const ClockAngles& Angles() const { return angles_; }
  void ChangeTime(int minutes);

 private:
  TWBTimeEditor* Editor() const;
  void SetTime(const ClockTime& time);
  void TrackHand(ClockHand hand, const QPoint& point);
  void PaintHand(QPainter& painter, ClockHand hand, double angle);
  QPolygon HandPolygon(ClockHand hand, double angle) const;
  void PaintButton(QPainter& painter, int part, const QString& text, bool drop);

  ClockTime time_;
  ClockAngles angles_;
  ClockFace face_;
  int buttonRow_ = 0, hourButton_ = 0, minuteButton_ = 0, okButton_ = 0, arrow_ = 0, textDiagonal_ = 0;
  int draggedHand_ = 0;
  int trackedButton_ = 0;
  bool buttonPressed_ = false;
  int wheelRest_ = 0;
  std::unique_ptr<RepeatTimer> repeat_;
  PopupGrip* grip_ = nullptr;
};

}  // namespace korvane::components
