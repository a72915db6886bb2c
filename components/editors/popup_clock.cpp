#include "components/editors/popup_clock.h"

#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <QtGui/QRegion>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <cmath>

#include "components/base/edge_painter.h"
#include "components/base/popup_buttons.h"
#include "components/base/popup_grip.h"
#include "components/editors/editor_controller.h"
#include "components/editors/typed_editors.h"
#include "foundation/time/date_text.h"
#include "foundation/text/locale_settings.h"

namespace korvane::components {

namespace {

constexpr const char* SOKButton = "OK";

}  // namespace

TPopupClock::TPopupClock(TWBCustomComboEditor* owner)
    : TPopupControl(RequireOwner<TWBTimeEditor>(owner, "TPopupClock: Owner is not a TWBTimeEditor.")),
      repeat_(std::make_unique<RepeatTimer>([this](int steps) {
        Guard([&] {
          if (buttonPressed_) ChangeTime(steps * (trackedButton_ == HitRight ? 1 : -1));
        });
      })) {
  const UiMetrics& ui = CurrentUiMetrics();
  const QFontMetrics fm(GetOwnerFont());
  arrow_ = ui.ScrollBarSize;
  buttonRow_ = std::max(fm.height(), arrow_);
  hourButton_ = minuteButton_ = 2 * ui.FrameSize + fm.horizontalAdvance("00") + 14;
  okButton_ = 2 * ui.FrameSize + fm.horizontalAdvance(SOKButton) + 2;
  const QRect box = fm.boundingRect("99");
  textDiagonal_ = static_cast<int>(std::ceil(std::hypot(box.width(), box.height())));
  grip_ = new PopupGrip(Window());
  grip_->resize(ui.ScrollBarSize, ui.ScrollBarSize);
  grip_->SetSquare(true);
  Window()->setMinimumSize(ui.FrameSize + 160, ui.FrameSize + 160);
}

TPopupClock::~TPopupClock() = default;

TWBTimeEditor* TPopupClock::Editor() const { return static_cast<TWBTimeEditor*>(Owner()); }

QSize TPopupClock::GetSize() {
  const int frame = CurrentUiMetrics().FrameSize;
  if (auto* controller = Owner() ? Owner()->GetController() : nullptr)
    return QSize(controller->Settings().ClockWidth, controller->Settings().ClockHeight);
  const int side = std::max(Owner() ? Owner()->width() : 0, frame + 160);
  return QSize(side, side);
}

QRect TPopupClock::GetButtonRect(int part) const {
  const QRect c = Window()->rect();
  const int top = DroppedAbove() ? c.bottom() + 1 - buttonRow_ : c.top();
  switch (part) {
    case HitLeft:
      return QRect(c.left(), top, arrow_, buttonRow_);
    case HitRight:
      return QRect(c.right() + 1 - arrow_, top, arrow_, buttonRow_);
    case HitHour:
      return QRect(c.left() + arrow_, top, hourButton_, buttonRow_);
    case HitMinute:
      return QRect(c.left() + arrow_ + hourButton_, top, minuteButton_, buttonRow_);
    case HitOK:
      return QRect(c.right() + 1 - arrow_ - okButton_, top, okButton_, buttonRow_);
    case HitMeridian: {
      const int left = c.left() + arrow_ + hourButton_ + minuteButton_;
      return QRect(left, top, c.right() + 1 - arrow_ - okButton_ - left, buttonRow_);
    }
    default:
      return {};
  }
}

int TPopupClock::HitTest(const QPoint& point) {
  if (const int base = TPopupControl::HitTest(point)) return base;
  if (grip_->geometry().contains(point)) return HitGrip;
  for (int part : {HitLeft, HitRight, HitHour, HitMinute, HitMeridian, HitOK})
    if (GetButtonRect(part).contains(point)) return part;
  if (HandPolygon(ClockHand::Minute, angles_.minute).containsPoint(point, Qt::OddEvenFill)) return HitMinuteHand;
  if (HandPolygon(ClockHand::Hour, angles_.hour).containsPoint(point, Qt::OddEvenFill)) return HitHourHand;
  const Point p{point.x(), point.y()};
  if (PointInCircle(face_.centre, face_.hourHandLength, p)) return HitHourArea;
  if (PointInCircle(face_.centre, face_.minuteHandLength, p)) return HitMinuteArea;
  return HitNone;
}

bool TPopupClock::Initialize(const QString& text, char chActivate) {
  TPopupControl::Initialize(text, chActivate);
  TDateTime value = 0;
  int pos = 1;
  ClockTime start;
  if (ScanTime(ToStd(text), pos, value, 0)) {
    int hour = 0, minute = 0, second = 0, msec = 0;
    DecodeTime(value, hour, minute, second, msec);
    start = ClockTime::FromHourMinute(hour, minute);
  }
  SetTime(start);
  Resized();
  return true;
}

void TPopupClock::SetTime(const ClockTime& time) {
  time_ = time;
  angles_ = GetAnglesFromTime(time_.hour, time_.minute);
  Invalidate();
}

void TPopupClock::ChangeTime(int minutes) { SetTime(components::ChangeTime(time_, minutes)); }

void TPopupClock::OnCloseDropDown(bool cancelled) {
  repeat_->Stop();
  if (!cancelled && Editor()) Editor()->SetTime(EncodeTime(time_.Hour24(), time_.minute, 0, 0));
  if (auto* controller = Owner() ? Owner()->GetController() : nullptr) {
    controller->MutableSettings().ClockWidth = Window()->width();
    controller->MutableSettings().ClockHeight = Window()->height();
  }
  TPopupControl::OnCloseDropDown(cancelled);
}

void TPopupClock::Resized() {
  const QRect c = Window()->rect();
  const int frame = CurrentUiMetrics().FrameSize;
  if (grip_->TopRight() != DroppedAbove()) grip_->SetTopRight(DroppedAbove());
  grip_->move(c.right() + 1 - grip_->width(), DroppedAbove() ? c.top() : c.bottom() + 1 - grip_->height());
  face_ = MeasureClockFace(c.width(), c.height(), buttonRow_, frame, textDiagonal_, DroppedAbove());
  Invalidate();
}

bool TPopupClock::KeyDown(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageUp:
      ChangeTime(60);
      return true;
    case Qt::Key_PageDown:
      ChangeTime(-60);
      return true;
    case Qt::Key_Left:
    case Qt::Key_Down:
      ChangeTime(-1);
      return true;
    case Qt::Key_Up:
    case Qt::Key_Right:
      ChangeTime(1);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      CloseDropDown(false);
      return true;
    default:
      return false;
  }
}

