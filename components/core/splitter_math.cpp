#include "components/core/splitter_math.h"

namespace korvane::components {

int SplitterMinimums::Of(TAlign side) const {
  switch (side) {
    case TAlign::alTop: return MinAbove;
    case TAlign::alBottom: return MinBelow;
    case TAlign::alLeft: return MinLeft;
    case TAlign::alRight: return MinRight;
    default: return 0;
  }
}

int SplitterMaximum(TAlign side, int parentExtent, int alignedExtents, int controlExtent,
                    const SplitterMinimums& minimums) {
  int opposite = 0;
  switch (side) {
    case TAlign::alLeft: opposite = minimums.MinRight; break;
    case TAlign::alRight: opposite = minimums.MinLeft; break;
    case TAlign::alTop: opposite = minimums.MinBelow; break;
    default: opposite = minimums.MinAbove; break;
  }
  return parentExtent - opposite - alignedExtents + controlExtent;
}

SplitSize CalcSplitSize(TAlign side, int delta, int controlExtent, int minimum, int maximum) {
  int raw = 0;
  switch (side) {
    case TAlign::alTop:
    case TAlign::alLeft: raw = controlExtent + delta; break;
    case TAlign::alBottom:
    case TAlign::alRight: raw = controlExtent - delta; break;
    default: break;
  }
  SplitSize result{delta, raw};
  if (raw < minimum)
    result.size = minimum;
  else if (raw > maximum)
    result.size = maximum;
  if (result.size != raw) {
    const bool far = side == TAlign::alBottom || side == TAlign::alRight;
    result.split += far ? raw - result.size : result.size - raw;
  }
  return result;
}

int SnapSplitSize(int size, int minimum, bool autoSnap) { return autoSnap && size <= minimum ? 0 : size; }

}  // namespace korvane::components
