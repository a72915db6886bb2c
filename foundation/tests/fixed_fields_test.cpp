#include "foundation/text/fixed_fields.h"

#include <gtest/gtest.h>

#include <array>

namespace korvane {
namespace {

TEST(CommonHelpers, PadRightWithCutsOrFills) {
  struct Case {
    const char* text;
    int width;
    const char* expected;
  } cases[] = {
      {"ab", 4, "ab00"}, {"abcdef", 4, "abcd"}, {"abcd", 4, "abcd"}, {"", 2, "00"},
      {"ab", -1, ""},    {"a\xC3\xA9", 2, "a0"},  // never half a character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    std::string text = c.text;
    PadRightWith(text, c.width, '0');
    EXPECT_EQ(text, c.expected);
  }
}

TEST(CommonHelpers, MessageKindNames) {
  EXPECT_EQ(MessageKindName(1), "Warning");
  EXPECT_EQ(MessageKindName(2), "Error");
  EXPECT_EQ(MessageKindName(0), "");
  EXPECT_EQ(MessageKindName(3), "");
}

TEST(CommonHelpers, FixedFieldsArePaddedWithoutTerminator) {
  std::array<char, 6> field;
  field.fill('#');
  StrToFixedField("abc", field);
  EXPECT_EQ(std::string(field.data(), field.size()), "abc   ");
  StrToFixedField("abcdefgh", field);
  EXPECT_EQ(std::string(field.data(), field.size()), "abcdef");
  StrToFixedField("abcde\xC3\xA9", field);
  EXPECT_EQ(std::string(field.data(), field.size()), "abcde ");
}

}  // namespace
}  // namespace korvane
