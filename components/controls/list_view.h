#pragma once
#include <QtWidgets/QTreeView>

#include "foundation/core/api.h"

// A list over a model, shown as a report with columns: the sorted column's
// header shows an up or down indicator, columns scroll into view on request,
// and a click on a sub-item of the focused row refuses with a beep.

namespace korvane::components {

enum TSortDirection { sdAscending, sdDescending };
enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

class KORVANE_API TWBListView : public QTreeView {
  Q_OBJECT
 public:
  explicit TWBListView(QWidget* parent = nullptr);
  int SortColumn() const { return sortColumn_; }
  /// Moves the indicator; -1 shows none.
  void SetSortColumn(int index);
  TSortDirection SortDirection() const { return sortDirection_; }
  void SetSortDirection(TSortDirection v);
  bool Flat() const { return flat_; }
  void SetFlat(bool v);
  TViewStyle ViewStyle() const { return viewStyle_; }
  void SetViewStyle(TViewStyle v);
  /// The header right of the last column in display order; empty without one.
  QRect GetEmptyRect() const;
  /// Scrolls so that the column shows; false outside report view or past the columns.
  bool EnsureColumnVisible(int subItem, bool partialOK);
  /// Scrolls the cell's column into view; no editor is opened (0).
  int EditSubLabel(int item, int subItem);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void ShowIndicator();
  int sortColumn_ = -1;
  TSortDirection sortDirection_ = sdAscending;
  bool flat_ = false;
  TViewStyle viewStyle_ = vsReport;
};

}  // namespace korvane::components
