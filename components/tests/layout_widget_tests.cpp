// The layout area as a form uses it: controls placed on its surface, driven
// with QTest, and its painting checked by sampled pixels.
#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <memory>

#include "components/layout/edge.h"
#include "components/layout/layout_area.h"
#include "components/layout/layout_painter.h"
#include "components/tests/widget_test_support.h"

namespace korvane::components {
namespace {

using testing::Grab;
using testing::Settle;

const QRgb Shadow = qRgb(0x80, 0x80, 0x80);
const QRgb White = qRgb(0xFF, 0xFF, 0xFF);
const QRgb Face = qRgb(0xC0, 0xC0, 0xC0);
const QRgb Black = qRgb(0, 0, 0);

class AreaForm : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<QWidget>();
    form_->setObjectName("Form1");
    area_ = new TWBLayoutArea(form_.get());
    area_->setGeometry(0, 0, 300, 200);
    form_->resize(300, 200);
  }
  void TearDown() override {
    form_.reset();
    Settle();
  }
  void Show() {
    form_->show();
    form_->activateWindow();
    QApplication::setActiveWindow(form_.get());
    Settle();
  }
  template <typename W>
  W* Place(const char* name, int width = 100, int height = 21) {
    auto* w = new W(area_->Surface());
    w->setObjectName(name);
    w->resize(width, height);
    return w;
  }
  TWBLayoutGroup* AddGroup(const char* caption, TWBLayoutContainer* parent = nullptr) {
    auto* group = new TWBLayoutGroup;
    group->SetParent(parent ? parent : area_->Root());
    group->SetCaption(caption);
    return group;
  }
  void Into(TWBLayoutContainer* group, QWidget* control) {
    area_->FindControlItem(control)->SetParent(group);
  }
  QImage Surface() {
    area_->AlignControls();
    return Grab(*area_->Surface());
  }
  std::unique_ptr<QWidget> form_;
  TWBLayoutArea* area_ = nullptr;
};

TEST_F(AreaForm, ScrollBarsFollowTheTreeAndTheClientLessTheOtherBar) {
  struct Case {
    int treeWidth;
    bool horizontal;
  };
  for (Case c : {Case{180, false}, Case{195, true}}) {
    SCOPED_TRACE(c.treeWidth);
    TearDown();
    SetUp();
    area_->resize(200, 100);
    // The root frames its child by the frame metric on every side.
    auto* tree = Place<QWidget>("", c.treeWidth - 8, 300 - 8);
    tree->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Show();
    const int bar = area_->verticalScrollBar()->sizeHint().width();
    ASSERT_GT(bar, 5);
    ASSERT_LT(bar, 20);
    EXPECT_TRUE(area_->verticalScrollBar()->isVisible());
    EXPECT_EQ(area_->horizontalScrollBar()->isVisible(), c.horizontal);
  }
}

TEST_F(AreaForm, AutoSizeFitsTheWindowToTheTree) {
  auto* tree = Place<QWidget>("", 120 - 8, 90 - 8);
  tree->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  Show();
  int width = 0, height = 0;
  const int frame = 2 * area_->frameWidth();
  for (QSize asked : {QSize(50, 40), QSize(400, 300)}) {
    width = asked.width();
    height = asked.height();
    EXPECT_TRUE(area_->CanAutoSize(width, height));
    EXPECT_EQ(QSize(width, height), QSize(120 + frame, 90 + frame)) << asked.width();
  }
}

TEST_F(AreaForm, AdoptedControlsAreNamedCaptionedAndFreedWithTheirControl) {
  for (const char* name : {"a", "b", "c", "d"}) Place<QLineEdit>(name);
  area_->AdoptControls();
  ASSERT_EQ(area_->Root()->GetContainerCount(), 4);
  EXPECT_EQ(area_->Root()->GetContainer(3)->Name(), "WBLayoutArea1Item4");
  auto* edit = Place<QLineEdit>("fldName");
  auto* item = area_->FindControlItem(edit);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Name(), "WBLayoutArea1Item5");
  EXPECT_EQ(item->Caption(), "fldName");
  EXPECT_EQ(item->GetPosition(), 4);
  EXPECT_EQ(area_->Root()->Name(), "WBLayoutArea1_Root");
  delete edit;
  EXPECT_EQ(area_->Root()->GetContainerCount(), 4);
}

