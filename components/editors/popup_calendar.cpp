#include "components/editors/popup_calendar.h"

#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>
#include <algorithm>

#include "components/base/edge_painter.h"
#include "components/base/popup_buttons.h"
#include "components/editors/typed_editors.h"
#include "foundation/time/date_text.h"
#include "foundation/text/locale_settings.h"

namespace korvane::components {

TPopupCalendar::TPopupCalendar(TWBCustomComboEditor* owner)
    : TPopupControl(RequireOwner<TWBDateEditor>(owner, "TPopupCalendar: Owner does not descend from TWBDateEditor.")),
      repeat_(std::make_unique<RepeatTimer>([this](int steps) {
        Guard([&] {
          if (buttonPressed_)
            for (int i = 0; i < steps; ++i) StepPage(trackedButton_ == HitPrevious ? -1 : 1);
        });
      })) {
  TWBDateEditor* editor = Editor();
  showWeeks_ = editor->GetShowWeeks();
  weekStart_ = editor->GetWeekStartDay();
  weekMode_ = editor->GetWeekMode();
  DecodeDate(Today(), selected_.year, selected_.month, selected_.day);

  const auto locale = CurrentLocale();
  const UiMetrics& ui = CurrentUiMetrics();
  const QFontMetrics fm(GetOwnerFont());
  QFont bold = GetOwnerFont();
  bold.setBold(true);
  const QFontMetrics fb(bold);
  const int frame = ui.FrameSize;
  arrow_ = ui.ScrollBarSize;
  cellWidth_ = 2 * frame + fb.horizontalAdvance("00");
  cellHeight_ = 2 * frame + fm.height();
  headerHeight_ = fm.height();
  int widestMonth = 0, widestDay = 0;
  for (const auto& name : locale->LongMonthNames) widestMonth = std::max(widestMonth, fm.horizontalAdvance(ToQt(name)));
  for (const auto& name : locale->ShortDayNames) widestDay = std::max(widestDay, fm.horizontalAdvance(ToQt(name)));
  cellWidth_ = std::max(cellWidth_, widestDay + 2);
  buttonRow_ = std::max(arrow_, fm.height()) + 2;
  margin_ = frame;
  const int gridTop = frame + margin_ + buttonRow_ + headerHeight_ + 4;
  const int grid = showWeeks_ ? 8 * cellWidth_ + 4 : 7 * cellWidth_;
  const int header = widestMonth + 2 * arrow_ + 2 * frame + fm.horizontalAdvance("0000") + 28;
  int content = 0, gridLeft = 0;
  if (header < grid) {
    gridLeft = frame;
    content = grid;
  } else {
    gridLeft = header / 2 - grid / 2 + margin_;
    content = header;
  }
  gridOrigin_ = QPoint(gridLeft + frame, gridTop);
  yearButtonWidth_ = frame + 14 + fm.horizontalAdvance("0000");
  windowHeight_ = 2 * margin_ + gridTop + 6 * cellHeight_;
  windowWidth_ = content + 4 * frame;
}

TPopupCalendar::~TPopupCalendar() = default;

TWBDateEditor* TPopupCalendar::Editor() const { return static_cast<TWBDateEditor*>(Owner()); }

QSize TPopupCalendar::GetSize() { return QSize(windowWidth_, windowHeight_); }

TDateTime TPopupCalendar::TodayForPage() const {
  TDateTime today = Today();
  if (TWBDateEditor* editor = Editor()) editor->FireGetNow(today);
  return today;
}

QRect TPopupCalendar::GetButtonRect(int part) const {
  const QRect c = Window()->rect();
  const int top = c.top() + margin_;
  switch (part) {
    case HitPrevious:
      return QRect(c.left() + margin_, top, arrow_, buttonRow_);
    case HitNext:
      return QRect(c.right() + 1 - margin_ - arrow_, top, arrow_, buttonRow_);
    case HitYear:
      return QRect(c.right() + 1 - margin_ - arrow_ - yearButtonWidth_, top, yearButtonWidth_, buttonRow_);
    case HitMonth: {
      const int left = c.left() + margin_ + arrow_;
      return QRect(left, top, GetButtonRect(HitYear).left() - left, buttonRow_);
    }
    case HitDays: {
      const int left = gridOrigin_.x() + (showWeeks_ ? cellWidth_ + 4 : 0);
      return QRect(left, gridOrigin_.y(), 7 * cellWidth_, 6 * cellHeight_);
    }
    default:
      return {};
  }
}

int TPopupCalendar::HitTest(const QPoint& point) {
  if (const int base = TPopupControl::HitTest(point)) return base;
  for (int part : {HitPrevious, HitNext, HitYear, HitMonth, HitDays})
    if (GetButtonRect(part).contains(point)) return part;
  return HitNone;
}

int TPopupCalendar::GetCell(const QPoint& point) const {
  const QRect grid = GetButtonRect(HitDays);
  if (!grid.contains(point)) return -1;
  return (point.x() - grid.left()) / cellWidth_ + ((point.y() - grid.top()) / cellHeight_) * 7;
}

QRect TPopupCalendar::GetCellRect(int cell) const {
  const QRect grid = GetButtonRect(HitDays);
  return QRect(grid.left() + (cell % 7) * cellWidth_, grid.top() + (cell / 7) * cellHeight_, cellWidth_, cellHeight_);
}

TDateTime TPopupCalendar::GetCellDate(int cell) const {
  return GetMonthStart(selected_.month, selected_.year, weekStart_) + cell;
}

bool TPopupCalendar::Initialize(const QString& text, char chActivate) {
  TPopupControl::Initialize(text, chActivate);
  TDateTime date = Today();
  if (!text.isEmpty()) {
    int pos = 1;
    if (!ScanDate(ToStd(text), pos, date, Editor()->GetScanFlags())) date = TodayForPage();
  }
  DecodeDate(date, selected_.year, selected_.month, selected_.day);
  Editor()->SetText(ToQt(DateFormat(date, 0)));
  return true;
}

void TPopupCalendar::OnCloseDropDown(bool cancelled) {
  repeat_->Stop();
  if (!cancelled) SetOwnerText(ToQt(DateFormat(selected_.Date(), dfLongYear)));
  TPopupControl::OnCloseDropDown(cancelled);
}

void TPopupCalendar::ShowSelected() {
  if (Owner()) Owner()->SetText(ToQt(DateFormat(selected_.Date(), dfLongYear)));
  Invalidate();
}

void TPopupCalendar::MoveSelection(CalendarMove move) {
  if (components::MoveSelection(selected_, move, Today())) ShowSelected();
}

void TPopupCalendar::StepPage(int step) {
  CalendarDate page = selected_;
  if (components::MoveSelection(page, step < 0 ? CalendarMove::MonthBack : CalendarMove::MonthOn, Today())) {
    selected_ = page;
    Invalidate();
  }
}

bool TPopupCalendar::KeyDown(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Up:
      MoveSelection(CalendarMove::WeekBack);
      break;
    case Qt::Key_Down:
      MoveSelection(CalendarMove::WeekOn);
      break;
    case Qt::Key_Left:
      MoveSelection(CalendarMove::DayBack);
      break;
    case Qt::Key_Right:
      MoveSelection(CalendarMove::DayOn);
      break;
    case Qt::Key_Home:
      MoveSelection(CalendarMove::YearStart);
      break;
    case Qt::Key_End:
      MoveSelection(CalendarMove::YearEnd);
      break;
    case Qt::Key_PageUp:
      MoveSelection(ctrl ? CalendarMove::YearBack : CalendarMove::MonthBack);
      break;
    case Qt::Key_PageDown:
      MoveSelection(ctrl ? CalendarMove::YearOn : CalendarMove::MonthOn);
      break;
    case Qt::Key_D:
    case Qt::Key_T:
      if (ctrl) MoveSelection(CalendarMove::Today);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      CloseDropDown(false);
      break;
    default:
      return false;
  }
  return true;
}

