#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"
#include "reports/report_geometry.h"

namespace korvane {

/// A decoded picture: 24-bit pixels, top row first, 3 bytes per pixel (red,
/// green, blue) without padding. Jpeg, when not empty, is the same picture
/// encoded as JPEG, which a PDF keeps as it is.
struct TCanvasPicture {
  int Id = 0;
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Pixels;
  std::vector<std::uint8_t> Jpeg;
};

/// The drawing surface of the report engine, in the page description's device
/// units (600 dpi). Implementations: a cairo PDF or image surface here; a
/// later desktop viewer draws on the same interface.
class KORVANE_API ICanvas {
 public:
  virtual ~ICanvas();
  virtual void FillRect(const TRect& rect, TColour colour) = 0;
  virtual void FillPolygon(std::span<const TPoint> points, TColour colour) = 0;
  /// Clipping nests: PopClip restores the clip before the matching PushClip.
  virtual void PushClip(const TRect& rect) = 0;
  virtual void PopClip() = 0;
  /// face as the report names it; pointSize in points; style of kStyle* bits.
  virtual void SetFont(const std::string& face, int pointSize, int style) = 0;
  /// Width and height of the text's logical box in the current font.
  virtual TPoint MeasureText(std::string_view text) = 0;
  /// Draws plain text (never markup) with its logical box's top left at (x, y).
  virtual void DrawText(int x, int y, std::string_view text, TColour colour) = 0;
  virtual void DrawPicture(const TCanvasPicture& picture, const TRect& dest) = 0;
};

/// A canvas that draws nothing and measures nothing (measuring passes).
class KORVANE_API CNullCanvas : public ICanvas {
 public:
  ~CNullCanvas() override;
  void FillRect(const TRect&, TColour) override {}
  void FillPolygon(std::span<const TPoint>, TColour) override {}
  void PushClip(const TRect&) override {}
  void PopClip() override {}
  void SetFont(const std::string&, int, int) override {}
  TPoint MeasureText(std::string_view) override { return {}; }
  void DrawText(int, int, std::string_view, TColour) override {}
  void DrawPicture(const TCanvasPicture&, const TRect&) override {}
};

/// The font family that a report's face name is drawn with; names outside the
/// engine's table pass through to fontconfig unchanged.
KORVANE_API std::string FontFamilyForFace(std::string_view face);

}  // namespace korvane
