#pragma once
// The table of compiled-in resources, written by embed_resources.cmake.
#include <cstddef>

namespace korvane::detail {

struct LibraryResourceRecord {
  const char* Type;
  const char* Name;
  const unsigned char* Data;
  std::size_t Size;
};

extern const LibraryResourceRecord kLibraryResources[];
extern const std::size_t kLibraryResourceCount;

}  // namespace korvane::detail
