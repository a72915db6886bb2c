#pragma once
// The process's heap use, for the life-cycle traces of long-lived objects.
#include <cstdint>

#include "foundation/core/api.h"

namespace korvane {

/// Bytes the process's allocator has handed out and not taken back.
KORVANE_API std::uint64_t HeapBytesAllocated();

}  // namespace korvane