bool TPopupClock::KeyChar(QChar ch, Qt::KeyboardModifiers) {
  if (ch == QChar('\r')) {
    CloseDropDown(false);
  } else {
    Beep();
  }
  return true;
}

void TPopupClock::Wheel(QWheelEvent* event) {
  wheelRest_ -= event->angleDelta().y();
  if (std::abs(wheelRest_) < 120 || CurrentUiMetrics().WheelLines <= 0) return;
  const int notches = wheelRest_ / 120;
  wheelRest_ %= 120;
  const int perNotch = event->modifiers() & Qt::ControlModifier ? 60 : 1;
  // Turning away from the user (a negative rest) moves the time on.
  ChangeTime(-notches * perNotch);
}

void TPopupClock::TrackHand(ClockHand hand, const QPoint& point) {
  const double angle = SnapAngle(hand, PointToAngle(face_.centre, {point.x(), point.y()}));
  angles_ = DetermineAngles(hand, angle, angles_);
  int hour = 12, minute = 0;
  DetermineTime(angles_, hour, minute);
  time_.hour = hour;
  time_.minute = minute;
  Invalidate();
}

void TPopupClock::MousePress(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint point = event->position().toPoint();
  const int part = HitTest(point);
  const auto locale = CurrentLocale();
  auto listOver = [&](int partOf, int count, int selected, int rows, std::function<QString(int)> text,
                      std::function<void(int)> chosen) {
    OpenChoiceList(GetButtonRect(partOf), count, selected, rows, std::move(text), std::move(chosen));
  };
  switch (part) {
    case HitHourHand:
    case HitHourArea:
      draggedHand_ = 1;
      TrackHand(ClockHand::Hour, point);
      break;
    case HitMinuteHand:
    case HitMinuteArea:
      draggedHand_ = 2;
      TrackHand(ClockHand::Minute, point);
      break;
    case HitLeft:
    case HitRight:
      trackedButton_ = part;
      buttonPressed_ = true;
      ChangeTime(part == HitRight ? 1 : -1);
      repeat_->Start(ClockButtonRepeat);
      break;
    case HitOK:
      trackedButton_ = part;
      buttonPressed_ = true;
      Invalidate();
      break;
    case HitMeridian:
      listOver(part, 2, time_.meridian, 2,
               [locale](int i) { return ToQt(i == 0 ? locale->TimeAMString : locale->TimePMString); },
               [this](int i) {
                 if (i >= 0) {
                   time_.meridian = i;
                   Invalidate();
                 }
               });
      break;
    case HitHour:
      listOver(part, 12, time_.hour - 1, 12, [](int i) { return QString::number(i + 1); }, [this](int i) {
        if (i >= 0 && i + 1 != time_.hour) SetTime({i + 1, time_.minute, time_.meridian});
      });
      break;
    case HitMinute:
      listOver(part, 60, time_.minute, 15, [](int i) { return QString::asprintf("%.2d", i); }, [this](int i) {
        if (i >= 0 && i != time_.minute) SetTime({time_.hour, i, time_.meridian});
      });
      break;
    default:
      break;
  }
}

