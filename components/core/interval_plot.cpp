#include "components/core/interval_plot.h"

#include <algorithm>
#include <cmath>

namespace korvane::components {

IntervalPlot::IntervalPlot() : samples_(1), points_(1) {}

bool IntervalPlot::SetSampleDistance(int value) {
  if (value <= 0) return false;
  if (verticalDistance_ < value) verticalDistance_ = value;
  sampleDistance_ = value;
  if (sized_) Resize(plot_);
  return true;
}

bool IntervalPlot::SetHorizontalDistance(int value) {
  if (value <= 0 || value == horizontalDistance_) return false;
  horizontalDistance_ = value;
  if (sized_) Resize(plot_);
  return true;
}

bool IntervalPlot::SetVerticalDistance(int value) {
  if (value <= 0 || value == verticalDistance_) return false;
  verticalDistance_ = value;
  if (sampleDistance_ > value) sampleDistance_ = value;
  scrollOffset_ %= verticalDistance_;
  if (sized_) Resize(plot_);
  return true;
}

void IntervalPlot::SetAutoRange(bool value) {
  if (value == autoRange_) return;
  autoRange_ = value;
  workMin_ = Minimum;
  workMax_ = Maximum;
  CalculateExtents();
  for (int line = 0; line < lines_; ++line) Replot(line);
}

bool IntervalPlot::SetLines(int value) {
  if (value <= 0 || value == lines_) return false;
  AllocateSampleSpace(value, sampleCount_);
  return true;
}

void IntervalPlot::Resize(const Rect& plot) {
  plot_ = plot;
  sized_ = true;
  verticalRules_ = std::max(0, plot.Width()) / verticalDistance_ + 2;
  horizontalRules_ = std::max(0, plot.Height()) / horizontalDistance_ + 1;
  AllocateSampleSpace(lines_, std::max(0, plot.Width()) / sampleDistance_ + 2);
  CalculateExtents();
  for (int line = 0; line < lines_; ++line) Replot(line);
}

void IntervalPlot::AllocateSampleSpace(int lines, int samples) {
  if (samples <= sampleCount_ && lines == static_cast<int>(samples_.size())) return;
  samples = std::max(samples, sampleCount_);
  samples_.resize(static_cast<std::size_t>(lines));
  points_.resize(static_cast<std::size_t>(lines));
  for (auto& s : samples_) s.resize(static_cast<std::size_t>(samples), 0.0);
  for (auto& p : points_) p.resize(static_cast<std::size_t>(samples), Point{});
  sampleCount_ = samples;
  lines_ = lines;
}

void IntervalPlot::CalculateExtents() {
  newestX_ = plot_.right;
  plotHeight_ = plot_.bottom - plot_.top;
  // A range of no width has no finite scale: it plots as a range of width 1.
  const double width = workMax_ - workMin_;
  scale_ = plotHeight_ / (width > 0.0 ? width : 1.0);
}

int IntervalPlot::RowOf(double value) const {
  value = std::clamp(value, std::min(workMin_, workMax_), std::max(workMin_, workMax_));
  return static_cast<int>(std::nearbyint(plotHeight_ - (value - workMin_) * scale_)) - 1;
}

void IntervalPlot::Replot(int line) {
  auto& samples = samples_[static_cast<std::size_t>(line)];
  auto& points = points_[static_cast<std::size_t>(line)];
  for (std::size_t i = 0; i < samples.size(); ++i)
    points[i] = {newestX_ - static_cast<int>(i) * sampleDistance_, RowOf(samples[i])};
}

bool IntervalPlot::AddSample(int line, double sample, bool* widenedOut) {
  if (line < 0 || line >= lines_ || sampleCount_ == 0) return false;
  auto& samples = samples_[static_cast<std::size_t>(line)];
  auto& points = points_[static_cast<std::size_t>(line)];
  const bool finite = std::isfinite(sample);
  // A sample that is no number leaves the range alone; the line carries its last value on.
  if (!finite) sample = samples.front();
  bool widened = false;
  if (sample > workMax_) {
    if (autoRange_) {
      workMax_ = sample;
      widened = true;
    } else {
      sample = workMax_;
    }
  } else if (sample < workMin_) {
    if (autoRange_) {
      workMin_ = sample;
      widened = true;
    } else {
      sample = workMin_;
    }
  }
  if (widened) {
    CalculateExtents();
    for (int other = 0; other < lines_; ++other) Replot(other);
  }
  std::rotate(samples.rbegin(), samples.rbegin() + 1, samples.rend());
  samples.front() = sample;
  std::rotate(points.rbegin(), points.rbegin() + 1, points.rend());
  for (std::size_t i = 1; i < points.size(); ++i) points[i].x -= sampleDistance_;
  points.front() = {newestX_, RowOf(sample)};
  if (widenedOut) *widenedOut = widened;
  return finite;
}

bool IntervalPlot::Tick(const std::function<double(int line)>& source) {
  bool widened = false;
  for (int line = 0; line < lines_; ++line) {
    bool lineWidened = false;
    AddSample(line, source ? source(line) : 0.0, &lineWidened);
    widened |= lineWidened;
  }
  scrollOffset_ += sampleDistance_;
  if (scrollOffset_ >= verticalDistance_) scrollOffset_ -= verticalDistance_;
  return widened;
}

std::vector<IntervalRule> IntervalPlot::Rules() const {
  std::vector<IntervalRule> rules;
  rules.reserve(static_cast<std::size_t>(verticalRules_ + horizontalRules_));
  int x = plot_.right + verticalDistance_ - scrollOffset_ - 1;
  for (int i = 0; i < verticalRules_; ++i, x -= verticalDistance_) rules.push_back({{x, plot_.top}, {x, plot_.bottom}});
  int y = plot_.bottom - 1;
  for (int i = 0; i < horizontalRules_; ++i, y -= horizontalDistance_)
    rules.push_back({{plot_.left, y}, {plot_.right, y}});
  return rules;
}

}  // namespace korvane::components
