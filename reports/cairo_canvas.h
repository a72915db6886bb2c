#pragma once
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "reports/report_canvas.h"

typedef struct _cairo cairo_t;

namespace korvane {

/// ICanvas on a cairo context: device units of deviceRes per inch are drawn at
/// outputRes units per inch of the context (72 for PDF points, the dpi of a
/// picture). Text
/// goes through Pango as plain text; font descriptions are cached per face,
/// size and style; pictures keep their JPEG form through the surface's MIME
/// data.
class CCairoCanvas : public ICanvas {
 public:
  CCairoCanvas(cairo_t* cr, int deviceRes, double outputRes);
  ~CCairoCanvas() override;
  void FillRect(const TRect& rect, TColour colour) override;
  void FillPolygon(std::span<const TPoint> points, TColour colour) override;
  void PushClip(const TRect& rect) override;
  void PopClip() override;
  void SetFont(const std::string& face, int pointSize, int style) override;
  TPoint MeasureText(std::string_view text) override;
  void DrawText(int x, int y, std::string_view text, TColour colour) override;
  void DrawPicture(const TCanvasPicture& picture, const TRect& dest) override;

 private:
  void SetText(std::string_view text);
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace korvane
