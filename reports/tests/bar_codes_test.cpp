#include "reports/bar_codes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "reports/rpt_file.h"
#include "reports/tests/report_test_support.h"

namespace korvane {
namespace {

using testing::ReportBuilder;
using testing::Shell;

TEST(BarCodes, ElementStringsOfEverySymbology) {
  struct Case {
    int symbology;
    const char* text;
    const char* elements;
  } cases[] = {
      {0, "12", "5050" "5150606051" "5161505060" "605"},  // 0123: leading 0 and check digit 3
      {1, "AB1", "515060605I605051506I506051506I605150506I606050515I515060605"},
      {2, "A1", "605351" "505262" "517160" "535061" "6270506"},
      {3, "Ab", "605153" "505262" "515360" "505163" "6270506"},
      {4, "1234", "6051715061715250625151806270506"},
      {5, "12", "50A0A0A05050A0A050A0505"},
      {6, "12", "5061515I5050615I5051506I5151506"},
      {7, "1234567", "5051615151608050526050505170505352517150505"},
      {8, "123456789012", "50515160805170506253505152505050515270517150616060615152505"},
      {9, "12345678901", "50516151516080505260625050805050525151527051715061606061505"},
      {10, "A1", "605351" "805070" "505262" "517160" "516071" "6270506"},  // FNC1 weighs 1
      {11, "Ab", "6051538050705052625153607062506270506"},
      {12, "12", "6051718050705061717150616270506"},
      {13, "A", "515060605I605051506I605051506I515060605"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.symbology);
    std::string elements;
    ASSERT_TRUE(BarCodeElements(c.symbology, 0, c.text, elements));
    EXPECT_EQ(elements, c.elements);
  }
}

TEST(BarCodes, CheckCharactersAndPadding) {
  std::string e;
  // Interleaved 2 of 5 of "7" is the pair 7 and 9: bars of 7 are NNNWW, spaces of 9 NWNWN.
  ASSERT_TRUE(BarCodeElements(0, 0, "7", e));
  EXPECT_EQ(e, "5050" "5051506160" "605");
  // Two digits gain a leading zero and a check digit: two pairs of elements.
  ASSERT_TRUE(BarCodeElements(0, 0, "12", e));
  EXPECT_EQ(e.size(), 4u + 2 * 10 + 3);
  // Code 128 B without check: start, data, then the stop right after the data.
  ASSERT_TRUE(BarCodeElements(3, kBarCodeNoCheck, "Ab", e));
  EXPECT_EQ(e, "605153" "505262" "515360" "6270506");
  // EAN-13 with the check digit in the text takes it as it is.
  std::string computed, given;
  ASSERT_TRUE(BarCodeElements(8, 0, "400638133393", computed));
  ASSERT_TRUE(BarCodeElements(8, kBarCodeNoCheck, "4006381333931", given));
  EXPECT_EQ(computed, given);
}

TEST(BarCodes, CharactersOutsideTheAlphabetAndBadFlagsFail) {
  struct Case {
    const char* name;
    int symbology, flags;
    std::string text;
  } cases[] = {
      {"letter in Interleaved 2 of 5", 0, 0, "12a4"},
      {"lower case in Code 39", 1, 0, "abc"},
      {"Code 39 asterisk", 1, 0, "A*B"},
      {"lower case in Code 128 A", 2, 0, "a"},
      {"byte above 127 in Code 128 B", 3, 0, "\xC3\xA9"},
      {"letter in Code 128 C", 4, 0, "12x4"},
      {"letter in Codabar", 6, 0, "1A2"},
      {"letter in EAN-8", 7, 0, "12345x7"},
      {"letter in EAN-13", 8, 0, "12345678901x"},
      {"letter in UPC-A", 9, kBarCodeNoCheck, "1234567890x2"},
      {"symbology 14", 14, 0, "1"},
      {"symbology -1", -1, 0, "1"},
      {"text beyond the bound", 1, 0, std::string(kMaxBarCodeText + 1, 'A')},
      {"placement $300", 1, 0x300, "A"},
      {"vertical placement $3000", 1, 0x3000, "A"},
      {"orientation $20", 1, 0x20, "A"},
      {"direction 2", 1, 0x2, "A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TRect> rects{{1, 2, 3, 4}};
    TBarCodeParams p;
    p.Symbology = c.symbology;
    p.Flags = c.flags;
    EXPECT_FALSE(GetBarCodeRects({0, 0, 6000, 3000}, p, c.text, rects));
  }
  std::string e;
  ASSERT_TRUE(BarCodeElements(1, 0, std::string(kMaxBarCodeText, 'A'), e));
  ASSERT_TRUE(BarCodeElements(5, 0, "12-345", e));  // POSTNET skips what is not a digit
  EXPECT_EQ(e.size(), 1 + 5 * 5 * 2 + 2u);
}

TEST(BarCodes, QuietZonesAndPlacement) {
  // Code 39 of "A" without check: 3 characters of 9 elements (3 wide) and 2 gaps.
  const std::int64_t narrow = 130, wide = 260;
  const std::int64_t symbol = 3 * (6 * narrow + 3 * wide) + 2 * narrow;
  struct Case {
    int narrowWidth;
    std::int64_t quiet;
  } cases[] = {{130, 1300}, {50, 1000}};
  for (const auto& c : cases) {
    TBarCodeParams p;
    p.Symbology = 1;
    p.Flags = kBarCodeNoCheck | 0x100 | 0x1000;  // left, top
    p.NarrowWidth = c.narrowWidth;
    p.HorzRes = p.VertRes = 10000;  // device units of 1/10000 inch
    std::vector<TRect> rects;
    ASSERT_TRUE(GetBarCodeRects({0, 0, 100000, 100000}, p, "A", rects));
    const std::int64_t length = c.narrowWidth == 130 ? symbol : symbol * 50 / 130;
    EXPECT_EQ(rects[0].Width(), length + 2 * c.quiet);
    EXPECT_EQ(rects[1].Left, c.quiet);  // the first bar after the quiet zone
    EXPECT_EQ(rects[0].Height(), 2500);
  }
  // Right and bottom placement; a vertical symbol turns its width and height.
  TBarCodeParams p;
  p.Symbology = 1;
  p.Flags = 0x200 | 0x2000;
  std::vector<TRect> rects;
  ASSERT_TRUE(GetBarCodeRects({0, 0, 6000, 6000}, p, "AB", rects));
  EXPECT_EQ(rects[0].Right, 6000);
  EXPECT_EQ(rects[0].Bottom, 6000);
  std::vector<TRect> turned;
  p.Flags = 0x10 | 0x100 | 0x1000;
  ASSERT_TRUE(GetBarCodeRects({0, 0, 6000, 6000}, p, "AB", turned));
  EXPECT_EQ(turned[0].Width(), rects[0].Height());
  EXPECT_EQ(turned[0].Height(), rects[0].Width());
  EXPECT_EQ(turned.size(), rects.size());
}

TEST(BarCodes, PostnetShortBarsTurnWithTheSymbol) {
  // "1" is short, short, short, tall, tall: the first short bar lies after the frame bar.
  struct Case {
    const char* name;
    int flags;
    int side;  // 0 bottom, 1 top, 2 left, 3 right: where the short bar touches the box
  } cases[] = {{"forward", 0x100 | 0x1000, 0}, {"backward", 0x1 | 0x100 | 0x1000, 1},
               {"vertical forward", 0x10 | 0x100 | 0x1000, 2}, {"vertical backward", 0x11 | 0x100 | 0x1000, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TBarCodeParams p;
    p.Symbology = 5;
    p.Flags = c.flags;
    p.NarrowWidth = 200;
    std::vector<TRect> r;
    ASSERT_TRUE(GetBarCodeRects({0, 0, 6000, 6000}, p, "1", r));
    const TRect& box = r[0];
    const TRect& frame = r[1];
    const TRect& shortBar = r[2];
    const bool vertical = c.side >= 2;
    EXPECT_NEAR(vertical ? shortBar.Width() : shortBar.Height(), (vertical ? frame.Width() : frame.Height()) * 2 / 5, 1);
    const int touching[] = {shortBar.Bottom == box.Bottom, shortBar.Top == box.Top, shortBar.Left == box.Left,
                            shortBar.Right == box.Right};
    EXPECT_TRUE(touching[c.side]);
  }
}

TEST(BarCodes, BearerBarsLieAgainstBothEndsOfTheBars) {
  TBarCodeParams p;
  p.Symbology = 13;
  p.Flags = 0x100 | 0x1000;
  p.NarrowWidth = 100;
  p.HorzRes = p.VertRes = 10000;
  std::vector<TRect> r;
  ASSERT_TRUE(GetBarCodeRects({0, 0, 100000, 100000}, p, "A", r));
  const TRect& bar = r[1];
  const TRect& top = r[r.size() - 2];
  const TRect& bottom = r.back();
  EXPECT_EQ(r[0].Height(), 2500 + 200);
  EXPECT_EQ(top.Bottom, bar.Top);
  EXPECT_EQ(bottom.Top, bar.Bottom);
  EXPECT_EQ(top.Height(), 100);
  EXPECT_EQ(top.Left, 1000);  // the quiet zone stays clear
  EXPECT_EQ(top.Right, r[0].Right - 1000);
}

// Symbols drawn into a PDF, rendered and read back by zbarimg.
TEST(BarCodes, DrawnSymbolsDecodeToTheirTexts) {
  struct Case {
    int symbology;
    std::string text;
    std::string decoded;
  } cases[] = {
      {1, "KORVANE-42", "CODE-39:KORVANE-42J"},  // the reader keeps the check character J
      {3, "Korvane 7", "CODE-128:Korvane 7"},
      {4, "12345678", "CODE-128:12345678"},
      {0, "1234567", "I2/5:12345670"},
      {7, "5512345", "EAN-8:55123457"},
      {8, "400638133393", "EAN-13:4006381333931"},
      {9, "03600029145", "UPC-A:036000291452"},
      {6, "31117013206375", "Codabar:A31117013206375B"},
  };
  ReportBuilder r;
  for (const auto& c : cases) {
    TBarCodeInfo info;
    info.Symbology = c.symbology;
    info.NarrowWidth = 150;
    info.Ratio = c.symbology == 1 || c.symbology == 0 || c.symbology == 6 ? 2500 : 2000;
    r.printer.AddBarCodeCell(0, 2, c.text, 0, 0.1, 7.0, 2.0, 0, 0, 0, info, 0xFFFFFF, 0);
  }
  RptFile::CReport report(r.Save("barcodes.z85"));
  const std::string pdf = (std::filesystem::current_path() / "barcodes.pdf").string();
  ASSERT_TRUE(report.Export(pdf, 1, nullptr));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].decoded);
    const std::string page = std::to_string(i + 1);
    Shell("pdftoppm -r 200 -gray -f " + page + " -l " + page + " -singlefile " + pdf + " barcode");
    const std::string symbol = Shell("zbarimg -q -Sdisable -Sean8.enable -Sean13.enable -Supca.enable "
                                     "-Si25.enable -Si25.min=4 -Scode39.enable -Scode128.enable -Scodabar.enable "
                                     "-Scodabar.min=4 --nodbus barcode.pgm 2>&1");
    EXPECT_EQ(symbol, cases[i].decoded + "\n");
  }
}

}  // namespace
}  // namespace korvane
