#pragma once
#include <cstdarg>
#include <string>

#include "foundation/core/api.h"

namespace korvane {

/// printf-style formatting into a std::string; the compiler checks the pattern
/// against the arguments. Never throws except for out-of-memory.
KORVANE_API std::string Format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
KORVANE_API std::string FormatV(const char* pattern, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace korvane
