#pragma once
#include <string>
#include <vector>

#include "components/core/layout_area_model.h"

// Fixed extents and fake controls for the layout arithmetic: every character
// is 6 pixels wide and 13 high, so expected sizes can be worked out by hand.

namespace korvane::components::testing {

class FakeCanvas : public ILayoutCanvas {
 public:
  static constexpr int CharWidth = 6;
  static constexpr int LineHeight = 13;
  LSize TextExtent(const std::string& text) override;
  LSize MeasureText(const std::string& text, int width, int height, unsigned format) override;
  int AverageCharWidth() override { return CharWidth; }
};

class FakeControl : public ILayoutControl {
 public:
  FakeControl(std::string name, int width, int height) : name_(std::move(name)), bounds_{0, 0, width, height} {}
  Rect BoundsRect() const override { return bounds_; }
  void SetBounds(int left, int top, int width, int height) override {
    bounds_ = {left, top, left + width, top + height};
  }
  bool Visible() const override { return visible_; }
  void SetVisible(bool v) override { visible_ = v; }
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool v) override { enabled_ = v; }
  bool FixedWidth() const override { return fixedWidth; }
  bool FixedHeight() const override { return fixedHeight; }
  std::string Name() const override { return name_; }
  const LayoutLabelFacts* Label() const override { return label ? &labelFacts : nullptr; }

  bool fixedWidth = false;
  bool fixedHeight = true;
  bool label = false;
  LayoutLabelFacts labelFacts;

 private:
  std::string name_;
  Rect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
};

class FakeArea : public TWBLayoutAreaBase {
 public:
  FakeArea() { SetName("WBLayoutArea1"); }
  ~FakeArea() override { DestroyTree(); }
  ILayoutCanvas& Canvas() override { return canvas_; }
  void InvalidateRect(const Rect&, bool) override {}
  int realigns = 0;

 protected:
  void DoRealign() override { ++realigns; }

 private:
  FakeCanvas canvas_;
};

}  // namespace korvane::components::testing
