#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"
#include "reports/report_geometry.h"

namespace korvane {

class ICanvas;

/// Symbologies: 0 Interleaved 2 of 5, 1 Code 39, 2..4 Code 128 A/B/C, 5 POSTNET,
/// 6 Codabar, 7 EAN-8, 8 EAN-13, 9 UPC-A, 10..12 Code 128 A/B/C with FNC1,
/// 13 Code 39 with bearer bars.
inline constexpr int kLastSymbology = 13;
/// The longest text a symbol is built from, in bytes; a longer one fails.
inline constexpr std::size_t kMaxBarCodeText = 80;

/// Flags: direction (bits 0..3: 0 forward, 1 backward), orientation (bits 4..7:
/// 0 horizontal symbol, $10 vertical), horizontal placement (bits 8..11: 0
/// centred, $100 left, $200 right), vertical placement (bits 12..15: 0 centred,
/// $1000 top, $2000 bottom), $100000 no check character / check digit in the
/// text, $200000 bearer bars. Any other value of the four fields fails.
inline constexpr int kBarCodeNoCheck = 0x100000;
inline constexpr int kBarCodeBearer = 0x200000;

/// Parameters of one symbol; lengths in 1/10000 inch, resolutions in device
/// units per inch; BackColour -1 leaves the background unpainted.
struct TBarCodeParams {
  int Symbology = 0;
  int Flags = 0;
  int HorzRes = 600, VertRes = 600;
  int MinHeight = 0;
  int NarrowWidth = 100;
  int Ratio = 2000;
  std::int32_t BackColour = 0xFFFFFF;
  std::int32_t BarColour = 0;
};

/// The element string of a symbol: "0".."3" spaces of width class 0..3,
/// "5".."8" full bars, "A".."D" short bars (the lower 2/5), "I" a narrow gap.
/// False for an unknown symbology, a text longer than kMaxBarCodeText, or a
/// character outside the symbology's alphabet (digits for the numeric codes,
/// Code 39's 43, Code 128 set A or B, Codabar's 16). POSTNET skips non-digits.
KORVANE_API bool BarCodeElements(int symbology, int flags, std::string_view text, std::string& elements);

/// Lays the symbol out in target. On success list holds the bounding
/// rectangle of the whole symbol (quiet zones included) first, then one
/// rectangle per bar and bearer bar; the bar count is list.size() - 1.
/// Short bars sit at the bottom of a horizontal symbol drawn forward; the other
/// placements turn with the symbol: at the top drawn backward, at the left of a
/// vertical symbol drawn forward (top to bottom), at the right drawn backward.
KORVANE_API bool GetBarCodeRects(const TRect& target, const TBarCodeParams& params, std::string_view text,
                                 std::vector<TRect>& list);

/// Paints the symbol clipped to target: the bounding rectangle in BackColour
/// (unless -1), the bars in BarColour. False, with nothing drawn, on the
/// failures of GetBarCodeRects.
KORVANE_API bool DrawBarCode(ICanvas& canvas, const TRect& target, const TBarCodeParams& params,
                             std::string_view text);

}  // namespace korvane
