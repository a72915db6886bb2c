// Export of an opened report file: the image itself, a PDF, or one page as PNG.
#include <cairo-pdf.h>
#include <cairo.h>
#include <glib.h>

#include <cctype>
#include <cmath>
#include <map>
#include <memory>

#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "reports/atomic_file.h"
#include "reports/cairo_canvas.h"
#include "reports/rpt_file.h"

namespace korvane::RptFile {

namespace {

constexpr double kPointsPerInch = 72.0;

// cairo's output goes through a CAtomicFile; a failed write fails the export.
struct StreamSink {
  CAtomicFile* file;
  bool ok = true;
};

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<StreamSink*>(closure);
  sink->ok = sink->ok && sink->file->Write(data, length);
  return sink->ok ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

std::string ValidUtf8(std::string_view text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::string(text);
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string out(valid);
  g_free(valid);
  return out;
}

// "YYYY-MM-DD HH:MM" (any separators) as the PDF library's date, or empty.
std::string CreationDate(const std::string& value) {
  if (value.size() != 16) return {};
  for (int at : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15}) {
    if (!std::isdigit(static_cast<unsigned char>(value[at]))) return {};
  }
  return value.substr(0, 4) + "-" + value.substr(5, 2) + "-" + value.substr(8, 2) + "T" + value.substr(11, 2) + ":" +
         value.substr(14, 2) + ":00";
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

}  // namespace

bool CReport::Export(const std::string& fileName, int kind, const TPageSetup* setup) const {
  try {
    if (kind == 0) return WriteFileAtomically(fileName, image_.data(), image_.size());
    if (kind != 1) return false;
    const TPageSetup page = setup ? *setup
                                : ((layout_.Flags & kLayoutLandscape) ? TPageSetup::LetterLandscape()
                                                                      : TPageSetup::LetterPortrait());
    return ExportPdf(fileName, page);
  } catch (const std::exception& e) {
    DebugOut(std::string("CReport::Export: ") + e.what());
    return false;
  }
}

bool CReport::ExportPdf(const std::string& fileName, const TPageSetup& setup) const {
  CPages pages;
  if (!Paginate(setup, pages)) return false;
  CAtomicFile file;
  if (!file.Open(fileName)) return false;
  StreamSink sink{&file};
  const double scale = kPointsPerInch / setup.HorzRes;
  Surface surface(cairo_pdf_surface_create_for_stream(WriteToSink, &sink, setup.PageWidth * scale,
                                                      setup.PageHeight * scale));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;

  // Document information.
  const std::pair<const char*, cairo_pdf_metadata_t> info[] = {{"ReportType", CAIRO_PDF_METADATA_SUBJECT},
                                                               {"ReportName", CAIRO_PDF_METADATA_TITLE},
                                                               {"User", CAIRO_PDF_METADATA_AUTHOR},
                                                               {"Product", CAIRO_PDF_METADATA_CREATOR}};
  for (const auto& [name, field] : info) {
    if (const std::string* value = properties_.Find(name)) {
      cairo_pdf_surface_set_metadata(surface.get(), field, ValidUtf8(*value).c_str());
    }
  }
  if (const std::string* value = properties_.Find("DateTime")) {
    const std::string date = CreationDate(*value);
    if (!date.empty()) cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
  }

  // Outline: a measuring pass finds where each link entry is drawn.
  const auto& body = Entries(TSection::Body);
  std::map<int, std::pair<int, int>> targets;  // entry -> page, top
  bool hasOutline = false;
  for (const auto& e : body) hasOutline = hasOutline || (e.Type() >= kEntryGroupStart && e.Type() <= kEntryGroupEnd);
  if (hasOutline) {
    CNullCanvas measure;
    for (int page = 1; page <= pages.Count(); ++page) {
      PrintPage(measure, page, pages, [&](TSection section, int entry, const TRect& rect) {
        if (section == TSection::Body && body[entry].Type() == kEntryLink) targets.try_emplace(entry, page, rect.Top);
      });
    }
    std::vector<int> parents{CAIRO_PDF_OUTLINE_ROOT};
    for (int i = 0; i < static_cast<int>(body.size()); ++i) {
      const std::uint32_t type = body[i].Type();
      if (type == kEntryGroupEnd) {
        if (parents.size() > 1) parents.pop_back();
        continue;
      }
      if (type != kEntryGroupStart && type != kEntryLink) continue;
      const std::string title = ValidUtf8(EntryText(TSection::Body, i));
      std::string link;
      if (auto it = targets.find(i); it != targets.end()) {
        link = Format("page=%d pos=[0 %.2f]", it->second.first, it->second.second * scale);
      }
      const int id = cairo_pdf_surface_add_outline(surface.get(), parents.back(), title.c_str(), link.c_str(),
                                                   type == kEntryGroupStart ? CAIRO_PDF_OUTLINE_FLAG_OPEN
                                                                            : cairo_pdf_outline_flags_t(0));
      if (type == kEntryGroupStart) parents.push_back(id);
    }
  }

  {
    Context cr(cairo_create(surface.get()));
    CCairoCanvas canvas(cr.get(), setup.HorzRes, kPointsPerInch);
    for (int page = 1; page <= pages.Count(); ++page) {
      cairo_pdf_surface_set_size(surface.get(), setup.PageWidth * scale, setup.PageHeight * scale);
      if (!Print(canvas, 0, 0, page, pages)) throw EPrint("Print failed.");
      cairo_show_page(cr.get());
    }
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
      throw EPrint(std::string("Print failed. [") + cairo_status_to_string(cairo_status(cr.get())) + "]");
    }
  }
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS || !sink.ok) return false;
  return file.Commit();
}

bool CReport::ExportPagePng(const std::string& fileName, int pageNumber, const TPageSetup& setup, int dpi) const {
  try {
    CPages pages;
    if (!Paginate(setup, pages) || pageNumber < 1 || pageNumber > pages.Count() || dpi <= 0 || dpi > 1200) return false;
    const int width = static_cast<int>(std::lround(double(setup.PageWidth) * dpi / setup.HorzRes));
    const int height = static_cast<int>(std::lround(double(setup.PageHeight) * dpi / setup.VertRes));
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    {
      Context cr(cairo_create(surface.get()));
      cairo_set_source_rgb(cr.get(), 1, 1, 1);
      cairo_paint(cr.get());
      CCairoCanvas canvas(cr.get(), setup.HorzRes, dpi);
      if (!Print(canvas, 0, 0, pageNumber, pages)) return false;
    }
    CAtomicFile file;
    if (!file.Open(fileName)) return false;
    StreamSink sink{&file};
    if (cairo_surface_write_to_png_stream(surface.get(), WriteToSink, &sink) != CAIRO_STATUS_SUCCESS || !sink.ok) {
      return false;
    }
    return file.Commit();
  } catch (const std::exception& e) {
    DebugOut(std::string("CReport::ExportPagePng: ") + e.what());
    return false;
  }
}

}  // namespace korvane::RptFile
