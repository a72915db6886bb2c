#include "reports/rpt_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include "foundation/core/trace.h"
#include "reports/le_bytes.h"
#include "reports/report_canvas.h"
#include "reports/tests/report_test_support.h"

namespace korvane {
namespace {

using RptFile::CPages;
using RptFile::CReport;
using RptFile::TSection;
using testing::ReadBytes;
using testing::ReportBuilder;
using testing::WriteBytes;

std::string OpenError(const std::string& path) {
  try {
    CReport report(path);
  } catch (const EReport& e) {
    return e.Message();
  }
  return "opened";
}

std::string Path(const std::string& name) { return (std::filesystem::current_path() / name).string(); }

TEST(RptFileOpen, RejectsWhatIsNoReportFile) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::string error;
  } cases[] = {
      {{'R', 'P', '8', '5', 0, 0, 0, 0}, "File is too small to be a report file."},
      {{}, "File is too small to be a report file."},
      {{'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0}, "File is not a report file."},
      {{'R', 'P', '8', '5', 200, 0, 0, 0, 'a', 0}, "Unknown version"},     // properties beyond the file
      {{'R', 'P', '8', '5', 2, 0, 0, 0, 'a', 'b'}, "Unknown version"},     // a property without its NUL
  };
  for (const auto& c : cases) {
    WriteBytes(Path("bad.z85"), c.bytes);
    EXPECT_EQ(OpenError(Path("bad.z85")), c.error);
  }
  EXPECT_EQ(OpenError(Path("no-such-file.z85")), "CreateFile");
}

// A report whose "Version" property is changed in place ("2" to another
// digit); without its "COMP" block the file is what a reader that knows only
// versions 0 and 1 sees.
std::string WithVersion(char version, bool keepCompressed, const std::string& name) {
  ReportBuilder r;
  r.Cell(1, "current content");
  auto bytes = ReadBytes(r.Save(name));
  const std::string key = std::string("Version") + '\0' + '2';
  auto at = std::search(bytes.begin(), bytes.end(), key.begin(), key.end());
  *(at + key.size() - 1) = static_cast<std::uint8_t>(version);
  if (!keepCompressed) {
    const auto comp = std::search(bytes.begin(), bytes.end(), "COMP", "COMP" + 4);
    bytes.erase(comp, comp + 8 + le::U32(bytes, comp - bytes.begin() + 4));
  }
  WriteBytes(Path(name), bytes);
  return Path(name);
}

TEST(RptFileOpen, NewerVersionsAndOlderReadersShowTheStandByContent) {
  const std::string standBy = "This report must be viewed with a newer version of the Tervash Report Viewer";
  struct Case {
    const char* name;
    char version;
    bool keepCompressed;
    std::string body;
    int readAs;
  } cases[] = {{"current", '2', true, "current content", 2},
               {"newer writer", '3', true, standBy, 0},
               {"reader of version 1", '1', false, standBy, 1},
               {"reader of version 0", '0', false, standBy, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CReport report(WithVersion(c.version, c.keepCompressed, "version.z85"));
    EXPECT_EQ(report.Version(), c.readAs);
    const auto& body = report.Entries(TSection::Body);
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(report.Strings()[body[0].Data], c.body);
    EXPECT_EQ(report.Fonts().back().Face, "Arial");
    CPages pages;
    ASSERT_TRUE(report.Paginate(TPageSetup::LetterPortrait(), pages));
    EXPECT_EQ(pages.Count(), 1);
  }
}

TEST(RptFileOpen, DeleteOnCloseRemovesTheNameAndKeepsTheContent) {
  ReportBuilder r;
  r.Cell(1, "kept");
  const std::string path = r.Save("delete-on-close.z85");
  CReport report(path, RptFile::kDeleteOnClose);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(report.Strings()[0], "kept");
}

TEST(RptFileExport, KindZeroOfACompressedFileWritesTheDecompressedImage) {
  ReportBuilder r;
  r.Cell(1, "text");
  CReport report(r.Save("kind0.z85"));
  ASSERT_TRUE(report.Export(Path("kind0.raw"), 0, nullptr));
  const auto raw = ReadBytes(Path("kind0.raw"));
  const std::vector<std::uint8_t> image(report.Image().begin(), report.Image().end());
  EXPECT_EQ(raw, image);
  // RP85, then the inflated blocks: no "COMP", and readable again as it is.
  EXPECT_EQ(std::search(raw.begin(), raw.end(), "COMP", "COMP" + 4), raw.end());
  EXPECT_NE(std::search(raw.begin(), raw.end(), "PIXS", "PIXS" + 4), raw.end());
  CReport again(Path("kind0.raw"));
  EXPECT_EQ(again.Strings()[0], "text");
  EXPECT_FALSE(report.Export(Path("kind7.out"), 7, nullptr));
  EXPECT_FALSE(std::filesystem::exists(Path("kind7.out")));
}

// ---- Hostile files ----------------------------------------------------------

// The uncompressed image of a small valid report with every kind of block.
std::vector<std::uint8_t> ValidImage() {
  ReportBuilder r;
  r.printer.AddProperty("User", "u");
  r.Cell(1, "head");
  r.printer.EndHeaderSection();
  r.Cell(1, "a");
  r.Cell(0, "b");
  const std::vector<std::uint8_t> picture{1, 2, 3, 4};
  r.printer.AddPictureCell(0, 1, std::span<const std::uint8_t>(picture), 0, 0, 1, 0.5, 0, 0, 0, {}, 0xFFFFFF, 0);
  CReport report(r.Save("valid.z85"));
  return {report.Image().begin(), report.Image().end()};
}

std::size_t BlockAt(const std::vector<std::uint8_t>& image, const char* tag) {
  for (std::size_t at = 0; at + 8 <= image.size(); at += 8 + le::U32(image, at + 4)) {
    if (std::memcmp(image.data() + at, tag, 4) == 0) return at;
  }
  ADD_FAILURE() << tag;
  return 0;
}

void Put32(std::vector<std::uint8_t>& image, std::size_t at, std::uint32_t v) { le::Put32(image, at, v); }

TEST(RptFileOpen, HostileFilesRaiseEReportNamingTheFault) {
  using Mutation = std::function<void(std::vector<std::uint8_t>&)>;
  auto field = [](const char* tag, std::size_t offset, std::uint32_t value) -> Mutation {
    return [=](std::vector<std::uint8_t>& image) { Put32(image, BlockAt(image, tag) + 8 + offset, value); };
  };
  struct Case {
    const char* name;
    Mutation mutate;
    const char* message;  // part of the message
  } cases[] = {
      {"block length beyond the file", [](auto& i) { Put32(i, BlockAt(i, "CLTB") + 4, 0x7FFFFFF0); },
       "expected a length of at most"},
      {"body count", field("BODY", 0, 1000), "BODY at offset"},
      {"entry cell index", field("BODY", 4, 0x00000099), "expected a cell index below"},
      {"entry type", field("BODY", 4, 0x70000000), "expected an entry type from 0 to 5"},
      {"entry middle bits", field("BODY", 4, 0x00100000), "expected zero bits 20 to 27"},
      {"string index", field("BODY", 8, 50), "expected a string index below"},
      {"negative string index", field("BODY", 8, 0xFFFFFFF0), "expected a string index below"},
      {"picture number", field("BODY", 4 + 2 * 8 + 4, 2), "expected a picture number up to 1"},
      {"string count", field("STTB", 0, 0x10000000), "STTB at offset"},
      {"string without its NUL", [](auto& i) { i[BlockAt(i, "CLTB") - 1] = 'x'; }, "expected a NUL-terminated string"},
      {"font count", field("FONT", 0, 40), "FONT at offset"},
      {"face index", field("FONT", 4 + 6, 77), "expected a face index below"},
      {"cell count", field("CLTB", 0, 1000), "CLTB at offset"},
      {"picture count", field("PIXS", 0, 5), "PIXS at offset"},
      {"picture offset beyond the block", field("PIXS", 8, 999), "expected an offset from"},
      {"picture offsets going back", field("PIXS", 8, 4), "expected an offset from"},
      {"short layout", [](auto& i) { Put32(i, BlockAt(i, "LAYT") + 4, 8); }, "expected a length of at most"},
      {"truncated block header", [](auto& i) { i.resize(i.size() - 5); }, "Block header"},
  };
  const auto valid = ValidImage();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = valid;
    c.mutate(image);
    WriteBytes(Path("hostile.z85"), image);
    const std::string error = OpenError(Path("hostile.z85"));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(RptFileOpen, CompressedSizesThatLieFailAsCreateCompressedReport) {
  ReportBuilder r;
  r.Cell(1, "compressed");
  const auto file = ReadBytes(r.Save("comp.z85"));
  const std::size_t comp = BlockAt(file, "COMP");
  const std::uint32_t size = le::U32(file, comp + 8);
  struct Case {
    const char* name;
    std::uint32_t declared;
  } cases[] = {{"too large", size + 1}, {"too small", size - 1}, {"beyond the cap", RptFile::kMaxUncompressedSize + 1},
               {"zero", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = file;
    Put32(bytes, comp + 8, c.declared);
    WriteBytes(Path("comp-bad.z85"), bytes);
    EXPECT_EQ(OpenError(Path("comp-bad.z85")).rfind("CreateCompressedReport", 0), 0u);
  }
  auto corrupt = file;
  corrupt[comp + 20] ^= 0xFF;
  WriteBytes(Path("comp-bad.z85"), corrupt);
  EXPECT_EQ(OpenError(Path("comp-bad.z85")).rfind("CreateCompressedReport", 0), 0u);
}

TEST(RptFileOpen, SubsectionsNestToABoundedDepth) {
  auto build = [](int depth, bool close) {
    ReportBuilder r;
    r.Cell(1, "holder");
    for (int i = 0; i < depth; ++i) r.Cell(kMarkSubStart, "");
    r.Cell(1, "inner", 0, 0.5);
    if (close) {
      for (int i = 0; i < depth; ++i) r.Cell(kMarkSubEnd, "");
    }
    return r.Save("nested.z85");
  };
  EXPECT_NE(OpenError(build(RptFile::kMaxSubsectionDepth + 1, true)).find("expected a nesting depth of at most 16"),
            std::string::npos);
  // The deepest allowed nesting opens; an unmatched start ends with its section.
  for (bool close : {true, false}) {
    CReport report(build(RptFile::kMaxSubsectionDepth, close));
    CPages pages;
    ASSERT_TRUE(report.Paginate(TPageSetup::LetterPortrait(), pages));
    EXPECT_EQ(pages.Count(), 1);
    EXPECT_EQ(pages.Heights[0], 300);  // the inner half inch row
  }
}

// ---- Pagination ---------------------------------------------------------------

// Rows of one inch (600 device units) on a letter page whose body is 6000 high.
struct PageCase {
  const char* name;
  std::vector<std::pair<int, double>> rows;  // mark, height in inches
  std::vector<int> ends;                     // last entry of each page
};

void ExpectPages(const PageCase& c) {
  SCOPED_TRACE(c.name);
  ReportBuilder r;
  for (const auto& [mark, height] : c.rows) r.Cell(mark, "row", 1.0, height);
  CReport report(r.Save("pages.z85"));
  CPages pages;
  ASSERT_TRUE(report.Paginate(TPageSetup::LetterPortrait(), pages));
  EXPECT_EQ(pages.Setup.Body.Height(), 6000);
  std::vector<int> ends(pages.Ends.begin() + 1, pages.Ends.end());
  EXPECT_EQ(ends, c.ends);
}

TEST(RptFilePaginate, BreaksPagesWhereRowsAndMarksSay) {
  constexpr int K = kMarkRow | kMarkKeepWithPrevious;
  const PageCase cases[] = {
      {"forced break with room left", {{1, 1}, {1, 1}, {2, 1}, {1, 1}}, {1, 3}},
      {"a row reaching the bottom moves on", {{1, 5}, {1, 5}}, {0, 1}},
      {"keep-together table moves whole",
       {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {K, 1}, {K, 1}, {K, 1}},
       {6, 10}},
      {"table taller than a page splits before the row that does not fit",
       {{1, 1}, {1, 1}, {K, 1}, {K, 1}, {K, 1}, {K, 1}, {K, 1}, {K, 1}, {K, 1}, {K, 1}, {K, 1}, {K, 1}, {K, 1}},
       {0, 9, 12}},
      {"oversized first row stays alone", {{1, 12}, {1, 1}}, {0, 1}},
      {"oversized row after a forced break leaves no empty page", {{1, 1}, {2, 12}, {1, 1}}, {0, 1, 2}},
      {"row exactly as high as the body", {{1, 1}, {2, 10}, {2, 1}}, {0, 1, 2}},
      {"empty body", {}, {-1}},
  };
  for (const auto& c : cases) ExpectPages(c);
}

TEST(RptFilePaginate, ARowHoldingASubsectionTakesItsHeight) {
  struct Case {
    float topInset, bottomInset;
    int sides;
    int height;
  } cases[] = {
      {0, 0, 0, 1800},        // three inner rows of one inch
      {0.25f, 0.25f, 0, 2700},  // grown by the insets' fractions
      {0, 0, 3, 1800 + 2 * 4},  // plus the top and bottom border lines (1/144 inch at width class 1)
  };
  for (const auto& c : cases) {
    ReportBuilder r;
    TTextFormat f = testing::Text();
    f.TopInset = c.topInset;
    f.BottomInset = c.bottomInset;
    r.printer.AddTextCell(0, 1, "holder", 0, 0, 2.0, 0.2, c.sides, 0x10, 0, f, 0xFFFFFF, 0);
    r.Cell(kMarkSubStart, "");
    for (int i = 0; i < 3; ++i) r.Cell(1, "inner", 1.0, 1.0);
    r.Cell(kMarkSubEnd, "");
    r.Cell(1, "after", 1.0, 1.0);
    CReport report(r.Save("sub.z85"));
    CPages pages;
    ASSERT_TRUE(report.Paginate(TPageSetup::LetterPortrait(), pages));
    EXPECT_EQ(pages.Heights[0], c.height + 600);
  }
}

TEST(RptFilePaginate, FailuresAnswerFalseWithTheirTraceLine) {
  ReportBuilder r;
  r.Cell(1, "x");
  CReport report(r.Save("trace.z85"));
  TraceCapture trace;
  TPageSetup tiny = TPageSetup::LetterPortrait();
  tiny.PageHeight = 500;  // smaller than the margins
  CPages pages;
  EXPECT_FALSE(report.Paginate(tiny, pages));
  EXPECT_TRUE(trace.Contains("CReport::Paginate: Marginate failed."));
}

// ---- Cell geometry -----------------------------------------------------------

TEST(RptFileDraw, CellWidthsFollowTheirKind) {
  // Letter portrait: the body runs from x 300 to 4800 (4500 wide). Each row
  // holds one cell after a first cell indented by 0.5 inch (300) and 1 inch wide.
  struct Case {
    const char* name;
    float width;
    int expected;
  } cases[] = {
      {"inches", 1.5f, 900},
      {"up to the right edge", 0, 4800 - 1200},
      {"percentage of the body less the indent", -50, (4500 - 300) / 2},
      {"whole body less the indent", -100, 4500 - 300},
      {"between -1 and 0 counts as 0", -0.5f, 4800 - 1200},
      {"below -100 counts as 0", -150, 4800 - 1200},
      {"cut to hundredths", 1.239f, 738},
  };
  ReportBuilder r;
  for (const auto& c : cases) {
    r.printer.AddTextCell(0, 1, "first", 0.5, 0, 1.0, 0.25, 0, 0, 0, testing::Text(), 0xFFFFFF, 0);
    r.printer.AddTextCell(0, 0, c.name, 0, 0, c.width, 0.25, 0, 0, 0, testing::Text(), 0xFFFFFF, 0);
  }
  CReport report(r.Save("widths.z85"));
  CPages pages;
  ASSERT_TRUE(report.Paginate(TPageSetup::LetterPortrait(), pages));
  std::vector<TRect> placed;
  CNullCanvas canvas;
  ASSERT_TRUE(report.PrintPage(canvas, 1, pages, [&](TSection, int, const TRect& rect) { placed.push_back(rect); }));
  ASSERT_EQ(placed.size(), 2 * std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(placed[2 * i].Left, 600);
    EXPECT_EQ(placed[2 * i + 1].Left, 1200);
    EXPECT_EQ(placed[2 * i + 1].Width(), cases[i].expected);
    EXPECT_EQ(placed[2 * i + 1].Top, 300 + 150 * static_cast<int>(i));
  }
}

TEST(RptFileDraw, APageDrawnAsPngShowsTheShadedBackground) {
  ReportBuilder r;
  r.printer.AddTextCell(0, 1, "", 0, 0, 2.0, 1.0, 0, 0, 50, testing::Text(), 0xFFFFFF, 0);
  CReport report(r.Save("png.z85"));
  ASSERT_TRUE(report.ExportPagePng(Path("page.png"), 1, TPageSetup::LetterPortrait(), 50));
  const auto png = ReadBytes(Path("page.png"));
  DibBitmap dib;
  ASSERT_EQ(ReadImageStreamToDib(png, 24, 0, dib, 0), 1);
  BitmapInfoHeader header;
  ASSERT_TRUE(DecodeBitmapInfoHeader(dib, header));
  EXPECT_EQ(header.biWidth, 425);
  EXPECT_EQ(std::abs(header.biHeight), 550);
  // Bottom-up rows of blue, green, red: the cell covers x 25..125, y 25..75 from the top.
  auto pixel = [&](int x, int y) {
    const std::size_t stride = (425 * 3 + 3) / 4 * 4;
    const std::uint8_t* p = dib.data() + BitmapInfoHeader::kSize + stride * (549 - y) + 3 * x;
    return Rgb(p[2], p[1], p[0]);
  };
  EXPECT_EQ(pixel(50, 50), Rgb(128, 128, 128));  // black at half lightness
  EXPECT_EQ(pixel(150, 50), Rgb(255, 255, 255));
}

}  // namespace
}  // namespace korvane
