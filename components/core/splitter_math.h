#pragma once
#include "foundation/core/api.h"

// The splitter's sizes: the largest size its control may take, the size a
// pointer position asks for, and the snap to nothing.

namespace korvane::components {

/// The side of the parent a splitter (and the control it resizes) is aligned to.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

struct SplitterMinimums {
  int MinAbove = 30;
  int MinBelow = 30;
  int MinLeft = 30;
  int MinRight = 30;
  /// The minimum of the side a control is aligned to; 0 for any other alignment.
  int Of(TAlign side) const;
  friend bool operator==(const SplitterMinimums&, const SplitterMinimums&) = default;
};

inline bool IsHorizontalSplit(TAlign side) { return side == TAlign::alLeft || side == TAlign::alRight; }

/// The largest size during a drag: the parent's client extent along the
/// split, less the opposite side's minimum, less the extents of every control
/// aligned to either side along it (splitter included), plus the resized control's own.
KORVANE_API int SplitterMaximum(TAlign side, int parentExtent, int alignedExtents, int controlExtent,
                                const SplitterMinimums& minimums);

struct SplitSize {
  int split = 0;  ///< offset of the feedback from the splitter's position
  int size = 0;   ///< the control's size for it
};
/// The size a pointer `delta` pixels from the press asks for, clamped to
/// [side minimum, maximum]; the split follows the clamp.
KORVANE_API SplitSize CalcSplitSize(TAlign side, int delta, int controlExtent, int minimum, int maximum);

/// With AutoSnap, a size at or below the side's minimum collapses to 0.
KORVANE_API int SnapSplitSize(int size, int minimum, bool autoSnap);

}  // namespace korvane::components
