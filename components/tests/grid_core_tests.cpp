// The grid's arithmetic and storage without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/core/grid/extent_array.h"
#include "components/core/grid/grid_core.h"
#include "components/core/grid/sparse_storage.h"
#include "components/core/popup_geometry.h"

namespace korvane::components {
namespace {

template <typename F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const EInvalidGridOperation& e) {
    return e.Message();
  }
  return "no error";
}

TEST(GridCore, NewGridAndCountRules) {
  GridCore g;
  EXPECT_EQ(g.ColCount(), 5);
  EXPECT_EQ(g.RowCount(), 5);
  EXPECT_EQ(g.FixedCols(), 1);
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_EQ(g.ColCount() * g.DefaultColWidth(), 320);
  EXPECT_EQ(g.RowCount() * g.DefaultRowHeight(), 120);
  EXPECT_EQ(g.Current(), (TGridCoord{1, 1}));
  EXPECT_EQ(g.Anchor(), (TGridCoord{1, 1}));

  EXPECT_EQ(ErrorOf([&] { g.SetFixedCols(g.ColCount()); }), grid_messages::SFixedColTooBig);
  EXPECT_EQ(ErrorOf([&] { g.SetFixedRows(g.RowCount()); }), grid_messages::SFixedRowTooBig);
  EXPECT_EQ(ErrorOf([&] { g.SetFixedCols(-1); }), grid_messages::SIndexOutOfRange);
  EXPECT_EQ(ErrorOf([&] { g.SetColWidth(5, 10); }), grid_messages::SIndexOutOfRange);

  // A count of 0 is one column (row) without fixed ones, in both families.
  for (GridFlavour flavour : {GridFlavour::Standard(), GridFlavour::Custom()}) {
    GridCore c(flavour);
    c.StoreCounts(GridCore::NormalCount(0), GridCore::NormalCount(0));
    EXPECT_EQ(c.ColCount(), 1);
    EXPECT_EQ(c.FixedCols(), 0);
    EXPECT_EQ(c.RowCount(), 1);
    EXPECT_EQ(c.FixedRows(), 0);
  }
  // Row select takes the always-shown editor away.
  EXPECT_EQ(g.SetOptions(goEditing | goRowSelect | goAlwaysShowEditor), static_cast<TGridOptions>(goEditing | goRowSelect));
}

TEST(ExtentArray, ChangesAndChecks) {
  ExtentArray a;
  EXPECT_EQ(ErrorOf([&] { a.Modify(1, 3, 7); }), grid_messages::SIndexOutOfRange);
  EXPECT_EQ(ErrorOf([&] { a.Modify(-1, 3, 7); }), grid_messages::SIndexOutOfRange);
  EXPECT_EQ(ErrorOf([&] { a.Modify(0, -1, 7); }), grid_messages::STooManyDeleted);
  EXPECT_EQ(ErrorOf([&] { a.Modify(0, ExtentArray::MaxCount + 1, 7); }), grid_messages::SGridTooLarge);
  EXPECT_FALSE(a.Present());

  a.Resize(4, 10);
  for (int i = 0; i < 4; ++i) a[i] = i;
  a.Resize(6, 10);  // only the new tail takes the fill
  EXPECT_EQ(a.ValueOr(3, -1), 3);
  EXPECT_EQ(a.ValueOr(5, -1), 10);
  a.Modify(2, 1, 99);  // values after the index are not shifted: they take the fill
  EXPECT_EQ(a.Count(), 7);
  EXPECT_EQ(a.ValueOr(1, -1), 1);
  EXPECT_EQ(a.ValueOr(2, -1), 99);
  EXPECT_EQ(a.ValueOr(6, -1), 99);
  EXPECT_EQ(a.ValueOr(7, -1), -1);  // beyond the count: the fallback

  a[0] = 0, a[1] = 1, a[2] = 2, a[3] = 3;
  a.Move(0, 3);
  EXPECT_EQ((std::vector<int>{a.ValueOr(0, 0), a.ValueOr(1, 0), a.ValueOr(2, 0), a.ValueOr(3, 0)}),
            (std::vector<int>{1, 2, 3, 0}));

  ExtentArray b = a, absent;
  EXPECT_TRUE(a == b);
  b[6] = 5;
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(a == absent);
  EXPECT_TRUE(absent == ExtentArray());
  a.Modify(0, -a.Count(), 0);  // down to 0: absent again
  EXPECT_FALSE(a.Present());
}

