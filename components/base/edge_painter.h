#pragma once
#include "components/core/ui_ground.h"
#include "foundation/core/api.h"

class QColor;
class QPainter;
class QPalette;
class QRect;

// The classic raised, sunken, etched and bump edges, drawn by side flags from
// palette colours; every control that draws a frame draws it here.

namespace korvane::components {

enum EdgeSides : unsigned {
  BF_LEFT = 1,
  BF_TOP = 2,
  BF_RIGHT = 4,
  BF_BOTTOM = 8,
  BF_RECT = 15,
  BF_MIDDLE = 0x0800,  ///< fill what the edge leaves inside
  BF_SOFT = 0x1000,    ///< the outer ring lit brightest, as soft buttons are
  BF_ADJUST = 0x2000,
  BF_FLAT = 0x4000,  ///< one shadow-coloured line, a face-coloured inner ring
  BF_MONO = 0x8000,  ///< one frame-coloured line, a window-coloured inner ring
};
enum EdgeKind : unsigned {
  BDR_RAISEDOUTER = 1,
  BDR_SUNKENOUTER = 2,
  BDR_RAISEDINNER = 4,
  BDR_SUNKENINNER = 8,
  EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
  EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
  EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
  EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER,
};

class KORVANE_API EdgePainter {
 public:
  /// Draws the edge inside `rect`; with BF_ADJUST the rect shrinks past it.
  /// Mono wins over flat; soft changes only the raised and sunken looks.
  static void DrawEdge(QPainter& painter, QRect& rect, unsigned edge, unsigned sides, const QPalette& palette);
  /// One-pixel lines on the flagged sides (1 left, 2 right, 4 top, 8 bottom);
  /// with $10000000 each drawn side moves the rect in by one pixel.
  static void FillFrameEdges(QPainter& painter, QRect& rect, const QColor& color, unsigned flags);
  /// The palette colour of a TColor (system colours through their roles).
  static QColor ColorOf(TColor color, const QPalette& palette);
};

}  // namespace korvane::components
