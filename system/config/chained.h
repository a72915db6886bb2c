#pragma once
#include <string_view>

#include "foundation/core/exception.h"

namespace korvane::config {

// Runs body; a failure is raised again as "operation [message]".
template <typename Body>
void Chained(std::string_view operation, Body&& body) {
  try {
    body();
  } catch (...) {
    RaiseChained(operation);
  }
}

}  // namespace korvane::config
