#include "system/core/qelsys_int.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "foundation/core/variant.h"
#include "platform/security/sid.h"

namespace korvane {
namespace {

TEST(QelSysInt, SidTextFitsTheCallersBufferOrSaysWhatItNeeds) {
  const std::uint32_t administrators[] = {32, 544};
  const win::Bytes builtIn = win::MakeSid({0, 0, 0, 0, 0, 5}, administrators);
  const win::Bytes wide = win::MakeSid({0, 1, 0, 0, 0, 0xAB}, std::span<const std::uint32_t>(administrators, 1));
  struct Case {
    const win::Bytes* sid;
    std::uint32_t bufferSize;
    bool answer;
    std::string text;
    std::uint32_t size;
  } cases[] = {
      {&builtIn, 64, true, "S-1-5-32-544", 13},
      {&wide, 64, true, "S-1-0x0001000000ab-32", 22},
      {&builtIn, 51, false, "", 52},  // 2 x 12 + 28 needed
  };
  for (const Case& c : cases) {
    std::array<char, 64> buffer{};
    std::uint32_t size = c.bufferSize, error = 0;
    EXPECT_EQ(SidToText(*c.sid, buffer.data(), size, &error), c.answer) << c.text;
    EXPECT_EQ(std::string(buffer.data()), c.text);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(error, c.answer ? 0u : 122u);
  }
  std::uint32_t size = 64;
  char buffer[64];
  const std::uint8_t invalid[] = {2, 0};
  EXPECT_FALSE(SidToText(invalid, buffer, size));
}

TEST(QelSysInt, AByteArrayIsCopiedUpToTheBuffer) {
  const Variant array = Variant::FromBytes({1, 2, 3, 4});
  std::uint8_t buffer[3] = {};
  EXPECT_EQ(VariantArrayToBuffer(array, buffer, 3), 4);
  EXPECT_EQ(buffer[2], 3);
  EXPECT_EQ(VariantArrayToBuffer(array, nullptr, 0), 4);
  EXPECT_EQ(VariantArrayToBuffer(Variant::Null(), buffer, 3), 0);
}

}  // namespace
}  // namespace korvane
