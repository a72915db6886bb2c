#include "components/grid/standard_grid.h"

namespace korvane::components {

TStandardGrid::TStandardGrid(QWidget* parent) : TGridControl(GridFlavour::Standard(), parent) {}
TStandardGrid::~TStandardGrid() = default;

TDayEditor::~TDayEditor() = default;

TScheduleGrid::TScheduleGrid(QWidget* parent) : TStandardGrid(parent) {}
TScheduleGrid::~TScheduleGrid() = default;

void TScheduleGrid::SetAutoSize(bool value) {
  if (value == autoSizeCols_) return;
  autoSizeCols_ = value;
  MutableCore().SetDefaultColWidth(DefaultColWidth());
  ColWidthsChanged();
  InvalidateGrid();
}

void TScheduleGrid::SetAutoSizeRow(bool value) {
  if (value == autoSizeRows_) return;
  autoSizeRows_ = value;
  MutableCore().SetDefaultRowHeight(DefaultRowHeight());
  RowHeightsChanged();
  InvalidateGrid();
}

void TScheduleGrid::MouseToCell(int x, int y, int& col, int& row) const {
  const TGridCoord cell = MouseCoord(x, y);
  col = cell.X;
  row = cell.Y;
}

void TScheduleGrid::RepaintCell(int col, int row) {
  InvalidateCell(col, row);
  viewport()->repaint(CellRect(col, row));
}

void TScheduleGrid::DrawCell(int col, int row, const QRect& rect, TGridDrawState state) {
  if (OnDrawCell) OnDrawCell(this, col, row, rect, state);
}

TInplaceEditor* TScheduleGrid::CreateEditor() { return new TDayEditor(viewport()); }

void TScheduleGrid::WMSize(int width, int height) {
  GridCore& core = MutableCore();
  const TGridDrawInfo info = core.CalcDrawInfoXY(width, height);
  if (autoSizeCols_ && ColCount() > FixedCols()) {
    GridCore::ShareExtents(core.MutableColWidths(), ColCount(), FixedCols(), DefaultColWidth(),
                           width - info.Horz.FixedBoundary, info.Horz.EffectiveLineWidth);
    InvalidateGrid();
  }
  if (autoSizeRows_ && RowCount() > FixedRows()) {
    GridCore::ShareExtents(core.MutableRowHeights(), RowCount(), FixedRows(), DefaultRowHeight(),
                           height - info.Vert.FixedBoundary, info.Vert.EffectiveLineWidth);
    InvalidateGrid();
  }
  TStandardGrid::WMSize(width, height);
}

void TScheduleGrid::WMMouseHover(QPoint point) {
  if (!OnHover) return;
  int col = -1, row = -1;
  MouseToCell(point.x(), point.y(), col, row);
  OnHover(this, col, row, point);
}

}  // namespace korvane::components
