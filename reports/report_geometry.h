#pragma once
#include <cstdint>

#include "foundation/core/api.h"

namespace korvane {

/// A rectangle in device units; Right and Bottom are exclusive.
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};

struct TPoint {
  int X = 0, Y = 0;
};

/// A page in device units: its size, the printable area and the minimum
/// margins; Body is filled in by RptFile::CReport::Marginate.
struct TPageSetup {
  int Reserved = 0;
  int PageWidth = 0, PageHeight = 0;
  int PrintableWidth = 0, PrintableHeight = 0;
  int HorzRes = 600, VertRes = 600;
  int HorzOffset = 0, VertOffset = 0;
  int MinLeft = 0, MinTop = 0, MinRight = 0, MinBottom = 0;
  TRect Body;

  /// The built-in pages at 600 dots per inch.
  KORVANE_API static TPageSetup LetterPortrait();
  KORVANE_API static TPageSetup LetterLandscape();
  KORVANE_API static TPageSetup LegalPortrait();
  KORVANE_API static TPageSetup LegalLandscape();
};

/// Page margins in inches, in the order Top, Left, Right, Bottom.
struct TReportMargins {
  double Top = 0.5, Left = 0.5, Right = 0.5, Bottom = 0.5;
};

/// Text style bits of cells and font instances.
inline constexpr int kStyleBold = 1, kStyleItalic = 2, kStyleUnderline = 4, kStyleSubscript = 8,
                     kStyleSuperscript = 16, kStyleSmallCaps = 32, kStyleShadow = 64, kStyleStrikeOut = 128;

/// Colours are 24-bit values with red in the low byte.
using TColour = std::uint32_t;
inline constexpr int RedOf(TColour c) { return static_cast<int>(c & 0xFF); }
inline constexpr int GreenOf(TColour c) { return static_cast<int>((c >> 8) & 0xFF); }
inline constexpr int BlueOf(TColour c) { return static_cast<int>((c >> 16) & 0xFF); }
inline constexpr TColour Rgb(int r, int g, int b) {
  return static_cast<TColour>(r) | (static_cast<TColour>(g) << 8) | (static_cast<TColour>(b) << 16);
}

}  // namespace korvane
