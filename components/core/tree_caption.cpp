#include "components/core/tree_caption.h"

#include "foundation/text/text.h"

namespace korvane::components {

Rect CaptionButtonRect(const Rect& caption, unsigned sides, TWBBorderStyle inner, TWBBorderStyle outer) {
  const int lines = (inner != TWBBorderStyle::wbbsNone ? 1 : 0) + (outer != TWBBorderStyle::wbbsNone ? 1 : 0);
  Rect r = caption;
  if (sides & wbbsLeft) r.left += lines;
  if (sides & wbbsTop) r.top += lines;
  if (sides & wbbsRight) r.right -= lines;
  if (sides & wbbsBottom) r.bottom -= lines;
  r.left += 2;
  r.right -= 2;
  const int middle = r.top + (r.bottom - r.top) / 2;
  return {r.right - CaptionButtonWidth, middle - 7, r.right, middle + 8};
}

std::string TreeTipText(const std::string& text) {
  // Count code points: a tip of 80 or more is cut to 79.
  std::size_t points = 0, cut = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (points == 79) cut = i;
    ++points;
  }
  return points >= 80 ? text.substr(0, cut) : text;
}

}  // namespace korvane::components
