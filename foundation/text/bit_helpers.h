#pragma once
#include <cstdint>
#include <span>

#include "foundation/core/api.h"

namespace korvane {

// Flag words. Bit numbers count from 0, the lowest bit; a bit number outside
// the word reads as clear and changes nothing.

KORVANE_API bool LongBitIsSet(int bit, std::uint32_t flags);
KORVANE_API void SetLongBit(int bit, std::uint32_t& flags);
KORVANE_API void ClearLongBit(int bit, std::uint32_t& flags);
KORVANE_API int CountLongBits(std::uint32_t flags);

/// The word with only bit n (0..15) set; 0 for any other n.
KORVANE_API std::uint16_t WordBitMask(int bit);
/// Sets bit n mod 16 of word n div 16. False, changing nothing, when the array
/// has no such word.
KORVANE_API bool SetBitInWordArray(std::span<std::uint16_t> words, std::uint16_t bit);

/// Bits 8..10 of a transaction sub-class word (256 start of shift, 512 end of
/// shift, 1024 position) and its low byte, the sub-class code.
KORVANE_API int SubClassShiftFlags(int subClass);
KORVANE_API int SubClassCode(int subClass);

/// Adds n to a counter shared between threads in one atomic step (wrapping on
/// overflow) and answers the value before the addition.
KORVANE_API std::int32_t AtomicAdd(std::int32_t& counter, std::int32_t n);

}  // namespace korvane
