#pragma once
#include <QtWidgets/QWidget>
#include <functional>

#include "components/core/popup_geometry.h"
#include "foundation/core/api.h"

// Framed panels: a container whose children sit inside the chosen edges plus
// even spaces on a button-face margin, and a windowless-looking separator.

namespace korvane::components {

enum TWBEdgeType { wbetNone, wbetRaised, wbetSunken };
enum TWBSide : unsigned { wbsLeft = 1, wbsTop = 2, wbsRight = 4, wbsBottom = 8 };
using TWBSides = unsigned;
inline constexpr TWBSides wbsAll = wbsLeft | wbsTop | wbsRight | wbsBottom;

/// The look shared by both edge kinds and the flags the edge drawing takes.
struct EdgeLook {
  TWBEdgeType Outer = wbetSunken;
  TWBEdgeType Inner = wbetRaised;
  TWBSides Sides = wbsAll;
  bool Flat = false;
  bool Soft = false;
  bool Mono = false;
  /// Lines drawn on each chosen side.
  int Width() const { return (Outer != wbetNone ? 1 : 0) + (Inner != wbetNone ? 1 : 0); }
  unsigned EdgeFlags() const;
  unsigned SideFlags() const;
  /// `r` less the edge width on the chosen sides.
  Rect Inside(const Rect& r) const;
};

class KORVANE_API TWBEdge : public QWidget {
  Q_OBJECT
 public:
  explicit TWBEdge(QWidget* parent = nullptr);
  const EdgeLook& Look() const { return look_; }
  void SetOuter(TWBEdgeType v);
  void SetInner(TWBEdgeType v);
  void SetSides(TWBSides v);
  void SetFlat(bool v);
  void SetSoft(bool v);
  void SetMono(bool v);
  void SetFill(bool v);
  bool Fill() const { return fill_; }
  /// Spaces inside the edge: left, top, right, bottom.
  void SetSpace(int index, int value);
  int Space(int index) const { return spaces_[index & 3]; }
  /// The client rectangle children are placed in.
  Rect GetAdjustedClientRect() const;
  std::function<void(TWBEdge*, QPainter&)> OnPaint;
  std::function<void(TWBEdge*)> OnMouseEnter;
  std::function<void(TWBEdge*)> OnMouseLeave;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Relayout();
  EdgeLook look_;
  bool fill_ = false;
  int spaces_[4] = {0, 0, 0, 0};
};

class KORVANE_API TWBGraphicEdge : public QWidget {
  Q_OBJECT
 public:
  explicit TWBGraphicEdge(QWidget* parent = nullptr);
  const EdgeLook& Look() const { return look_; }
  void SetOuter(TWBEdgeType v);
  void SetInner(TWBEdgeType v);
  void SetSides(TWBSides v);
  void SetFlat(bool v);
  void SetSoft(bool v);
  void SetMono(bool v);
  Rect GetAdjustedClientRect() const;
  /// Set before the first paint: a handler paints the interior, so it is not filled.
  std::function<void(TWBGraphicEdge*, QPainter&)> OnPaint;
  std::function<void(TWBGraphicEdge*)> OnMouseEnter;
  std::function<void(TWBGraphicEdge*)> OnMouseLeave;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  EdgeLook look_;
};

}  // namespace korvane::components
