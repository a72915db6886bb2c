#include "foundation/text/bit_helpers.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <thread>
#include <vector>

namespace korvane {
namespace {

TEST(BitHelpers, LongBitsStayInsideTheWord) {
  std::uint32_t flags = (1u << 3) | (1u << 20);
  ClearLongBit(3, flags);
  EXPECT_EQ(flags, 1u << 20);
  SetLongBit(31, flags);
  EXPECT_EQ(flags, (1u << 20) | 0x80000000u);
  for (int outside : {-1, 32, 1000}) {
    SCOPED_TRACE(outside);
    std::uint32_t all = 0xFFFFFFFFu, none = 0;
    SetLongBit(outside, none);
    ClearLongBit(outside, all);
    EXPECT_EQ(none, 0u);
    EXPECT_EQ(all, 0xFFFFFFFFu);
    EXPECT_FALSE(LongBitIsSet(outside, 0xFFFFFFFFu));
  }
  EXPECT_TRUE(LongBitIsSet(31, 0x80000000u));
  EXPECT_EQ(CountLongBits(0xF0F0u), 8);
  EXPECT_EQ(CountLongBits(0xFFFFFFFFu), 32);
}

TEST(BitHelpers, WordMasksAndArraysCheckTheirBounds) {
  EXPECT_EQ(WordBitMask(0), 0x0001);
  EXPECT_EQ(WordBitMask(15), 0x8000);
  EXPECT_EQ(WordBitMask(16), 0);
  EXPECT_EQ(WordBitMask(-1), 0);

  std::array<std::uint16_t, 2> words{};
  EXPECT_TRUE(SetBitInWordArray(words, 17));
  EXPECT_EQ(words, (std::array<std::uint16_t, 2>{0, 0x0002}));
  EXPECT_TRUE(SetBitInWordArray(words, 15));
  EXPECT_EQ(words[0], 0x8000);
  EXPECT_FALSE(SetBitInWordArray(words, 32));
  EXPECT_FALSE(SetBitInWordArray(words, 65535));
  EXPECT_EQ(words, (std::array<std::uint16_t, 2>{0x8000, 0x0002}));
  EXPECT_FALSE(SetBitInWordArray({}, 0));
}

TEST(BitHelpers, SubClassWordParts) {
  EXPECT_EQ(SubClassShiftFlags(0x0305), 0x0300);
  EXPECT_EQ(SubClassShiftFlags(0x0805), 0);
  EXPECT_EQ(SubClassCode(0x0305), 5);
}

TEST(BitHelpers, AtomicAddCountsEveryCall) {
  std::int32_t counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&counter] {
      for (int i = 0; i < 1000; ++i) AtomicAdd(counter, 1);
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter, 8000);
  EXPECT_EQ(AtomicAdd(counter, -8000), 8000);
  counter = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(AtomicAdd(counter, 1), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(counter, std::numeric_limits<std::int32_t>::min());
}

}  // namespace
}  // namespace korvane
