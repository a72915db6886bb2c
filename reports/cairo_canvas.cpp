#include "reports/cairo_canvas.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

namespace korvane {

ICanvas::~ICanvas() = default;
CNullCanvas::~CNullCanvas() = default;

namespace {

struct FaceAlias {
  std::string_view face;
  std::string_view family;
};
// Face names of reports mapped to the families of the system's font packages,
// so that the result does not hang on the machine's alias rules.
constexpr std::array<FaceAlias, 4> kFaceAliases = {{
    {"Times New Roman", "Liberation Serif"},
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Tahoma", "DejaVu Sans"},
}};

void SetColour(cairo_t* cr, TColour c) {
  cairo_set_source_rgb(cr, RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0);
}

// Plain text, never markup; bytes that are not UTF-8 (older files) become U+FFFD.
void SetLayoutText(PangoLayout* layout, std::string_view text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    return;
  }
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  pango_layout_set_text(layout, valid, -1);
  g_free(valid);
}

}  // namespace

std::string FontFamilyForFace(std::string_view face) {
  for (const auto& alias : kFaceAliases) {
    if (alias.face.size() == face.size() && strncasecmp(alias.face.data(), face.data(), face.size()) == 0) {
      return std::string(alias.family);
    }
  }
  return std::string(face);
}

struct CCairoCanvas::State {
  cairo_t* cr = nullptr;
  PangoLayout* layout = nullptr;
  std::map<std::tuple<std::string, int, int>, PangoFontDescription*> fonts;
  std::map<const TCanvasPicture*, cairo_surface_t*> pictures;
  // The current font and text: a layout is rebuilt only when one of them changes.
  bool hasFont = false;
  std::string face;
  int pointSize = 0;
  bool hasText = false;
  std::string text;
  int style = 0;
  double pixelSize = 0;  // of the current font, in device units
  int deviceRes = 600;

  ~State() {
    for (auto& [key, desc] : fonts) pango_font_description_free(desc);
    for (auto& [key, surface] : pictures) cairo_surface_destroy(surface);
    if (layout) g_object_unref(layout);
  }
};

CCairoCanvas::CCairoCanvas(cairo_t* cr, int deviceRes, double outputRes) : state_(std::make_unique<State>()) {
  state_->cr = cr;
  state_->deviceRes = deviceRes;
  cairo_scale(cr, outputRes / deviceRes, outputRes / deviceRes);
  state_->layout = pango_cairo_create_layout(cr);
  // Unhinted metrics: measuring and placing text must not depend on the output's resolution.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(pango_layout_get_context(state_->layout), options);
  cairo_font_options_destroy(options);
  pango_layout_context_changed(state_->layout);
}

CCairoCanvas::~CCairoCanvas() = default;

void CCairoCanvas::SetText(std::string_view text) {
  if (state_->hasText && state_->text == text) return;
  SetLayoutText(state_->layout, text);
  state_->text.assign(text);
  state_->hasText = true;
}


void CCairoCanvas::FillRect(const TRect& r, TColour colour) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  SetColour(state_->cr, colour);
  cairo_rectangle(state_->cr, r.Left, r.Top, r.Width(), r.Height());
  cairo_fill(state_->cr);
}

void CCairoCanvas::FillPolygon(std::span<const TPoint> points, TColour colour) {
  if (points.size() < 3) return;
  SetColour(state_->cr, colour);
  cairo_move_to(state_->cr, points[0].X, points[0].Y);
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(state_->cr, points[i].X, points[i].Y);
  cairo_close_path(state_->cr);
  cairo_fill(state_->cr);
}

void CCairoCanvas::PushClip(const TRect& r) {
  cairo_save(state_->cr);
  cairo_rectangle(state_->cr, r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height()));
  cairo_clip(state_->cr);
}

void CCairoCanvas::PopClip() { cairo_restore(state_->cr); }

