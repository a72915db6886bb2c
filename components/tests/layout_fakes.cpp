#include "components/tests/layout_fakes.h"

#include <algorithm>

namespace korvane::components::testing {

namespace {
// What the text shows once "&x" became "x" (and "&&" one "&").
std::string WithoutPrefixes(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}
}  // namespace

LSize FakeCanvas::TextExtent(const std::string& text) {
  return {static_cast<int>(text.size()) * CharWidth, LineHeight};
}

LSize FakeCanvas::MeasureText(const std::string& text, int width, int, unsigned format) {
  const std::string shown = (format & NoPrefix) ? text : WithoutPrefixes(text);
  if (!(format & WordBreak)) return TextExtent(shown);
  // Greedy wrapping at blanks; a word wider than the line stands alone.
  const int perLine = std::max(1, width / CharWidth);
  int lines = 1, column = 0, widest = 0;
  std::size_t i = 0;
  while (i < shown.size()) {
    std::size_t end = shown.find(' ', i);
    if (end == std::string::npos) end = shown.size();
    const int word = static_cast<int>(end - i);
    const int need = column == 0 ? word : column + 1 + word;
    if (column > 0 && need > perLine) {
      ++lines;
      column = word;
    } else {
      column = need;
    }
    widest = std::max(widest, column);
    i = end + 1;
  }
  return {widest * CharWidth, lines * LineHeight};
}

}  // namespace korvane::components::testing
