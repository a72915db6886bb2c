#include "components/core/clock_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvane::components {

namespace {
double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
// Rounds to nearest, halves to even (the default floating-point rounding).
int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }
// a * b / c with halves to even, unlike the grid's MulDiv, which rounds them away from zero.
int ScaleHalfEven(int a, int b, int c) { return RoundEven(static_cast<double>(a) * b / c); }
}  // namespace

ClockTime ClockTime::FromHourMinute(int hour24, int minute) {
  ClockTime t;
  t.meridian = hour24 >= 12 ? 1 : 0;
  t.hour = hour24 % 12 == 0 ? 12 : hour24 % 12;
  t.minute = minute;
  return t;
}

ClockAngles GetAnglesFromTime(int hour, int minute) {
  ClockAngles a;
  a.minute = minute * 6.0;
  a.hour = (hour % 12) * 30.0 + a.minute / 360.0 * 30.0;
  return a;
}

double SnapAngle(ClockHand hand, double angle) {
  const double step = hand == ClockHand::Hour ? 30.0 : 6.0;
  const double snapped = std::nearbyint(angle / step) * step;
  return snapped >= 360.0 ? 0.0 : snapped;
}

ClockAngles DetermineAngles(ClockHand hand, double angle, const ClockAngles& kept) {
  const double base = hand == ClockHand::Hour ? angle : kept.hour;
  ClockAngles a;
  a.minute = SnapAngle(ClockHand::Minute, hand == ClockHand::Minute ? angle : kept.minute);
  a.hour = std::trunc(base / 30.0) * 30.0 + a.minute / 360.0 * 30.0;
  return a;
}

void DetermineTime(const ClockAngles& angles, int& hour, int& minute) {
  double a = std::trunc(angles.hour / 30.0) * 30.0;
  a -= std::floor(a / 360.0) * 360.0;
  hour = static_cast<int>(a / 30.0);
  if (hour == 0) hour = 12;
  minute = static_cast<int>(SnapAngle(ClockHand::Minute, angles.minute) / 6.0);
}

ClockTime ChangeTime(const ClockTime& time, int minutes) {
  if (minutes == 0) return time;
  ClockTime result = time;
  int t = (time.hour % 12) * 60 + time.minute + minutes;
  if (minutes > 0) {
    if (t % 1440 >= 720 && (t / 720) % 2 == 1) result.meridian ^= 1;
  } else if (t < 0) {
    const int b = -t;
    t = (b / 720 + 1) * 720 - b % 720;
    if ((t / 720) % 2 == 0) result.meridian ^= 1;
  }
  const int hour = (t / 60) % 12;
  result.hour = hour == 0 ? 12 : hour;
  result.minute = t % 60;
  return result;
}

double PointToAngle(Point centre, Point point) {
  const double degrees = std::atan2(point.x - centre.x, centre.y - point.y) * 180.0 / std::numbers::pi;
  const double a = degrees < 0 ? degrees + 360.0 : degrees;
  return a >= 360.0 ? 0.0 : a;
}

bool PointInCircle(Point centre, int radius, Point point) {
  const long long dx = point.x - centre.x;
  const long long dy = point.y - centre.y;
  return dx * dx + dy * dy <= static_cast<long long>(radius) * radius;
}

Point CircleIntersectionPoint(Point centre, int radius, double angle) {
  return {RoundEven(centre.x + radius * std::sin(Radians(angle))),
          RoundEven(centre.y - radius * std::cos(Radians(angle)))};
}

ClockFace MeasureClockFace(int width, int height, int buttonRow, int frame, int textDiagonal, bool droppedAbove) {
  ClockFace face;
  const int faceTop = droppedAbove ? 0 : buttonRow + frame;
  const int faceBottom = droppedAbove ? height - buttonRow - frame : height;
  face.centre = {width / 2, (faceTop + faceBottom) / 2};
  // The room below (or above) the centre on the face side, and to the right.
  const int n = std::min({faceBottom - face.centre.y, face.centre.y - faceTop, width - face.centre.x});
  const int d = textDiagonal;
  face.numeralRadius = n - (d + 4) / 2;
  face.faceRadius = n;
  face.innerRadius = n - d - 4;
  face.minuteHandLength = n - (d / 2) * 2 - 8;
  face.hourHandLength = ScaleHalfEven(face.numeralRadius, 60, 100);
  face.handBase = ScaleHalfEven(n, 10, 100);
  return face;
}

}  // namespace korvane::components