void TPopupClock::MouseMove(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (draggedHand_) {
    TrackHand(draggedHand_ == 1 ? ClockHand::Hour : ClockHand::Minute, point);
  } else if (trackedButton_) {
    const bool over = GetButtonRect(trackedButton_).contains(point);
    if (over != buttonPressed_) {
      buttonPressed_ = over;
      if (trackedButton_ != HitOK) {
        if (over)
          repeat_->Start(ClockButtonRepeat);
        else
          repeat_->Stop();
      }
      Invalidate();
    }
  }
}

void TPopupClock::MouseRelease(QMouseEvent* event) {
  draggedHand_ = 0;
  if (!trackedButton_) return;
  const int part = trackedButton_;
  const bool over = GetButtonRect(part).contains(event->position().toPoint());
  trackedButton_ = 0;
  buttonPressed_ = false;
  repeat_->Stop();
  Invalidate();
  if (part == HitOK && over) CloseDropDown(false);
}

QPolygon TPopupClock::HandPolygon(ClockHand hand, double angle) const {
  const bool hour = hand == ClockHand::Hour;
  const int length = hour ? face_.hourHandLength : face_.minuteHandLength;
  const int base = hour ? face_.handBase : face_.handBase / 2;
  const Point tip = CircleIntersectionPoint(face_.centre, length, angle);
  const Point a = CircleIntersectionPoint(tip, 10, angle - 195);
  const Point b = CircleIntersectionPoint(face_.centre, base, angle + 65);
  const Point c = CircleIntersectionPoint(face_.centre, base, angle + 180);
  const Point d = CircleIntersectionPoint(face_.centre, base, angle - 65);
  const Point e = CircleIntersectionPoint(tip, 10, angle - 165);
  QPolygon polygon;
  for (const Point& p : {tip, a, b, c, d, e}) polygon << QPoint(p.x, p.y);
  return polygon;
}

