#pragma once
#include <memory>

#include "components/core/calendar_math.h"
#include "components/editors/popup_control.h"

namespace korvane::components {

class TWBDateEditor;
class RepeatTimer;

/// The date editor's drop-down: a six-week month page with optional week
/// numbers, month and year choice buttons and two arrows.
class KORVANE_API TPopupCalendar : public TPopupControl {
 public:
  /// Hit-test parts.
  enum Part { HitNone = 0, HitYear = 1, HitMonth = 2, HitPrevious = 3, HitNext = 4, HitDays = 5 };

  explicit TPopupCalendar(TWBCustomComboEditor* owner);
  ~TPopupCalendar() override;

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

  QRect GetButtonRect(int part) const;
  int GetCell(const QPoint& point) const;
  QRect GetCellRect(int cell) const;
  TDateTime GetCellDate(int cell) const;
  const CalendarDate& Selected() const { return selected_; }
  /// Applies a keyboard move; the editor shows the date at once.
  void MoveSelection(CalendarMove move);
  /// The year and month choice lists.
  void SelectYear();
  void SelectMonth();

 private:
  TWBDateEditor* Editor() const;
  TDateTime TodayForPage() const;
  void ShowSelected();
  void StepPage(int step);
  void PaintMonthYear(QPainter& painter);
  void PaintDays(QPainter& painter);

  CalendarDate selected_;
  int cellWidth_ = 0, cellHeight_ = 0, headerHeight_ = 0, buttonRow_ = 0;
  int windowWidth_ = 0, windowHeight_ = 0, margin_ = 0, arrow_ = 0, yearButtonWidth_ = 0;
  QPoint gridOrigin_;
  bool showWeeks_ = true;
  int weekStart_ = 1;
  TWBWeekMode weekMode_ = TWBWeekMode::wmJanuary1st;
  int trackedCell_ = -1;
  bool trackingCells_ = false;
  int trackedButton_ = 0;
  bool buttonPressed_ = false;
  std::unique_ptr<RepeatTimer> repeat_;
};

}  // namespace korvane::components
