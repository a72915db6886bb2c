#include "components/core/status_parts.h"

#include <algorithm>

namespace korvane::components {

std::vector<int> StatusPartEdges(const std::vector<int>& widths) {
  const int shown = std::min<int>(static_cast<int>(widths.size()), MaxStatusParts);
  if (shown == 0) return {-1};
  std::vector<int> edges;
  edges.reserve(static_cast<std::size_t>(shown));
  int sum = 0;
  for (int i = 0; i + 1 < shown; ++i) {
    sum += widths[static_cast<std::size_t>(i)];
    edges.push_back(sum);
  }
  edges.push_back(-1);
  return edges;
}

std::vector<Rect> StatusPartRects(const std::vector<int>& edges, const Rect& client, int gripWidth) {
  std::vector<Rect> rects;
  rects.reserve(edges.size());
  const int rightmost = std::max(client.left, client.right - gripWidth);
  int left = client.left;
  for (int edge : edges) {
    const int right = edge < 0 ? rightmost : std::min(client.left + edge, rightmost);
    rects.push_back({left, client.top, std::max(left, right), client.bottom});
    left = std::max(left, right);
  }
  return rects;
}

std::string StatusPartText(std::string_view text, TAlignment alignment, bool rightToLeftAlignment) {
  if (rightToLeftAlignment) {
    if (alignment == TAlignment::taLeftJustify)
      alignment = TAlignment::taRightJustify;
    else if (alignment == TAlignment::taRightJustify)
      alignment = TAlignment::taLeftJustify;
  }
  switch (alignment) {
    case TAlignment::taCenter: return "\t" + std::string(text);
    case TAlignment::taRightJustify: return "\t\t" + std::string(text);
    case TAlignment::taLeftJustify: break;
  }
  return std::string(text);
}

StatusTextRuns SplitStatusText(std::string_view sent) {
  StatusTextRuns runs;
  std::string* target[] = {&runs.left, &runs.center, &runs.right};
  int run = 0;
  for (char c : sent) {
    if (c == '\t' && run < 2) {
      ++run;
      continue;
    }
    target[run]->push_back(c);
  }
  return runs;
}

}  // namespace korvane::components
