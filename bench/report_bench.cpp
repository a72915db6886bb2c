// Report engine figures: writing report files (the dedupe tables must stay
// linear) and turning a ~100-page report into a PDF, against drawing the same
// texts at the same places straight with cairo and Pango.
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "reports/rpt_file.h"
#include "reports/rpt_printer.h"

namespace {

using Clock = std::chrono::steady_clock;
using korvane::CRptPrinter;

constexpr int kCellsPerRow = 10;
constexpr double kCellWidth = 0.75, kRowHeight = 0.2;  // inches
constexpr int kPointSize = 8;

std::string CellText(int i) {
  // Names repeat across pages, amounts vary: what attendance reports look like.
  char text[32];
  if (i % kCellsPerRow == 0) std::snprintf(text, sizeof text, "Employee %d", i / kCellsPerRow % 400);
  else std::snprintf(text, sizeof text, "%d.%02d", i * 37 % 9973, i % 100);
  return text;
}

double WriteReport(int cells, const std::string& path) {
  const auto start = Clock::now();
  CRptPrinter printer(0, path);
  printer.BeginDocument();
  printer.AddFont("Arial", 0, 0, 0);
  printer.SetPageLayout({}, 8.5, 11);
  korvane::TTextFormat format;
  format.PointSize = kPointSize;
  for (int i = 0; i < cells; ++i) {
    format.HorzAlign = i % kCellsPerRow == 0 ? 0 : 1;
    printer.AddTextCell(0, i % kCellsPerRow == 0 ? 1 : 0, CellText(i), 0, 0.03, kCellWidth, kRowHeight,
                        i % 50 == 0 ? 2 : 0, 0, 0, format, 0xFFFFFF, 0);
  }
  if (!printer.SaveToFile(path)) std::fprintf(stderr, "SaveToFile failed\n");
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The same texts at the same places, drawn straight: one layout, one font.
double DirectPdf(int cells, int pages, const std::string& path) {
  const auto start = Clock::now();
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 612, 792);
  cairo_t* cr = cairo_create(surface);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Liberation Sans");
  pango_font_description_set_absolute_size(font, kPointSize * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  const int rowsPerPage = (cells / kCellsPerRow + pages - 1) / pages;
  for (int i = 0; i < cells; ++i) {
    const int row = i / kCellsPerRow, column = i % kCellsPerRow;
    if (column == 0 && row > 0 && row % rowsPerPage == 0) cairo_show_page(cr);
    const std::string text = CellText(i);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    cairo_save(cr);
    const double x = 36 + column * kCellWidth * 72 + 2, y = 36 + (row % rowsPerPage) * kRowHeight * 72;
    cairo_rectangle(cr, x, y, kCellWidth * 72 - 4, kRowHeight * 72);
    cairo_clip(cr);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
  }
  pango_font_description_free(font);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
  char dir[] = "/tmp/korvane-report-bench-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  const std::string base = dir;
  const double small = WriteReport(5000, base + "/small.z85");
  const double large = WriteReport(50000, base + "/large.z85");
  std::printf("write 5,000 cells:  %.3f s (%.2f us per cell)\n", small, small / 5000 * 1e6);
  std::printf("write 50,000 cells: %.3f s (%.2f us per cell)\n", large, large / 50000 * 1e6);
  std::printf("per-cell ratio 50,000 / 5,000: %.2f (at most 1.5)\n", (large / 50000) / (small / 5000));

  auto start = Clock::now();
  korvane::RptFile::CReport report(base + "/large.z85");
  const bool exported = report.Export(base + "/large.pdf", 1, nullptr);
  const double engine = std::chrono::duration<double>(Clock::now() - start).count();
  korvane::RptFile::CPages pages;
  report.Paginate(korvane::TPageSetup::LetterPortrait(), pages);
  std::printf("open, paginate and PDF of %d pages: %.3f s%s\n", pages.Count(), engine, exported ? "" : " (FAILED)");
  const double direct = DirectPdf(50000, pages.Count(), base + "/direct.pdf");
  std::printf("same texts straight with cairo and Pango: %.3f s; engine / direct: %.2f (at most 2)\n", direct,
              engine / direct);
  for (const char* f : {"/small.z85", "/large.z85", "/large.pdf", "/direct.pdf"}) unlink((base + f).c_str());
  rmdir(dir);
  return 0;
}
