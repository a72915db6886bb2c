#pragma once
#include <vector>

#include "components/core/clock_math.h"
#include "components/core/popup_geometry.h"
#include "foundation/core/api.h"

// The favorites bar's geometry: stacked headers around the work area, the
// item column with its top item, the scroll buttons, the insertion gap and
// the hit test. Rectangles are right/bottom exclusive, in bar pixels.

namespace korvane::components {

enum FavoritesHitFlags : unsigned {
  wbhtGroup = 0x1,
  wbhtItemIcon = 0x2,
  wbhtItemLabel = 0x4,
  wbhtScrollUp = 0x10,
  wbhtScrollDown = 0x20,
  wbhtBeforeItem = 0x40,
  wbhtAfterItems = 0x80,
  wbhtWorkArea = 0x100,
  wbhtAbove = 1u << 28,
  wbhtBelow = 1u << 29,
  wbhtToLeft = 1u << 30,
  wbhtToRight = 1u << 31,
};

/// Spacing between items (and above the first): 9 with large icons, 5 with small.
inline constexpr int FavoritesSpacing(bool smallIcons) { return smallIcons ? 5 : 9; }

struct FavoritesFrame {
  Rect client;
  int headerHeight = 20;
  int groupCount = 0;
  int active = -1;  ///< the active group's index, -1 for none
  int frameX = 4;   ///< sizing frame between work area and item column
  int frameY = 4;
  int scrollWidth = 16;
  int scrollHeight = 16;
};

KORVANE_API Rect FavoritesHeaderRect(const FavoritesFrame& f, int group);
KORVANE_API Rect FavoritesWorkArea(const FavoritesFrame& f);
/// The item column: the work area inside the frame.
KORVANE_API Rect FavoritesViewRect(const FavoritesFrame& f);
KORVANE_API Rect FavoritesScrollUpRect(const FavoritesFrame& f);
KORVANE_API Rect FavoritesScrollDownRect(const FavoritesFrame& f);

/// One item's parts in the column.
struct FavoritesItemBox {
  Rect bounds;  ///< icon and label together; empty for items above the top item
  Rect icon;
  Rect label;
};
struct FavoritesItemSizes {
  int iconWidth = 32;
  int iconHeight = 32;
  bool smallIcons = false;
};
/// Places the items from the top item on down the column: large icons
/// centred with their labels below, small icons at the left with labels beside.
/// `labelHeights` and `labelWidths` are each item's wrapped label size.
KORVANE_API std::vector<FavoritesItemBox> FavoritesItemBoxes(const Rect& view, const FavoritesItemSizes& sizes,
                                                              const std::vector<int>& labelWidths,
                                                              const std::vector<int>& labelHeights, int topItem);
/// Scroll bits: 1 when the top item is above 0, 2 when the last item's bottom lies below the view.
KORVANE_API unsigned FavoritesScrollers(const Rect& view, const std::vector<FavoritesItemBox>& boxes, int topItem);
/// The first and last item shown from the top item (whole ones, or with `partial` any part).
KORVANE_API void FavoritesVisibleItems(const Rect& view, const std::vector<FavoritesItemBox>& boxes, int topItem,
                                       bool partial, int& first, int& last);
/// The top item that brings `index` into view: itself when above the top,
/// else the lowest from which it and the items before it fit.
KORVANE_API int FavoritesTopToShow(int index, int topItem, const std::vector<int>& itemHeights, int spacing,
                                   int viewHeight);
/// The gap of the insertion marker above or below an item.
KORVANE_API Rect FavoritesInsertGap(const Rect& itemBounds, const Rect& workArea, int spacing, bool above);

struct FavoritesHit {
  unsigned flags = 0;
  int group = -1;
  int item = -1;
};
/// The hit test at a point; `scrollers` are the active group's scroll bits.
KORVANE_API FavoritesHit FavoritesHitTest(const FavoritesFrame& f, const Point& at,
                                          const std::vector<FavoritesItemBox>& boxes, int topItem,
                                          unsigned scrollers);

}  // namespace korvane::components
