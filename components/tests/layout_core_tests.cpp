// The layout arithmetic without a window: a fake canvas (6 x 13 per
// character) and the classic metrics (frame 4, edge 2).
#include <gtest/gtest.h>

#include <string>

#include "components/tests/layout_fakes.h"

using namespace korvane::components;
using korvane::components::testing::FakeArea;
using korvane::components::testing::FakeControl;

namespace {

constexpr int kFrame = 4;

// A child of fixed width whose height may grow from MinH to MaxH.
class Block : public TWBLayoutCustomItem {
 public:
  Block(int width, int minH, int maxH) : w_(width), minH_(minH), maxH_(maxH) {}
  LSize Layout(const Rect& r, TWBLayoutFlags flags, TWBLayoutContainerPositions) override {
    const long long offered = static_cast<long long>(r.bottom) - r.top;
    const int h = static_cast<int>(std::clamp<long long>(offered, minH_, maxH_));
    if (flags & wblfPosition) SetBounds(r.left, r.top, w_, h);
    return {w_, h};
  }

 private:
  int w_, minH_, maxH_;
};

template <typename T, typename... A>
T* Add(TWBLayoutContainer& parent, A... args) {
  auto* c = new T(args...);
  c->SetParent(&parent);
  return c;
}

class LayoutCore : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = CurrentUiMetrics();
    UiMetrics classic;
    classic.FrameSize = kFrame;
    classic.EdgeSize = 2;
    SetUiMetrics(classic);
  }
  void TearDown() override { SetUiMetrics(saved_); }
  UiMetrics saved_;
  FakeArea area;
  TWBLayoutGroup& Root() { return *area.Root(); }
};

TEST_F(LayoutCore, OrderIsClampedAndAnUnchangedIndexDoesNotRealign) {
  for (int i = 0; i < 3; ++i) Add<TWBLayoutItem>(Root());
  TWBLayoutContainer* second = Root().GetContainer(1);
  second->SetPosition(-5);
  EXPECT_EQ(second->GetPosition(), 0);
  second->SetPosition(1000);
  EXPECT_EQ(second->GetPosition(), 2);
  const int before = area.realigns;
  second->SetPosition(2);
  EXPECT_EQ(area.realigns, before);
  EXPECT_THROW(Root().GetContainer(3), EListIndexError);
}

TEST_F(LayoutCore, EqualOffsetsStillNotify) {
  auto* item = Add<TWBLayoutItem>(Root());
  const int before = area.realigns;
  item->Offsets().SetLeft(0);
  EXPECT_EQ(area.realigns, before + 1);
}

