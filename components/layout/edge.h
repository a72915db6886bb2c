#pragma once
#include <QtWidgets/QWidget>
#include <functional>

#include "components/core/popup_geometry.h"
#include "foundation/core/api.h"

// Framed panels: a container whose children sit inside the chosen edges plus
// even spaces on a button-face margin, and a lighter separator.

namespace korvane::components {

enum TWBEdgeType { wbetNone, wbetRaised, wbetSunken };
enum TWBSide : unsigned { wbsLeft = 1, wbsTop = 2, wbsRight = 4, wbsBottom = 8 };
using TWBSides = unsigned;
inline constexpr TWBSides wbsAll = wbsLeft | wbsTop | wbsRight | wbsBottom;

/// The look both edge kinds share and the flags the edge drawing takes.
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
  /// The sides with the soft, flat and mono looks.
  unsigned SideFlags() const;
  /// `r` less the edge width on the chosen sides.
  Rect Inside(const Rect& r) const;
};

/// What both edge kinds share: the look, its setters and the mouse events.
class KORVANE_API TWBEdgeBase : public QWidget {
  Q_OBJECT
 public:
  explicit TWBEdgeBase(QWidget* parent = nullptr);
  const EdgeLook& Look() const { return look_; }
  void SetOuter(TWBEdgeType v);
  void SetInner(TWBEdgeType v);
  void SetSides(TWBSides v);
  void SetFlat(bool v);
  void SetSoft(bool v);
  void SetMono(bool v);
  std::function<void(QWidget*)> OnMouseEnter;
  std::function<void(QWidget*)> OnMouseLeave;

 protected:
  /// The look changed; `widths` when the room the edge takes may have.
  virtual void LookChanged(bool widths);
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  /// Draws the edge, and the interior in button face when `fill`.
  void PaintLook(QPainter& p, bool fill) const;

 private:
  EdgeLook look_;
};

class KORVANE_API TWBEdge : public TWBEdgeBase {
  Q_OBJECT
 public:
  explicit TWBEdge(QWidget* parent = nullptr);
  void SetFill(bool v);
  bool Fill() const { return fill_; }
  /// Spaces inside the edge: left, top, right, bottom.
  void SetSpace(int index, int value);
  int Space(int index) const { return spaces_[index & 3]; }
  /// The client rectangle children are placed in.
  Rect GetAdjustedClientRect() const;
  std::function<void(TWBEdge*, QPainter&)> OnPaint;

 protected:
  void LookChanged(bool widths) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool fill_ = false;
  int spaces_[4] = {0, 0, 0, 0};
};

class KORVANE_API TWBGraphicEdge : public TWBEdgeBase {
  Q_OBJECT
 public:
  explicit TWBGraphicEdge(QWidget* parent = nullptr);
  Rect GetAdjustedClientRect() const;
  /// A handler paints the interior, so it is not filled.
  std::function<void(TWBGraphicEdge*, QPainter&)> OnPaint;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace korvane::components