// 100 rows of 24 + 1 line; a client of 524 pixels shows rows 80..99 last.
GridCore TallGrid() {
  GridCore g;
  g.StoreCounts(10, 100);
  g.SetClientSize(320, 524);
  return g;
}

TEST(GridCore, ScrollArithmetic) {
  GridCore g = TallGrid();
  ASSERT_EQ(g.CalcMaxTopLeft({9, 99}, g.CalcDrawInfo()).Y, 80);
  struct Case {
    const char* name;
    TScrollCode code;
    int pos;
    int topRow;
  } cases[] = {
      {"thumb 64 rounds 39.8 up", TScrollCode::SB_THUMBPOSITION, 64, 41},
      {"thumb track without the option stays", TScrollCode::SB_THUMBTRACK, 64, 1},
      {"bottom", TScrollCode::SB_BOTTOM, 0, 80},
      {"line up stops at the fixed rows", TScrollCode::SB_LINEUP, 0, 1},
      {"page down by the visible rows", TScrollCode::SB_PAGEDOWN, 0, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(g.ScrollCommand(TScrollBarKind::SB_VERT, c.code, c.pos, true, 8).TopLeft.Y, c.topRow);
  }
  g.SetTopLeft({1, 41});
  EXPECT_EQ(g.ScrollPos(TScrollBarKind::SB_VERT), MulDiv(40, 127, 79));
  EXPECT_EQ(g.ScrollRangeMax(TScrollBarKind::SB_VERT, 320, 524), 127);
  EXPECT_EQ(g.ScrollRangeMax(TScrollBarKind::SB_VERT, 320, 5000), 0);

  // Hidden columns are stepped over.
  GridCore hidden;
  hidden.StoreCounts(10, 5);
  hidden.SetColWidth(2, 0);
  EXPECT_EQ(hidden.ScrollCommand(TScrollBarKind::SB_HORZ, TScrollCode::SB_LINEDOWN, 1, true, 8).TopLeft.X, 3);

  // A single column scrolls by pixels over its width less the client width.
  GridCore one;
  one.StoreCounts(1, 5);
  one.SetColWidth(0, 500);
  EXPECT_EQ(one.ScrollRangeMax(TScrollBarKind::SB_HORZ, 320, 120), 180);
  GridScrollTarget t = one.ScrollCommand(TScrollBarKind::SB_HORZ, TScrollCode::SB_LINEDOWN, 1, true, 8);
  EXPECT_TRUE(t.Pixel);
  EXPECT_EQ(t.ColOffset, 8);
  EXPECT_EQ(one.ScrollCommand(TScrollBarKind::SB_HORZ, TScrollCode::SB_BOTTOM, 0, true, 8).ColOffset, 180);

  // The custom grid steps Pos lines at a time; the standard grid one.
  GridCore custom(GridFlavour::Custom());
  custom.StoreCounts(10, 100);
  custom.SetClientSize(320, 524);
  EXPECT_EQ(custom.ScrollCommand(TScrollBarKind::SB_VERT, TScrollCode::SB_LINEDOWN, 3, true, 8).TopLeft.Y, 4);
  EXPECT_EQ(g.ScrollCommand(TScrollBarKind::SB_VERT, TScrollCode::SB_LINEDOWN, 3, true, 8).TopLeft.Y, 42);
}

TEST(GridCore, MulDivRoundsHalfAwayFromZero) {
  EXPECT_EQ(MulDiv(64, 79, 127), 40);
  EXPECT_EQ(MulDiv(1, 1, 2), 1);
  EXPECT_EQ(MulDiv(-1, 1, 2), -1);
  EXPECT_EQ(MulDiv(2000000000, 2000000000, 2000000000), 2000000000);
  EXPECT_EQ(MulDiv(5, 5, 0), -1);
}

TEST(GridCore, GeometryLeftToRightAndMirrored) {
  // Columns and rows 64 x 24 with 1-pixel lines: column c starts at 65c, row r at 25r.
  GridCore g;
  g.SetClientSize(300, 120);
  const TGridDrawInfo info = g.CalcDrawInfo();
  EXPECT_EQ(info.Horz.FixedBoundary, 65);
  EXPECT_EQ(info.Horz.LastFullVisibleCell, 3);  // 4 x 65 = 260 fits, the fifth not
  EXPECT_EQ(info.Horz.GridBoundary, 300);
  struct Point {
    const char* name;
    bool rtl;
    int x, y;
    TGridCoord cell;
  } points[] = {
      {"fixed corner", false, 10, 10, {0, 0}},
      {"on a line belongs to the cell before", false, 64, 24, {0, 0}},
      {"first scrolled", false, 65, 25, {1, 1}},
      {"partly shown column", false, 299, 30, {4, 1}},
      {"below the rows", false, 10, 200, {0, -1}},
      {"mirrored fixed corner", true, 290, 10, {0, 0}},
      {"mirrored first scrolled", true, 300 - 65 - 1, 25, {1, 1}},
  };
  for (const Point& p : points) {
    SCOPED_TRACE(p.name);
    g.SetRightToLeft(p.rtl);
    EXPECT_EQ(g.CalcCoordFromPoint(p.x, p.y, g.CalcDrawInfo()), p.cell);
  }
  g.SetRightToLeft(false);
  EXPECT_EQ(g.MouseCoord(10, 200), (TGridCoord{-1, -1}));

  struct Box {
    const char* name;
    bool rtl;
    bool line;
    TGridRect cells;
    Rect screen;
  } boxes[] = {
      {"one cell", false, false, {1, 1, 1, 1}, {65, 25, 129, 49}},
      {"with its line", false, true, {1, 1, 1, 1}, {65, 25, 130, 50}},
      {"cut at the client edge", false, false, {1, 1, 4, 1}, {65, 25, 300, 49}},
      {"inverted", false, false, {2, 1, 1, 1}, {0, 0, 0, 0}},
      {"beyond the view", false, false, {6, 1, 6, 1}, {0, 0, 0, 0}},
      {"mirrored one cell", true, false, {1, 1, 1, 1}, {300 - 129, 25, 300 - 65, 49}},
      {"mirrored fixed", true, false, {0, 0, 0, 0}, {300 - 64, 0, 300, 24}},
  };
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.name);
    g.SetRightToLeft(b.rtl);
    EXPECT_EQ(g.GridRectToScreenRect(b.cells, b.line, g.CalcDrawInfo()), b.screen);
  }
  g.SetRightToLeft(false);

  // Scrolled-out cells start at the first shown cell.
  g.StoreCounts(10, 5);
  g.SetTopLeft({3, 1});
  EXPECT_EQ(g.GridRectToScreenRect({1, 1, 3, 1}, false, g.CalcDrawInfo()), (Rect{65, 25, 129, 49}));
  EXPECT_EQ(g.GridRectToScreenRect({1, 1, 2, 1}, false, g.CalcDrawInfo()), (Rect{}));
}

