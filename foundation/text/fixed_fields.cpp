#include "foundation/text/fixed_fields.h"

#include <algorithm>

#include "foundation/text/text.h"

namespace korvane {

void PadRightWith(std::string& text, int width, char fill) {
  const std::size_t wanted = width < 0 ? 0 : static_cast<std::size_t>(width);
  text.resize(Utf8Cut(text, wanted).size());
  text.append(wanted - text.size(), fill);
}

std::string MessageKindName(int kind) {
  switch (kind) {
    case 1:
      return "Warning";
    case 2:
      return "Error";
    default:
      return {};
  }
}

void StrToFixedField(std::string_view text, std::span<char> field) {
  const std::string_view kept = Utf8Cut(text, field.size());
  std::copy(kept.begin(), kept.end(), field.begin());
  std::fill(field.begin() + static_cast<std::ptrdiff_t>(kept.size()), field.end(), ' ');
}

}  // namespace korvane
