#pragma once
#include <functional>
#include <memory>

#include "components/core/repeat_schedule.h"
#include "foundation/core/api.h"

class QColor;
class QPainter;
class QPalette;
class QPoint;
class QRect;
class QString;
class QTimer;

// The small buttons of the drop-downs (arrows, drop buttons, plain keys) and
// the timer that repeats a held one.

namespace korvane::components {

enum class ArrowGlyph { Left, Right, Up, Down };

/// A small filled arrow centred on a point.
KORVANE_API void PaintArrowGlyph(QPainter& painter, const QPoint& centre, ArrowGlyph glyph, const QColor& ink);

enum class PopupButtonKind { Plain, Drop, Left, Right };

/// A button face: raised, or sunken and shifted when pressed; a drop button
/// keeps a 12-pixel arrow part at its right; Left and Right show an arrow only.
KORVANE_API void PaintPopupButton(QPainter& painter, const QRect& rect, const QString& text, bool pressed,
                                  PopupButtonKind kind, const QPalette& palette);

/// Drives a PressRepeat from a timer: `step` gets the steps of each repeat.
class KORVANE_API RepeatTimer {
 public:
  explicit RepeatTimer(std::function<void(int steps)> step);
  ~RepeatTimer();
  void Start(const RepeatSchedule& schedule);
  void Stop();
  bool Active() const;

 private:
  std::function<void(int)> step_;
  std::unique_ptr<PressRepeat> repeat_;
  std::unique_ptr<QTimer> timer_;
};

}  // namespace korvane::components