TEST_F(LayoutCore, ConstraintPartnersFollow) {
  struct Case {
    const char* name;
    int minWidth, maxWidth;  // set in this order
    bool maxFirst;
    int wantMin, wantMax;
  };
  const Case cases[] = {
      {"min above max raises max", 300, 200, true, 300, 300},
      {"max below min lowers min", 150, 100, false, 100, 100},
      {"max 0 leaves min", 150, 0, false, 150, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TWBLayoutConstraints k(nullptr);
    if (c.maxFirst) {
      k.SetMaxWidth(c.maxWidth);
      k.SetMinWidth(c.minWidth);
    } else {
      k.SetMinWidth(c.minWidth);
      k.SetMaxWidth(c.maxWidth);
    }
    EXPECT_EQ(k.MinWidth(), c.wantMin);
    EXPECT_EQ(k.MaxWidth(), c.wantMax);
  }
}

TEST_F(LayoutCore, CaptionOptionsReachOnlyInheritingChildrenAndColourIsInheritedUntilSet) {
  auto* group = Add<TWBLayoutGroup>(Root());
  auto* inheriting = Add<TWBLayoutItem>(*group);
  auto* own = Add<TWBLayoutItem>(*group);
  own->CaptionOptions().SetLayout(wblclRight);
  EXPECT_FALSE(own->ParentCaption());
  group->CaptionOptions().SetLayout(wblclTop);
  EXPECT_EQ(inheriting->CaptionOptions().Layout(), wblclTop);
  EXPECT_TRUE(inheriting->ParentCaption());
  EXPECT_EQ(own->CaptionOptions().Layout(), wblclRight);
  own->SetParentCaption(true);
  EXPECT_EQ(own->CaptionOptions().Layout(), wblclTop);

  group->SetColor(RGBColor(10, 20, 30));
  EXPECT_FALSE(group->ParentColor());
  EXPECT_EQ(inheriting->Color(), RGBColor(10, 20, 30));
  inheriting->SetColor(clNone);
  EXPECT_EQ(GetContainerColor(inheriting), RGBColor(10, 20, 30));
  group->SetColor(clNone);
  EXPECT_EQ(GetContainerColor(inheriting), area.AreaColor());
}

TEST_F(LayoutCore, GroupCaptionFollowsItsNameOnlyWhileEqual) {
  auto* group = Add<TWBLayoutGroup>(Root());
  group->SetName("WBLayoutArea1Group1");
  group->SetCaption("WBLayoutArea1Group1");
  group->SetName("WBLayoutArea1Group2");
  EXPECT_EQ(group->Caption(), "WBLayoutArea1Group2");
  group->SetCaption("General");
  group->SetName("WBLayoutArea1Group3");
  EXPECT_EQ(group->Caption(), "General");
  auto* item = Add<TWBLayoutItem>(Root());
  item->SetName("a");
  item->SetCaption("a");
  item->SetName("b");
  EXPECT_EQ(item->Caption(), "a");  // items do not follow
}

TEST_F(LayoutCore, OwnOrForeignParentIsRefused) {
  auto* group = Add<TWBLayoutGroup>(Root());
  EXPECT_THROW(group->SetParent(group), EInvalidOperation);
  EXPECT_EQ(group->ParentContainer(), &Root());
  TWBLayoutPainterBase painter;
  EXPECT_THROW(group->SetParent(&painter), EInvalidOperation);
  delete group;  // detached by the refused move
  TWBLayoutItem notAGroup;
  EXPECT_THROW(area.SetRootContainer(&notAGroup), EInvalidOperation);
  EXPECT_NE(area.Root(), nullptr);
}

TEST_F(LayoutCore, RemovingTheLastChildFreesTheList) {
  auto* item = Add<TWBLayoutItem>(Root());
  EXPECT_TRUE(Root().HasChildList());
  delete item;
  EXPECT_EQ(Root().GetContainerCount(), 0);
  EXPECT_FALSE(Root().HasChildList());
}

TEST_F(LayoutCore, AGroupWithItemsBecomingRootKeepsTheAreasState) {
  FakeControl edit("fldName", 100, 21);
  auto* group = new TWBLayoutGroup;
  auto* item = Add<TWBLayoutItem>(*group);
  item->SetControl(&edit);
  area.SetRootContainer(group);
  EXPECT_TRUE(edit.Visible());
  EXPECT_TRUE(edit.Enabled());
}

TEST_F(LayoutCore, RemainingHeightIsSharedOutPixelByPixel) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> blocks;  // min, max height
    int spare;
    std::vector<int> heights;
  };
  const int big = LayoutLargest;
  const Case cases[] = {
      {"two open children", {{10, big}, {10, big}}, 7, {14, 13}},
      {"middle at its maximum", {{10, big}, {10, 10}, {10, big}}, 10, {16, 10, 14}},
      {"every child at its maximum", {{10, 10}, {10, 10}}, 9, {10, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeArea local;
    std::vector<Block*> blocks;
    for (auto [lo, hi] : c.blocks) blocks.push_back(Add<Block>(*local.Root(), 50, lo, hi));
    // The root frames its children: a gap above each, and one below the last.
    int content = kFrame;
    for (auto [lo, hi] : c.blocks) content += lo + kFrame;
    local.AlignTree(Rect{0, 0, 100, content + c.spare});
    for (std::size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(blocks[i]->Height(), c.heights[i]) << i;
  }
}

TEST_F(LayoutCore, StretchRules) {
  // A detached borderless group adds no room of its own.
  struct Case {
    const char* name;
    TWBLayoutStretch stretch;
    int maxWidth;
    int content;
    int offered;
    int width;
  };
  const Case cases[] = {
      {"automatic is never widened", wblsAutomatic, 0, 150, 300, 150},
      {"automatic ignores its maximum", wblsAutomatic, 100, 150, 300, 150},
      {"stretched back to the maximum", wblsHorizontal, 200, 150, 300, 200},
      {"content wider than the maximum keeps the offer", wblsHorizontal, 200, 250, 300, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TWBLayoutGroup group;
    group.SetShowBorder(false);
    group.SetStretch(c.stretch);
    group.Constraints().SetMaxWidth(c.maxWidth);
    Add<Block>(group, c.content, 10, 10);
    EXPECT_EQ(group.Layout(Rect{0, 0, c.offered, 0}, wblfLayoutVertical, wblipFirst | wblipLast).cx, c.width);
  }
}

TEST_F(LayoutCore, ACheckBoxTakesTheSpareWidthBesideAButton) {
  FakeControl check("chk", 80, 17), button("btn", 75, 25);
  auto* row = Add<TWBLayoutGroup>(Root());
  row->SetShowBorder(false);
  row->SetLayoutDirection(wbldHorizontal);
  Add<TWBLayoutCheckBoxItem>(*row)->SetControl(&check);
  Add<TWBLayoutButtonItem>(*row)->SetControl(&button);
  area.AlignTree(Rect{0, 0, 300 + 2 * kFrame, 200});
  EXPECT_EQ(button.BoundsRect().Width(), 75);
  EXPECT_EQ(check.BoundsRect().Width(), 300 - 75 - kFrame);
}

TEST_F(LayoutCore, AFixedWidthControlKeepsItsWidth) {
  for (bool fixed : {true, false}) {
    SCOPED_TRACE(fixed);
    FakeArea local;
    FakeControl edit("e", 60, 21);
    edit.fixedWidth = fixed;
    Add<TWBLayoutItem>(*local.Root())->SetControl(&edit);
    local.AlignTree(Rect{0, 0, 300 + 2 * kFrame, 100});
    EXPECT_EQ(edit.BoundsRect().Width(), fixed ? 60 : 300);
    EXPECT_EQ(edit.BoundsRect().Height(), 21);
  }
}

TEST_F(LayoutCore, CaptionsOfOneColumnShareTheWidestAndFollowAChange) {
  auto* group = Add<TWBLayoutGroup>(Root());
  group->SetCaption("Range");
  FakeControl a("a", 80, 21), b("b", 80, 21), c("c", 80, 21);
  const char* captions[] = {"To", "From", "Description"};
  FakeControl* controls[] = {&a, &b, &c};
  std::vector<TWBLayoutItem*> items;
  for (int i = 0; i < 3; ++i) {
    auto* item = Add<TWBLayoutItem>(*group);
    item->SetControl(controls[i]);
    item->SetCaption(captions[i]);
    items.push_back(item);
  }
  area.AlignTree(Rect{0, 0, 400, 300});
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(controls[i]->BoundsRect().left - items[i]->Left(), 11 * 6 + 2 * kFrame) << captions[i];
  items[2]->SetCaption("Desc");
  area.AlignTree(Rect{0, 0, 400, 300});
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(controls[i]->BoundsRect().left - items[i]->Left(), 4 * 6 + 2 * kFrame) << captions[i];
}

TEST_F(LayoutCore, OnlyTheFirstOfARowSharesTheColumnCaption) {
  FakeControl a("a", 50, 21), b("b", 50, 21), c("c", 50, 21);
  auto* top = Add<TWBLayoutItem>(Root());
  top->SetControl(&a);
  top->SetCaption("Description");
  auto* row = Add<TWBLayoutGroup>(Root());
  row->SetShowBorder(false);
  row->SetLayoutDirection(wbldHorizontal);
  auto* first = Add<TWBLayoutButtonItem>(*row);
  first->SetStretch(wblsNone);
  first->SetShowCaption(true);
  first->SetControl(&b);
  first->SetCaption("To");
  auto* second = Add<TWBLayoutButtonItem>(*row);
  second->SetShowCaption(true);
  second->SetControl(&c);
  second->SetCaption("To");
  area.AlignTree(Rect{0, 0, 400, 300});
  EXPECT_EQ(b.BoundsRect().left, a.BoundsRect().left);
  EXPECT_EQ(c.BoundsRect().left - second->Left(), 2 * 6 + 2 * kFrame);
}

TEST_F(LayoutCore, HiddenChildrenTakeNoRoomAndZeroSpacingIsTheFrame) {
  FakeControl a("a", 50, 20), b("b", 50, 20), c("c", 50, 20);
  FakeControl* all[] = {&a, &b, &c};
  std::vector<TWBLayoutItem*> items;
  for (auto* control : all) {
    items.push_back(Add<TWBLayoutItem>(Root()));
    items.back()->SetControl(control);
  }
  LSize before = area.GetLayoutSize({0, 0});
  EXPECT_EQ(before.cy, kFrame + 3 * (20 + kFrame));
  items[1]->SetVisible(false);
  EXPECT_FALSE(b.Visible());
  area.AlignTree(Rect{0, 0, 200, 200});
  EXPECT_EQ(c.BoundsRect().top, a.BoundsRect().bottom + kFrame);
  EXPECT_EQ(area.GetLayoutSize({0, 0}).cy, kFrame + 2 * (20 + kFrame));
  Root().Spacing().SetTop(9);
  area.AlignTree(Rect{0, 0, 200, 200});
  EXPECT_EQ(c.BoundsRect().top, a.BoundsRect().bottom + 9);
}

TEST_F(LayoutCore, AreaOffsetsFrameTheRoot) {
  area.Offsets().SetTop(10);
  area.Offsets().SetBottom(30);
  Root().SetStretch(wblsBoth);
  area.AlignTree(Rect{0, 0, 200, 300});
  EXPECT_EQ(Root().Top(), 10);
  EXPECT_EQ(Root().Top() + Root().Height(), 300 - 30);
}

TEST_F(LayoutCore, WrappedLabelKeepsTheOfferedWidthAndAnAmpersandIsOneBlank) {
  FakeControl text("lbl", 10, 13);
  text.label = true;
  text.labelFacts.WordWrap = true;
  std::string words;
  while (words.size() < 300) words += "word ";
  words.resize(300);
  text.labelFacts.Text = words;
  auto* item = Add<TWBLayoutLabelItem>(Root());
  item->SetControl(&text);
  const LSize wrapped = item->Layout(Rect{0, 0, 100, 0}, wblfLayoutVertical, wblipFirst);
  EXPECT_EQ(wrapped.cx, 100);
  EXPECT_GT(wrapped.cy, 5 * 13);
  text.labelFacts = {"&", false, true};
  EXPECT_EQ(item->Layout(Rect{0, 0, 0, 0}, wblfLayoutVertical, wblipFirst), (LSize{6, 13}));
}

TEST_F(LayoutCore, TheLargestProbeDoesNotOverflow) {
  FakeControl memo("memo", 100, 100);
  memo.fixedHeight = false;
  auto* item = Add<TWBLayoutItem>(Root());
  item->SetControl(&memo);
  item->Offsets().SetBottom(20);
  const LSize most = item->Layout(Rect{0, 0, 100, LayoutLargest}, wblfLayoutVertical, wblipFirst);
  EXPECT_EQ(most.cy, LayoutLargest);
  EXPECT_EQ(area.GetLayoutSize({300, 300}).cy, 300);
}

}  // namespace