bool TPopupCalendar::KeyChar(QChar, Qt::KeyboardModifiers) { return true; }

void TPopupCalendar::SelectYear() {
  OpenChoiceList(
      GetButtonRect(HitYear), CalendarLastYear - CalendarFirstYear + 1, selected_.year - CalendarFirstYear, 15,
      [](int index) { return QString::number(CalendarFirstYear + index); },
      [this](int index) {
        if (index >= 0 && CalendarFirstYear + index != selected_.year) {
          SetCalendarYear(selected_, CalendarFirstYear + index);
          Invalidate();
        }
      });
}

void TPopupCalendar::SelectMonth() {
  const auto locale = CurrentLocale();
  OpenChoiceList(
      GetButtonRect(HitMonth), 12, selected_.month - 1, 12,
      [locale](int index) { return ToQt(locale->LongMonthNames[static_cast<std::size_t>(index)]); },
      [this](int index) {
        if (index >= 0 && index + 1 != selected_.month) {
          SetCalendarMonth(selected_, index + 1);
          Invalidate();
        }
      });
}

void TPopupCalendar::MousePress(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint point = event->position().toPoint();
  switch (HitTest(point)) {
    case HitYear:
      SelectYear();
      break;
    case HitMonth:
      SelectMonth();
      break;
    case HitPrevious:
    case HitNext:
      trackedButton_ = HitTest(point);
      buttonPressed_ = true;
      StepPage(trackedButton_ == HitPrevious ? -1 : 1);
      repeat_->Start(CalendarArrowRepeat);
      break;
    case HitDays:
      trackingCells_ = true;
      trackedCell_ = GetCell(point);
      Invalidate();
      break;
    default:
      break;
  }
}

