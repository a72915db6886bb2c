#include "foundation/text/boolean_text.h"

#include "foundation/text/text.h"

namespace korvane {

bool TextToBoolean(std::string_view text) {
  for (const char* word : {"TRUE", "1", "CHECKED", "YES", "ON"})
    if (AsciiSameText(text, word)) return true;
  return false;
}

std::string BooleanToText(bool value) { return value ? "true" : "false"; }

}  // namespace korvane
