#pragma once
#include <QtWidgets/QFrame>
#include <functional>
#include <memory>

#include "components/core/interval_plot.h"
#include "components/core/ui_ground.h"
#include "foundation/core/api.h"

class QTimer;

// A strip chart: on every tick of its own timer it asks for one value per
// line, appends them at the right and scrolls the ruled picture left.

namespace korvane::components {

enum class TBevelCut { bvNone, bvLowered, bvRaised };

class KORVANE_API TWBIntervalGraph : public QFrame {
  Q_OBJECT
 public:
  explicit TWBIntervalGraph(QWidget* parent = nullptr);
  ~TWBIntervalGraph() override;

  /// Sampling runs (the timer follows).
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  void SetSampleDistance(int value);
  void SetHorizontalDistance(int value);
  void SetVerticalDistance(int value);
  void SetAutoRange(bool value);
  void SetMinimum(double value) { plot_.Minimum = value; }
  void SetMaximum(double value) { plot_.Maximum = value; }
  void SetLines(int value);
  TColor LineColor() const { return lineColor_; }
  void SetLineColor(TColor color);
  TColor RuleColor() const { return ruleColor_; }
  void SetRuleColor(TColor color);
  TBevelCut BevelOuter = TBevelCut::bvRaised;
  TBevelCut BevelInner = TBevelCut::bvNone;
  int BevelWidth = 1;
  int BorderWidth = 0;
  TColor Color = RGBColor(0, 0, 0);

  std::function<void(QObject*, int line, double& sample)> OnGetSample;
  std::function<void(QObject*, int line, TColor& color)> OnGetLineColor;

  const IntervalPlot& Plot() const { return plot_; }
  /// The client rectangle inside the bevels and the border.
  QRect PlotRect() const;
  /// One tick of the timer.
  void OnTimer();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Relayout();
  IntervalPlot plot_;
  QTimer* timer_;
  bool enabled_ = false;
  int interval_ = 100;
  TColor lineColor_ = RGBColor(0, 255, 0);
  TColor ruleColor_ = RGBColor(0, 128, 0);
};

}  // namespace korvane::components
