#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "components/core/alignment.h"
#include "components/core/popup_geometry.h"
#include "foundation/core/api.h"

// The status bar's parts and the texts its panels hand to them: plain
// arithmetic over the panels' widths and the alignment tabs.

namespace korvane::components {

/// The bar never shows more parts than this; panels beyond it are kept but not shown.
inline constexpr int MaxStatusParts = 128;
/// The part index that carries the simple text across the whole bar.
inline constexpr int SimpleStatusPart = 255;

/// Right edges of the parts: running sums of the widths of every shown panel
/// but the last, then -1 (to the right edge) for the last. No panels give one part of -1.
KORVANE_API std::vector<int> StatusPartEdges(const std::vector<int>& widths);

/// The part rectangles inside `client` for the edges above; -1 reaches the
/// client's right edge, less `gripWidth` (the size grip's corner).
KORVANE_API std::vector<Rect> StatusPartRects(const std::vector<int>& edges, const Rect& client, int gripWidth);

/// The text as the part receives it: one leading tab centres, two right-align.
/// With right-to-left alignment, left and right are mirrored first.
KORVANE_API std::string StatusPartText(std::string_view text, TAlignment alignment, bool rightToLeftAlignment);

/// A part's text split at its first two tabs into the left, centred and right runs.
struct StatusTextRuns {
  std::string left;
  std::string center;
  std::string right;
};
KORVANE_API StatusTextRuns SplitStatusText(std::string_view sent);

}  // namespace korvane::components
