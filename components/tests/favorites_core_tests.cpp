// The favorites bar's groups, items and geometry, without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/core/favorites_geometry.h"
#include "components/core/favorites_model.h"

namespace korvane::components {
namespace {

// A bar that records what the model tells it.
class RecordingBar : public FavoritesBarHooks {
 public:
  std::vector<std::string> log;
  void UpdateView(TWBFavoritesItem*) override {}
  void UpdateGroup(TWBFavoritesGroup*) override {}
  void UpdateGroupViewStyle(TWBFavoritesGroup*) override {}
  void SelectGroup(TWBFavoritesGroup*) override {}
  void RenameGroup(TWBFavoritesGroup*) override {}
  void RenameGroupItem(TWBFavoritesGroup*, TWBFavoritesItem*) override {}
  void FireDestroyGroup(TWBFavoritesGroup* g) override { log.push_back("bar group " + g->Caption()); }
  void FireDestroyItem(TWBFavoritesGroup*, TWBFavoritesItem* i) override { log.push_back("bar item " + i->Caption()); }
};

std::string Order(const TWBFavoritesItems& items) {
  std::string out;
  for (int i = 0; i < items.Count(); ++i) out += items.Items(i)->Caption();
  return out;
}

TEST(FavoritesModel, MoveToFromIndexTwoOfFive) {
  struct Case {
    int to;
    const char* order;
  } cases[] = {{4, "abdce"}, {5, "abdec"}, {9, "abdec"}, {-3, "cabde"}, {2, "abcde"}, {3, "abcde"}};
  for (const Case& c : cases) {
    TWBFavoritesGroups groups(nullptr);
    TWBFavoritesGroup* g = groups.Add();
    for (const char* caption : {"a", "b", "c", "d", "e"}) g->Items().Add()->SetCaption(caption);
    g->Items().Items(2)->MoveTo(c.to);
    EXPECT_EQ(Order(g->Items()), c.order) << "MoveTo(" << c.to << ")";
  }
}

TEST(FavoritesModel, AssignKeepsUserCaptionAndOnDestroy) {
  TWBFavoritesGroups groups(nullptr);
  TWBFavoritesGroup* g = groups.Add();
  TWBFavoritesItem* source = g->Items().Add();
  TWBFavoritesItem* target = g->Items().Add();
  source->SetCaption("Source");
  source->SetUserCaption("mine");
  source->SetImage(3);
  int clicks = 0, destroyed = 0;
  source->OnClick = [&](TWBFavoritesItem*) { ++clicks; };
  target->SetUserCaption("kept");
  target->OnDestroy = [&](TWBFavoritesItem*) { ++destroyed; };
  target->Assign(*source);
  EXPECT_EQ(target->Caption(), "Source");
  EXPECT_EQ(target->Image(), 3);
  EXPECT_EQ(target->UserCaption(), "kept");
  EXPECT_EQ(target->ShownCaption(), "kept");
  target->OnClick(target);
  EXPECT_EQ(clicks, 1);
  g->Items().Delete(1);
  EXPECT_EQ(destroyed, 1);
}

TEST(FavoritesModel, DestroyingAGroupRaisesEventsInOrder) {
  RecordingBar bar;
  TWBFavoritesGroups groups(&bar);
  TWBFavoritesGroup* g = groups.Add();
  g->SetCaption("G");
  g->OnDestroy = [&](TWBFavoritesGroup*) { bar.log.push_back("group G"); };
  g->OnDestroyItem = [&](TWBFavoritesGroup*, TWBFavoritesItem* i) { bar.log.push_back("group item " + i->Caption()); };
  for (const char* caption : {"x", "y"}) {
    TWBFavoritesItem* item = g->Items().Add();
    item->SetCaption(caption);
    item->OnDestroy = [&bar, caption](TWBFavoritesItem*) { bar.log.push_back(std::string("item ") + caption); };
  }
  groups.Delete(0);
  const std::vector<std::string> expected{"bar group G", "group G",   "group item y", "bar item y", "item y",
                                          "group item x", "bar item x", "item x"};
  EXPECT_EQ(bar.log, expected);
  EXPECT_EQ(groups.Count(), 0);
}

TEST(FavoritesModel, TopItemOutsideTheItemsIsIgnored) {
  TWBFavoritesGroups groups(nullptr);
  TWBFavoritesGroup* g = groups.Add();
  for (int i = 0; i < 3; ++i) g->Items().Add();
  g->SetTopItem(2);
  EXPECT_EQ(g->TopItem(), 2);
  g->SetTopItem(3);
  g->SetTopItem(-1);
  EXPECT_EQ(g->TopItem(), 2);
}

TEST(FavoritesGeometry, ThreeGroupsTheSecondActive) {
  FavoritesFrame f;
  f.client = {0, 0, 80, 200};
  f.headerHeight = 20;
  f.groupCount = 3;
  f.active = 1;
  EXPECT_EQ(FavoritesHeaderRect(f, 0), (Rect{0, 0, 80, 20}));
  EXPECT_EQ(FavoritesHeaderRect(f, 1), (Rect{0, 20, 80, 40}));
  EXPECT_EQ(FavoritesWorkArea(f), (Rect{1, 40, 80, 181}));
  EXPECT_EQ(FavoritesHeaderRect(f, 2), (Rect{0, 181, 80, 201}));
  EXPECT_EQ(FavoritesHitTest(f, {10, 185}, {}, 0, 0).group, 2);
  EXPECT_EQ(FavoritesHitTest(f, {10, 5}, {}, 0, 0).flags, unsigned{wbhtGroup});
  EXPECT_EQ(FavoritesHitTest(f, {10, 250}, {}, 0, 0).flags, unsigned{wbhtBelow});
}

TEST(FavoritesGeometry, HitTestsInTheColumn) {
  FavoritesFrame f;
  f.client = {0, 0, 80, 300};
  f.groupCount = 1;
  f.active = 0;
  const Rect view = FavoritesViewRect(f);
  const auto boxes = FavoritesItemBoxes(view, {}, {40, 40}, {13, 13}, 0);
  const FavoritesHit onIcon = FavoritesHitTest(f, {boxes[1].icon.left + 2, boxes[1].icon.top + 2}, boxes, 0, 0);
  EXPECT_EQ(onIcon.flags, unsigned{wbhtWorkArea | wbhtItemIcon});
  EXPECT_EQ(onIcon.item, 1);
  const FavoritesHit between = FavoritesHitTest(f, {40, boxes[1].bounds.top - 3}, boxes, 0, 0);
  EXPECT_EQ(between.flags, unsigned{wbhtWorkArea | wbhtBeforeItem});
  EXPECT_EQ(between.item, 1);
  const FavoritesHit below = FavoritesHitTest(f, {40, boxes[1].bounds.bottom + 20}, boxes, 0, 0);
  EXPECT_EQ(below.flags, unsigned{wbhtWorkArea | wbhtAfterItems});
  EXPECT_EQ(below.item, 1);
}

TEST(FavoritesGeometry, ScrollersVisibleItemsAndTopToShow) {
  const Rect view{0, 0, 70, 150};
  const std::vector<int> widths(6, 40), labels(6, 13);
  const auto boxes = FavoritesItemBoxes(view, {}, widths, labels, 0);  // each 47 high, 9 apart
  EXPECT_EQ(boxes[1].bounds.top, 9 + 47 + 9);
  EXPECT_EQ(FavoritesScrollers(view, boxes, 0), 2u);
  int first = 0, last = 0;
  FavoritesVisibleItems(view, boxes, 0, false, first, last);
  EXPECT_EQ(last, 1);
  FavoritesVisibleItems(view, boxes, 0, true, first, last);
  EXPECT_EQ(last, 2);
  const std::vector<int> heights(6, 47);
  EXPECT_EQ(FavoritesTopToShow(4, 0, heights, 9, 150), 3) << "the lowest top from which item 4 is whole";
  EXPECT_EQ(FavoritesTopToShow(1, 3, heights, 9, 150), 1) << "above the top: the item becomes the top";
  EXPECT_EQ(FavoritesScrollers(view, FavoritesItemBoxes(view, {}, widths, labels, 5), 5), 1u);
}

}  // namespace
}  // namespace korvane::components