TEST(GridCore, MaxTopLeft) {
  GridCore g;
  g.StoreCounts(10, 5);
  g.SetClientSize(300, 120);
  struct Case {
    const char* name;
    int target;
    int widthOf3;
    int answer;
  } cases[] = {
      {"fixed target unchanged", 0, 64, 0},
      {"three columns fit before 9", 9, 64, 7},
      {"a hidden column is passed over", 9, 0, 7},
      {"a wide column alone", 3, 400, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.SetColWidth(3, c.widthOf3);
    EXPECT_EQ(g.CalcMaxTopLeft({c.target, 1}, g.CalcDrawInfo()).X, c.answer);
  }
  // Mirroring does not change which cells fit.
  g.SetRightToLeft(true);
  g.SetColWidth(3, 64);
  EXPECT_EQ(g.CalcMaxTopLeft({9, 1}, g.CalcDrawInfo()).X, 7);
}

TEST(GridCore, SelectionStripsRepaintOnlyWhatChanged) {
  GridCore g;
  g.StoreCounts(6, 6);
  g.SetClientSize(400, 200);
  // (1,1)-(2,2) grows by one column: only column 3 of rows 1..2 is repainted.
  std::vector<Rect> strips = g.SelectionStrips({1, 1, 2, 2}, {1, 1, 3, 2});
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_EQ(strips[0], (Rect{195, 25, 260, 75}));
  // Moving one cell right: the column left behind and the one reached.
  strips = g.SelectionStrips({1, 1, 1, 1}, {2, 1, 2, 1});
  ASSERT_EQ(strips.size(), 2u);
  EXPECT_EQ(strips[0], (Rect{65, 25, 130, 50}));
  EXPECT_EQ(strips[1], (Rect{130, 25, 195, 50}));
  // Shrinking from the corner: an L of two strips.
  strips = g.SelectionStrips({1, 1, 3, 3}, {1, 1, 2, 2});
  ASSERT_EQ(strips.size(), 2u);
  EXPECT_EQ(strips[0], (Rect{195, 25, 260, 100}));
  EXPECT_EQ(strips[1], (Rect{65, 75, 195, 100}));
}

TEST(GridCore, SizingZones) {
  GridCore g;
  g.SetClientSize(320, 120);
  g.SetOptions(DefaultGridOptions | goColSizing | goRowSizing);
  // Column 1's line lies at x 129 (65 + 64); the zone runs from 126 to 133 within the fixed row.
  struct Case {
    const char* name;
    bool rtl;
    int x, y;
    TGridState state;
    int index;
  } cases[] = {
      {"3 before the line", false, 126, 10, TGridState::gsColSizing, 1},
      {"4 after the line", false, 133, 10, TGridState::gsColSizing, 1},
      {"4 before", false, 125, 10, TGridState::gsNormal, -1},
      {"5 after", false, 134, 10, TGridState::gsNormal, -1},
      {"below the fixed rows", false, 129, 30, TGridState::gsNormal, -1},
      {"row line within the fixed column", false, 10, 49, TGridState::gsRowSizing, 1},
      {"row line outside the fixed column", false, 100, 49, TGridState::gsNormal, -1},
      {"mirrored column line", true, 320 - 129, 10, TGridState::gsColSizing, 1},
      {"mirrored row line in the fixed column", true, 310, 49, TGridState::gsRowSizing, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.SetRightToLeft(c.rtl);
    const GridSizingHit hit = g.CalcSizingState(c.x, c.y, false, g.CalcDrawInfo());
    EXPECT_EQ(hit.State, c.state);
    EXPECT_EQ(hit.Index, c.index);
  }
  g.SetRightToLeft(false);
  EXPECT_EQ(g.SizeFromSizingPos(false, 1, 140, g.CalcDrawInfo()), 75);
  g.SetOptions(DefaultGridOptions);
  EXPECT_EQ(g.CalcSizingState(129, 10, false, g.CalcDrawInfo()).State, TGridState::gsNormal);
  EXPECT_EQ(g.CalcSizingState(129, 10, true, g.CalcDrawInfo()).State, TGridState::gsColSizing);
}

TEST(GridCore, KeyMoves) {
  GridCore g;
  g.StoreCounts(6, 6);
  g.SetClientSize(400, 200);
  g.SetCurrent({2, 2});
  struct Case {
    const char* name;
    TGridOptions options;
    bool rtl;
    GridKey key;
    bool shift;
    TGridCoord current;
  } cases[] = {
      {"right", DefaultGridOptions, false, GridKey::Right, false, {3, 2}},
      {"right mirrored", DefaultGridOptions, true, GridKey::Right, false, {1, 2}},
      {"row select: left moves up", DefaultGridOptions | goRowSelect, false, GridKey::Left, false, {2, 1}},
      {"row select: right moves down", DefaultGridOptions | goRowSelect, false, GridKey::Right, false, {2, 3}},
      {"row select mirrored: right moves up", DefaultGridOptions | goRowSelect, true, GridKey::Right, false, {2, 1}},
      {"home", DefaultGridOptions, false, GridKey::Home, false, {1, 2}},
      {"end", DefaultGridOptions, false, GridKey::End, false, {5, 2}},
      {"tab", DefaultGridOptions, false, GridKey::Tab, false, {3, 2}},
      {"shift tab", DefaultGridOptions, false, GridKey::Tab, true, {1, 2}},
      {"up stops at the fixed row", DefaultGridOptions, false, GridKey::PageUp, false, {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.SetOptions(c.options);
    g.SetRightToLeft(c.rtl);
    const GridKeyMove move = g.KeyMove(c.key, c.shift, false, false, g.CalcDrawInfo());
    EXPECT_EQ(move.Current, c.current);
  }
  // Tab from the only tab-stop column: back to it (on the one scrolled row, the very cell).
  GridCore t;
  t.StoreCounts(4, 2);
  for (int c = 0; c < 4; ++c) t.SetTabStop(c, c == 2);
  t.SetCurrent({2, 1});
  EXPECT_EQ(t.KeyMove(GridKey::Tab, false, false, false, t.CalcDrawInfo()).Current, (TGridCoord{2, 1}));
  EXPECT_EQ(t.KeyMove(GridKey::Tab, false, false, true, t.CalcDrawInfo()).Current, (TGridCoord{2, 1}));
  // Escape cancels only in the custom grid.
  EXPECT_FALSE(t.KeyMove(GridKey::Escape, false, false, false, t.CalcDrawInfo()).CancelEdit);
  GridCore custom(GridFlavour::Custom());
  EXPECT_TRUE(custom.KeyMove(GridKey::Escape, false, false, false, custom.CalcDrawInfo()).CancelEdit);
}

TEST(GridCore, InsertingAndRemovingRowsAndColumns) {
  struct Case {
    const char* name;
    int index, amount;
    bool rows;
    int count;
    TGridCoord current;
    int shift;
  } cases[] = {
      {"two rows before the current one", 1, -2, true, 3, {3, 1}, -54},
      {"the current row among the removed", 2, -2, true, 3, {3, 2}, -48},
      {"a column before the current one", 2, 1, false, 6, {4, 3}, 64},
      {"a column after it", 4, 1, false, 6, {3, 3}, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridCore g;
    g.SetRowHeight(1, 30);  // removed rows count with their own heights
    g.SetCurrent({3, 3});
    EXPECT_EQ(g.AdjustCounts(c.index, c.amount, c.rows), c.shift);
    EXPECT_EQ(c.rows ? g.RowCount() : g.ColCount(), c.count);
    EXPECT_EQ(g.Current(), c.current);
  }
  GridCore g;
  EXPECT_EQ(ErrorOf([&] { g.AdjustCounts(5, -1, true); }), grid_messages::STooManyDeleted);
  EXPECT_EQ(g.RowCount(), 5);
}

TEST(GridCore, TimedScrollAndMoveAdjust) {
  GridCore g;
  g.SetAnchor({1, 4});
  EXPECT_EQ(g.TimedScrollAnchor(sdLeft | sdDown), (TGridCoord{1, 4}));  // never into fixed cells or past the end
  EXPECT_EQ(g.TimedScrollAnchor(sdRight | sdUp), (TGridCoord{2, 3}));
  struct Case {
    int pos, from, to, result;
  } cases[] = {{1, 1, 3, 3}, {2, 1, 3, 1}, {3, 1, 3, 2}, {4, 1, 3, 4}, {1, 3, 1, 2}, {3, 3, 1, 1}};
  for (const Case& c : cases) {
    int pos = c.pos;
    GridCore::MoveAdjust(pos, c.from, c.to);
    EXPECT_EQ(pos, c.result) << c.pos << " " << c.from << "->" << c.to;
  }
}

TEST(ScheduleSharing, WidthsShareTheClient) {
  ExtentArray widths;
  GridCore::ShareExtents(widths, 7, 1, 64, 500 - 65, 1);
  std::vector<int> got;
  for (int i = 0; i < 7; ++i) got.push_back(widths.ValueOr(i, -1));
  EXPECT_EQ(got, (std::vector<int>{64, 72, 72, 72, 71, 71, 71}));

  // A client narrower than the fixed part stores negative widths; geometry takes them as 0.
  GridCore g;
  g.StoreCounts(7, 5);
  g.SetClientSize(40, 120);
  GridCore::ShareExtents(g.MutableColWidths(), 7, 1, 64, 40 - 65, 1);
  EXPECT_LT(g.ColWidth(3), 0);
  const TGridDrawInfo info = g.CalcDrawInfo();
  EXPECT_EQ(info.Horz.GridBoundary, 40);
  EXPECT_EQ(g.CalcCoordFromPoint(30, 30, info).X, 0);
  EXPECT_EQ(g.MouseCoord(39, 30), (TGridCoord{0, 1}));
}

// ---- string storage ----

class TestStore : public StringCellStore {
 public:
  int cols = 5, rows = 5, updates = 0, batches = 0;
  int StoreColCount() const override { return cols; }
  int StoreRowCount() const override { return rows; }
  void CellUpdated(int, int) override { ++updates; }
  void StoreUpdateState(bool updating) override {
    if (!updating) ++batches;
  }
};

TEST(SparseStorage, SectionsCapacityAndIndexErrors) {
  TSparsePointerArray small(SparseQuantum::Small), large(SparseQuantum::Large);
  EXPECT_EQ(small.Capacity(), 1048560);
  EXPECT_EQ(large.Capacity(), 16776960);
  int marker = 0;
  small.Put(1048559, &marker);
  EXPECT_EQ(small.Get(1048559), &marker);
  EXPECT_THROW(small.Put(1048560, &marker), EInvalidGridOperation);
  EXPECT_THROW(large.Put(16776960, &marker), EInvalidGridOperation);
  EXPECT_EQ(small.Get(1048560), nullptr);  // reading beyond is simply empty
  small.Put(1048559, nullptr);
  EXPECT_EQ(small.HighBound(), -1);

  TSparseList list(SparseQuantum::Small);
  try {
    list.Get(-1);
    FAIL() << "no error";
  } catch (const EListIndexError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (-1)");
  }
  int a = 1, b = 2;
  list.Put(3, &a);
  EXPECT_EQ(list.Count(), 4);
  list.Insert(1, &b);
  EXPECT_EQ(list.Get(4), &a);
  EXPECT_EQ(list.Count(), 5);
  list.Delete(1);
  EXPECT_EQ(list.Get(3), &a);
  EXPECT_EQ(list.Count(), 4);

  // Quanta: the constructor's lists are small; a data row is large when written with more than 512 columns.
  TestStore store;
  store.InitializeStore();
  store.rows = 1000;
  store.SetCell(0, 500, "x");
  EXPECT_EQ(store.DataList()->SectionSize(), 16);
  EXPECT_EQ(store.DataRow(500)->SectionSize(), 16);
  store.cols = 600;
  store.SetCell(0, 501, "y");
  EXPECT_EQ(store.DataRow(501)->SectionSize(), 256);
}

TEST(SparseStorage, StringGridRowsAndColumns) {
  TestStore store;
  store.InitializeStore();
  TWBStringGridStrings& row = store.Rows(1);
  for (int c = 0; c < 5; ++c) row.Put(c, "v" + std::to_string(c));
  EXPECT_EQ(row.Add("more"), -1);  // every cell has text
  store.SetCell(2, 1, "");
  EXPECT_FALSE(store.CellStored(2, 1));  // an empty string without an object frees the cell
  EXPECT_EQ(store.Cell(2, 1), "");
  EXPECT_EQ(row.Add(""), 2);
  EXPECT_EQ(store.Cell(2, 1), " ");
  int object = 0;
  store.SetCellObject(3, 1, &object);
  store.SetCell(3, 1, "");
  EXPECT_TRUE(store.CellStored(3, 1));  // the object keeps the item
  EXPECT_EQ(store.CellObject(3, 1), &object);

  EXPECT_EQ(ErrorOf([&] { row.Insert(0, "x"); }), grid_messages::SInvalidStringGridOp);
  EXPECT_EQ(ErrorOf([&] { store.Cols(0).Delete(0); }), grid_messages::SInvalidStringGridOp);

  // Assign: a longer source fills ColCount items; a shorter one leaves the rest; one repaint batch.
  TWBStringGridStrings& other = store.Rows(2);
  std::vector<std::pair<std::string, GridObject>> longer;
  for (int i = 0; i < 8; ++i) longer.emplace_back("L" + std::to_string(i), nullptr);
  const int batches = store.batches;
  other.Assign(longer);
  EXPECT_EQ(store.batches, batches + 1);
  EXPECT_EQ(store.Cell(4, 2), "L4");
  EXPECT_EQ(store.Cell(5, 2), "");
  other.Assign({{"S0", nullptr}, {"S1", nullptr}});
  EXPECT_EQ(store.Cell(1, 2), "S1");
  EXPECT_EQ(store.Cell(2, 2), "L2");

  // A column list reads down the rows; Clear empties the column only.
  EXPECT_EQ(store.Cols(4).Get(2), "L4");
  EXPECT_EQ(store.Cols(4).Count(), 5);
  store.Cols(4).Clear();
  EXPECT_EQ(store.Cell(4, 1), "");
  EXPECT_EQ(store.Cell(4, 2), "");
  EXPECT_EQ(store.Cell(3, 2), "L3");
}

TEST(SparseStorage, MovingColumnsShiftsTheCellsBetween) {
  TestStore store;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c) store.SetCell(c, r, std::to_string(c));
  store.MoveStoredColumn(1, 3);
  for (int r = 0; r < 3; ++r) {
    std::string line;
    for (int c = 0; c < 5; ++c) line += store.Cell(c, r);
    EXPECT_EQ(line, "02314");
  }
  store.SetCell(0, 0, "top");
  store.MoveStoredRow(0, 2);
  EXPECT_EQ(store.Cell(0, 2), "top");
  EXPECT_EQ(store.Rows(0).Get(0), "0");  // the lists keep their indexes
}

}  // namespace
}  // namespace korvane::components
