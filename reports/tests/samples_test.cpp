// Sample reports that exercise the drawing as a reader sees it. Each is
// written as a PDF into the test's directory; the pages are looked at by eye
// (pdftoppm) when the drawing changes. The checks here are their page counts.
#include <gtest/gtest.h>
#include <poppler-document.h>

#include <filesystem>
#include <memory>

#include "foundation/imaging/image_codec.h"
#include "reports/rpt_file.h"
#include "reports/tests/report_test_support.h"

namespace korvane {
namespace {

using testing::ReportBuilder;
using testing::Text;

std::string Path(const std::string& name) { return (std::filesystem::current_path() / name).string(); }

int ExportedPages(const std::string& report, const std::string& pdf, const TPageSetup* setup = nullptr) {
  RptFile::CReport r(report);
  EXPECT_TRUE(r.Export(Path(pdf), 1, setup));
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(Path(pdf)));
  return doc ? doc->pages() : -1;
}

TTextFormat Styled(int size, int style, TColour colour, int font = 0, int align = 0) {
  TTextFormat f = Text(size, align, 2, font);
  f.Style = static_cast<std::int16_t>(style);
  f.TextColour = static_cast<std::int32_t>(colour);
  return f;
}

TEST(Samples, TextFacesBordersShadingAndPageBreaks) {
  ReportBuilder r;
  const int times = r.printer.AddFont("Times New Roman", 0, 1, 2) - 1;
  const int tahoma = r.printer.AddFont("Tahoma", 0, 0, 0) - 1;
  const int arial = 0;
  r.printer.AddTextCell(0, 1, "Weekly Hours Report", 0, 0.05, 5.0, 0.4, 2, 0x10, 0, Styled(16, 1, 0x800000, arial), 0xFFFFFF, 0);
  r.printer.AddTextCell(0, 0, "Page %pn of %pt", 0, 0.05, 0, 0.4, 2, 0x10, 0, Styled(9, 0, 0, arial, 1), 0xFFFFFF, 0);
  r.printer.EndHeaderSection();
  r.printer.AddTextCell(0, 1, "Printed by Korvane - page %pn", 0, 0.05, 0, 0.3, 1, 0, 0, Styled(8, 2, 0x404040, times, 2), 0xFFFFFF, 0);
  r.printer.EndFooterSection();

  const struct {
    int font;
    const char* name;
  } faces[] = {{arial, "Arial"}, {times, "Times New Roman"}, {tahoma, "Tahoma"}};
  const struct {
    int style;
    const char* name;
  } styles[] = {{0, "regular"}, {1, "bold"}, {2, "italic"}, {4, "underline"}, {128, "strike-out"}};
  for (const auto& face : faces) {
    for (int size : {8, 14}) {
      r.printer.AddTextCell(0, 1, std::string(face.name) + " " + std::to_string(size) + " pt", 0, 0.05, 2.5, 0, 0, 0, 0,
                            Styled(size, 0, 0, face.font), 0xFFFFFF, 0);
    }
    for (const auto& style : styles) {
      r.printer.AddTextCell(0, 1, std::string(face.name) + " 11 pt", 0, 0.05, 2.5, 0, 0, 0, 0, Styled(11, 0, 0, face.font),
                            0xFFFFFF, 0);
      r.printer.AddTextCell(0, 0, style.name, 0, 0.05, 2.0, 0, 0, 0, 0, Styled(11, style.style, 0, face.font), 0xFFFFFF, 0);
    }
  }
  // Borders of each width class, shading, coloured text and a shaded bar.
  const TColour colours[] = {0x0000C0, 0x008000, 0xC00000, 0x008080, 0x000000};
  for (int i = 0; i < 5; ++i) {
    r.printer.AddTextCell(0, 1, "Border class " + std::to_string(i), 0.25, 0.05, -40, 0.35, 15, i << 4, i * 15,
                          Styled(10, 0, colours[i], arial), 0xFFFFFF, 0x000000);
    TTextFormat bar = Styled(10, 1, 0xFFFFFF, arial, 1);
    bar.BarShading = 60;
    bar.BarColour = static_cast<std::int32_t>(colours[i]);
    bar.BarExtent = static_cast<std::int16_t>(-(i + 1) * 20);
    r.printer.AddTextCell(0, 0, std::to_string((i + 1) * 20) + " %", 0, 0.05, -50, 0.35, 15, 0x10, 0, bar, 0xFFFFFF, 0);
  }
  // A table that must stay together, placed so that it crosses a page end.
  for (int i = 0; i < 16; ++i) r.printer.AddTextCell(0, 1, "Filler row " + std::to_string(i + 1), 0, 0.05, 3.0, 0.3, 0, 0, 0, Styled(10, 0, 0), 0xFFFFFF, 0);
  for (int i = 0; i < 6; ++i) {
    const int mark = i == 0 ? kMarkRow : (kMarkRow | kMarkKeepWithPrevious);
    r.printer.AddTextCell(0, mark, i == 0 ? "Kept table: heading" : "Kept row " + std::to_string(i), 0, 0.05, 2.0, 0.3,
                          15, 0x10, i == 0 ? 25 : 0, Styled(10, i == 0 ? 1 : 0, 0), 0xFFFFFF, 0);
    r.printer.AddTextCell(0, 0, std::to_string(i * 7.5), 0, 0.05, 1.2, 0.3, 15, 0x10, i == 0 ? 25 : 0,
                          Styled(10, 0, 0, arial, 1), 0xFFFFFF, 0);
  }
  r.printer.AddTextCell(0, 2, "A new page by a forced break.", 0, 0.05, 0, 0.4, 0, 0, 0, Styled(12, 2, 0x800080), 0xFFFFFF, 0);
  // Header and filler rows fill page 1; the kept table moves whole to page 2; a forced break opens page 3.
  EXPECT_EQ(ExportedPages(r.Save("sample-text.z85"), "sample-text.pdf"), 3);
  const std::string fonts = testing::Shell("pdffonts " + Path("sample-text.pdf"));
  for (const char* family : {"+LiberationSans ", "+LiberationSerif ", "+DejaVuSans ", "+LiberationSans-Bold ",
                             "+LiberationSerif-Italic "}) {
    EXPECT_NE(fonts.find(family), std::string::npos) << family << "\n" << fonts;
  }
}

// A colour ramp with a ring in the middle, so that scaling and cropping show.
std::vector<std::uint8_t> Picture(int width, int height, int format) {
  return testing::PictureFile(width, height, format, [=](int x, int y) {
    const bool ring = (x - width / 2) * (x - width / 2) + (y - height / 2) * (y - height / 2) < height * height / 9;
    return Rgb(255 * y / height, ring ? 200 : 60, 255 * x / width);
  });
}

TEST(Samples, PicturesInEveryFitMode) {
  ReportBuilder r;
  const auto png = Picture(120, 80, 4);
  const auto jpeg = Picture(60, 90, 0);
  const struct {
    const char* name;
    std::uint32_t flags;
    int horz, vert;
  } modes[] = {{"own size", kPictureOwnSize, 0, 0}, {"scaled to fit", kPictureFit, 0, 0},
               {"fit, centred", kPictureFit, 2, 2}, {"stretched across", kPictureStretchWidth, 0, 2},
               {"stretched down", kPictureStretchHeight, 1, 0}, {"no flags, right bottom", 0, 1, 1}};
  bool first = true;
  for (const auto& m : modes) {
    r.printer.AddTextCell(0, 1, m.name, 0, 0.05, 2.0, 1.5, 15, 0x10, 0, Text(11, 0, 2), 0xFFFFFF, 0);
    TPictureInfo info{m.flags, static_cast<std::int16_t>(m.horz), static_cast<std::int16_t>(m.vert)};
    TPictureData data = first ? TPictureData(std::span<const std::uint8_t>(png)) : TPictureData(TPictureNumber{1});
    r.printer.AddPictureCell(0, 0, data, 0, 0.1, 2.5, 1.5, 15, 0x10, 0, info, 0xF0F0F0, 0x0000FF);
    r.printer.AddPictureCell(0, 0, first ? TPictureData(std::span<const std::uint8_t>(jpeg)) : TPictureData(TPictureNumber{2}),
                             0, 0.1, 2.5, 1.5, 15, 0x10, 0, info, 0xFFFFFF, 0x0000FF);
    first = false;
  }
  EXPECT_EQ(ExportedPages(r.Save("sample-pictures.z85"), "sample-pictures.pdf"), 1);
}

TEST(Samples, BarCodesLandscapeAndLegal) {
  ReportBuilder r(11, 8.5);
  const struct {
    int symbology;
    const char* text;
  } codes[] = {{0, "1234567"}, {1, "KORVANE"}, {3, "Korvane 7"}, {4, "20261217"}, {5, "55555-1237"},
               {6, "40156"}, {7, "5512345"}, {8, "400638133393"}, {9, "03600029145"}, {13, "BEARER"}};
  for (const auto& c : codes) {
    r.Cell(1, std::to_string(c.symbology) + ": " + c.text, 2.5, 0.8, Text(11, 0, 2));
    TBarCodeInfo info;
    info.Symbology = c.symbology;
    info.NarrowWidth = c.symbology == 5 ? 200 : 130;
    r.printer.AddBarCodeCell(0, 0, c.text, 0, 0.05, 5.0, 0.8, 15, 0x10, 0, info, 0xFFFFFF, 0xC0C0C0);
  }
  const std::string report = r.Save("sample-barcodes.z85");
  EXPECT_EQ(ExportedPages(report, "sample-barcodes.pdf"), 2);  // landscape letter by the layout
  const TPageSetup legal = TPageSetup::LegalLandscape();
  EXPECT_EQ(ExportedPages(report, "sample-barcodes-legal.pdf", &legal), 2);
}

}  // namespace
}  // namespace korvane
