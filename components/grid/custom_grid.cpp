#include "components/grid/custom_grid.h"

#include <QtGui/QPainter>

namespace korvane::components {

TWBCustomGrid::TWBCustomGrid(QWidget* parent) : TGridControl(GridFlavour::Custom(), parent) {}
TWBCustomGrid::~TWBCustomGrid() = default;

// ---- draw grid ----

TWBDrawGrid::TWBDrawGrid(QWidget* parent) : TWBCustomGrid(parent) {}
TWBDrawGrid::~TWBDrawGrid() = default;

void TWBDrawGrid::MouseToCell(int x, int y, int& col, int& row) const {
  const TGridCoord cell = MouseCoord(x, y);
  col = cell.X;
  row = cell.Y;
}

void TWBDrawGrid::DrawCell(int col, int row, const QRect& rect, TGridDrawState state) {
  if (OnDrawCell) OnDrawCell(this, col, row, rect, state);
}

bool TWBDrawGrid::SelectCell(int col, int row) {
  bool canSelect = true;
  if (OnSelectCell) OnSelectCell(this, col, row, canSelect);
  return canSelect;
}

std::string TWBDrawGrid::GetEditText(int col, int row) {
  std::string value;
  if (OnGetEditText) OnGetEditText(this, col, row, value);
  return value;
}

std::string TWBDrawGrid::GetEditMask(int col, int row) {
  std::string value;
  if (OnGetEditMask) OnGetEditMask(this, col, row, value);
  return value;
}

Qt::Alignment TWBDrawGrid::GetEditAlignment(int col, int row) {
  Qt::Alignment align = Qt::AlignLeft;
  if (OnGetEditAlign) OnGetEditAlign(this, col, row, align);
  return align;
}

void TWBDrawGrid::SetEditText(int col, int row, const std::string& value) {
  if (OnSetEditText) OnSetEditText(this, col, row, value);
}

void TWBDrawGrid::ColumnMoved(int from, int to) {
  if (OnColumnMoved) OnColumnMoved(this, from, to);
}
void TWBDrawGrid::RowMoved(int from, int to) {
  if (OnRowMoved) OnRowMoved(this, from, to);
}

void TWBDrawGrid::TopLeftChanged() {
  TWBCustomGrid::TopLeftChanged();
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TWBDrawGrid::CancelEdit() {
  if (!EditorMode()) return;
  if (OnCancelEdit) OnCancelEdit(this, Col(), Row());
  if (Options() & goAlwaysShowEditor) {
    InvalidateEditor();  // the typed text is dropped: the editor reloads
  } else {
    HideEdit();  // hands the text on; editor mode stays
  }
}

// ---- string grid ----

TWBStringGrid::TWBStringGrid(QWidget* parent) : TWBDrawGrid(parent) { InitializeStore(); }
TWBStringGrid::~TWBStringGrid() = default;

void TWBStringGrid::CellUpdated(int col, int row) {
  if (updating_)
    needsRepaint_ = true;
  else
    InvalidateCell(col, row);
  if (col == Col() && row == Row() && editUpdate_ == 0) InvalidateEditor();
}

void TWBStringGrid::StoreUpdateState(bool updating) {
  updating_ = updating;
  if (!updating && needsRepaint_) {
    InvalidateGrid();
    needsRepaint_ = false;
  }
}

void TWBStringGrid::DrawCell(int col, int row, const QRect& rect, TGridDrawState state) {
  if (DefaultDrawing) {
    if (QPainter* canvas = Canvas()) {
      const std::string text = Cell(col, row);
      if (!text.empty()) {
        canvas->save();
        canvas->setClipRect(rect);
        const QFontMetrics metrics(canvas->font());
        canvas->drawText(rect.left() + 2, rect.top() + 2 + metrics.ascent(), QString::fromStdString(text));
        canvas->restore();
      }
    }
  }
  TWBDrawGrid::DrawCell(col, row, rect, state);
}

std::string TWBStringGrid::GetEditText(int col, int row) {
  std::string value = (Options() & goStoreEditStrings) ? Cell(col, row) : std::string();
  if (OnGetEditText) OnGetEditText(this, col, row, value);
  return value;
}

void TWBStringGrid::SetEditText(int col, int row, const std::string& value) {
  if (Options() & goStoreEditStrings) {
    DisableEditUpdate();
    try {
      if (value != Cell(col, row)) SetCell(col, row, value);
    } catch (...) {
      EnableEditUpdate();
      throw;
    }
    EnableEditUpdate();
  }
  TWBDrawGrid::SetEditText(col, row, value);
}

void TWBStringGrid::ColumnMoved(int from, int to) {
  MoveStoredColumn(from, to);
  InvalidateGrid();
  TWBDrawGrid::ColumnMoved(from, to);
}

void TWBStringGrid::RowMoved(int from, int to) {
  MoveStoredRow(from, to);
  InvalidateGrid();
  TWBDrawGrid::RowMoved(from, to);
}

}  // namespace korvane::components
