#pragma once
#include <functional>
#include <vector>

#include "components/core/clock_math.h"
#include "components/core/popup_geometry.h"
#include "foundation/core/api.h"

// The interval graph's strip chart without a window: per-line sample rings
// (index 0 the newest), their points in client pixels, the ruled background
// and the working range that widens to fit the samples.

namespace korvane::components {

struct IntervalRule {
  Point from;
  Point to;
};

class KORVANE_API IntervalPlot {
 public:
  IntervalPlot();

  int SampleDistance() const { return sampleDistance_; }
  int HorizontalDistance() const { return horizontalDistance_; }
  int VerticalDistance() const { return verticalDistance_; }
  /// Each answers whether the value was taken; a sample distance above the
  /// vertical distance raises it, a vertical distance below the sample distance lowers it.
  bool SetSampleDistance(int value);
  bool SetHorizontalDistance(int value);
  bool SetVerticalDistance(int value);

  bool AutoRange() const { return autoRange_; }
  /// On a change the working range goes back to Minimum..Maximum.
  void SetAutoRange(bool value);
  double Minimum = 0.0;
  double Maximum = 100.0;
  double WorkingMinimum() const { return workMin_; }
  double WorkingMaximum() const { return workMax_; }

  int Lines() const { return lines_; }
  bool SetLines(int value);

  /// A new plot area (client pixels): rule counts, sample buffers (which
  /// never shrink), the scale, and every line re-plotted.
  void Resize(const Rect& plot);
  const Rect& PlotArea() const { return plot_; }
  int SampleCount() const { return sampleCount_; }
  int VerticalRuleCount() const { return verticalRules_; }
  int HorizontalRuleCount() const { return horizontalRules_; }

  /// Takes one sample of a line (non-finite samples are ignored and answer
  /// false). Answers true when the range widened and the whole picture must be redrawn.
  bool AddSample(int line, double sample, bool* widened = nullptr);
  /// One tick: a sample per line from `source`, then the rules scroll.
  /// Answers whether the range widened.
  bool Tick(const std::function<double(int line)>& source);

  /// The row of a value in client pixels (halves round to even).
  int RowOf(double value) const;
  const std::vector<double>& Samples(int line) const { return samples_[static_cast<std::size_t>(line)]; }
  const std::vector<Point>& Points(int line) const { return points_[static_cast<std::size_t>(line)]; }
  std::vector<IntervalRule> Rules() const;
  int ScrollOffset() const { return scrollOffset_; }

 private:
  void AllocateSampleSpace(int lines, int samples);
  void CalculateExtents();
  void Replot(int line);

  int sampleDistance_ = 4;
  int horizontalDistance_ = 20;
  int verticalDistance_ = 20;
  bool autoRange_ = true;
  double workMin_ = 0.0;
  double workMax_ = 100.0;
  int lines_ = 1;
  int sampleCount_ = 0;
  int scrollOffset_ = 0;
  int verticalRules_ = 0;
  int horizontalRules_ = 0;
  Rect plot_;
  bool sized_ = false;
  int newestX_ = 0;
  int plotHeight_ = 0;
  double scale_ = 1.0;
  std::vector<std::vector<double>> samples_;
  std::vector<std::vector<Point>> points_;
};

}  // namespace korvane::components
