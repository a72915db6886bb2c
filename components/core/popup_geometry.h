#pragma once
#include <cstdint>
#include <vector>

#include "foundation/core/api.h"
#include "foundation/core/exception.h"

// Where a drop-down goes, how a choice list grows round its chosen item, and
// the identifier array the workgroup lists sort. Plain arithmetic over screen
// rectangles (right and bottom exclusive).

namespace korvane::components {

KORVANE_DECLARE_EXCEPTION(EListIndexError, Exception);

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

/// Alignment bits of a popup: low byte 0 right edges aligned, 1 left edges;
/// bit 0x100 the width shrinks to the screen; bit 0x200 the height may shrink.
inline constexpr int AlignLeft = 1;
inline constexpr int AlignShrinkWidth = 0x100;
inline constexpr int AlignShrinkHeight = 0x200;

/// Slide directions of the opening animation.
enum SlideFlags : unsigned { SlideLeftToRight = 1, SlideRightToLeft = 2, SlideTopToBottom = 4, SlideBottomToTop = 8 };

struct PopupPlacement {
  Rect rect;
  bool droppedAbove = false;
  unsigned slide = 0;
};

/// The popup's rectangle for an editor rectangle, the work area of its screen,
/// the wanted size and the popup's alignment bits.
KORVANE_API PopupPlacement PositionControl(const Rect& editor, const Rect& workArea, int width, int height,
                                           int alignment);

/// The window while the user drags its sizing corner (top-right when the
/// popup lies above its editor, else bottom-right) by (dx, dy) from `start`:
/// never below the smallest size, and with `square` both sides take the
/// larger one, the opposite corner staying put.
KORVANE_API Rect TrackSizing(const Rect& start, int dx, int dy, bool topRight, int minWidth, int minHeight,
                             bool square);

struct CenteredList {
  Rect rect;             ///< rows shown, without the border
  int firstVisible = 0;  ///< top index of the list
  int rows = 1;          ///< rows that fit
};

/// Grows a one-row rectangle (where the chosen item appears) up and down
/// alternately, one item height at a time, within the work area, up to
/// maxRows rows.
KORVANE_API CenteredList CenterItem(const Rect& row, int selected, int maxRows, int itemCount, const Rect& workArea);

/// Arrow bands a choice list needs: bit 1 up, bit 2 down.
KORVANE_API int GetScrolls(int firstVisible, int itemCount, int rowsFit);

/// A growable array of 32-bit identifiers, grown 1024 at a time.
class KORVANE_API CIDArray {
 public:
  using Compare = int (*)(std::uint32_t one, std::uint32_t two, void* context);
  static constexpr int GrowthStep = 1024;

  bool Add(std::uint32_t id);
  /// Throws EListIndexError for an index outside 0..Count-1.
  std::uint32_t At(int index) const;
  int Count() const { return static_cast<int>(items_.size()); }
  int Capacity() const { return static_cast<int>(items_.capacity()); }
  void Clear() { items_.clear(); }
  /// Quicksort of the whole array; stays in range whatever compare answers.
  void Sort(Compare compare, void* context);

 private:
  std::vector<std::uint32_t> items_;
};

}  // namespace korvane::components
