#include "foundation/text/bit_helpers.h"

#include <atomic>
#include <bit>

namespace korvane {
namespace {

bool InLong(int bit) { return bit >= 0 && bit < 32; }

}  // namespace

bool LongBitIsSet(int bit, std::uint32_t flags) { return InLong(bit) && ((flags >> bit) & 1u) != 0; }

void SetLongBit(int bit, std::uint32_t& flags) {
  if (InLong(bit)) flags |= 1u << bit;
}

void ClearLongBit(int bit, std::uint32_t& flags) {
  if (InLong(bit)) flags &= ~(1u << bit);
}

int CountLongBits(std::uint32_t flags) { return std::popcount(flags); }

std::uint16_t WordBitMask(int bit) {
  return bit >= 0 && bit < 16 ? static_cast<std::uint16_t>(1u << bit) : std::uint16_t{0};
}

bool SetBitInWordArray(std::span<std::uint16_t> words, std::uint16_t bit) {
  const std::size_t index = bit / 16u;
  if (index >= words.size()) return false;
  words[index] = static_cast<std::uint16_t>(words[index] | (1u << (bit % 16u)));
  return true;
}

int SubClassShiftFlags(int subClass) { return subClass & 0x700; }
int SubClassCode(int subClass) { return subClass & 0xFF; }

std::int32_t AtomicAdd(std::int32_t& counter, std::int32_t n) {
  // Unsigned arithmetic so that overflow wraps instead of being undefined.
  std::atomic_ref<std::uint32_t> ref(reinterpret_cast<std::uint32_t&>(counter));
  return static_cast<std::int32_t>(ref.fetch_add(static_cast<std::uint32_t>(n)));
}

}  // namespace korvane
