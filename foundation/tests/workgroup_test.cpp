#include "foundation/workgroups/workgroup.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/core/exception.h"
#include "foundation/workgroups/workgroup_mask.h"

namespace korvane {
namespace {

TWORKGROUPDESCRIPTOR Scan(std::string_view text, std::string_view mask, int flags = 0, bool* ok = nullptr,
                          int* endPos = nullptr) {
  TWORKGROUPDESCRIPTOR d;
  int pos = 1;
  const bool scanned = ScanWorkgroup(text, mask, pos, d, flags);
  if (ok) *ok = scanned;
  if (endPos) *endPos = pos;
  return d;
}

TWORKGROUPDESCRIPTOR Levels(std::vector<std::pair<int, std::string>> texts) {
  TWORKGROUPDESCRIPTOR d;
  for (auto& [level, text] : texts) d.Levels[static_cast<std::size_t>(level)] = {wlPresent, text};
  return d;
}

TEST(WorkgroupMask, ScansAndFormatsNumbersAndCodesBackToTheSameText) {
  bool ok = false;
  const auto d = Scan("001-PRD-05", "lll-DDD-cc", 0, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(d.Flags, 0u);
  EXPECT_EQ(d.Levels[0], (TWORKGROUPDESCRIPTOR::Level{wlPresent, "001"}));
  EXPECT_EQ(d.Levels[1], (TWORKGROUPDESCRIPTOR::Level{wlPresent | wlCodeForm, "PRD"}));
  EXPECT_EQ(d.Levels[2], (TWORKGROUPDESCRIPTOR::Level{wlPresent, "05"}));
  EXPECT_EQ(d.Levels[3].Flags, 0u);
  EXPECT_EQ(WorkgroupFormat(d, "lll-DDD-cc", 0), "001-PRD-05");
  EXPECT_EQ(WorkgroupFormat(Levels({{0, "1"}, {1, "PRD"}, {2, "5"}}), "lll-DDD-cc", 0), "001-PRD-05");
}

TEST(WorkgroupMask, OrderRecordsFieldsInMaskOrder) {
  TWORKGROUPORDER order;
  int pos = 1;
  ASSERT_TRUE(ScanWorkgroupOrder("  Cc/l\\D-ZZ", pos, order));
  EXPECT_EQ(pos, 12);
  EXPECT_EQ(order.Count, 3);
  EXPECT_EQ(order.Levels[0], 2 | woCodeForm);  // the first letter of the run decides the form
  EXPECT_EQ(order.Levels[1], 0);
  EXPECT_EQ(order.Levels[2], 25 | woCodeForm);
  EXPECT_EQ(order.Levels[3], 0);

  const char* letters = "LDCABEFGHIJKMNOPQRSTUVWXYZ";
  for (int level = 0; level < 26; ++level) EXPECT_EQ(WorkgroupLevelOfLetter(letters[level]), level) << letters[level];
  EXPECT_EQ(WorkgroupLevelOfLetter('f'), 6);
  EXPECT_EQ(WorkgroupLevelOfLetter('-'), -1);
}

TEST(WorkgroupMask, ALevelInTwoRunsOrATrailingEscapeFailsEveryMaskRoutine) {
  for (const char* mask : {"LL-DD-LL", "ll-DD-Ll", "L-D\\"}) {
    SCOPED_TRACE(mask);
    TWORKGROUPORDER order;
    int pos = 1;
    EXPECT_FALSE(ScanWorkgroupOrder(mask, pos, order));
    std::string escaped;
    EXPECT_FALSE(EscapeWorkgroupMask(mask, 7, escaped));
    bool ok = true;
    Scan("11-22-33", mask, 0, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(WorkgroupFormat(Levels({{0, "1"}, {1, "2"}}), mask, wfKeepBeforeMissing), "");
  }
}

TEST(WorkgroupMask, EscapingTurnsLevelsBeyondTheCountIntoLiterals) {
  std::string out;
  EXPECT_TRUE(EscapeWorkgroupMask("L-D-C-A", 2, out));
  EXPECT_EQ(out, "L-D-\\C-\\A");
  EXPECT_TRUE(EscapeWorkgroupMask("  l\\L-x", 1, out));  // an escaped letter stays as it is
  EXPECT_EQ(out, "l\\L-\\x");
  EXPECT_EQ(WorkgroupFormat(Levels({{0, "7"}}), out, 0), "7L-x");
}

TEST(WorkgroupMask, WildcardsNeedTheFlag) {
  struct Case {
    const char* text;
    int flags;
    bool ok;
    std::uint32_t codeFlags, numberFlags;
    const char* formatted;
  };
  const std::uint32_t code = wlPresent | wlCodeForm, number = wlPresent;
  const Case cases[] = {
      {"???.000", swAllowWildcards, true, code | wlWildcard, number | wlWildcard, "???.000"},
      {"???.???", swAllowWildcards, true, code | wlWildcard, number | wlWildcard, "???.000"},
      {"000.000", swAllowWildcards, true, code, number | wlWildcard, "000.000"},  // "0" is a code like any other
      {"A?C.012", swAllowWildcards, true, code, number, "A?C.012"},
      {"???.012", 0, false, 0, 0, ""},
      {"ABC.0?2", 0, false, 0, 0, ""},
      {"ABC.000", 0, true, code, number, "ABC.000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    bool ok = !c.ok;
    const auto d = Scan(c.text, "DDD.lll", c.flags, &ok);
    EXPECT_EQ(ok, c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(d.Levels[1].Flags, c.codeFlags);
    EXPECT_EQ(d.Levels[0].Flags, c.numberFlags);
    EXPECT_EQ(WorkgroupFormat(d, "DDD.lll", 0), c.formatted);
  }
}

TEST(WorkgroupMask, ScanFailuresAndWhatStaysUnread) {
  struct Case {
    const char* text;
    const char* mask;
    bool ok;
    int endPos;
  };
  const Case cases[] = {
      {"12/ab", "ll/DD", true, 6},
      {"12/ab", "ll-DD", false, 0},   // literal differs
      {"12Xab", "ll\\xDD", true, 6},  // literals compare upper-cased
      {"12/a", "ll/DD", false, 0},    // text too short
      {"1a/ab", "ll/DD", false, 0},   // a letter in a number
      {"1 /ab", "ll/DD", true, 6},    // a blank in a number is typed text
      {"12/a\tb", "ll/DDD", false, 0},
      {"  12/ab-rest", " ll/DD", true, 8},  // leading blanks skipped, the rest stays unread
      {"12", "", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " by " + c.mask);
    bool ok = !c.ok;
    int pos = 0;
    Scan(c.text, c.mask, 0, &ok, &pos);
    EXPECT_EQ(ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(pos, c.endPos);
    }
  }
}

TEST(WorkgroupMask, HomeScansWhateverTheMaskAndFormatsAsHome) {
  int pos = 0;
  bool ok = false;
  const auto d = Scan("  hOmE  ", "lll-DDD", 0, &ok, &pos);
  ASSERT_TRUE(ok);
  EXPECT_EQ(pos, 9);
  EXPECT_EQ(d.Flags, wdHome);
  for (const auto& level : d.Levels) EXPECT_EQ(level.Flags, wlWildcard);
  EXPECT_EQ(WorkgroupFormat(d, "lll-DDD", 0), "Home");
  EXPECT_EQ(WorkgroupFormat(d, "LL-LL", 0), "");  // a bad mask formats nothing, even Home
  Scan("Home", "", 0, &ok);
  EXPECT_FALSE(ok);
  Scan("Homer", "DDDDD", 0, &ok, &pos);
  EXPECT_TRUE(ok);
  EXPECT_EQ(pos, 6);
}

TEST(WorkgroupMask, FormatWidthsLiteralsAndMissingLevels) {
  struct Case {
    const char* mask;
    int flags;
    std::vector<std::pair<int, std::string>> levels;
    const char* expected;
  };
  const Case cases[] = {
      {"DDD", 0, {{1, "PRODUCTION"}}, "PRO"},  // a code is cut to its field
      {"DDDD", 0, {{1, "AB"}}, "AB  "},        // and padded to it
      {"ll", 0, {{0, "12345"}}, "12345"},      // a number is shown in full
      {"lll", 0, {{0, "x7"}}, "000"},          // text that is no number shows 0
      {"lll", 0, {{0, "-5"}}, "-005"},
      {"[l-d]", 0, {{0, "1"}, {1, "2"}}, "[1-2]"},
      {"[l-d]", 0, {{0, "1"}}, ""},                      // a missing level formats nothing
      {"[l-d]", wfKeepBeforeMissing, {{0, "1"}}, "[1"},  // or what came before its literal
      {"[l-d]", wfKeepBeforeMissing, {{1, "2"}}, ""},
      {"l\\l", 0, {{0, "4"}}, "4l"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(WorkgroupFormat(Levels(c.levels), c.mask, c.flags), c.expected);
  }
}

TEST(WorkgroupUtil, TextToWorkgroupKeepsTheDefaultForEmptyZeroAndBadParts) {
  const TWorkgroupLevels fives{5, 5, 5, 5, 5, 5, 5};
  TWorkgroupLevels out{};
  TextToWorkgroup("12--x-0-7", fives, out);
  EXPECT_EQ(out, (TWorkgroupLevels{12, 5, 5, 5, 7, 5, 5}));
  TextToWorkgroup("70000-3a-+4-1-2-3-4-9", fives, out);
  EXPECT_EQ(out, (TWorkgroupLevels{5, 5, 4, 1, 2, 3, 4}));
  TextToWorkgroup("", fives, out);
  EXPECT_EQ(out, fives);
}

TEST(WorkgroupUtil, ComparisonsOverlayAndTexts) {
  const TWorkgroupLevels zeros{};
  const TWorkgroupLevels a{3, 0, 9, 0, 0, 0, 1};
  const TWorkgroupLevels b{0, 4, 9, 0, 0, 0, 2};
  EXPECT_TRUE(WorkgroupMatches(zeros, a, 7));
  EXPECT_FALSE(WorkgroupMatches(a, b, 7));
  EXPECT_TRUE(WorkgroupMatches(TWorkgroupLevels{0, 4}, b, 7));
  EXPECT_TRUE(WorkgroupsCompatible(a, b, 6));
  EXPECT_FALSE(WorkgroupsCompatible(a, b, 7));
  EXPECT_FALSE(WorkgroupsCompatible(a, b, 99));  // at most seven levels
  EXPECT_FALSE(SameWorkgroup(a, b));

  TWorkgroupLevels overlaid{};
  OverlayWorkgroup(b, a, overlaid);
  EXPECT_EQ(overlaid, (TWorkgroupLevels{3, 4, 9, 0, 0, 0, 2}));

  EXPECT_EQ(WorkgroupToText(TWorkgroupLevels{1, -1, 3}, 4), "1-65535-3-0");
  EXPECT_EQ(WorkgroupToText(a, 0), "");

  TWORKGROUP record;
  WG2TWorkgroup(a, record);
  EXPECT_EQ(record.Count, 7);
  TWorkgroupLevels back{};
  TWorkgroup2WG(record, back);
  EXPECT_EQ(back, a);

  std::vector<std::uint16_t> codes(30);
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<std::uint16_t>(i + 1);
  const TWORKGROUP encoded = EncodeWorkgroup(codes);
  EXPECT_EQ(encoded.Count, 26);
  EXPECT_EQ(encoded.Codes[25], 26);
  EXPECT_EQ(TWorkgroupToText(encoded, 40).size(), std::string("1-2-3-4-5-6-7-8-9").size() + 17 * 3);

  // Only the indexes below both counts are compared.
  TWORKGROUP shorter = encoded;
  shorter.Count = 2;
  shorter.Codes[5] = 999;
  EXPECT_TRUE(SameTWorkgroup(shorter, encoded));
  shorter.Codes[1] = 999;
  EXPECT_FALSE(SameTWorkgroup(encoded, shorter));
  shorter.Count = -4;
  EXPECT_TRUE(SameTWorkgroup(shorter, encoded));
}

TEST(WorkgroupRecords, EncodeLittleEndianAndDecodeChecked) {
  TWORKGROUP record;
  record.Count = 7;
  record.Codes[0] = 0x0102;
  record.Codes[25] = 0xFFFE;
  const auto bytes = EncodeTWorkgroupRecord(record);
  EXPECT_EQ(bytes[0], 7);
  EXPECT_EQ(bytes[4], 0x02);
  EXPECT_EQ(bytes[5], 0x01);
  EXPECT_EQ(bytes[54], 0xFE);
  EXPECT_EQ(bytes[55], 0xFF);
  EXPECT_EQ(DecodeTWorkgroupRecord(bytes), record);

  TWORKGROUPORDER order;
  order.Count = 2;
  order.Levels[0] = 1 | woCodeForm;
  order.Levels[1] = 25;
  const auto orderBytes = EncodeTWorkgroupOrderRecord(order);
  EXPECT_EQ(orderBytes[4], 0x21);
  EXPECT_EQ(orderBytes[8], 25);
  EXPECT_EQ(DecodeTWorkgroupOrderRecord(orderBytes), order);

  auto badCount = bytes;
  badCount[0] = 27;
  auto badEntry = orderBytes;
  badEntry[8] = 26;
  struct Case {
    std::vector<std::uint8_t> bytes;
    bool order;
    const char* message;
  };
  const Case cases[] = {
      {std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1), false,
       "TWORKGROUP offset 0: 56 bytes expected, found 55"},
      {std::vector<std::uint8_t>(badCount.begin(), badCount.end()), false,
       "TWORKGROUP offset 0: count 0..26 expected, found 27"},
      {std::vector<std::uint8_t>(badEntry.begin(), badEntry.end()), true,
       "TWORKGROUPORDER offset 8: level 0..25 with optional 0x20 expected, found 0x1a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      if (c.order)
        DecodeTWorkgroupOrderRecord(c.bytes);
      else
        DecodeTWorkgroupRecord(c.bytes);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // Entries beyond the count are not checked.
  badEntry[0] = 1;
  EXPECT_EQ(DecodeTWorkgroupOrderRecord(badEntry).Levels[1], 26);
}

}  // namespace
}  // namespace korvane
