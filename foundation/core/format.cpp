#include "foundation/core/format.h"

#include <cstdio>

namespace korvane {

std::string FormatV(const char* pattern, va_list args) {
  char stackBuffer[256];
  va_list copy;
  va_copy(copy, args);
  const int needed = std::vsnprintf(stackBuffer, sizeof stackBuffer, pattern, copy);
  va_end(copy);
  if (needed < 0) return std::string();
  if (static_cast<size_t>(needed) < sizeof stackBuffer) return std::string(stackBuffer, static_cast<size_t>(needed));
  std::string result(static_cast<size_t>(needed), '\0');
  std::vsnprintf(result.data(), result.size() + 1, pattern, args);
  return result;
}

std::string Format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  std::string result = FormatV(pattern, args);
  va_end(args);
  return result;
}

}  // namespace korvane
