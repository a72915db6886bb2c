// The grids on the offscreen platform: events sent as Qt sends them, hooks
// recorded by small subclasses, painting checked by sampled pixels.
#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <memory>
#include <string>
#include <vector>

#include "components/core/ui_ground.h"
#include "components/grid/custom_grid.h"
#include "components/grid/standard_grid.h"
#include "components/tests/widget_test_support.h"
#include "foundation/core/trace.h"

namespace korvane::components {
namespace {

using testing::Grab;
using testing::Settle;

void Mouse(QWidget* target, QEvent::Type type, int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  const QPointF point(x, y);
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent event(type, point, target->mapToGlobal(point), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    buttons, mods);
  QCoreApplication::sendEvent(target, &event);
}
void Press(TGridControl& g, int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  Mouse(g.viewport(), QEvent::MouseButtonPress, x, y, mods);
}
void MoveTo(TGridControl& g, int x, int y) { Mouse(g.viewport(), QEvent::MouseMove, x, y); }
void Release(TGridControl& g, int x, int y) { Mouse(g.viewport(), QEvent::MouseButtonRelease, x, y); }
void Wheel(TGridControl& g, int notches) {
  QWheelEvent event(QPointF(100, 60), g.viewport()->mapToGlobal(QPointF(100, 60)), QPoint(), QPoint(0, 120 * notches),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(g.viewport(), &event);
}

// Shows a grid in an active window with the focus on it.
class Shown {
 public:
  explicit Shown(TGridControl* grid, int width = 320, int height = 120) : grid_(grid) {
    host_.resize(width + 20, height + 20);
    grid->setParent(&host_);
    grid->setGeometry(10, 10, width, height);
    host_.show();
    host_.activateWindow();
    QApplication::setActiveWindow(&host_);
    grid->setFocus();
    QApplication::processEvents();
  }
  // The grid lives on the test's stack: the window lets go of it first.
  ~Shown() { grid_->setParent(nullptr); }
  QWidget& Host() { return host_; }

 private:
  QWidget host_;
  TGridControl* grid_;
};

// A standard grid that records its hooks and answers edit texts.
class RecordingGrid : public TStandardGrid {
 public:
  std::string editText = "abc";
  int editLimit = 0;
  bool refuseStore = false;
  int refuseColCount = 0;
  std::vector<std::string> stored;
  using TStandardGrid::Paint;

 protected:
  std::string GetEditText(int, int) override { return editText; }
  void SetEditText(int, int, const std::string& value) override {
    if (refuseStore) throw Exception("cannot store " + value);
    stored.push_back(value);
  }
  void SizeChanged(int, int) override {
    if (ColCount() == refuseColCount) throw Exception("refused");
  }
  int GetEditLimit() override { return editLimit; }
};

QColor Pixel(TGridControl& g, int x, int y) { return Grab(*g.viewport()).pixelColor(x, y); }

TEST(StandardGridWidget, NewGridAndBodyLineColours) {
  TStandardGrid grid;
  EXPECT_EQ(grid.size(), QSize(320, 120));
  QPalette palette = grid.palette();
  palette.setColor(QPalette::Dark, QColor(0, 0, 200));  // the button-shadow colour
  grid.setPalette(palette);
  Shown shown(&grid);
  // Column 1's line lies at x 129, inside the first scrolled row.
  EXPECT_EQ(Pixel(grid, 129, 35), QColor(0, 0, 200));
  grid.SetColor(RGBColor(192, 192, 192));
  EXPECT_EQ(Pixel(grid, 129, 35), QColor(128, 128, 128));
  EXPECT_EQ(Pixel(grid, 100, 35), QColor(192, 192, 192));
}

TEST(StandardGridWidget, SizingAColumnOnItsLine) {
  TStandardGrid grid;
  grid.SetOptions(DefaultGridOptions | goColSizing);
  Shown shown(&grid);
  struct Case {
    const char* name;
    int x, y, releaseX;
    int width;
  } cases[] = {
      {"3 before the line", 126, 10, 150, 88},
      {"4 after the line", 133, 10, 133, 64},
      {"too far left: no sizing", 125, 10, 160, 64},
      {"below the fixed row: no sizing", 129, 30, 160, 64},
      {"released at width 1 keeps the column", 129, 10, 66, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid.SetColWidths(1, 64);
    Press(grid, c.x, c.y);
    MoveTo(grid, c.releaseX, c.y);
    Release(grid, c.releaseX, c.y);
    EXPECT_EQ(grid.GetColWidths(1), c.width);
    EXPECT_EQ(grid.GridState(), TGridState::gsNormal);
  }
  // Resting on a sizing line shows the split cursor, elsewhere the default.
  MoveTo(grid, 129, 10);
  EXPECT_EQ(grid.viewport()->cursor().shape(), Qt::SplitHCursor);
  MoveTo(grid, 100, 40);
  EXPECT_EQ(grid.viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST(StandardGridWidget, KeysInRowSelectModeAndTab) {
  TStandardGrid grid;
  grid.SetOptions(DefaultGridOptions | goRowSelect);
  Shown shown(&grid);
  grid.SetRow(2);
  QTest::keyClick(&grid, Qt::Key_Right);
  EXPECT_EQ(grid.Row(), 3);
  QTest::keyClick(&grid, Qt::Key_Left);
  EXPECT_EQ(grid.Row(), 2);
  grid.setLayoutDirection(Qt::RightToLeft);
  QTest::keyClick(&grid, Qt::Key_Right);
  EXPECT_EQ(grid.Row(), 1);
  grid.setLayoutDirection(Qt::LeftToRight);

  // Tab with one tab-stop column, the current one, on the only scrolled row.
  TStandardGrid tabs;
  tabs.SetOptions(DefaultGridOptions | goTabs);
  tabs.SetRowCount(2);
  Shown shownTabs(&tabs);
  for (int c = 0; c < tabs.ColCount(); ++c) tabs.SetTabStops(c, c == 2);
  tabs.SetCol(2);
  QTest::keyClick(&tabs, Qt::Key_Tab);
  EXPECT_EQ(tabs.Col(), 2);
  EXPECT_EQ(tabs.Row(), 1);
  EXPECT_TRUE(tabs.hasFocus());
}

TEST(StandardGridWidget, EnterOpensAndStoresAndPrintableKeysOpenWithTheCharacter) {
  RecordingGrid grid;
  grid.SetOptions(DefaultGridOptions | goEditing);
  Shown shown(&grid);
  QTest::keyClick(&grid, Qt::Key_Return);
  ASSERT_NE(grid.InplaceEditor(), nullptr);
  EXPECT_TRUE(grid.InplaceEditor()->isVisible());
  EXPECT_EQ(grid.InplaceEditor()->text(), "abc");
  EXPECT_EQ(grid.InplaceEditor()->geometry(), grid.CellRect(1, 1));
  QTest::keyClick(grid.InplaceEditor(), Qt::Key_Return);
  EXPECT_FALSE(grid.InplaceEditor()->isVisible());
  EXPECT_FALSE(grid.EditorMode());
  ASSERT_FALSE(grid.stored.empty());
  EXPECT_EQ(grid.stored.back(), "abc");

  QTest::keyClick(&grid, Qt::Key_X);
  Settle();
  EXPECT_TRUE(grid.InplaceEditor()->isVisible());
  EXPECT_EQ(grid.InplaceEditor()->text(), "x");
  // The standard grid hands every change on at once.
  EXPECT_EQ(grid.stored.back(), "x");
}

TEST(StandardGridWidget, EditLimitMinusOneIsReadOnly) {
  RecordingGrid grid;
  grid.editLimit = -1;
  grid.SetOptions(DefaultGridOptions | goEditing);
  Shown shown(&grid);
  QGuiApplication::clipboard()->setText("pasted");
  QTest::keyClick(&grid, Qt::Key_F2);
  TInplaceEditor* editor = grid.InplaceEditor();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->isVisible());
  struct Try {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
  } tries[] = {{Qt::Key_Z, Qt::NoModifier},     {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier},
               {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_X, Qt::ControlModifier},    {Qt::Key_Insert, Qt::ShiftModifier}};
  for (const Try& t : tries) {
    editor->setCursorPosition(1);
    QTest::keyClick(editor, t.key, t.mods);
    EXPECT_EQ(editor->text(), "abc") << t.key;
  }
}

TEST(StandardGridWidget, EnterInTheEditorTogglesTheSelection) {
  RecordingGrid grid;
  Shown shown(&grid);
  grid.SetOptions(DefaultGridOptions | goEditing | goAlwaysShowEditor);
  TInplaceEditor* editor = grid.InplaceEditor();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_FALSE(editor->hasSelectedText());
  EXPECT_EQ(editor->cursorPosition(), 3);
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(editor->selectedText(), "abc");
  EXPECT_TRUE(editor->isVisible());
}

TEST(StandardGridWidget, FailuresLeaveTheGridWhole) {
  RecordingGrid grid;
  grid.SetOptions(DefaultGridOptions | goEditing);
  Shown shown(&grid);
  // A count change that fails puts the old counts back.
  grid.refuseColCount = 7;
  EXPECT_THROW(grid.SetColCount(7), Exception);
  EXPECT_EQ(grid.ColCount(), 5);
  grid.SetColCount(6);
  EXPECT_EQ(grid.ColCount(), 6);
  // An editor whose text cannot be stored is still unbound and hidden.
  QTest::keyClick(&grid, Qt::Key_F2);
  ASSERT_TRUE(grid.InplaceEditor() && grid.InplaceEditor()->isVisible());
  grid.refuseStore = true;
  EXPECT_THROW(grid.HideEditor(), Exception);
  EXPECT_FALSE(grid.InplaceEditor()->isVisible());
  grid.refuseStore = false;
  grid.HideEditor();  // nothing bound any more: nothing to store
  EXPECT_TRUE(grid.stored.empty());
  // From a key the failure is traced: it does not cross the toolkit.
  QTest::keyClick(&grid, Qt::Key_F2);
  grid.refuseStore = true;
  TraceCapture trace;
  QTest::keyClick(grid.InplaceEditor(), Qt::Key_Return);
  EXPECT_TRUE(trace.Contains("cannot store abc"));
  EXPECT_FALSE(grid.InplaceEditor()->isVisible());
}

TEST(StandardGridWidget, RowDraggedPastTheEdgeScrollsOneRowPerTick) {
  TStandardGrid grid;
  grid.SetRowCount(20);
  grid.SetOptions(DefaultGridOptions | goRowMoving);
  Shown shown(&grid, 320, 150);
  Press(grid, 10, 30);  // the fixed cell of row 1
  ASSERT_EQ(grid.GridState(), TGridState::gsRowMoving);
  ASSERT_NE(grid.ScrollTimerId(), 0);
  const int bottom = grid.viewport()->height() - 1;
  MoveTo(grid, 100, bottom);  // the drop position goes to the last whole row
  const int top = grid.TopRow();
  for (int tick = 1; tick <= 3; ++tick) {
    grid.WMTimer(grid.ScrollTimerId());
    EXPECT_EQ(grid.TopRow(), top + tick);
  }
  Release(grid, 100, bottom);
  EXPECT_EQ(grid.GridState(), TGridState::gsNormal);
  EXPECT_EQ(grid.ScrollTimerId(), 0);
}

TEST(ScheduleGridWidget, SharesTheWidthAndKeepsItWhenOff) {
  TScheduleGrid grid;
  grid.SetColCount(7);
  grid.SetBorderStyle(TBorderStyle::bsNone);
  grid.SetScrollBars(TScrollStyle::ssNone);
  Shown shown(&grid, 500, 200);
  std::vector<int> widths;
  for (int c = 0; c < 7; ++c) widths.push_back(grid.GetColWidths(c));
  EXPECT_EQ(widths, (std::vector<int>{64, 72, 72, 72, 71, 71, 71}));
  grid.resize(40, 200);  // narrower than the fixed column: nothing to share, nothing breaks
  EXPECT_LT(grid.GetColWidths(1), 0);
  Grab(grid);
  EXPECT_EQ(grid.MouseCoord(39, 30).X, 0);
  grid.resize(500, 200);
  grid.SetAutoSize(false);
  grid.SetColWidths(1, 90);
  grid.resize(600, 200);
  EXPECT_EQ(grid.GetColWidths(1), 90);
  EXPECT_EQ(grid.GetColWidths(2), 64);
  int col = 0, row = 0;
  grid.MouseToCell(590, 30, col, row);  // right of the last column
  EXPECT_EQ(col, -1);
  EXPECT_EQ(row, -1);
}

TEST(ScheduleGridWidget, RepaintCellPaintsAtOnceAndHoverFiresOncePerPause) {
  TScheduleGrid grid;
  int painted = 0, hovers = 0;
  grid.OnDrawCell = [&](TScheduleGrid*, int col, int row, const QRect&, TGridDrawState) {
    if (col == 2 && row == 2) ++painted;
  };
  grid.OnHover = [&](TScheduleGrid*, int col, int row, QPoint) {
    ++hovers;
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 1);
  };
  Shown shown(&grid);
  Settle();
  painted = 0;
  grid.InvalidateCell(2, 2);
  EXPECT_EQ(painted, 0);
  grid.RepaintCell(2, 2);
  EXPECT_GT(painted, 0);

  grid.HoverTime = 20;
  const QRect cell = grid.CellRect(1, 1);
  MoveTo(grid, cell.center().x(), cell.center().y());
  QTest::qWait(80);
  EXPECT_EQ(hovers, 1);
  QTest::qWait(80);
  EXPECT_EQ(hovers, 1);
  MoveTo(grid, cell.center().x() + 1, cell.center().y());
  QTest::qWait(80);
  EXPECT_EQ(hovers, 2);
}

// What the schedule views do: override mouse, timer and focus handling and call the grid's.
class ViewGrid : public TScheduleGrid {
 public:
  ViewGrid() { ownTimer = startTimer(1000); }
  int ownTimer = 0, ownTicks = 0, downs = 0, focusIns = 0;
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, bool dbl, int x, int y) override {
    ++downs;
    TScheduleGrid::MouseDown(button, shift, dbl, x, y);
  }
  void WMTimer(int id) override {
    if (id == ownTimer) {
      ++ownTicks;
      return;
    }
    TScheduleGrid::WMTimer(id);
  }
  void WMSetFocus() override {
    ++focusIns;
    TScheduleGrid::WMSetFocus();
  }
};

TEST(ScheduleGridWidget, SubclassCallsTheBaseHandlers) {
  ViewGrid grid;
  grid.SetColCount(8);
  grid.SetRowCount(8);
  grid.SetAutoSize(false);
  grid.SetAutoSizeRow(false);
  Shown shown(&grid, 600, 250);
  EXPECT_GT(grid.focusIns, 0);
  const QRect a = grid.CellRect(1, 1), b = grid.CellRect(3, 2);
  Press(grid, a.center().x(), a.center().y());
  EXPECT_EQ(grid.GridState(), TGridState::gsSelecting);
  MoveTo(grid, b.center().x(), b.center().y());
  grid.WMTimer(grid.ownTimer);
  EXPECT_EQ(grid.ownTicks, 1);
  grid.WMTimer(grid.ScrollTimerId());  // inside the view: nothing to scroll
  Release(grid, b.center().x(), b.center().y());
  EXPECT_EQ(grid.downs, 1);
  EXPECT_EQ(grid.GetSelection(), (TGridRect{1, 1, 3, 2}));
  const QRect c = grid.CellRect(4, 4);
  Press(grid, c.center().x(), c.center().y(), Qt::ShiftModifier);
  Release(grid, c.center().x(), c.center().y());
  EXPECT_EQ(grid.GetSelection(), (TGridRect{1, 1, 4, 4}));
  EXPECT_EQ(grid.Col(), 1);
}

TEST(StandardGridWidget, MouseDownFailureIsTracedAfterTheFeedback) {
  TStandardGrid grid;
  grid.SetOptions(DefaultGridOptions | goRowMoving);
  Shown shown(&grid);
  grid.OnMouseDown = [](TGridControl*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    throw Exception("handler broke");
  };
  TraceCapture trace;
  Press(grid, 10, 30);
  EXPECT_TRUE(trace.Contains("handler broke"));
  Release(grid, 10, 30);
  EXPECT_EQ(grid.GridState(), TGridState::gsNormal);
}

TEST(StandardGridWidget, ScrolledPixelsMatchAFullRepaint) {
  for (bool rtl : {false, true}) {
    SCOPED_TRACE(rtl ? "right to left" : "left to right");
    TWBStringGrid grid;
    grid.SetColCount(12);
    grid.SetRowCount(40);
    for (int r = 0; r < 40; ++r)
      for (int c = 0; c < 12; ++c) grid.SetCells(c, r, std::to_string(c) + "/" + std::to_string(r));
    if (rtl) grid.setLayoutDirection(Qt::RightToLeft);
    Shown shown(&grid, 420, 180);
    const Qt::Key forward = rtl ? Qt::Key_Left : Qt::Key_Right;
    for (int i = 0; i < 8; ++i) {
      QTest::keyClick(&grid, Qt::Key_Down);
      QTest::keyClick(&grid, forward);
      QApplication::processEvents();
    }
    QTest::keyClick(&grid, Qt::Key_PageDown);
    QTest::keyClick(&grid, Qt::Key_Up, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_GT(grid.LeftCol(), 1);
    ASSERT_GT(grid.TopRow(), 1);
    // What the window shows after the scrolls against painting it afresh.
    const QImage live = shown.Host().screen()->grabWindow(shown.Host().winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = Grab(shown.Host());
    ASSERT_EQ(live.size(), fresh.size());
    EXPECT_TRUE(live == fresh);
  }
}

// ---- custom grid ----

class PaintableDrawGrid : public TWBDrawGrid {
 public:
  using TWBDrawGrid::Paint;
};
class PaintableStandardGrid : public TStandardGrid {
 public:
  int painted = 0;
  using TStandardGrid::Paint;

 protected:
  void DrawCell(int, int, const QRect&, TGridDrawState) override { ++painted; }
};

TEST(CustomGridWidget, DiffersFromTheStandardGridWhereItShould) {
  PaintableDrawGrid grid;
  grid.SetGridLineColor(RGBColor(0, 160, 0));
  Shown shown(&grid);
  // Body lines in GridLineColor, fixed lines black.
  EXPECT_EQ(Pixel(grid, 129, 35), QColor(0, 160, 0));
  EXPECT_EQ(Pixel(grid, 129, 10), QColor(0, 0, 0));

  // goNoFixedDraw: the fixed cells get the lines' room.
  QRect fixedRect;
  grid.OnDrawCell = [&](TWBDrawGrid*, int col, int row, const QRect& rect, TGridDrawState) {
    if (col == 0 && row == 0) fixedRect = rect;
  };
  grid.SetOptions(DefaultGridOptions | goNoFixedDraw);
  Grab(grid);
  EXPECT_EQ(fixedRect.size(), QSize(65, 25));
  grid.SetOptions(DefaultGridOptions);
  Grab(grid);
  EXPECT_EQ(fixedRect.size(), QSize(64, 24));

  // A cell is visible to the custom grid one pixel sooner.
  int drawn = 0;
  grid.OnDrawCell = [&](TWBDrawGrid*, int, int, const QRect&, TGridDrawState) { ++drawn; };
  QImage image(320, 120, QImage::Format_RGB32);
  {
    QPainter painter(&image);
    grid.Paint(painter, QRegion(64, 60, 1, 1));  // the line right of fixed column 0
  }
  EXPECT_GT(drawn, 0);
  PaintableStandardGrid standard;
  Shown shownStandard(&standard);
  standard.painted = 0;
  {
    QPainter painter(&image);
    standard.Paint(painter, QRegion(64, 60, 1, 1));
  }
  EXPECT_EQ(standard.painted, 0);
}

TEST(CustomGridWidget, WheelScrollBarAndCounts) {
  TWBDrawGrid grid;
  grid.SetRowCount(30);
  Shown shown(&grid, 320, 150);
  SetUiMetrics([] {
    UiMetrics m = CurrentUiMetrics();
    m.WheelLines = 3;
    return m;
  }());
  // Without goWheelSelect the view scrolls by the wheel lines; the current cell stays.
  Wheel(grid, -1);
  EXPECT_EQ(grid.TopRow(), 4);
  EXPECT_EQ(grid.Row(), 1);
  // With it the current row moves by one and stops at the ends.
  grid.SetOptions(DefaultGridOptions | goWheelSelect);
  Wheel(grid, 1);
  EXPECT_EQ(grid.Row(), 1);
  grid.SetRow(28);
  Wheel(grid, -1);
  Wheel(grid, -1);
  EXPECT_EQ(grid.Row(), 29);

  // An arrow click moves one line; the thumb drags the view only with goThumbTracking.
  grid.SetTopRow(5);
  grid.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(grid.TopRow(), 6);
  grid.ModifyScrollBar(TScrollBarKind::SB_VERT, TScrollCode::SB_THUMBTRACK, 127, true);
  EXPECT_EQ(grid.TopRow(), 6);
  grid.SetOptions(DefaultGridOptions | goThumbTracking);
  grid.ModifyScrollBar(TScrollBarKind::SB_VERT, TScrollCode::SB_THUMBTRACK, 127, true);
  EXPECT_GT(grid.TopRow(), 6);

  TWBDrawGrid counts;
  counts.SetRowCount(0);
  EXPECT_EQ(counts.RowCount(), 1);
  EXPECT_EQ(counts.FixedRows(), 0);
  counts.SetOptions(goEditing | goAlwaysShowEditor | goRowSelect);
  EXPECT_FALSE(counts.Options() & goAlwaysShowEditor);
}

TEST(CustomGridWidget, EditingRules) {
  TWBDrawGrid grid;
  std::vector<std::string> stored;
  int modified = 0, cancelled = 0;
  grid.OnSetEditText = [&](TWBDrawGrid*, int, int, const std::string& value) { stored.push_back(value); };
  grid.OnModified = [&](TGridControl*, int, int) { ++modified; };
  grid.OnCancelEdit = [&](TWBDrawGrid*, int col, int row) {
    ++cancelled;
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 1);
  };
  grid.SetOptions(DefaultGridOptions | goEditing);
  Shown shown(&grid);
  QTest::keyClick(&grid, Qt::Key_F2);
  TInplaceEditor* editor = grid.InplaceEditor();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "abc");
  EXPECT_EQ(modified, 3);  // one per try
  EXPECT_TRUE(stored.empty());  // no goSetTextOnChange: nothing handed on while typing
  grid.SetOptions(DefaultGridOptions | goEditing | goSetTextOnChange);
  grid.SetEditorMode(true);
  editor = grid.InplaceEditor();
  QTest::keyClicks(editor, "d");
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored.back(), "abcd");
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_EQ(cancelled, 1);
}

// ---- string grid ----

class CountingStringGrid : public TWBStringGrid {
 public:
  int writes = 0;
  void CellUpdated(int col, int row) override {
    ++writes;
    TWBStringGrid::CellUpdated(col, row);
  }
};

TEST(StringGridWidget, EditedTextReachesTheCellsOnlyWhenStored) {
  CountingStringGrid grid;
  std::vector<std::string> stored;
  grid.OnSetEditText = [&](TWBDrawGrid*, int, int, const std::string& value) { stored.push_back(value); };
  grid.SetCells(1, 1, "keep");
  grid.SetOptions(DefaultGridOptions | goEditing);
  Shown shown(&grid);
  QTest::keyClick(&grid, Qt::Key_Return);
  TInplaceEditor* editor = grid.InplaceEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "");
  QTest::keyClicks(editor, "new");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(grid.GetCells(1, 1), "keep");
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored.back(), "new");

  grid.SetOptions(DefaultGridOptions | goEditing | goStoreEditStrings);
  QTest::keyClick(&grid, Qt::Key_Return);
  EXPECT_EQ(editor->text(), "keep");
  const int writes = grid.writes;
  editor->selectAll();
  QTest::keyClicks(editor, "keep");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(grid.writes, writes);  // the same text again writes nothing
  EXPECT_EQ(stored.back(), "keep");
  QTest::keyClick(&grid, Qt::Key_Return);
  QTest::keyClicks(editor, "x");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(grid.GetCells(1, 1), "x");
}

TEST(StringGridWidget, MovingAColumnFiresTheEvent) {
  TWBStringGrid grid;
  std::vector<std::pair<int, int>> moves;
  grid.OnColumnMoved = [&](TWBDrawGrid*, int from, int to) { moves.emplace_back(from, to); };
  for (int c = 0; c < 5; ++c) grid.SetCells(c, 2, std::to_string(c));
  grid.MoveColumn(1, 3);
  EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{1, 3}}));
  EXPECT_EQ(grid.GetCells(1, 2) + grid.GetCells(2, 2) + grid.GetCells(3, 2), "231");
}

}  // namespace
}  // namespace korvane::components