TEST_F(AreaForm, AControlAtTheLargestTopIsPlacedLast) {
  auto* first = Place<QLineEdit>("first");
  auto* late = Place<QPushButton>("late", 75, 25);
  late->move(0, 2147480000);
  auto* second = Place<QLineEdit>("second");
  Show();
  // Placed in the order they came; the far-down one lands in the area, not far down.
  EXPECT_GT(second->y(), first->y());
  EXPECT_GT(late->y(), first->y());
  EXPECT_LT(late->y(), 200);
  area_->FindControlItem(late)->SetPosition(1000);
  area_->AlignControls();
  EXPECT_GT(late->y(), second->y());
}

TEST_F(AreaForm, ItemClassFollowsTheControlsClassAndTheNewestRegistration) {
  struct Case {
    QWidget* widget;
    const char* want;
  };
  auto kind = [](TWBLayoutCustomItem* item) -> std::string {
    if (dynamic_cast<TWBLayoutRadioButtonItem*>(item)) return "radio";
    if (dynamic_cast<TWBLayoutCheckBoxItem*>(item)) return "check";
    if (dynamic_cast<TWBLayoutButtonItem*>(item)) return "button";
    if (dynamic_cast<TWBLayoutLabelItem*>(item)) return "label";
    return "plain";
  };
  const Case cases[] = {
      {Place<QCheckBox>("check"), "check"},
      {Place<QRadioButton>("radio"), "radio"},
      {Place<QPushButton>("push"), "button"},
      {Place<QLineEdit>("edit"), "plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(kind(area_->FindControlItem(c.widget)), c.want) << c.want;

  WBLayoutRegisterItem(&QCheckBox::staticMetaObject, &NewWBLayoutLabelItem);
  EXPECT_EQ(WBLayoutItemClassFor(&QCheckBox::staticMetaObject), &NewWBLayoutLabelItem);
  EXPECT_EQ(kind(area_->FindControlItem(Place<QCheckBox>("check2"))), "label");
  WBLayoutUnregisterItem(&QCheckBox::staticMetaObject, &NewWBLayoutLabelItem);
  EXPECT_EQ(WBLayoutItemClassFor(&QCheckBox::staticMetaObject), &NewWBLayoutCheckBoxItem);
  EXPECT_EQ(WBLayoutItemClassFor(&QRadioButton::staticMetaObject), &NewWBLayoutRadioButtonItem);
}

TEST_F(AreaForm, TabFollowsTheTreeOnlyWithAutoTabOrder) {
  for (bool automatic : {true, false}) {
    SCOPED_TRACE(automatic);
    TearDown();
    SetUp();
    area_->SetAutoTabOrder(automatic);
    auto* a = Place<QLineEdit>("a");
    auto* b = Place<QLineEdit>("b");
    auto* c = Place<QLineEdit>("c");
    area_->FindControlItem(c)->SetPosition(0);
    area_->FindControlItem(a)->SetPosition(2);  // tree: c, b, a
    Show();
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), automatic ? a : c);
  }
}

TEST_F(AreaForm, ABorderedGroupsAcceleratorFocusesItsFirstControl) {
  auto* outside = Place<QLineEdit>("outside");
  auto* group = AddGroup("&General");
  auto* inside = Place<QLineEdit>("inside");
  Into(group, inside);
  Show();
  outside->setFocus();
  QTest::keyClick(outside, Qt::Key_G, Qt::AltModifier);
  EXPECT_TRUE(inside->hasFocus());
}

TEST_F(AreaForm, AFocusedControlScrollsIntoView) {
  area_->resize(200, 100);
  QLineEdit* last = nullptr;
  for (int i = 0; i < 10; ++i) last = Place<QLineEdit>(("e" + std::to_string(i)).c_str());
  Show();
  ASSERT_EQ(area_->verticalScrollBar()->value(), 0);
  last->setFocus();
  Settle();
  EXPECT_GT(area_->verticalScrollBar()->value(), 0);
  const QPoint inViewport = last->mapTo(area_->viewport(), QPoint(0, last->height()));
  EXPECT_LE(inViewport.y(), area_->viewport()->height());
}

TEST_F(AreaForm, HidingAControlHidesItsItemAndAHiddenGroupKeepsItHidden) {
  auto* a = Place<QLineEdit>("a");
  auto* b = Place<QLineEdit>("b");
  auto* c = Place<QLineEdit>("c");
  Show();
  const int gap = b->y() - a->y();
  b->hide();
  area_->AlignControls();
  EXPECT_FALSE(area_->FindControlItem(b)->Visible());
  EXPECT_EQ(c->y() - a->y(), gap);

  auto* group = AddGroup("Hidden");
  Into(group, c);
  group->SetVisible(false);
  EXPECT_TRUE(c->isHidden());
  c->show();
  EXPECT_TRUE(c->isHidden());
  group->SetVisible(true);
  EXPECT_FALSE(c->isHidden());
  // Disabling by code follows the same road.
  a->setEnabled(false);
  EXPECT_FALSE(area_->FindControlItem(a)->Enabled());
  area_->setEnabled(false);
  area_->setEnabled(true);
  EXPECT_FALSE(a->isEnabled());
}

