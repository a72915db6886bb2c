#pragma once
#include <vector>

#include "components/core/grid/extent_array.h"
#include "components/core/grid/grid_types.h"
#include "foundation/core/api.h"

// The grid without a window: counts, extents, the current cell, the anchor and
// the top-left cell, and every piece of arithmetic on them (axis information,
// point to cell, cell to pixels, the largest top-left, scroll-bar positions,
// sizing zones, keyboard moves). Both grid families run on it; where they
// differ, a GridFlavour says so.

namespace korvane::components {

/// Where the custom grid differs from the standard grid.
struct GridFlavour {
  bool OwnLineColours = false;      ///< body lines in GridLineColor, fixed lines black
  bool NoFixedDrawOption = false;   ///< goNoFixedDraw is honoured
  bool WheelScrollsView = false;    ///< the wheel scrolls by the wheel line count unless goWheelSelect
  bool LineStepsByPos = false;      ///< a scroll line step moves Pos lines
  bool TextOnChangeOption = false;  ///< editor changes reach SetEditText only with goSetTextOnChange
  bool EscapeCancels = false;       ///< Escape calls CancelEdit; CanEditModify reports OnModified
  bool EditorKeepsShiftKeys = false;///< Shift keeps Left/Right/Home/End in the editor; goEnterMoves
  bool TracksHover = true;          ///< mouse moves arm the hover timer
  bool GrownVisibilityTest = false; ///< a cell is visible when its rectangle + 1 pixel meets the clip
  bool EraseBackground = true;      ///< the background is erased before painting
  bool NoneFitsBeforeFirst = false; ///< LastFullVisibleCell is FirstGridCell - 1 when no cell fits

  static GridFlavour Standard() { return {}; }
  static GridFlavour Custom() {
    GridFlavour f;
    f.OwnLineColours = f.NoFixedDrawOption = f.WheelScrollsView = f.LineStepsByPos = true;
    f.TextOnChangeOption = f.EscapeCancels = f.EditorKeepsShiftKeys = f.GrownVisibilityTest = true;
    f.TracksHover = f.EraseBackground = false;
    f.NoneFitsBeforeFirst = true;
    return f;
  }
};

/// One axis of the drawing geometry, recomputed whenever it is needed.
struct TGridAxisDrawInfo {
  int EffectiveLineWidth = 0;   ///< GridLineWidth when the axis has lines, else 0
  int FixedBoundary = 0;        ///< pixel just past the fixed cells
  int GridBoundary = 0;         ///< pixel just past the last cell drawn
  int GridExtent = 0;           ///< client width or height
  int LastFullVisibleCell = 0;  ///< last cell that fits wholly
  int FullVisBoundary = 0;      ///< pixel just past it
  int FixedCellCount = 0;
  int FirstGridCell = 0;        ///< left column or top row
  int GridCellCount = 0;
  const ExtentArray* Extents = nullptr;
  int DefaultExtent = 0;
  int Extent(int i) const { return Extents ? Extents->ValueOr(i, DefaultExtent) : DefaultExtent; }
};
struct TGridDrawInfo {
  TGridAxisDrawInfo Horz;
  TGridAxisDrawInfo Vert;
};
using TWBGridAxisDrawInfo = TGridAxisDrawInfo;
using TWBGridDrawInfo = TGridDrawInfo;

/// A press on a sizing line.
struct GridSizingHit {
  TGridState State = TGridState::gsNormal;
  int Index = -1;
  int Pos = 0;     ///< the line, in the axis' own (unmirrored) pixels
  int Offset = 0;  ///< line - pointer
};

/// What a scroll command asks for.
struct GridScrollTarget {
  bool Pixel = false;     ///< the one-column pixel mode: ColOffset is the answer
  int ColOffset = 0;
  TGridCoord TopLeft;
};

enum class GridKey { Up, Down, Left, Right, PageUp, PageDown, Home, End, Tab, F2, Escape, Other };

/// What a key asks of the grid.
struct GridKeyMove {
  TGridCoord Current;
  TGridCoord TopLeft;
  bool MoveAnchor = true;
  bool RepaintAll = false;
  bool EditorMode = false;  ///< F2
  bool CancelEdit = false;  ///< Escape on a grid that cancels
};

class KORVANE_API GridCore {
 public:
  explicit GridCore(GridFlavour flavour = GridFlavour::Standard());

