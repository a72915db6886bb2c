#include "foundation/core/heap_usage.h"

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count (its interface header is not always
// installed with the compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace korvane {

std::uint64_t HeapBytesAllocated() {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's allocator replaces the C library's: the C library's own
  // statistics know nothing of it and may not even be set up in a thread.
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

}  // namespace korvane
