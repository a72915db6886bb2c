#pragma once
#include <functional>
#include <string>

#include "components/core/grid/sparse_storage.h"
#include "components/grid/grid_control.h"

// The second grid family: the custom grid (the standard grid configured with
// its own line colours, options and editing rules), the draw grid that turns
// every hook into an event, and the string grid that keeps a string and an
// object per cell.

namespace korvane::components {

using TWBInplaceEdit = TInplaceEditor;

class KORVANE_API TWBCustomGrid : public TGridControl {
  Q_OBJECT

 public:
  explicit TWBCustomGrid(QWidget* parent = nullptr);
  ~TWBCustomGrid() override;
};

class KORVANE_API TWBDrawGrid : public TWBCustomGrid {
  Q_OBJECT

 public:
  using DrawCellEvent = std::function<void(TWBDrawGrid* sender, int col, int row, const QRect& rect, TGridDrawState state)>;
  using SelectCellEvent = std::function<void(TWBDrawGrid* sender, int col, int row, bool& canSelect)>;
  using GetEditEvent = std::function<void(TWBDrawGrid* sender, int col, int row, std::string& value)>;
  using SetEditEvent = std::function<void(TWBDrawGrid* sender, int col, int row, const std::string& value)>;
  using GetEditAlignmentEvent = std::function<void(TWBDrawGrid* sender, int col, int row, Qt::Alignment& align)>;
  using MovedEvent = std::function<void(TWBDrawGrid* sender, int from, int to)>;
  using CellEvent = std::function<void(TWBDrawGrid* sender, int col, int row)>;

  explicit TWBDrawGrid(QWidget* parent = nullptr);
  ~TWBDrawGrid() override;

  /// The cell under a client point; both -1 off the cells.
  void MouseToCell(int x, int y, int& col, int& row) const;

  DrawCellEvent OnDrawCell;
  SelectCellEvent OnSelectCell;
  GetEditEvent OnGetEditText;
  GetEditEvent OnGetEditMask;
  GetEditAlignmentEvent OnGetEditAlign;
  SetEditEvent OnSetEditText;
  MovedEvent OnColumnMoved;
  MovedEvent OnRowMoved;
  std::function<void(TWBDrawGrid* sender)> OnTopLeftChanged;
  CellEvent OnCancelEdit;

 protected:
  void DrawCell(int col, int row, const QRect& rect, TGridDrawState state) override;
  bool SelectCell(int col, int row) override;
  std::string GetEditText(int col, int row) override;
  std::string GetEditMask(int col, int row) override;
  Qt::Alignment GetEditAlignment(int col, int row) override;
  void SetEditText(int col, int row, const std::string& value) override;
  void ColumnMoved(int from, int to) override;
  void RowMoved(int from, int to) override;
  void TopLeftChanged() override;
  void CancelEdit() override;
};

class KORVANE_API TWBStringGrid : public TWBDrawGrid, public StringCellStore {
  Q_OBJECT

 public:
  explicit TWBStringGrid(QWidget* parent = nullptr);
  ~TWBStringGrid() override;

  std::string GetCells(int col, int row) const { return Cell(col, row); }
  void SetCells(int col, int row, const std::string& value) { SetCell(col, row, value); }
  GridObject GetObjects(int col, int row) const { return CellObject(col, row); }
  void SetObjects(int col, int row, GridObject object) { SetCellObject(col, row, object); }
  void DisableEditUpdate() { ++editUpdate_; }
  void EnableEditUpdate() { --editUpdate_; }

  int StoreColCount() const override { return ColCount(); }
  int StoreRowCount() const override { return RowCount(); }
  void CellUpdated(int col, int row) override;
  void StoreUpdateState(bool updating) override;

 protected:
  void DrawCell(int col, int row, const QRect& rect, TGridDrawState state) override;
  std::string GetEditText(int col, int row) override;
  void SetEditText(int col, int row, const std::string& value) override;
  void ColumnMoved(int from, int to) override;
  void RowMoved(int from, int to) override;

 private:
  bool updating_ = false;
  bool needsRepaint_ = false;
  int editUpdate_ = 0;
};

}  // namespace korvane::components
