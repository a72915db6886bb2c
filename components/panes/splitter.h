#pragma once
#include <QtWidgets/QWidget>
#include <functional>

#include "components/core/splitter_math.h"
#include "foundation/core/api.h"

class QRubberBand;

// A thin handle between aligned siblings: dragging it resizes the control on
// its aligned side, bounded by a minimum on every side, with live resizing or
// a line or pattern for feedback, a snap to nothing, a veto and Escape.

namespace korvane::components {

/// The side a sibling is aligned to, for the splitter's sums (a dynamic property).
KORVANE_API void SetAlignment(QWidget* widget, TAlign side);
KORVANE_API TAlign AlignmentOf(const QWidget* widget);

enum class TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };

class KORVANE_API TWBSplitter : public QWidget {
  Q_OBJECT
 public:
  explicit TWBSplitter(QWidget* parent = nullptr);
  ~TWBSplitter() override;

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);
  bool AutoSnap = true;
  bool Beveled() const { return beveled_; }
  void SetBeveled(bool value);
  TResizeStyle ResizeStyle = TResizeStyle::rsPattern;
  SplitterMinimums Sizes;

  std::function<void(TWBSplitter*, int& newSize, bool& accept)> OnCanResize;
  std::function<void(TWBSplitter*)> OnMoved;
  std::function<void(TWBSplitter*)> OnPaint;

  /// The sibling the splitter resizes: the first visible, enabled one just outside its aligned side.
  QWidget* FindControl() const;
  bool Sizing() const { return control_ != nullptr; }
  int MaximumSize() const { return maxSize_; }
  /// The feedback during a drag (line or pattern), or nil.
  QRubberBand* Feedback() const { return feedback_; }
  /// Ends a drag without applying its size (Escape).
  void StopSizing();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int ExtentOf(const QWidget* widget) const;
  bool DoCanResize(int& newSize);
  void UpdateSize(const QPoint& pos);
  void UpdateControlSize();
  void DrawLine();

  TAlign align_ = TAlign::alLeft;
  bool beveled_ = false;
  QWidget* control_ = nullptr;
  QPoint down_;
  int maxSize_ = 0;
  int newSize_ = 0;
  int oldSize_ = -1;
  int split_ = 0;
  QRubberBand* feedback_ = nullptr;
};

}  // namespace korvane::components
