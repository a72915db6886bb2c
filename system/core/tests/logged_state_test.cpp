#include "system/core/logged_state.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane {
namespace {

TEST(LoggedState, FieldsSitAtTheirOffsetsLittleEndian) {
  TLoggedState state{0x01020304, 2.5, "HOST", "alice"};
  const auto bytes = EncodeLoggedState(state);
  struct Case {
    std::size_t offset;
    std::uint8_t value;
  } cases[] = {{0, 0x04}, {3, 0x01}, {4 + 6, 0x04}, {4 + 7, 0x40},  // 2.5 is 0x4004000000000000
               {12, 'H'}, {15, 'T'}, {16, 0},   {44, 'a'}, {48, 'e'}, {49, 0}, {75, 0}};
  for (const auto& c : cases) EXPECT_EQ(bytes[c.offset], c.value) << c.offset;
  const auto back = DecodeLoggedState(bytes.data(), bytes.size());
  EXPECT_EQ(back.Count, state.Count);
  EXPECT_EQ(back.LastLogOn, state.LastLogOn);
  EXPECT_EQ(back.ComputerName, "HOST");
  EXPECT_EQ(back.AccountName, "alice");
}

TEST(LoggedState, NamesAreCutTo31AndOtherSizesReadAsZero) {
  const std::string longName(40, 'x');
  TLoggedState state{-3, 1.0, longName, longName};
  const auto bytes = EncodeLoggedState(state);
  EXPECT_EQ(bytes[12 + 31], 0);
  EXPECT_EQ(bytes[44 + 31], 0);
  const auto back = DecodeLoggedState(bytes.data(), bytes.size());
  EXPECT_EQ(back.Count, -3);
  EXPECT_EQ(back.ComputerName, longName.substr(0, 31));
  EXPECT_EQ(back.AccountName, longName.substr(0, 31));
  for (std::size_t size : {std::size_t{0}, std::size_t{75}, std::size_t{77}})
    EXPECT_EQ(DecodeLoggedState(bytes.data(), size).Count, 0) << size;
}

}  // namespace
}  // namespace korvane
