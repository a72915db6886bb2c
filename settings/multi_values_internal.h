#pragma once
// Shared by the source files of the bag; not part of the library's interface.
#include <string_view>

#include "settings/multi_values.h"
#include "settings/registry_errors.h"

namespace korvane {

/// A value name is any byte string without NUL: the stream ends names with one.
inline bool IsValidValueName(std::string_view name) { return name.find('\0') == std::string_view::npos; }

/// Runs one operation: the last error starts at 0, the body answers success or
/// sets its code through Fail, and any exception becomes its code.
template <typename Body>
RegBool CMultiValues::Run(Body&& body) {
  lastError_ = HDERR_SUCCESS;
  try {
    return ToRegBool(body());
  } catch (...) {
    lastError_ = CurrentExceptionCode();
    return kRegFalse;
  }
}

}  // namespace korvane
