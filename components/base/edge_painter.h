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

enum EdgeSides : unsigned { BF_LEFT = 1, BF_TOP = 2, BF_RIGHT = 4, BF_BOTTOM = 8, BF_RECT = 15, BF_ADJUST = 0x2000 };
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
  static void DrawEdge(QPainter& painter, QRect& rect, unsigned edge, unsigned sides, const QPalette& palette);
  /// One-pixel lines on the flagged sides (1 left, 2 right, 4 top, 8 bottom);
  /// with $10000000 each drawn side moves the rect in by one pixel.
  static void FillFrameEdges(QPainter& painter, QRect& rect, const QColor& color, unsigned flags);
  /// The palette colour of a TColor (system colours through their roles).
  static QColor ColorOf(TColor color, const QPalette& palette);
};

}  // namespace korvane::components
