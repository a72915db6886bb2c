#include "foundation/collections/str_arrays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane {
namespace {

using Parts = std::vector<std::string>;

TEST(FindBytes, AnswersTheFirstExactOccurrenceOrNull) {
  const char buffer[] = "abcabc\0xy";  // a zero byte inside, then the terminator
  const struct {
    const char* name;
    const void* buffer;
    std::ptrdiff_t bufferLength;
    const char* pattern;
    std::ptrdiff_t patternLength;
    std::ptrdiff_t expectedOffset;  // -1: null
  } cases[] = {
      {"first of two", buffer, 9, "bc", 2, 1},
      {"past the zero byte", buffer, 9, "\0x", 2, 6},
      {"at the very end", buffer, 9, "xy", 2, 7},
      {"case differs", buffer, 9, "BC", 2, -1},
      {"pattern longer than buffer", buffer, 2, "abc", 3, -1},
      {"buffer up to its zero byte", buffer, -1, "xy", 2, -1},
      {"pattern up to its zero byte", buffer, 9, "cab", -1, 2},
      {"empty zero-terminated pattern", buffer, 9, "", -1, -1},
      {"empty zero-terminated buffer", "", -1, "a", 1, -1},
      {"zero buffer length", buffer, 0, "a", 1, -1},
      {"zero pattern length", buffer, 9, "a", 0, -1},
      {"null buffer", nullptr, 9, "a", 1, -1},
      {"null pattern", buffer, 9, nullptr, 1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const void* found = FindBytes(c.buffer, c.bufferLength, c.pattern, c.patternLength);
    if (c.expectedOffset < 0) {
      EXPECT_EQ(found, nullptr);
    } else {
      EXPECT_EQ(static_cast<const char*>(found) - static_cast<const char*>(c.buffer), c.expectedOffset);
    }
  }
}

Parts Split(std::string_view text, std::string_view delimiter, int maxParts, int mode) {
  Parts parts{"left over"};
  SplitString(text, delimiter, maxParts, mode, parts);
  return parts;
}

TEST(SplitString, CutsAtEveryDelimiterUpToTheMaximum) {
  for (int mode : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(Split("a,b,c", ",", -1, mode), (Parts{"a", "b", "c"}));
    EXPECT_EQ(Split("a,b,c", ",", 3, mode), (Parts{"a", "b", "c"}));
    EXPECT_EQ(Split("a,b,c", ",", 2, mode), (Parts{"a", "b"}));
    EXPECT_EQ(Split("a,b,c", ",", 1, mode), (Parts{"a"}));
    EXPECT_EQ(Split("a,b,c", ",", 0, mode), Parts{});
    EXPECT_EQ(Split(",,a,", ",", -1, mode), (Parts{"", "", "a", ""}));
    EXPECT_EQ(Split("a<>b<>", "<>", -1, mode), (Parts{"a", "b", ""}));
    EXPECT_EQ(Split("", ",", 5, mode), (Parts{""}));
    EXPECT_EQ(Split("a,b", "", -1, mode), (Parts{"a,b"}));
    EXPECT_EQ(Split("a", "abc", -1, mode), (Parts{"a"}));
  }
  for (int mode : {5, 7, -1}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(Split("a,b,c", ",", -1, mode), (Parts{"a,b,c"}));
  }
  EXPECT_EQ(Split("a,b,c", ",", 0, 7), Parts{});
}

TEST(SplitString, ModesDecideHowTheDelimiterCompares) {
  const char* text = "xANDyandz";
  EXPECT_EQ(Split(text, "AND", -1, 0), (Parts{"x", "y", "z"}));
  EXPECT_EQ(Split(text, "AND", -1, 3), (Parts{"x", "y", "z"}));
  for (int mode : {1, 2, 4}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(Split(text, "AND", -1, mode), (Parts{"x", "yandz"}));
  }

  // Case folding reaches beyond ASCII: "été" matches "Été".
  const char* accented = "\xC3\x89t\xC3\xA9X\xC3\xA9t\xC3\xA9Y";
  EXPECT_EQ(Split(accented, "\xC3\xA9t\xC3\xA9", -1, 0), (Parts{"", "X", "Y"}));
  EXPECT_EQ(Split(accented, "\xC3\xA9t\xC3\xA9", -1, 1), (Parts{"\xC3\x89t\xC3\xA9X", "Y"}));
}

TEST(SplitString, LocaleModesStepOverWholeCharacters) {
  // The second byte of "é" is no character of its own in the locale modes.
  const char* text = "\xC3\xA9";
  EXPECT_EQ(Split(text, "\xA9", -1, 1), (Parts{"\xC3\xA9"}));
  EXPECT_EQ(Split(text, "\xA9", -1, 0), (Parts{"\xC3\xA9"}));
  EXPECT_EQ(Split(text, "\xA9", -1, 2), (Parts{"\xC3", ""}));
  // A zero byte is stepped over like any other.
  const std::string withZero("a\0,b", 4);
  EXPECT_EQ(Split(withZero, ",", -1, 1), (Parts{std::string("a\0", 2), "b"}));
}

TEST(JoinStrings, PutsTheDelimiterBetweenEachTwo) {
  const Parts abc{"a", "", "c"};
  EXPECT_EQ(JoinStrings(abc, ";"), "a;;c");
  EXPECT_EQ(JoinStrings(std::span(abc).first(1), ";"), "a");
  EXPECT_EQ(JoinStrings({}, ";"), "");
  EXPECT_EQ(JoinStrings(Parts{"", ""}, ""), "");
  EXPECT_EQ(JoinStrings(Parts{"x", "y"}, " AND "), "x AND y");

  Parts parts;
  SplitString("one||two||||three", "||", -1, 2, parts);
  EXPECT_EQ(JoinStrings(parts, "||"), "one||two||||three");
}

}  // namespace
}  // namespace korvane