// ---- painting ---------------------------------------------------------------

class GroupPaint : public AreaForm {
 protected:
  TWBLayoutGroup* Framed(const char* caption, TWBLayoutStyle style = wblsStandard) {
    auto* group = AddGroup(caption);
    group->Style().SetStyle(style);
    auto* edit = Place<QLineEdit>("");
    Into(group, edit);
    Show();
    return group;
  }
  int TextHeight() { return QFontMetrics(area_->Surface()->font()).height(); }
  // The leftmost dark pixel in the caption band, or -1.
  int CaptionStart(const QImage& img, const TWBLayoutGroup& g) {
    for (int x = g.Left(); x < g.Left() + g.Width(); ++x)
      for (int y = g.Top(); y < g.Top() + TextHeight(); ++y)
        if (img.pixel(x, y) == Black) return x - g.Left();
    return -1;
  }
};

TEST_F(GroupPaint, StandardFrameIsEtchedAtHalfTheTextHeightAndBrokenByTheCaption) {
  auto* g = Framed("General");
  const QImage img = Surface();
  const int line = g->Top() + TextHeight() / 2 - 1;
  EXPECT_EQ(img.pixel(g->Left() + 3, line), Shadow);
  EXPECT_EQ(img.pixel(g->Left() + 3, line + 1), White);
  EXPECT_EQ(img.pixel(g->Left() + g->Width() - 4, line), Shadow);
  const int start = CaptionStart(img, *g);
  EXPECT_GE(start, 8);
  EXPECT_LE(start, 10);
  EXPECT_NE(img.pixel(g->Left() + 12, line), Shadow);  // behind the caption
}

TEST_F(GroupPaint, TightFrameWithoutCaptionStartsAtTheTop) {
  auto* g = Framed("", wblsTight);
  const QImage img = Surface();
  EXPECT_EQ(img.pixel(g->Left() + 3, g->Top()), Shadow);
  EXPECT_EQ(img.pixel(g->Left() + 3, g->Top() + 1), White);
}

TEST_F(GroupPaint, DisabledCaptionIsEmbossed) {
  auto* g = Framed("General");
  auto count = [&](QRgb colour) {
    const QImage img = Surface();
    int n = 0;
    for (int x = g->Left() + 8; x < g->Left() + 60; ++x)
      for (int y = g->Top(); y < g->Top() + TextHeight(); ++y) n += img.pixel(x, y) == colour;
    return n;
  };
  EXPECT_GT(count(Black), 10);
  g->SetEnabled(false);
  EXPECT_EQ(count(Black), 0);
  EXPECT_GT(count(White), 10);
  EXPECT_GT(count(Shadow), 10);
}

TEST_F(GroupPaint, RightToLeftCaptionSitsEightPixelsFromTheRight) {
  area_->setLayoutDirection(Qt::RightToLeft);
  auto* g = Framed("General");
  const QImage img = Surface();
  int rightmost = -1;
  for (int x = g->Left(); x < g->Left() + g->Width(); ++x)
    for (int y = g->Top(); y < g->Top() + TextHeight(); ++y)
      if (img.pixel(x, y) == Black) rightmost = x;
  const int fromRight = g->Left() + g->Width() - 1 - rightmost;
  EXPECT_GE(fromRight, 8);
  EXPECT_LE(fromRight, 11);
}

TEST_F(GroupPaint, APaintersGroupEventReplacesTheFrameUntilCleared) {
  TWBLayoutAreaPainter painter;
  auto* g = Framed("General");
  g->Style().SetPainter(&painter);
  const int line = g->Top() + TextHeight() / 2 - 1;
  painter.SetPaintGroup([](TWBLayoutAreaPainter*, TWBLayoutArea*, QPainter& p, TWBLayoutGroup* group,
                           TWBLayoutContainerPositions) {
    p.fillRect(QRect(0, 0, group->Width(), group->Height()), Qt::red);
  });
  QImage img = Surface();
  EXPECT_EQ(img.pixel(g->Left() + 3, line), qRgb(255, 0, 0));
  painter.SetPaintGroup(nullptr);
  img = Surface();
  EXPECT_EQ(img.pixel(g->Left() + 3, line), Shadow);
  g->Style().SetPainter(nullptr);
  EXPECT_EQ(painter.ClientCount(), 0);
}

