#include <gtest/gtest.h>
#include <poppler-document.h>
#include <poppler-page.h>

#include <filesystem>
#include <memory>

#include "foundation/imaging/image_codec.h"
#include "reports/rpt_file.h"
#include "reports/tests/report_test_support.h"

namespace korvane {
namespace {

using RptFile::CReport;
using testing::ReportBuilder;
using testing::Shell;

std::string Path(const std::string& name) { return (std::filesystem::current_path() / name).string(); }

std::unique_ptr<poppler::document> LoadPdf(const std::string& path) {
  return std::unique_ptr<poppler::document>(poppler::document::load_from_file(path));
}

struct Word {
  std::string text;
  poppler::rectf box;
};

std::vector<Word> Words(poppler::document& doc, int page) {
  std::unique_ptr<poppler::page> p(doc.create_page(page));
  std::vector<Word> words;
  for (auto& t : p->text_list()) words.push_back({t.text().to_latin1(), t.bbox()});
  return words;
}

[[maybe_unused]] std::string PageText(poppler::document& doc, int page) {
  std::unique_ptr<poppler::page> p(doc.create_page(page));
  return p->text().to_latin1();
}

// Where the text of a cell stands, in points from the top left of the page:
// the body starts at the half-inch margins (36 pt); every row is one inch
// (72 pt) high and its cell two inches (144 pt) wide; 12-point text.
TEST(RptPdf, TextStandsWhereItsAlignmentPutsIt) {
  struct Case {
    const char* text;
    int horz, vert;
    double x;  // left, right or centre of the text, by horz
    double y;  // top, middle less 6 pt, or bottom of the text, by vert
  };
  const Case cases[] = {
      {"LT", 0, 0, 36, 36},        {"LB", 0, 1, 36, 108 + 72},  {"LM", 0, 2, 36, 180 + 36 - 6},
      {"RT", 1, 0, 180, 252},      {"RB", 1, 1, 180, 324 + 72}, {"RM", 1, 2, 180, 396 + 36 - 6},
      {"CT", 2, 0, 108, 468},      {"CB", 2, 1, 108, 540 + 72}, {"CM", 2, 2, 108, 612 + 36 - 6},
  };
  ReportBuilder r;
  for (const auto& c : cases) r.Cell(1, c.text, 2.0, 1.0, testing::Text(12, c.horz, c.vert));
  CReport report(r.Save("align.z85"));
  ASSERT_TRUE(report.Export(Path("align.pdf"), 1, nullptr));
  auto doc = LoadPdf(Path("align.pdf"));
  const auto words = Words(*doc, 0);
  ASSERT_EQ(words.size(), std::size(cases));
  for (std::size_t i = 0; i < words.size(); ++i) {
    const Case& c = cases[i];
    const auto& b = words[i].box;
    SCOPED_TRACE(c.text);
    EXPECT_EQ(words[i].text, c.text);
    const double x = c.horz == 0 ? b.left() : c.horz == 1 ? b.right() : (b.left() + b.right()) / 2;
    const double y = c.vert == 1 ? b.bottom() : b.top();
    EXPECT_NEAR(x, c.x, 1.0);
    EXPECT_NEAR(y, c.y, 1.0);
  }
}

TEST(RptPdf, PagesTakeTheSizeOfTheirDescription) {
  struct Case {
    const char* name;
    double width, height;  // of the report's page, inches
    const TPageSetup* setup;
    double pointsWide, pointsHigh;
  };
  const TPageSetup legalLandscape = TPageSetup::LegalLandscape();
  const Case cases[] = {{"letter portrait by default", 8.5, 11, nullptr, 612, 792},
                        {"letter landscape by the layout flag", 11, 8.5, nullptr, 792, 612},
                        {"legal landscape", 8.5, 11, &legalLandscape, 1008, 612}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReportBuilder r(c.width, c.height);
    for (int i = 0; i < 30; ++i) r.Cell(1, "row", 1.0, 0.5);
    CReport report(r.Save("sizes.z85"));
    ASSERT_TRUE(report.Export(Path("sizes.pdf"), 1, c.setup));
    auto doc = LoadPdf(Path("sizes.pdf"));
    ASSERT_TRUE(doc);
    RptFile::CPages pages;
    report.Paginate(c.setup ? *c.setup : (c.width > c.height ? TPageSetup::LetterLandscape() : TPageSetup::LetterPortrait()),
                    pages);
    EXPECT_EQ(doc->pages(), pages.Count());
    EXPECT_GT(doc->pages(), 1);
    for (int i = 0; i < doc->pages(); ++i) {
      std::unique_ptr<poppler::page> p(doc->create_page(i));
      EXPECT_NEAR(p->page_rect().width(), c.pointsWide, 0.01);
      EXPECT_NEAR(p->page_rect().height(), c.pointsHigh, 0.01);
    }
  }
}

TEST(RptPdf, PageFieldsAreFilledInHeadersAndFootersOnly) {
  ReportBuilder r;
  r.Cell(1, "Page %pn of %pt", 4.0);
  r.printer.EndHeaderSection();
  r.Cell(1, "Footer %pn", 4.0);
  r.printer.EndFooterSection();
  r.Cell(1, "Body Page %pn of %pt", 4.0);
  for (int i = 1; i < 5; ++i) r.Cell(2, "next page", 4.0);
  CReport report(r.Save("fields.z85"));
  ASSERT_TRUE(report.Export(Path("fields.pdf"), 1, nullptr));
  auto doc = LoadPdf(Path("fields.pdf"));
  ASSERT_EQ(doc->pages(), 5);
  const std::string second = PageText(*doc, 1);
  EXPECT_NE(second.find("Page 2 of 5"), std::string::npos) << second;
  EXPECT_NE(second.find("Footer 2"), std::string::npos) << second;
  const std::string first = PageText(*doc, 0);
  EXPECT_NE(first.find("Body Page %pn of %pt"), std::string::npos) << first;
}

TEST(RptPdf, DocumentInformationComesFromTheProperties) {
  ReportBuilder r;
  r.printer.AddProperty("ReportType", "Attendance");
  r.printer.AddProperty("ReportName", "Weekly hours");
  r.printer.AddProperty("User", "Ann Smith");
  r.printer.AddProperty("Product", "Korvane");
  r.printer.AddProperty("DateTime", "2026-03-04 05:06");
  r.Cell(1, "x");
  CReport report(r.Save("info.z85"));
  ASSERT_TRUE(report.Export(Path("info.pdf"), 1, nullptr));
  auto doc = LoadPdf(Path("info.pdf"));
  const std::pair<const char*, const char*> expected[] = {
      {"Subject", "Attendance"}, {"Title", "Weekly hours"}, {"Author", "Ann Smith"}, {"Creator", "Korvane"}};
  for (const auto& [key, value] : expected) EXPECT_EQ(doc->info_key(key).to_latin1(), value) << key;
  const std::string info = Shell("pdfinfo -isodates " + Path("info.pdf"));
  EXPECT_NE(info.find("2026-03-04T05:06:00"), std::string::npos) << info;
}

TEST(RptPdf, OutlineHasTitlesNestingAndTargetPages) {
  ReportBuilder r;
  const std::uint32_t start = kEntryGroupStart << kEntryTypeShift, link = kEntryLink << kEntryTypeShift,
                      end = kEntryGroupEnd << kEntryTypeShift;
  r.Cell(1, "Group A", 3.0, 0.5, testing::Text(), start);
  r.Cell(1, "Link one", 3.0, 0.5, testing::Text(), link);
  r.Cell(2, "Link two", 3.0, 0.5, testing::Text(), link);  // on page 2
  r.Cell(1, "", 3.0, 0.5, testing::Text(), end);
  r.Cell(2, "Link three", 3.0, 0.5, testing::Text(), link);  // page 3, at the top level
  CReport report(r.Save("outline.z85"));
  ASSERT_TRUE(report.Export(Path("outline.pdf"), 1, nullptr));
  const std::string json = Shell("qpdf --json --json-key=outlines --json-key=pages " + Path("outline.pdf"));
  // Titles in nesting order with the page object each one jumps to.
  auto pageObject = [&](int index) {
    std::size_t at = json.find("\"pages\"");
    for (int i = 0; i <= index; ++i) at = json.find("\"object\": \"", at + 1);
    return json.substr(at + 11, json.find('"', at + 11) - at - 11);
  };
  const std::string tree = json.substr(json.find("\n  \"outlines\""));
  auto outline = [&](const std::string& title) {
    const std::size_t at = tree.find("\"title\": \"" + title + "\"");
    EXPECT_NE(at, std::string::npos) << title;
    const std::size_t open = tree.rfind('{', at);
    return tree.substr(open, at - open);
  };
  EXPECT_NE(outline("Link one").find("\"destpageposfrom1\": 1"), std::string::npos) << json;
  EXPECT_NE(outline("Link two").find("\"destpageposfrom1\": 2"), std::string::npos) << json;
  EXPECT_NE(outline("Link three").find("\"destpageposfrom1\": 3"), std::string::npos) << json;
  EXPECT_NE(outline("Link one").find(pageObject(0)), std::string::npos);
  // "Link one" and "Link two" are kids of "Group A" (listed inside it, before
  // its own title); "Link three" follows at the top level.
  const std::size_t group = tree.find("\"title\": \"Group A\"");
  EXPECT_LT(tree.find("\"kids\""), tree.find("\"title\": \"Link one\""));
  EXPECT_LT(tree.find("\"title\": \"Link two\""), group);
  EXPECT_GT(tree.find("\"title\": \"Link three\""), group);
  EXPECT_LT(tree.find("\"dest\": null"), tree.find("\"kids\""));  // the group itself jumps nowhere
}

// The pixels of page 1 rendered by pdftoppm at dpi, as rows of RGB.
struct Raster {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  TColour At(int x, int y) const {
    const std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    return Rgb(p[0], p[1], p[2]);
  }
};

Raster RenderFirstPage(const std::string& pdf, int dpi) {
  const std::string base = pdf + ".render";
  Shell("pdftoppm -r " + std::to_string(dpi) + " -f 1 -l 1 -singlefile " + pdf + " " + base);
  const auto bytes = testing::ReadBytes(base + ".ppm");
  Raster raster;
  // P6 header: magic, width, height, maximum, each followed by white space.
  std::size_t at = 2;
  auto number = [&] {
    while (at < bytes.size() && std::isspace(bytes[at])) ++at;
    int n = 0;
    while (at < bytes.size() && std::isdigit(bytes[at])) n = n * 10 + (bytes[at++] - '0');
    return n;
  };
  raster.width = number();
  raster.height = number();
  number();
  ++at;
  if (bytes.size() >= at) raster.rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
  EXPECT_EQ(raster.rgb.size(), static_cast<std::size_t>(raster.width) * raster.height * 3);
  return raster;
}

TEST(RptPdf, PicturesAreKeptAsJpegAndUnreadableOnesDrawNothing) {
  ReportBuilder r;
  const auto png = testing::PictureFile(40, 20, 4, [](int, int) { return Rgb(0, 0, 255); });
  const std::vector<std::uint8_t> garbage{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  TPictureInfo fit;
  fit.Flags = kPictureFit;
  r.printer.AddPictureCell(0, 1, std::span<const std::uint8_t>(png), 0, 0, 2.0, 1.0, 0, 0, 0, fit, 0xFFFFFF, 0);
  r.printer.AddPictureCell(0, 1, TPictureNumber{1}, 0, 0, 2.0, 1.0, 0, 0, 0, {}, 0xFFFFFF, 0);
  r.printer.AddPictureCell(0, 1, std::span<const std::uint8_t>(garbage), 0, 0, 2.0, 1.0, 0, 0, 0, fit, 0xFFFFFF, 0);
  CReport report(r.Save("pictures.z85"));
  ASSERT_TRUE(report.Export(Path("pictures.pdf"), 1, nullptr));
  const std::string list = Shell("pdfimages -list " + Path("pictures.pdf"));
  // Header lines, then one line per placement of the one stored image, encoded as JPEG.
  std::vector<std::string> lines;
  for (std::size_t at = 0, next; (next = list.find('\n', at)) != std::string::npos; at = next + 1) {
    lines.push_back(list.substr(at, next - at));
  }
  ASSERT_EQ(lines.size(), 4u) << list;
  for (int i = 2; i < 4; ++i) EXPECT_NE(lines[i].find(" jpeg "), std::string::npos) << lines[i];
  // The scaled picture fills 2 x 1 inch: blue; the unreadable one leaves its cell white.
  const Raster page = RenderFirstPage(Path("pictures.pdf"), 50);
  const TColour blue = page.At(25 + 40, 25 + 20);
  EXPECT_LT(RedOf(blue), 40);
  EXPECT_GT(BlueOf(blue), 200);
  EXPECT_EQ(page.At(25 + 40, 25 + 100 + 25), Rgb(255, 255, 255));
}

TEST(RptPdf, AFailingExportAnswersFalseAndLeavesNoFile) {
  ReportBuilder r;
  r.Cell(1, "x");
  CReport report(r.Save("failing.z85"));
  TPageSetup tiny = TPageSetup::LetterPortrait();
  tiny.PageHeight = 400;  // pagination fails
  struct Case {
    const char* name;
    std::string path;
    const TPageSetup* setup;
  } cases[] = {{"unwritable place", "/proc/korvane.pdf", nullptr},
               {"missing directory", Path("missing/x.pdf"), nullptr},
               {"pagination fails", Path("failed.pdf"), &tiny}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(report.Export(c.path, 1, c.setup));
    EXPECT_FALSE(std::filesystem::exists(c.path));
  }
}

TEST(RptPdf, ATextBarShadesItsPartOfTheCell) {
  ReportBuilder r;
  TTextFormat f = testing::Text();
  f.BarShading = 20;
  f.BarExtent = -30;
  f.BarColour = 0;
  r.printer.AddTextCell(0, 1, "", 0, 0, 5.0, 1.0, 0, 0, 0, f, 0xFFFFFF, 0);
  CReport report(r.Save("bar.z85"));
  ASSERT_TRUE(report.Export(Path("bar.pdf"), 1, nullptr));
  const Raster page = RenderFirstPage(Path("bar.pdf"), 100);
  // The cell spans x 50..550 and y 50..150 at 100 dpi; black at lightness 80 % is grey 204.
  for (int x : {55, 100, 195}) EXPECT_EQ(page.At(x, 100), Rgb(204, 204, 204)) << x;
  for (int x : {205, 300, 545}) EXPECT_EQ(page.At(x, 100), Rgb(255, 255, 255)) << x;
  EXPECT_EQ(page.At(100, 155), Rgb(255, 255, 255));
}

}  // namespace
}  // namespace korvane

// fontconfig keeps its caches for the life of the process; under the leak
// checker they are not this code's leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
