#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"

namespace korvane {

/// A growable, zero-based array of strings.
using TSTRINGARRAY = std::vector<std::string>;

/// The first occurrence of the pattern's bytes in the buffer, or null. A
/// negative length stands for the length up to the terminating zero byte. Null
/// when either address is null, either length comes to 0, or the pattern is
/// longer than the buffer.
KORVANE_API const void* FindBytes(const void* buffer, std::ptrdiff_t bufferLength, const void* pattern,
                                  std::ptrdiff_t patternLength);

/// Cuts text at every occurrence of delimiter into parts (emptied first).
/// Modes: 0 ignoring case and 1 case-sensitive by the user's locale, 2 exact
/// bytes, 3 ignoring case and 4 case-sensitive by the invariant locale, any
/// other mode no cut (the whole text is the one part). At most maxParts parts
/// (negative: no limit); when the limit is reached the rest of the text is
/// dropped. Adjacent delimiters give empty parts; an empty text or delimiter
/// gives the text as the one part, a maxParts of 0 no part. On an error parts
/// is left empty and the error passed on.
KORVANE_API void SplitString(std::string_view text, std::string_view delimiter, int maxParts, int mode,
                             TSTRINGARRAY& parts);

/// The strings in order with delimiter between each two; empty for no strings.
KORVANE_API std::string JoinStrings(std::span<const std::string> strings, std::string_view delimiter);

}  // namespace korvane
