#include "foundation/collections/descriptor_table.h"

namespace korvane {

std::string FormatNotFound(std::string_view pattern, std::int32_t value) {
  const std::size_t at = pattern.find("%d");
  if (at == std::string_view::npos) return std::string(pattern);
  std::string text(pattern.substr(0, at));
  text += std::to_string(value);
  text += pattern.substr(at + 2);
  return text;
}

}  // namespace korvane
