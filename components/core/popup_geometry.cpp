#include "components/core/popup_geometry.h"

#include <algorithm>

#include "foundation/collections/collections.h"
#include "foundation/core/format.h"

namespace korvane::components {

KORVANE_DEFINE_EXCEPTION(EListIndexError);

PopupPlacement PositionControl(const Rect& editor, const Rect& workArea, int width, int height, int alignment) {
  PopupPlacement placement;
  Rect& r = placement.rect;
  const int anchor = alignment & 0xFF;
  if (anchor == 0) {
    placement.slide |= SlideRightToLeft;
    r = {editor.right - width, editor.bottom, editor.right, editor.bottom + height};
  } else {
    placement.slide |= SlideLeftToRight;
    r = {editor.left, editor.bottom, editor.left + width, editor.bottom + height};
  }
  if (!(alignment & AlignShrinkWidth)) {
    if (r.left < workArea.left) r = {workArea.left, r.top, workArea.left + width, r.bottom};
    if (r.right > workArea.right) r = {workArea.right - width, r.top, workArea.right, r.bottom};
  } else if (anchor == 0) {
    if (r.left < workArea.left) r.left = workArea.left;
  } else if (r.right > workArea.right) {
    r.right = workArea.right;
  }
  if (r.bottom > workArea.bottom) {
    r.top = editor.top - height;
    r.bottom = editor.top;
    placement.slide |= SlideBottomToTop;
    placement.droppedAbove = true;
  } else {
    placement.slide |= SlideTopToBottom;
  }
  if ((alignment & AlignShrinkHeight) && r.top < workArea.top) {
    const int below = workArea.bottom - editor.bottom;
    const int above = editor.top - workArea.top;
    if (below > above) {
      r.top = editor.bottom;
      r.bottom = editor.bottom + below;
      placement.droppedAbove = false;
    } else {
      r.top = workArea.top;
      r.bottom = workArea.top + above;
      placement.droppedAbove = true;
    }
  }
  return placement;
}

CenteredList CenterItem(const Rect& row, int selected, int maxRows, int itemCount, const Rect& workArea) {
  CenteredList list;
  list.rect = row;
  const int h = row.Height();
  int rows = 1;
  int above = selected;
  while (rows < maxRows) {
    bool grown = false;
    if (above >= 1 && list.rect.top - h >= workArea.top) {
      list.rect.top -= h;
      ++rows;
      --above;
      grown = true;
    }
    if (rows < maxRows && rows + above + 1 <= itemCount && list.rect.bottom + h <= workArea.bottom) {
      list.rect.bottom += h;
      ++rows;
      grown = true;
    }
    if (!grown) break;
  }
  list.rows = rows;
  list.firstVisible = above > 0 ? above + 1 : above;
  return list;
}

int GetScrolls(int firstVisible, int itemCount, int rowsFit) {
  int bands = firstVisible > 0 ? 1 : 0;
  const int rows = rowsFit - (bands ? 1 : 0);
  if (rows < itemCount - firstVisible) bands |= 2;
  return bands;
}

bool CIDArray::Add(std::uint32_t id) {
  if (items_.size() == items_.capacity()) items_.reserve(items_.capacity() + GrowthStep);
  items_.push_back(id);
  return true;
}

std::uint32_t CIDArray::At(int index) const {
  if (index < 0 || index >= Count()) throw EListIndexError(Format("List index out of bounds (%d)", index));
  return items_[static_cast<std::size_t>(index)];
}

void CIDArray::Sort(Compare compare, void* context) { QuickSortValues(items_, compare, context); }

Rect TrackSizing(const Rect& start, int dx, int dy, bool topRight, int minWidth, int minHeight, bool square) {
  Rect r = start;
  r.right = std::max(start.right + dx, start.left + minWidth);
  if (topRight)
    r.top = std::min(start.top + dy, start.bottom - minHeight);
  else
    r.bottom = std::max(start.bottom + dy, start.top + minHeight);
  if (square) {
    const int side = std::max(r.Width(), r.Height());
    r.right = r.left + side;
    if (topRight)
      r.top = r.bottom - side;
    else
      r.bottom = r.top + side;
  }
  return r;
}

}  // namespace korvane::components
