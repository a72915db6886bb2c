#pragma once
#include "components/core/popup_geometry.h"
#include "components/core/tree_nodes.h"
#include "foundation/core/api.h"

// Where the tree's caption bar puts its push button: at the right end, inside
// the bar's edge lines on the sides that have them.

namespace korvane::components {

inline constexpr int CaptionButtonWidth = 16;
inline constexpr int CaptionButtonHeight = 15;

KORVANE_API Rect CaptionButtonRect(const Rect& caption, unsigned sides, TWBBorderStyle inner, TWBBorderStyle outer);

/// Cuts a tooltip text of 80 characters or more to its first 79 (characters, not bytes).
KORVANE_API std::string TreeTipText(const std::string& text);

}  // namespace korvane::components
