#pragma once
#include <functional>

#include "components/grid/grid_control.h"

// The standard grid and the schedule grid the schedule views derive from.

namespace korvane::components {

/// The package's own grid base: DrawCell is left to descendants.
class KORVANE_API TStandardGrid : public TGridControl {
  Q_OBJECT

 public:
  explicit TStandardGrid(QWidget* parent = nullptr);
  ~TStandardGrid() override;
};

/// The schedule grid's editor.
class KORVANE_API TDayEditor : public TInplaceEditor {
  Q_OBJECT

 public:
  using TInplaceEditor::TInplaceEditor;
  ~TDayEditor() override;
};

/// A standard grid whose non-fixed columns and rows share the client area,
/// whose cells are all drawn by OnDrawCell, and which reports the cell under a
/// resting pointer.
class KORVANE_API TScheduleGrid : public TStandardGrid {
  Q_OBJECT

 public:
  using DrawCellEvent = std::function<void(TScheduleGrid* sender, int col, int row, const QRect& rect, TGridDrawState state)>;
  using HoverEvent = std::function<void(TScheduleGrid* sender, int col, int row, QPoint point)>;

  explicit TScheduleGrid(QWidget* parent = nullptr);
  ~TScheduleGrid() override;

  bool AutoSizeCols() const { return autoSizeCols_; }
  bool AutoSizeRows() const { return autoSizeRows_; }
  /// A change drops the individual widths; the next resize shares the space again.
  void SetAutoSize(bool value);
  void SetAutoSizeRow(bool value);
  /// The cell under a client point; both -1 off the cells.
  void MouseToCell(int x, int y, int& col, int& row) const;
  /// Paints the cell before returning.
  void RepaintCell(int col, int row);
  void RepaintCell() { RepaintCell(Col(), Row()); }

  DrawCellEvent OnDrawCell;
  HoverEvent OnHover;

 protected:
  void DrawCell(int col, int row, const QRect& rect, TGridDrawState state) override;
  TInplaceEditor* CreateEditor() override;
  void WMSize(int width, int height) override;
  void WMMouseHover(QPoint point) override;

 private:
  bool autoSizeCols_ = true;
  bool autoSizeRows_ = true;
};

}  // namespace korvane::components