  const GridFlavour& Flavour() const { return flavour_; }

  // ---- counts, extents and options ----
  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }
  int DefaultColWidth() const { return defaultColWidth_; }
  int DefaultRowHeight() const { return defaultRowHeight_; }
  int GridLineWidth() const { return gridLineWidth_; }
  TGridOptions Options() const { return options_; }
  bool Has(TGridOption option) const { return (options_ & option) != 0; }

  int ColWidth(int i) const { return colWidths_.ValueOr(i, defaultColWidth_); }
  int RowHeight(int i) const { return rowHeights_.ValueOr(i, defaultRowHeight_); }
  bool TabStop(int i) const { return tabStops_.ValueOr(i, 1) != 0; }
  const ExtentArray& ColWidths() const { return colWidths_; }
  const ExtentArray& RowHeights() const { return rowHeights_; }

  /// Stores one width; false when unchanged. An index not below the count raises SIndexOutOfRange.
  bool SetColWidth(int i, int width);
  bool SetRowHeight(int i, int height);
  bool SetTabStop(int i, bool stop);
  /// Stores widths without checks of change (the schedule grid's sharing).
  ExtentArray& MutableColWidths();
  ExtentArray& MutableRowHeights();
  /// Drops every individual extent and stores the default.
  void SetDefaultColWidth(int width);
  void SetDefaultRowHeight(int height);
  void SetGridLineWidth(int width) { gridLineWidth_ = width; }
  /// goRowSelect removes goAlwaysShowEditor; answers what was stored.
  TGridOptions SetOptions(TGridOptions options);

  /// 0..count-1, else SIndexOutOfRange (negative) or SFixedColTooBig; then Initialize.
  void SetFixedCols(int n);
  void SetFixedRows(int n);
  /// A count below 1 becomes 1; fixed counts are lowered below it first.
  static int NormalCount(int n) { return n <= 0 ? 1 : n; }
  /// Stores new counts (fixed counts lowered to count - 1) and resizes the
  /// extent arrays that exist. The current cell and the anchor are left for
  /// the caller to clamp.
  void StoreCounts(int cols, int rows);
  /// Inserts (amount > 0) or removes columns or rows at index; answers the
  /// pixel shift of the cells after them. Count + amount < index raises STooManyDeleted.
  int AdjustCounts(int index, int amount, bool rows);

  // ---- current cell, anchor, top-left ----
  TGridCoord Current() const { return current_; }
  TGridCoord Anchor() const { return anchor_; }
  TGridCoord TopLeft() const { return topLeft_; }
  void SetCurrent(TGridCoord c) { current_ = c; }
  void SetAnchor(TGridCoord c) { anchor_ = c; }
  void SetTopLeft(TGridCoord c) { topLeft_ = c; }
  int ColOffset() const { return colOffset_; }
  void SetColOffset(int offset) { colOffset_ = offset; }
  /// Top-left, current and anchor on the first scrolled cell (row select: anchor in the last column).
  void Initialize();
  /// The rectangle between anchor and current, normalised.
  TGridRect Selection() const;
  /// Raises SIndexOutOfRange unless the cell lies in the grid.
  void CheckCell(int col, int row) const;
  /// Pos = from becomes to; a pos between them (inclusive) steps one towards from.
  static void MoveAdjust(int& pos, int from, int to);
  /// Moves a column's width and tab stop and adjusts current and anchor.
  void MoveColumnData(int from, int to);
  void MoveRowData(int from, int to);

  // ---- client and orientation ----
  void SetClientSize(int width, int height) { clientWidth_ = width; clientHeight_ = height; }
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  bool RightToLeft() const { return rightToLeft_; }
  void SetRightToLeft(bool rtl) { rightToLeft_ = rtl; }

