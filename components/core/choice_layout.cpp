#include "components/core/choice_layout.h"

#include <algorithm>

namespace korvane::components {

int ClampRadioColumns(int columns) { return std::clamp(columns, 1, MaxRadioColumns); }

int ClampRadioIndex(int index, int count) {
  if (count <= 0) return -1;
  return std::clamp(index, -1, count - 1);
}

std::vector<Rect> ArrangeRadioButtons(const RadioArrangement& group) {
  std::vector<Rect> rects;
  if (group.count <= 0) return rects;
  const int columns = ClampRadioColumns(group.columns);
  const int b = group.border ? 1 : 0;
  const int perColumn = (group.count + columns - 1) / columns;
  const int width = (group.width - 4 * b - 6) / columns;
  const int available = group.height - b * group.textHeight - 5;
  const int height = available / perColumn;
  const int margin = (available % perColumn) / 2 + b * (group.textHeight + 1);
  rects.reserve(static_cast<std::size_t>(group.count));
  for (int i = 0; i < group.count; ++i) {
    int x = (i / perColumn) * width + 8;
    if (group.rightToLeft) x = group.clientWidth - x - width;
    const int y = (i % perColumn) * height + margin;
    rects.push_back({x, y, x + width, y + height});
  }
  return rects;
}

int OptionTextWidth(int width, const OptionMetrics& metrics) { return width - metrics.smallIcon - metrics.frameWidth; }

int OptionEntryHeight(int captionHeight, int descriptionHeight, const OptionMetrics& metrics) {
  int height = captionHeight;
  if (descriptionHeight > 0) height += descriptionHeight + metrics.frameHeight;
  height = std::max(height, metrics.smallIcon) + 2 * metrics.edgeHeight;
  return std::min(height, MaxOptionHeight);
}

Rect OptionButtonRect(const Rect& text, TTextLayout layout, const OptionMetrics& metrics) {
  int top = text.top;
  if (layout == TTextLayout::tlCenter)
    top = text.top + text.Height() / 2 - metrics.smallIcon / 2;
  else if (layout == TTextLayout::tlBottom)
    top = text.bottom - metrics.smallIcon;
  return {text.left, top, text.left + metrics.smallIcon, top + metrics.smallIcon};
}

int OptionTopToShow(int index, int top, const std::vector<int>& heights, int clientHeight) {
  if (index < 0 || index >= static_cast<int>(heights.size())) return -1;
  int y = 0;
  for (int i = top; i < index; ++i) y += heights[static_cast<std::size_t>(i)];
  if (index >= top && y + heights[static_cast<std::size_t>(index)] <= clientHeight) return -1;
  if (index < top) return index;
  int sum = heights[static_cast<std::size_t>(index)];
  int newTop = index;
  while (sum < clientHeight && newTop - 1 > 0) {
    const int above = heights[static_cast<std::size_t>(newTop - 1)];
    if (sum + above > clientHeight) break;
    sum += above;
    --newTop;
  }
  return newTop;
}

}  // namespace korvane::components