void TPopupCalendar::MouseMove(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (trackingCells_) {
    const int cell = GetCell(point);
    if (cell != trackedCell_) {
      trackedCell_ = cell;
      Invalidate();
    }
  } else if (trackedButton_) {
    const bool over = GetButtonRect(trackedButton_).contains(point);
    if (over != buttonPressed_) {
      buttonPressed_ = over;
      Invalidate();
    }
  }
}

void TPopupCalendar::MouseRelease(QMouseEvent* event) {
  if (trackingCells_) {
    trackingCells_ = false;
    const int cell = GetCell(event->position().toPoint());
    trackedCell_ = -1;
    if (cell >= 0) {
      DecodeDate(GetCellDate(cell), selected_.year, selected_.month, selected_.day);
      Invalidate();
      CloseDropDown(false);
    } else {
      Invalidate();
    }
  } else if (trackedButton_) {
    repeat_->Stop();
    trackedButton_ = 0;
    buttonPressed_ = false;
    Invalidate();
  }
}

void TPopupCalendar::PaintMonthYear(QPainter& painter) {
  const QPalette& pal = Window()->palette();
  for (int part : {HitPrevious, HitNext})
    PaintPopupButton(painter, GetButtonRect(part), {}, trackedButton_ == part && buttonPressed_,
                     part == HitNext ? PopupButtonKind::Right : PopupButtonKind::Left, pal);
  const auto locale = CurrentLocale();
  PaintPopupButton(painter, GetButtonRect(HitYear), QString::asprintf("%.4d", selected_.year), false,
                   PopupButtonKind::Drop, pal);
  PaintPopupButton(painter, GetButtonRect(HitMonth),
                   ToQt(locale->LongMonthNames[static_cast<std::size_t>(selected_.month - 1)]), false,
                   PopupButtonKind::Drop, pal);
}

