#pragma once
// How the library's Boolean exports answer: never an error, false and a null
// out argument on any failure.
#include <memory>
#include <utility>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"

namespace korvane::exports_detail {

/// Clears out, then sets it to what make answers; on any error traces
/// "<export> [<message>]" and answers false with out null.
template <typename T, typename Make>
bool AnswerObject(const char* exportName, std::shared_ptr<T>& out, Make&& make) noexcept {
  out.reset();
  try {
    out = std::forward<Make>(make)();
    return true;
  } catch (...) {
    out.reset();
    try {
      DebugOut(Format("%s [%s]", exportName, CurrentExceptionMessage().c_str()));
    } catch (...) {
      // Tracing must not turn a false answer into an escaping error.
    }
    return false;
  }
}

}  // namespace korvane::exports_detail