void CCairoCanvas::SetFont(const std::string& face, int pointSize, int style) {
  if (state_->hasFont && state_->style == style && state_->pointSize == pointSize && state_->face == face) return;
  auto key = std::make_tuple(face, pointSize, style);
  auto it = state_->fonts.find(key);
  if (it == state_->fonts.end()) {
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, FontFamilyForFace(face).c_str());
    // A point is 1/72 inch.
    pango_font_description_set_absolute_size(desc, pointSize * state_->deviceRes / 72.0 * PANGO_SCALE);
    pango_font_description_set_weight(desc, (style & kStyleBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, (style & kStyleItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    it = state_->fonts.emplace(std::move(key), desc).first;
  }
  pango_layout_set_font_description(state_->layout, it->second);
  state_->style = style;
  state_->pointSize = pointSize;
  state_->face = face;
  state_->hasFont = true;
  state_->pixelSize = pointSize * state_->deviceRes / 72.0;
  state_->text.clear();
  state_->hasText = false;
}

TPoint CCairoCanvas::MeasureText(std::string_view text) {
  SetText(text);
  PangoRectangle logical;
  pango_layout_get_extents(state_->layout, nullptr, &logical);
  return {static_cast<int>(std::lround(logical.width / double(PANGO_SCALE))),
          static_cast<int>(std::lround(logical.height / double(PANGO_SCALE)))};
}

void CCairoCanvas::DrawText(int x, int y, std::string_view text, TColour colour) {
  SetText(text);
  SetColour(state_->cr, colour);
  cairo_move_to(state_->cr, x, y);
  pango_cairo_show_layout(state_->cr, state_->layout);
  cairo_new_path(state_->cr);
  if (state_->style & (kStyleUnderline | kStyleStrikeOut)) {
    // The lines are drawn here: Pango's own come out misplaced on a scaled context.
    PangoRectangle logical;
    pango_layout_get_extents(state_->layout, nullptr, &logical);
    const double width = logical.width / double(PANGO_SCALE);
    const double baseline = y + pango_layout_get_baseline(state_->layout) / double(PANGO_SCALE);
    const double thickness = std::max(1.0, state_->pixelSize / 16);
    if (state_->style & kStyleUnderline) {
      cairo_rectangle(state_->cr, x, baseline + 1.5 * thickness, width, thickness);
    }
    if (state_->style & kStyleStrikeOut) {
      cairo_rectangle(state_->cr, x, baseline - 0.3 * state_->pixelSize, width, thickness);
    }
    cairo_fill(state_->cr);
  }
}

void CCairoCanvas::DrawPicture(const TCanvasPicture& picture, const TRect& dest) {
  if (picture.Width <= 0 || picture.Height <= 0 || dest.Width() <= 0 || dest.Height() <= 0) return;
  auto it = state_->pictures.find(&picture);
  if (it == state_->pictures.end()) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.Width, picture.Height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface);
      return;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture.Height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      const std::uint8_t* src = picture.Pixels.data() + static_cast<std::size_t>(y) * picture.Width * 3;
      for (int x = 0; x < picture.Width; ++x, src += 3) {
        row[x] = (std::uint32_t{src[0]} << 16) | (std::uint32_t{src[1]} << 8) | src[2];
      }
    }
    cairo_surface_mark_dirty(surface);
    if (!picture.Jpeg.empty()) {
      // The surface keeps the JPEG bytes, which the PDF writes as they are.
      auto* copy = static_cast<unsigned char*>(g_memdup2(picture.Jpeg.data(), picture.Jpeg.size()));
      cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_JPEG, copy, picture.Jpeg.size(), g_free, copy);
      const std::string id = "korvane-picture-" + std::to_string(picture.Id);
      auto* idCopy = static_cast<unsigned char*>(g_memdup2(id.data(), id.size()));
      cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_UNIQUE_ID, idCopy, id.size(), g_free, idCopy);
    }
    it = state_->pictures.emplace(&picture, surface).first;
  }
  cairo_t* cr = state_->cr;
  cairo_save(cr);
  cairo_rectangle(cr, dest.Left, dest.Top, dest.Width(), dest.Height());
  cairo_clip(cr);
  cairo_translate(cr, dest.Left, dest.Top);
  cairo_scale(cr, dest.Width() / double(picture.Width), dest.Height() / double(picture.Height));
  cairo_set_source_surface(cr, it->second, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace korvane