void TPopupCalendar::PaintDays(QPainter& painter) {
  const QPalette& pal = Window()->palette();
  const auto locale = CurrentLocale();
  const TDateTime today = DateOf(TodayForPage());
  const QRect grid = GetButtonRect(HitDays);
  const QRect client = Window()->rect();
  QFont normal = GetOwnerFont();
  QFont bold = normal;
  bold.setBold(true);
  painter.setFont(normal);
  painter.setPen(pal.color(QPalette::ButtonText));
  // Day names.
  for (int i = 0; i < 7; ++i) {
    const int weekday = (weekStart_ - 1 + i) % 7;
    const QRect box(grid.left() + i * cellWidth_, grid.top() - headerHeight_ - 4, cellWidth_, headerHeight_);
    painter.drawText(box, Qt::AlignCenter, ToQt(locale->ShortDayNames[static_cast<std::size_t>(weekday)]));
  }
  // Etched separators under the names and right of the week numbers.
  QRect line(client.left() + margin_, grid.top() - 3, client.width() - 2 * margin_, 2);
  EdgePainter::DrawEdge(painter, line, EDGE_ETCHED, BF_TOP, pal);
  if (showWeeks_) {
    QRect column(gridOrigin_.x() + cellWidth_ + 2, grid.top() - 2, 2, 6 * cellHeight_);
    EdgePainter::DrawEdge(painter, column, EDGE_ETCHED, BF_LEFT, pal);
  }
  TDateTime d = GetMonthStart(selected_.month, selected_.year, weekStart_);
  TWBDateEditor* editor = Editor();
  const FirstDayOfYearHook hook = [editor](TWBWeekStartDay start, int year, TDateTime& first) {
    if (editor) editor->FireGetFirstDayOfYear(start, year, first);
  };
  for (int row = 0; row < 6; ++row) {
    if (showWeeks_) {
      painter.setFont(normal);
      painter.setPen(pal.color(QPalette::ButtonText));
      painter.drawText(QRect(gridOrigin_.x(), grid.top() + row * cellHeight_, cellWidth_, cellHeight_),
                       Qt::AlignCenter, QString::number(GetWeekOfYear(d, weekMode_, weekStart_, hook)));
    }
    for (int column = 0; column < 7; ++column, d += 1) {
      const TWBDayType type = CalendarDayType(d, selected_.month, selected_.year, selected_.day);
      TColor color = type == TWBDayType::dtPreviousMonth || type == TWBDayType::dtNextMonth ? clBtnShadow
                     : type == TWBDayType::dtCurrentDay                                     ? clHighlightText
                                                                                            : clBtnText;
      unsigned state = ddtNone;
      if (editor) editor->FireGetDayDrawState(d, type, state, color);
      const QRect cell = GetCellRect(row * 7 + column);
      if (type == TWBDayType::dtCurrentDay) painter.fillRect(cell, pal.color(QPalette::Highlight));
      painter.setFont(state & ddtBold ? bold : normal);
      painter.setPen(EdgePainter::ColorOf(color, pal));
      int year = 0, month = 0, day = 0;
      DecodeDate(d, year, month, day);
      painter.drawText(cell, Qt::AlignCenter, QString::number(day));
      if (DateOf(d) == today) {
        QRect edge = cell;
        EdgePainter::DrawEdge(painter, edge, BDR_SUNKENOUTER, BF_RECT, pal);
      }
      if (trackingCells_ && trackedCell_ == row * 7 + column) {
        painter.setPen(QPen(pal.color(QPalette::ButtonText), 1, Qt::DotLine));
        painter.drawRect(cell.adjusted(2, 2, -3, -3));
      }
    }
  }
}

void TPopupCalendar::PaintWindow(QPainter& painter) {
  const QPalette& pal = Window()->palette();
  QRect all = Window()->rect();
  painter.fillRect(all, pal.color(QPalette::Button));
  EdgePainter::DrawEdge(painter, all, EDGE_RAISED, BF_RECT, pal);
  painter.setFont(GetOwnerFont());
  PaintMonthYear(painter);
  PaintDays(painter);
}

}  // namespace korvane::components