void TPopupClock::PaintHand(QPainter& painter, ClockHand hand, double angle) {
  const QPalette& pal = Window()->palette();
  const QPolygon polygon = HandPolygon(hand, angle);
  const QRegion shape(polygon);
  const QRegion moved(polygon.translated(1, 1));
  // A raised hand: highlight on the top-left rim, shadow on the bottom-right.
  const auto fill = [&](const QRegion& region, const QColor& color) {
    for (const QRect& r : region) painter.fillRect(r, color);
  };
  fill(moved.subtracted(shape), pal.color(QPalette::Dark));
  fill(shape.subtracted(moved), pal.color(QPalette::Light));
  fill(shape.intersected(moved), pal.color(QPalette::Highlight));
}

void TPopupClock::PaintButton(QPainter& painter, int part, const QString& text, bool drop) {
  const PopupButtonKind kind = part == HitLeft    ? PopupButtonKind::Left
                               : part == HitRight ? PopupButtonKind::Right
                               : drop             ? PopupButtonKind::Drop
                                                  : PopupButtonKind::Plain;
  PaintPopupButton(painter, GetButtonRect(part), text, trackedButton_ == part && buttonPressed_, kind,
                   Window()->palette());
}

void TPopupClock::PaintWindow(QPainter& painter) {
  const QPalette& pal = Window()->palette();
  const QRect client = Window()->rect();
  painter.fillRect(client, pal.color(QPalette::Button));
  const QPoint centre(face_.centre.x, face_.centre.y);
  auto circle = [&](int radius) { return QRect(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius); };
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The band between the sunken outer ring and the raised inner disk.
  painter.setPen(Qt::NoPen);
  painter.setBrush(pal.color(QPalette::Base));
  painter.drawEllipse(circle(face_.faceRadius - 1));
  painter.setBrush(pal.color(QPalette::Button));
  painter.drawEllipse(circle(face_.innerRadius + 1));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(pal.color(QPalette::Dark));
  painter.drawArc(circle(face_.faceRadius), 45 * 16, 180 * 16);
  painter.setPen(pal.color(QPalette::Light));
  painter.drawArc(circle(face_.faceRadius), 225 * 16, 180 * 16);
  painter.setPen(pal.color(QPalette::Light));
  painter.drawArc(circle(face_.innerRadius), 45 * 16, 180 * 16);
  painter.setPen(pal.color(QPalette::Dark));
  painter.drawArc(circle(face_.innerRadius), 225 * 16, 180 * 16);
  if (face_.ShowTicks()) {
    for (int minute = 1; minute < 60; ++minute) {
      if (minute % 5 == 0) continue;
      const Point p = CircleIntersectionPoint(face_.centre, face_.numeralRadius, minute * 6.0);
      painter.fillRect(p.x - 1, p.y - 1, 2, 2, pal.color(QPalette::Light));
      painter.fillRect(p.x + 1, p.y + 1, 2, 2, pal.color(QPalette::Dark));
      painter.fillRect(p.x, p.y, 2, 2, pal.color(QPalette::WindowText));
    }
  }
  QFont normal = GetOwnerFont();
  QFont bold = normal;
  bold.setBold(true);
  painter.setPen(pal.color(QPalette::WindowText));
  for (int numeral = 1; numeral <= 12; ++numeral) {
    const Point p = CircleIntersectionPoint(face_.centre, face_.numeralRadius, numeral * 30.0);
    painter.setFont(numeral == time_.hour ? bold : normal);
    painter.drawText(QRect(p.x - 20, p.y - 20, 40, 40), Qt::AlignCenter, QString::number(numeral));
  }
  painter.setFont(normal);
  const auto locale = CurrentLocale();
  PaintButton(painter, HitLeft, {}, false);
  PaintButton(painter, HitRight, {}, false);
  PaintButton(painter, HitHour, QString::number(time_.hour), true);
  PaintButton(painter, HitMinute, QString::asprintf("%.2d", time_.minute), true);
  PaintButton(painter, HitMeridian, ToQt(time_.meridian ? locale->TimePMString : locale->TimeAMString), true);
  PaintButton(painter, HitOK, SOKButton, false);
  PaintHand(painter, ClockHand::Hour, angles_.hour);
  PaintHand(painter, ClockHand::Minute, angles_.minute);
}

}  // namespace korvane::components
