#include "foundation/text/input_mask.h"

#include <gtest/gtest.h>

#include "text_form_locales.h"

namespace korvane {
namespace {

using testing::DayMonthYear;
using testing::UsEnglish;

// One letter per mask position: n none, L literal, I locale literal,
// D directive, M required, O optional, S field separator, F field.
std::string TypesOf(const CMask& mask) {
  static const char kLetters[] = "nLIDMOSF";
  std::string out;
  for (int p = 1; p <= static_cast<int>(mask.Mask().size()) + 1; ++p) out.push_back(kLetters[mask.GetCharType(p)]);
  return out;
}

TEST(CMask, ClassifiesEveryPosition) {
  struct Case {
    const char* mask;
    const char* types;
  } cases[] = {
      {"!99/99/00;1;_", "DOOIOOIMMSFSFn"},
      {"(999) 000-0000", "LOOOLLMMMLMMMMn"},
      {"\\A;", "DLLn"},          // a short mask: ";" is a literal
      {"\\\\0", "DLMn"},         // an escaped backslash does not escape the next one
      {"00\\;0;*", "MMDLMSFn"},  // an escaped ";" is no separator, the next character no field
      {"Lac#", "MOOOn"},
      {"", "n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(TypesOf(CMask(c.mask)), c.types);
  }
  EXPECT_EQ(CMask("00").GetCharType(0), mcNone);
}

TEST(CMask, ReadsTheSaveFlagAndBlank) {
  struct Case {
    const char* mask;
    bool save;
    char blank;
  } cases[] = {
      {"!99/99/00;1;_", true, '_'}, {"00;0;*", false, '*'}, {"000", true, '_'},
      {"(999)", true, '_'},         {"99;0", false, '_'},   {"99\\;0;*", true, '_'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    const CMask mask(c.mask);
    EXPECT_EQ(mask.GetSave(), c.save);
    EXPECT_EQ(mask.GetBlank(), c.blank);
  }
}

TEST(CMask, TracksCaseDirectives) {
  const CMask mask(">aa<aa<>aa!");
  struct Case {
    int position;
    TWBMASKDIRECTIVES directives;
  } cases[] = {
      {1, mdReverseDir},
      {2, mdReverseDir | mdUpperCase},
      {5, mdReverseDir | mdLowerCase},
      {9, mdReverseDir},  // "<>" switches case conversion off
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(mask.GetCurrentDirectives(c.position), c.directives);
  }
  EXPECT_EQ(CMask("99-99").GetCurrentDirectives(3), mdLiteralChar);
  EXPECT_EQ(CMask("\\>9").GetCurrentDirectives(3), 0u);  // an escaped ">" is no directive
}

TEST(CMask, MapsMaskPositionsToValueOffsets) {
  const CMask mask("!99/99;1;_");  // value "99/99": five characters
  EXPECT_EQ(mask.MaskToOffset(1), 0);
  EXPECT_EQ(mask.MaskToOffset(4), 3);
  EXPECT_EQ(mask.MaskToOffset(10), 5);
  EXPECT_EQ(mask.OffsetToMask(0), 2);
  EXPECT_EQ(mask.OffsetToMask(2), 4);
  EXPECT_EQ(mask.OffsetToMask(4), 6);
  EXPECT_EQ(mask.OffsetToMask(5), -1);
  EXPECT_EQ(mask.OffsetToMask(-1), -1);
  EXPECT_TRUE(mask.IsLiteral(2));
  EXPECT_FALSE(mask.IsLiteral(1));
  EXPECT_FALSE(mask.IsLiteral(5));
}

TEST(CMask, FormatsTextWithTheLocaleSeparators) {
  struct Case {
    const char* mask;
    const char* text;
    const char* us;
    const char* dayMonthYear;
  } cases[] = {
      {"00/00/00", "123456", "12/34/56", "12.34.56"},
      {"00/00/00", "1234", "12/34/__", "12.34.__"},
      {"90:00", "830", "83:0_", "83:0_"},
      {"!99/99", "123", "_1/23", "_1.23"},
      {"!99/99", "1234", "12/34", "12.34"},
      {"(999) 000", "12", "(12_) ___", "(12_) ___"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mask << " " << c.text);
    {
      ScopedLocale locale(UsEnglish());
      EXPECT_EQ(CMask(c.mask).FormatText(c.text, '_'), c.us);
    }
    ScopedLocale locale(DayMonthYear());
    EXPECT_EQ(CMask(c.mask).FormatText(c.text, '_'), c.dayMonthYear);
  }
}

TEST(CMask, PadsSubFieldsToTheirWidths) {
  ScopedLocale locale(UsEnglish());
  struct Case {
    const char* mask;
    const char* text;
    const char* expected;
  } cases[] = {
      {"99/99/9999", "1/2/2011", "10/20/2011"},
      {"99/99/9999", "1/2", "10/20/0000"},
      {"99/99", "123/4", "12/40"},
      {"99/99", "1 /2 ", "10/20"},
      {"!99/99", "1/2", "01/02"},
      {"!99/99", "123/4567", "23/67"},
      {"(999) 999", "(1) 2", "(100) 200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mask << " " << c.text);
    EXPECT_EQ(CMask(c.mask).PadInputLiterals(c.text, '0'), c.expected);
  }
  const CMask plain("99");
  EXPECT_EQ(plain.PadSubField("ab|c|de", 3, '*', 3, 4), "ab|c**|de");
  EXPECT_EQ(plain.PadSubField("ab|cdef|", 3, '*', 2, 7), "ab|cd|");
  EXPECT_EQ(plain.PadSubField("abc", 5, '*', 2, 99), "abc**");  // offsets clamped to the text
}

}  // namespace
}  // namespace korvane
