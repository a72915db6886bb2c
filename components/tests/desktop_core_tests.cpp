// The arithmetic of the status bar, radio group, options list, splitter and
// interval graph: no Qt here.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "components/core/choice_layout.h"
#include "components/core/interval_plot.h"
#include "components/core/splitter_math.h"
#include "components/core/status_parts.h"

namespace korvane::components {
namespace {

// ---- status bar ----

TEST(StatusParts, EdgesAndRectangles) {
  const Rect client{0, 0, 400, 19};
  struct Case {
    std::vector<int> widths;
    std::vector<int> edges;
  } cases[] = {
      {{}, {-1}},                 // no panels: one part across the width
      {{50}, {-1}},               // the only panel reaches the right edge
      {{50, 70, 10}, {50, 120, -1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StatusPartEdges(c.widths), c.edges);
    const auto rects = StatusPartRects(StatusPartEdges(c.widths), client, 0);
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(rects.back().right, 400) << "the last part reaches the right edge";
    EXPECT_EQ(rects.front().left, 0);
  }
  const auto withGrip = StatusPartRects({50, -1}, client, 16);
  EXPECT_EQ(withGrip[1], (Rect{50, 0, 384, 19}));
}

TEST(StatusParts, AtMost128PartsAreShown) {
  const std::vector<int> widths(129, 5);
  const auto edges = StatusPartEdges(widths);
  ASSERT_EQ(edges.size(), 128u);
  EXPECT_EQ(edges[126], 127 * 5);
  EXPECT_EQ(edges.back(), -1);
}

TEST(StatusParts, AlignmentTabsAndTheirMirror) {
  struct Case {
    TAlignment alignment;
    bool rtl;
    const char* sent;
  } cases[] = {
      {TAlignment::taLeftJustify, false, "ab"},   {TAlignment::taCenter, false, "\tab"},
      {TAlignment::taRightJustify, false, "\t\tab"}, {TAlignment::taLeftJustify, true, "\t\tab"},
      {TAlignment::taRightJustify, true, "ab"},   {TAlignment::taCenter, true, "\tab"},
  };
  for (const Case& c : cases) EXPECT_EQ(StatusPartText("ab", c.alignment, c.rtl), c.sent);
  const auto runs = SplitStatusText("L\tC\tR\tmore");
  EXPECT_EQ(runs.left, "L");
  EXPECT_EQ(runs.center, "C");
  EXPECT_EQ(runs.right, "R\tmore");
}

// ---- radio group ----

TEST(RadioArrange, ColumnsAndIndexClamp) {
  EXPECT_EQ(ClampRadioColumns(0), 1);
  EXPECT_EQ(ClampRadioColumns(20), 16);
  EXPECT_EQ(ClampRadioColumns(3), 3);
  struct Case {
    int index, count, expected;
  } cases[] = {{4, 3, 2}, {1, 3, 1}, {-1, 3, -1}, {2, 0, -1}};
  for (const Case& c : cases) EXPECT_EQ(ClampRadioIndex(c.index, c.count), c.expected);
}

TEST(RadioArrange, FiveItemsInTwoColumnsAndTheBorderMargin) {
  RadioArrangement group{5, 2, 185, 105, 185, 13, true, false};
  const auto rects = ArrangeRadioButtons(group);
  ASSERT_EQ(rects.size(), 5u);
  // Three in the first column, two in the second.
  const int width = (185 - 4 - 6) / 2;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rects[static_cast<std::size_t>(i)].left, 8);
  for (int i = 3; i < 5; ++i) EXPECT_EQ(rects[static_cast<std::size_t>(i)].left, 8 + width);
  const int available = 105 - 13 - 5;
  EXPECT_EQ(rects[0].top, (available % 3) / 2 + 14);
  EXPECT_EQ(rects[0].Height(), available / 3);
  EXPECT_EQ(rects[3].top, rects[0].top);

  group.border = false;
  const auto flat = ArrangeRadioButtons(group);
  EXPECT_EQ(flat[0].top, ((105 - 5) % 3) / 2) << "without the border only the division remainder is left above";
  group.rightToLeft = true;
  EXPECT_EQ(ArrangeRadioButtons(group)[0].right, 185 - 8);
}

// ---- options list ----

TEST(OptionMetricsTest, HeightsCapAndMark) {
  const OptionMetrics m{16, 4, 4, 2};
  struct Case {
    int caption, description, height;
  } cases[] = {
      {13, 0, 16 + 4},    // one bold line, at least the small icon, plus two edges
      {20, 0, 24},        // a line taller than the icon
      {13, 30, 13 + 30 + 4 + 4},
      {13, 900, 255},     // a long description stops at 255
  };
  for (const Case& c : cases) EXPECT_EQ(OptionEntryHeight(c.caption, c.description, m), c.height);
  const Rect text{20, 10, 200, 70};
  EXPECT_EQ(OptionButtonRect(text, TTextLayout::tlTop, m).top, 10);
  EXPECT_EQ(OptionButtonRect(text, TTextLayout::tlCenter, m).top, 10 + 30 - 8);
  EXPECT_EQ(OptionButtonRect(text, TTextLayout::tlBottom, m).bottom, 70);
}

TEST(OptionMetricsTest, TopToShowAnEntry) {
  const std::vector<int> heights{20, 20, 20, 20, 20, 20};
  EXPECT_EQ(OptionTopToShow(1, 0, heights, 60), -1) << "already whole";
  EXPECT_EQ(OptionTopToShow(4, 0, heights, 60), 2) << "below: as many entries above as fit";
  EXPECT_EQ(OptionTopToShow(1, 3, heights, 60), 1) << "above: the entry becomes the top";
}

// ---- splitter ----

TEST(SplitterMath, MaximumClampAndSnap) {
  const SplitterMinimums sizes;
  // Parent 600, a left panel of 200 and the splitter of 3 aligned along the split.
  EXPECT_EQ(SplitterMaximum(TAlign::alLeft, 600, 203, 200, sizes), 567);
  struct Case {
    TAlign side;
    int delta;
    int size, split;
  } cases[] = {
      {TAlign::alLeft, 50, 250, 50},      // free
      {TAlign::alLeft, -190, 30, -170},   // clamped at MinLeft, the feedback stays there
      {TAlign::alLeft, 500, 567, 367},    // clamped at the maximum
      {TAlign::alRight, 50, 150, 50},     // a right panel shrinks as the pointer moves right
      {TAlign::alRight, 190, 30, 170},
      {TAlign::alBottom, -20, 220, -20},
  };
  for (const Case& c : cases) {
    const SplitSize s = CalcSplitSize(c.side, c.delta, 200, 30, 567);
    EXPECT_EQ(s.size, c.size);
    EXPECT_EQ(s.split, c.split);
  }
  EXPECT_EQ(SnapSplitSize(30, 30, true), 0);
  EXPECT_EQ(SnapSplitSize(30, 30, false), 30);
  EXPECT_EQ(SnapSplitSize(31, 30, true), 31);
}

// ---- interval graph ----

IntervalPlot SizedPlot() {
  IntervalPlot plot;
  plot.Resize({1, 1, 99, 99});  // 100 x 100 with a raised bevel of 1
  return plot;
}

TEST(IntervalPlotTest, RuleAndSampleCountsOfA98PixelPlot) {
  const IntervalPlot plot = SizedPlot();
  EXPECT_EQ(plot.VerticalRuleCount(), 6);
  EXPECT_EQ(plot.HorizontalRuleCount(), 5);
  EXPECT_EQ(plot.SampleCount(), 26);
  EXPECT_EQ(plot.Rules().size(), 11u);
}

TEST(IntervalPlotTest, AutoRangeWidensOnceAndFixedRangeClamps) {
  IntervalPlot plot = SizedPlot();
  EXPECT_TRUE(plot.Tick([](int) { return 150.0; }));
  EXPECT_EQ(plot.WorkingMaximum(), 150.0);
  EXPECT_FALSE(plot.Tick([](int) { return 120.0; }));
  EXPECT_EQ(plot.WorkingMaximum(), 150.0);
  EXPECT_EQ(plot.Points(0)[1].y, plot.RowOf(150.0)) << "earlier points were re-plotted on the new scale";

  plot.SetAutoRange(false);
  EXPECT_EQ(plot.WorkingMaximum(), 100.0) << "toggling AutoRange resets the range";
  plot.Tick([](int) { return 500.0; });
  EXPECT_EQ(plot.Samples(0)[0], 100.0);
  EXPECT_EQ(plot.Points(0)[0].y, -1);
  plot.Tick([](int) { return 0.0; });
  EXPECT_EQ(plot.Points(0)[0].y, 98 - 1);
  EXPECT_EQ(plot.Points(0)[0].x, 99);
  EXPECT_EQ(plot.Points(0)[1].x, 95);
}

TEST(IntervalPlotTest, DistancesFollowEachOther) {
  IntervalPlot plot;
  EXPECT_TRUE(plot.SetSampleDistance(30));
  EXPECT_EQ(plot.VerticalDistance(), 30);
  EXPECT_TRUE(plot.SetVerticalDistance(10));
  EXPECT_EQ(plot.SampleDistance(), 10);
  EXPECT_FALSE(plot.SetSampleDistance(0));
  EXPECT_FALSE(plot.SetLines(-1));
}

TEST(IntervalPlotTest, NonFiniteSamplesAndAnEmptyRangePlotSafely) {
  IntervalPlot plot = SizedPlot();
  plot.Tick([](int) { return 40.0; });
  EXPECT_FALSE(plot.AddSample(0, std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(plot.AddSample(0, std::numeric_limits<double>::infinity()));
  EXPECT_EQ(plot.WorkingMaximum(), 100.0);
  EXPECT_EQ(plot.Samples(0)[0], 40.0) << "the line carries its last value on";

  IntervalPlot flat;
  flat.Minimum = flat.Maximum = 5.0;
  flat.SetAutoRange(false);
  flat.SetAutoRange(true);
  flat.Resize({0, 0, 50, 50});
  flat.Tick([](int) { return 5.0; });
  EXPECT_EQ(flat.Points(0)[0].y, 49);
}

}  // namespace
}  // namespace korvane::components