// ---- edges ------------------------------------------------------------------

class Edges : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<QWidget>();
    host_->resize(200, 100);
  }
  std::unique_ptr<QWidget> host_;
};

TEST_F(Edges, InsetsAndWhatIsDrawn) {
  struct Case {
    const char* name;
    TWBEdgeType outer, inner;
    TWBSides sides;
    int space;
    bool fill;
    QMargins margins;
    QPoint sample;
    QRgb colour;
    void (TWBEdgeBase::*look)(bool) = nullptr;
  };
  const Case cases[] = {
      {"spaces only", wbetNone, wbetNone, wbsAll, 6, false, {6, 6, 6, 6}, {2, 2}, Face},
      {"no sides", wbetSunken, wbetRaised, 0, 0, true, {0, 0, 0, 0}, {0, 0}, Face},
      {"bottom outer line", wbetSunken, wbetRaised, wbsBottom, 0, false, {0, 0, 0, 2}, {50, 99}, White},
      {"bottom inner line", wbetSunken, wbetRaised, wbsBottom, 0, false, {0, 0, 0, 2}, {50, 98}, Shadow},
      {"all sides", wbetSunken, wbetRaised, wbsAll, 0, true, {2, 2, 2, 2}, {0, 50}, Shadow},
      {"filled interior", wbetSunken, wbetRaised, wbsAll, 0, true, {2, 2, 2, 2}, {50, 50}, Face},
      // Raised outside and in: the outer ring is face-lit unless soft, which lights it brightest.
      {"raised outer", wbetRaised, wbetRaised, wbsAll, 0, true, {2, 2, 2, 2}, {0, 50}, Face},
      {"soft raised outer", wbetRaised, wbetRaised, wbsAll, 0, true, {2, 2, 2, 2}, {0, 50}, White,
       &TWBEdgeBase::SetSoft},
      {"soft raised inner", wbetRaised, wbetRaised, wbsAll, 0, true, {2, 2, 2, 2}, {1, 50}, Face,
       &TWBEdgeBase::SetSoft},
      {"flat line, right side too", wbetRaised, wbetRaised, wbsAll, 0, true, {2, 2, 2, 2}, {199, 50}, Shadow,
       &TWBEdgeBase::SetFlat},
      {"flat inner ring", wbetRaised, wbetRaised, wbsAll, 0, true, {2, 2, 2, 2}, {1, 50}, Face,
       &TWBEdgeBase::SetFlat},
      {"mono line", wbetSunken, wbetRaised, wbsAll, 0, true, {2, 2, 2, 2}, {199, 50}, Black, &TWBEdgeBase::SetMono},
      {"mono interior", wbetSunken, wbetRaised, wbsAll, 0, true, {2, 2, 2, 2}, {50, 50}, White,
       &TWBEdgeBase::SetMono},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TWBEdge edge(host_.get());
    edge.setGeometry(0, 0, 200, 100);
    edge.SetOuter(c.outer);
    edge.SetInner(c.inner);
    edge.SetSides(c.sides);
    edge.SetFill(c.fill);
    for (int i = 0; i < 4; ++i) edge.SetSpace(i, c.space);
    if (c.look) (edge.*c.look)(true);
    EXPECT_EQ(edge.contentsMargins(), c.margins);
    const Rect inner = edge.GetAdjustedClientRect();
    EXPECT_EQ(inner.left, c.margins.left());
    EXPECT_EQ(inner.bottom, 100 - c.margins.bottom());
    EXPECT_EQ(Grab(edge).pixel(c.sample), c.colour);
  }
}

TEST_F(Edges, AGraphicEdgeWithAPaintHandlerIsNotFilled) {
  TWBGraphicEdge edge(host_.get());
  edge.setGeometry(0, 0, 100, 40);
  EXPECT_EQ(Grab(edge).pixel(50, 20), Face);
  edge.OnPaint = [](TWBGraphicEdge*, QPainter& p) { p.fillRect(QRect(10, 10, 5, 5), Qt::blue); };
  const QImage img = Grab(edge);
  EXPECT_EQ(img.pixel(12, 12), qRgb(0, 0, 255));
  EXPECT_EQ(img.pixel(0, 20), Shadow);
  EXPECT_EQ(edge.GetAdjustedClientRect(), (Rect{2, 2, 98, 38}));
}

}  // namespace
}  // namespace korvane::components
