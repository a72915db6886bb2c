#include "components/controls/list_view.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>

#include "components/core/ui_ground.h"

namespace korvane::components {

TWBListView::TWBListView(QWidget* parent) : QTreeView(parent) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  header()->setSectionsClickable(true);
  header()->setStretchLastSection(false);
  ShowIndicator();
}

void TWBListView::ShowIndicator() {
  header()->setSortIndicatorShown(sortColumn_ >= 0);
  // The toolkit draws its ascending order as a downward arrow; ours points up.
  if (sortColumn_ >= 0)
    header()->setSortIndicator(sortColumn_, sortDirection_ == sdAscending ? Qt::DescendingOrder : Qt::AscendingOrder);
  header()->viewport()->update();
}

void TWBListView::SetSortColumn(int index) {
  if (index == sortColumn_) return;
  sortColumn_ = index < 0 ? -1 : index;
  ShowIndicator();
}

void TWBListView::SetSortDirection(TSortDirection v) {
  if (v == sortDirection_) return;
  sortDirection_ = v;
  ShowIndicator();
}

void TWBListView::SetFlat(bool v) {
  flat_ = v;
  header()->setFrameShape(v ? QFrame::NoFrame : QFrame::StyledPanel);
}

void TWBListView::SetViewStyle(TViewStyle v) {
  viewStyle_ = v;
  setHeaderHidden(v != vsReport);
}

QRect TWBListView::GetEmptyRect() const {
  const QHeaderView* h = header();
  if (!h || h->count() == 0 || isHeaderHidden()) return {};
  const int last = h->logicalIndex(h->count() - 1);
  const int end = h->sectionViewportPosition(last) + h->sectionSize(last);
  if (end >= h->viewport()->width()) return {};
  return QRect(end, 0, h->viewport()->width() - end, h->height());
}

bool TWBListView::EnsureColumnVisible(int subItem, bool partialOK) {
  if (viewStyle_ != vsReport || isHeaderHidden() || !model() || subItem < 0 || subItem >= model()->columnCount())
    return false;
  const int left = header()->sectionViewportPosition(subItem);
  const int right = left + header()->sectionSize(subItem);
  const int client = viewport()->width();
  if (partialOK && left >= 0 && left < client) return true;
  if (left >= 0 && right <= client) return true;
  QScrollBar* bar = horizontalScrollBar();
  if (left < 0) bar->setValue(bar->value() + left);
  else if (right > client) bar->setValue(bar->value() + std::min(right - client, left));
  return true;
}

int TWBListView::EditSubLabel(int item, int subItem) {
  if (viewStyle_ != vsReport || !model() || subItem < 0 || subItem >= model()->columnCount()) return 0;
  if (header()->sectionSize(subItem) <= 4 || item < 0 || item >= model()->rowCount()) return 0;
  scrollTo(model()->index(item, 0));
  EnsureColumnVisible(subItem, false);
  return 0;
}

void TWBListView::mousePressEvent(QMouseEvent* event) {
  const bool editable = editTriggers() != QAbstractItemView::NoEditTriggers;
  if (viewStyle_ == vsReport && editable && event->button() == Qt::LeftButton) {
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (hit.isValid() && hit.column() > 0) {
      // A sub-item's label: the focused row refuses with a beep, another row becomes the focused one.
      if (currentIndex().isValid() && currentIndex().row() == hit.row()) {
        Beep();
      } else {
        setCurrentIndex(hit.sibling(hit.row(), 0));
        setFocus(Qt::MouseFocusReason);
      }
      return;
    }
  }
  QTreeView::mousePressEvent(event);
}

}  // namespace korvane::components
