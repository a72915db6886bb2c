#pragma once
#include <new>

#include "foundation/core/hresult.h"

namespace korvane::tickline {

/// Runs an operation at the library's boundary: nothing escapes it; running
/// out of memory answers E_OUTOFMEMORY and any other exception E_UNEXPECTED.
template <class F>
HRESULT Guarded(F&& operation) noexcept {
  try {
    return operation();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace korvane::tickline
