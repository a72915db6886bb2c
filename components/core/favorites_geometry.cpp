#include "components/core/favorites_geometry.h"

#include <algorithm>

namespace korvane::components {

namespace {
bool Inside(const Rect& r, const Point& p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
int BottomStack(const FavoritesFrame& f) { return std::max(f.headerHeight * (f.groupCount - f.active - 1) - 1, 0); }
}  // namespace

Rect FavoritesHeaderRect(const FavoritesFrame& f, int group) {
  const Rect& c = f.client;
  const int h = f.headerHeight;
  if (group <= f.active) return {c.left, c.top + group * h, c.right, c.top + (group + 1) * h};
  const int up = (f.groupCount - group - 1) * h;
  return {c.left, c.bottom - h + 1 - up, c.right, c.bottom + 1 - up};
}

Rect FavoritesWorkArea(const FavoritesFrame& f) {
  Rect w = f.client;
  w.left += 1;
  if (f.active >= 0) {
    w.top = f.client.top + (f.active + 1) * f.headerHeight;
    w.bottom = f.client.bottom - BottomStack(f);
  }
  return w;
}

Rect FavoritesViewRect(const FavoritesFrame& f) {
  const Rect w = FavoritesWorkArea(f);
  return {w.left + f.frameX, w.top + f.frameY, std::max(w.left + f.frameX, w.right - f.frameX),
          std::max(w.top + f.frameY, w.bottom - f.frameY)};
}

Rect FavoritesScrollUpRect(const FavoritesFrame& f) {
  const Rect v = FavoritesViewRect(f);
  return {v.right - f.scrollWidth, v.top, v.right, v.top + f.scrollHeight};
}

Rect FavoritesScrollDownRect(const FavoritesFrame& f) {
  const Rect v = FavoritesViewRect(f);
  return {v.right - f.scrollWidth, v.bottom - f.scrollHeight, v.right, v.bottom};
}

std::vector<FavoritesItemBox> FavoritesItemBoxes(const Rect& view, const FavoritesItemSizes& sizes,
                                                 const std::vector<int>& labelWidths,
                                                 const std::vector<int>& labelHeights, int topItem) {
  const int spacing = FavoritesSpacing(sizes.smallIcons);
  std::vector<FavoritesItemBox> boxes(labelHeights.size());
  int y = view.top + spacing;
  for (std::size_t i = static_cast<std::size_t>(std::max(topItem, 0)); i < boxes.size(); ++i) {
    FavoritesItemBox& box = boxes[i];
    const int lw = labelWidths[i], lh = labelHeights[i];
    if (sizes.smallIcons) {
      const int x = view.left + 4;
      const int height = std::max(sizes.iconHeight, lh);
      box.icon = {x, y + (height - sizes.iconHeight) / 2, x + sizes.iconWidth, y + (height + sizes.iconHeight) / 2};
      box.label = {box.icon.right + 2, y + (height - lh) / 2, box.icon.right + 2 + lw, y + (height + lh) / 2};
      box.bounds = {x, y, box.label.right, y + height};
    } else {
      const int middle = view.left + view.Width() / 2;
      const int x = middle - sizes.iconWidth / 2;
      box.icon = {x, y, x + sizes.iconWidth, y + sizes.iconHeight};
      box.label = {middle - lw / 2, box.icon.bottom + 2, middle - lw / 2 + lw, box.icon.bottom + 2 + lh};
      box.bounds = {std::min(box.icon.left, box.label.left), y, std::max(box.icon.right, box.label.right),
                    box.label.bottom};
    }
    y = box.bounds.bottom + spacing;
  }
  return boxes;
}

unsigned FavoritesScrollers(const Rect& view, const std::vector<FavoritesItemBox>& boxes, int topItem) {
  unsigned bits = 0;
  if (topItem > 0) bits |= 1;
  if (!boxes.empty() && boxes.back().bounds.bottom > view.bottom) bits |= 2;
  return bits;
}

void FavoritesVisibleItems(const Rect& view, const std::vector<FavoritesItemBox>& boxes, int topItem, bool partial,
                           int& first, int& last) {
  first = last = boxes.empty() ? 0 : topItem;
  for (int i = topItem; i < static_cast<int>(boxes.size()); ++i) {
    const Rect& b = boxes[static_cast<std::size_t>(i)].bounds;
    if (!(b.bottom < view.bottom || (partial && b.top < view.bottom))) break;
    last = i;
  }
}

int FavoritesTopToShow(int index, int topItem, const std::vector<int>& itemHeights, int spacing, int viewHeight) {
  if (index < topItem) return index;
  int sum = 0, top = index;
  for (int i = index; i >= 0; --i) {
    sum += itemHeights[static_cast<std::size_t>(i)] + spacing;
    if (sum >= viewHeight) break;
    top = i;
  }
  return top;
}

Rect FavoritesInsertGap(const Rect& item, const Rect& workArea, int spacing, bool above) {
  if (above) return {workArea.left + 1, item.top - spacing, workArea.right - 3, item.top};
  return {workArea.left + 1, item.bottom + 1, workArea.right - 3, item.bottom + 1 + spacing};
}

FavoritesHit FavoritesHitTest(const FavoritesFrame& f, const Point& at, const std::vector<FavoritesItemBox>& boxes,
                              int topItem, unsigned scrollers) {
  FavoritesHit hit;
  const Rect& c = f.client;
  if (at.x < c.left || at.x >= c.right || at.y < c.top || at.y >= c.bottom) {
    if (at.y < c.top) hit.flags |= wbhtAbove;
    if (at.y >= c.bottom) hit.flags |= wbhtBelow;
    if (at.x < c.left) hit.flags |= wbhtToLeft;
    if (at.x >= c.right) hit.flags |= wbhtToRight;
    return hit;
  }
  if (f.active < 0) return hit;
  if ((scrollers & 1) && Inside(FavoritesScrollUpRect(f), at)) return {wbhtScrollUp, f.active, -1};
  if ((scrollers & 2) && Inside(FavoritesScrollDownRect(f), at)) return {wbhtScrollDown, f.active, -1};
  const Rect work = FavoritesWorkArea(f);
  if (Inside(work, at)) {
    hit.flags = wbhtWorkArea;
    hit.group = f.active;
    if (boxes.empty()) return hit;
    for (int i = std::max(topItem, 0); i < static_cast<int>(boxes.size()); ++i) {
      const FavoritesItemBox& box = boxes[static_cast<std::size_t>(i)];
      const bool icon = Inside(box.icon, at), label = Inside(box.label, at);
      if (icon || label) {
        hit.item = i;
        if (icon) hit.flags |= wbhtItemIcon;
        if (label) hit.flags |= wbhtItemLabel;
        return hit;
      }
    }
    for (int i = std::max(topItem, 0); i < static_cast<int>(boxes.size()); ++i) {
      const Rect& b = boxes[static_cast<std::size_t>(i)].bounds;
      if (b.top > at.y) {
        hit.flags |= wbhtBeforeItem;
        hit.item = i;
        return hit;
      }
      if (at.y < b.bottom) return hit;  // beside an item: nothing more
    }
    hit.flags |= wbhtAfterItems;
    hit.item = static_cast<int>(boxes.size()) - 1;
    return hit;
  }
  const int topStack = c.top + (f.active + 1) * f.headerHeight;
  if (at.y < topStack) return {wbhtGroup, (at.y - c.top) / f.headerHeight, -1};
  hit.group = f.active;
  const int stackTop = c.bottom - BottomStack(f);
  if (at.y >= stackTop) {
    hit.flags = wbhtGroup;
    hit.group = std::min(f.active + 1 + (at.y - stackTop) / f.headerHeight, f.groupCount - 1);
  }
  return hit;
}

}  // namespace korvane::components
