#pragma once
#include "foundation/core/api.h"

// The clock popup's time and angle arithmetic: a 12-hour face with a separate
// AM/PM, angles in degrees clockwise from twelve o'clock.

namespace korvane::components {

enum class ClockHand { Hour, Minute };

struct KORVANE_API ClockTime {
  int hour = 12;      ///< 1..12
  int minute = 0;     ///< 0..59
  int meridian = 0;   ///< 0 AM, 1 PM
  friend bool operator==(const ClockTime&, const ClockTime&) = default;
  /// Hour of the day 0..23.
  int Hour24() const { return hour % 12 + 12 * meridian; }
  static ClockTime FromHourMinute(int hour24, int minute);
};

struct ClockAngles {
  double hour = 0;
  double minute = 0;
};

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

KORVANE_API ClockAngles GetAnglesFromTime(int hour, int minute);
/// Rounds to the hand's step (30 or 6 degrees), halves to even; 360 becomes 0.
KORVANE_API double SnapAngle(ClockHand hand, double angle);
/// New angles when one hand is dragged to an angle; the hour keeps its hour.
KORVANE_API ClockAngles DetermineAngles(ClockHand hand, double angle, const ClockAngles& kept);
/// Hour 1..12 and minute of the angles.
KORVANE_API void DetermineTime(const ClockAngles& angles, int& hour, int& minute);
/// Moves the time by a signed number of minutes, switching AM and PM at twelve.
KORVANE_API ClockTime ChangeTime(const ClockTime& time, int minutes);
KORVANE_API double PointToAngle(Point centre, Point point);
KORVANE_API bool PointInCircle(Point centre, int radius, Point point);
KORVANE_API Point CircleIntersectionPoint(Point centre, int radius, double angle);

/// Face geometry for a client size: the numerals' circle, the face, the hands.
struct ClockFace {
  Point centre;
  int numeralRadius = 0;
  int faceRadius = 0;
  int innerRadius = 0;
  int minuteHandLength = 0;
  int hourHandLength = 0;
  int handBase = 0;
  /// Minute ticks are drawn only on a large face.
  bool ShowTicks() const { return numeralRadius > 100; }
};

/// `textDiagonal` is the diagonal of "99" in the font, `buttonRow` the height
/// of the button row, `frame` the sizing frame; the row is at the top unless
/// the popup lies above its editor.
KORVANE_API ClockFace MeasureClockFace(int width, int height, int buttonRow, int frame, int textDiagonal,
                                       bool droppedAbove);

}  // namespace korvane::components