  // ---- geometry ----
  TGridDrawInfo CalcFixedInfo() const;
  TGridDrawInfo CalcDrawInfoXY(int width, int height) const;
  TGridDrawInfo CalcDrawInfo() const { return CalcDrawInfoXY(clientWidth_, clientHeight_); }
  /// The largest top-left that still shows `coord` wholly.
  TGridCoord CalcMaxTopLeft(TGridCoord coord, const TGridDrawInfo& info) const;
  /// The cell under a client point, -1 per axis when none.
  TGridCoord CalcCoordFromPoint(int x, int y, const TGridDrawInfo& info) const;
  /// The cell under a point; both -1 when either is.
  TGridCoord MouseCoord(int x, int y) const;
  /// Client pixels of a cell rectangle; empty when nothing of it shows. Mirrored
  /// in right-to-left mode unless the canvas is mirrored itself.
  Rect GridRectToScreenRect(TGridRect rect, bool includeLine, const TGridDrawInfo& info,
                            bool canvasMirrored = false) const;
  Rect BoxRect(int left, int top, int right, int bottom) const;
  Rect CellRect(int col, int row) const { return BoxRect(col, row, col, row); }
  /// Where the selection's repaint differs between two selections: at most
  /// four strips around their intersection, or both rectangles.
  std::vector<Rect> SelectionStrips(TGridRect oldSelection, TGridRect newSelection) const;
  int VisibleColCount() const;
  int VisibleRowCount() const;

  // ---- scrolling ----
  /// The new top-left (or column offset) for a scroll command. `zeroWidth` is
  /// the width of "0" in the grid's font, for the pixel mode's line step.
  GridScrollTarget ScrollCommand(TScrollBarKind bar, TScrollCode code, int pos, bool useRightToLeft,
                                 int zeroWidth) const;
  /// Pixel distance per axis between two top-left cells, negated when moving forward.
  void TopLeftDistance(TGridCoord from, TGridCoord to, const TGridDrawInfo& info, int& dx, int& dy) const;
  /// The thumb position 0..127 (pixels in the one-column mode), mirrored right to left.
  int ScrollPos(TScrollBarKind bar) const;
  /// The bar's maximum (its minimum is 0) for the given client size.
  int ScrollRangeMax(TScrollBarKind bar, int width, int height) const;

  // ---- mouse ----
  GridSizingHit CalcSizingState(int x, int y, bool designing, const TGridDrawInfo& info) const;
  /// The size a sizing drag ends with for the cell `index`.
  int SizeFromSizingPos(bool rows, int index, int pos, const TGridDrawInfo& info) const;
  /// The anchor after one auto-scroll step.
  TGridCoord TimedScrollAnchor(TGridScrollDirection directions) const;
  /// Directions of the auto-scroll for a pointer during a selection drag.
  TGridScrollDirection ScrollDirections(int x, int y, const TGridDrawInfo& info) const;

  // ---- keyboard ----
  GridKeyMove KeyMove(GridKey key, bool shift, bool ctrl, bool alt, const TGridDrawInfo& info) const;

  /// The schedule grid's sharing: the non-fixed cells of an axis divide
  /// `available` pixels (width div n each, one more for the first width mod n),
  /// less the line width. Stored as computed, even when zero or negative.
  static void ShareExtents(ExtentArray& extents, int count, int fixedCount, int defaultExtent, int available,
                           int lineWidth);

 private:
  void CalcAxis(TGridAxisDrawInfo& axis, int extent) const;
  void FillAxis(TGridAxisDrawInfo& axis, bool horizontal) const;

  GridFlavour flavour_;
  int colCount_ = 5;
  int rowCount_ = 5;
  int fixedCols_ = 1;
  int fixedRows_ = 1;
  int defaultColWidth_ = 64;
  int defaultRowHeight_ = 24;
  int gridLineWidth_ = 1;
  TGridOptions options_ = DefaultGridOptions;
  ExtentArray colWidths_;
  ExtentArray rowHeights_;
  ExtentArray tabStops_;
  TGridCoord current_{1, 1};
  TGridCoord anchor_{1, 1};
  TGridCoord topLeft_{1, 1};
  int colOffset_ = 0;
  bool rightToLeft_ = false;
  int clientWidth_ = 320;
  int clientHeight_ = 120;
};

}  // namespace korvane::components
