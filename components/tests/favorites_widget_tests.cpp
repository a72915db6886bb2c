// The favorites bar and its editor as widgets, offscreen.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include "components/core/ui_ground.h"
#include "components/favorites/favorites_bar.h"
#include "components/favorites/favorites_editor.h"
#include "components/tests/widget_test_support.h"

namespace korvane::components {
namespace {

using testing::Settle;

// A timer's tick now, in place of waiting for it.
void Fire(QTimer* timer) { QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection); }

// A bar whose drags are recorded instead of run.
class TestBar : public TWBFavoritesBar {
 public:
  using TWBFavoritesBar::TWBFavoritesBar;
  std::vector<TWBFavoritesItem*> dragged;

 protected:
  void BeginItemDrag(TWBFavoritesItem* item) override { dragged.push_back(item); }
};

struct BarWindow {
  QWidget window;
  TestBar* bar = new TestBar(&window);
  QLineEdit* other = new QLineEdit(&window);
  explicit BarWindow(int groups = 3, int items = 4, int height = 300) {
    window.resize(200, height + 20);
    bar->setGeometry(0, 0, 90, height);
    other->setGeometry(100, 0, 90, 20);
    for (int g = 0; g < groups; ++g) {
      TWBFavoritesGroup* group = bar->Groups().Add();
      group->SetCaption("Group " + std::to_string(g));
      for (int i = 0; i < items; ++i) group->Items().Add()->SetCaption("Item " + std::to_string(i));
    }
    window.show();
    QApplication::setActiveWindow(&window);
    Settle();
  }
  TWBFavoritesGroup* Group(int i) { return bar->Groups().Groups(i); }
  TWBFavoritesItem* Item(int i) { return bar->ActiveGroup()->Items().Items(i); }
  QPoint IconOf(int i) {
    const auto boxes = bar->ItemBoxes();
    const Rect& r = boxes[static_cast<std::size_t>(i)].icon;
    return {r.left + r.Width() / 2, r.top + r.Height() / 2};
  }
  QPoint HeaderOf(int g) { return bar->GroupRect(Group(g)).center(); }
  void MoveTo(const QPoint& p, Qt::MouseButtons buttons = Qt::LeftButton) {
    QMouseEvent move(QEvent::MouseMove, QPointF(p), bar->mapToGlobal(QPointF(p)), Qt::NoButton, buttons, {});
    QApplication::sendEvent(bar, &move);
  }
};

TEST(FavoritesBarWidget, ActiveHeaderClickChangesNothingAndSlideEndsAsSelect) {
  BarWindow w;
  EXPECT_EQ(w.bar->ActiveGroup(), w.Group(0));
  int changes = 0, clicks = 0;
  w.bar->OnGroupChanged = [&](TWBFavoritesBar*, TWBFavoritesGroup*, TWBFavoritesGroup*) { ++changes; };
  w.bar->OnClickGroup = [&](TWBFavoritesBar*, TWBFavoritesGroup*) { ++clicks; };
  QTest::mouseClick(w.bar, Qt::LeftButton, {}, w.HeaderOf(0));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(changes, 0);

  BarWindow selected;
  selected.bar->SelectGroup(selected.Group(2));
  UiMetrics metrics = CurrentUiMetrics();
  const UiMetrics saved = metrics;
  metrics.Animation = true;
  SetUiMetrics(metrics);
  QTest::mouseClick(w.bar, Qt::LeftButton, {}, w.HeaderOf(2));
  EXPECT_EQ(w.bar->ActiveGroup(), w.Group(0)) << "the slide runs first";
  QTest::qWait(400);
  SetUiMetrics(saved);
  EXPECT_EQ(w.bar->ActiveGroup(), w.Group(2));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(w.bar->WorkRect(), selected.bar->WorkRect());
  EXPECT_EQ(w.bar->GroupRect(w.Group(2)), selected.bar->GroupRect(selected.Group(2)));
}

TEST(FavoritesBarWidget, InsertBarShownTwiceOrMoved) {
  BarWindow w;
  TWBFavoritesItem* item = w.Item(1);
  TWBFavoritesItem* shown = nullptr;
  TWBFavoritesInsertBarStyle style{};
  w.bar->ShowInsertBar(item, TWBFavoritesInsertBarStyle::wbibsAbove);
  w.bar->ShowInsertBar(item, TWBFavoritesInsertBarStyle::wbibsAbove);
  ASSERT_TRUE(w.bar->GetInsertBar(shown, style));
  EXPECT_EQ(shown, item);
  EXPECT_EQ(style, TWBFavoritesInsertBarStyle::wbibsAbove);
  w.bar->ShowInsertBar(item, TWBFavoritesInsertBarStyle::wbibsBelow);
  w.bar->GetInsertBar(shown, style);
  EXPECT_EQ(style, TWBFavoritesInsertBarStyle::wbibsBelow);
  w.bar->ShowInsertBar(nullptr, TWBFavoritesInsertBarStyle::wbibsRemove);
  EXPECT_FALSE(w.bar->GetInsertBar(shown, style));
}

TEST(FavoritesBarWidget, DragHoverOpensAGroupAndMovesTheMarker) {
  BarWindow w;
  w.bar->DoDragOver(w.HeaderOf(1), false);
  ASSERT_TRUE(w.bar->AutoOpenTimer()->isActive());
  EXPECT_EQ(w.bar->AutoOpenTimer()->interval(), 400);
  Fire(w.bar->AutoOpenTimer());  // 400 ms on the header
  EXPECT_EQ(w.bar->ActiveGroup(), w.Group(1));
  w.bar->DoDragOver(w.IconOf(0), false);
  EXPECT_FALSE(w.bar->AutoOpenTimer()->isActive()) << "leaving the headers stops it";

  const auto boxes = w.bar->ItemBoxes();
  w.bar->DoDragOver({45, boxes[2].bounds.top - 3}, true);
  TWBFavoritesItem* shown = nullptr;
  TWBFavoritesInsertBarStyle style{};
  ASSERT_TRUE(w.bar->GetInsertBar(shown, style));
  EXPECT_EQ(shown, w.Item(2));
  w.bar->DoDragOver({45, boxes[3].bounds.top - 3}, true);
  w.bar->GetInsertBar(shown, style);
  EXPECT_EQ(shown, w.Item(3));
  EXPECT_EQ(style, TWBFavoritesInsertBarStyle::wbibsAbove);
  EXPECT_EQ(w.bar->InsertIndex(), 3);
}

TEST(FavoritesBarWidget, DownButtonRepeatsUntilTheLastItemShows) {
  BarWindow w(1, 12, 200);
  ASSERT_TRUE(w.bar->ScrollDirections() & ScrollDownAvailable);
  const FavoritesFrame f = w.bar->Frame();
  const Rect down = FavoritesScrollDownRect(f);
  const QPoint on(down.left + 4, down.top + 4);
  QTest::mousePress(w.bar, Qt::LeftButton, {}, on);
  EXPECT_EQ(w.Group(0)->TopItem(), 1) << "one step at once";
  ASSERT_TRUE(w.bar->ScrollTimer()->isActive());
  EXPECT_EQ(w.bar->ScrollTimer()->interval(), 250);
  Fire(w.bar->ScrollTimer());
  EXPECT_EQ(w.Group(0)->TopItem(), 2);
  EXPECT_EQ(w.bar->ScrollTimer()->interval(), 200);
  int ticks = 0;
  while (w.bar->ScrollTimer()->isActive() && ticks < 50) {
    Fire(w.bar->ScrollTimer());
    ++ticks;
  }
  EXPECT_LT(ticks, 50);
  EXPECT_FALSE(w.bar->ScrollDirections() & ScrollDownAvailable) << "stopped with the last item in view";
  QTest::mouseRelease(w.bar, Qt::LeftButton, {}, on);
}

TEST(FavoritesBarWidget, ItemPressClicksDragsOrCancels) {
  BarWindow w;
  std::vector<std::string> events;
  w.Item(1)->OnClick = [&](TWBFavoritesItem*) { events.push_back("item"); };
  w.bar->ActiveGroup()->OnClickItem = [&](TWBFavoritesGroup*, TWBFavoritesItem*) { events.push_back("group"); };
  w.bar->OnClickGroupItem = [&](TWBFavoritesBar*, TWBFavoritesGroup*, TWBFavoritesItem*) { events.push_back("bar"); };
  const QPoint icon = w.IconOf(1);
  QTest::mousePress(w.bar, Qt::LeftButton, {}, icon);
  QTest::mouseRelease(w.bar, Qt::LeftButton, {}, icon);
  EXPECT_EQ(events, (std::vector<std::string>{"item", "group", "bar"}));

  events.clear();
  QTest::mousePress(w.bar, Qt::LeftButton, {}, icon);
  QTest::keyClick(w.other, Qt::Key_Escape);
  QTest::mouseRelease(w.bar, Qt::LeftButton, {}, icon);
  EXPECT_TRUE(events.empty());

  QTest::mousePress(w.bar, Qt::LeftButton, {}, icon);
  w.MoveTo(icon + QPoint(0, 30));
  QTest::mouseRelease(w.bar, Qt::LeftButton, {}, icon + QPoint(0, 30));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(w.bar->dragged, std::vector<TWBFavoritesItem*>{w.Item(1)});
  // The drag shows the item's box as painted; an item of a closed group has none.
  EXPECT_EQ(w.bar->DragImage(w.Item(1)).size(), w.bar->ItemRect(w.Item(1)).size());
  EXPECT_TRUE(w.bar->DragImage(w.Group(2)->Items().Items(0)).isNull());
}

TEST(FavoritesBarWidget, GroupRenameRules) {
  struct Case {
    const char* name;
    std::function<void(BarWindow&)> finish;
    std::string expectedName;
    std::string caption;
  } cases[] = {
      {"escape", [](BarWindow& w) { QTest::keyClick(w.bar->RenameEditor(), Qt::Key_Escape); }, "", "Group 1"},
      {"empty", [](BarWindow& w) {
         w.bar->RenameEditor()->clear();
         QTest::keyClick(w.bar->RenameEditor(), Qt::Key_Return);
       }, "", "Group 1"},
      {"click elsewhere", [](BarWindow& w) {
         w.bar->RenameEditor()->setText("Renamed");
         QTest::mouseClick(w.other, Qt::LeftButton);
       }, "Renamed", "Renamed"},
  };
  for (const Case& c : cases) {
    BarWindow w;
    std::vector<std::string> names;
    w.bar->OnGroupRename = [&](TWBFavoritesBar*, TWBFavoritesGroup*, std::string& name) { names.push_back(name); };
    w.Group(1)->Rename();
    ASSERT_NE(w.bar->RenameEditor(), nullptr) << c.name;
    c.finish(w);
    EXPECT_EQ(w.bar->RenameEditor(), nullptr) << c.name;
    EXPECT_EQ(names, std::vector<std::string>{c.expectedName}) << c.name;
    EXPECT_EQ(w.Group(1)->Caption(), c.caption) << c.name;
  }
}

TEST(FavoritesBarWidget, ItemRenameSetsTheUserCaption) {
  BarWindow w;
  std::vector<std::string> names;
  w.bar->OnGroupItemRename = [&](TWBFavoritesBar*, TWBFavoritesGroup*, TWBFavoritesItem*, std::string& name) {
    names.push_back(name);
  };
  w.Item(2)->Rename();
  ASSERT_NE(w.bar->RenameEditor(), nullptr);
  QTest::keyClick(w.bar->RenameEditor(), Qt::Key_Escape);
  w.Item(2)->Rename();
  w.bar->RenameEditor()->setText("Mine");
  QTest::keyClick(w.bar->RenameEditor(), Qt::Key_Return);
  EXPECT_EQ(names, (std::vector<std::string>{"", "Mine"}));
  EXPECT_EQ(w.Item(2)->UserCaption(), "Mine");
  EXPECT_EQ(w.Item(2)->Caption(), "Item 2");
}

TEST(FavoritesBarWidget, EnsureVisibleTopItemRules) {
  BarWindow w(2, 12, 200);
  TWBFavoritesGroup* second = w.Group(1);
  TWBFavoritesItem* last = second->Items().Items(11);
  EXPECT_TRUE(w.bar->EnsureVisible(nullptr, last, false));
  EXPECT_EQ(w.bar->ActiveGroup(), second);
  const int top = second->TopItem();
  EXPECT_GT(top, 0);
  EXPECT_FALSE(w.bar->ScrollDirections() & ScrollDownAvailable) << "the item is whole in view";
  second->SetTopItem(top - 1);
  EXPECT_TRUE(w.bar->ScrollDirections() & ScrollDownAvailable) << "and the top is the lowest that shows it";
  EXPECT_TRUE(w.bar->EnsureVisible(second, second->Items().Items(1), false));
  EXPECT_EQ(second->TopItem(), 1);
  EXPECT_FALSE(w.bar->EnsureVisible(w.Group(0), last, false)) << "an item of another group";
  EXPECT_FALSE(w.bar->EnsureVisible(nullptr, nullptr, false));
}

TEST(FavoritesBarWidget, RightClicksRaiseContextEvents) {
  BarWindow w(3, 3);
  std::vector<std::string> seen;
  w.bar->OnContextGroup = [&](TWBFavoritesBar*, TWBFavoritesGroup* g, int, int) { seen.push_back("group " + g->Caption()); };
  w.bar->OnContextItem = [&](TWBFavoritesBar*, TWBFavoritesGroup*, TWBFavoritesItem* i, int, int) {
    seen.push_back("item " + i->Caption());
  };
  QTest::mouseClick(w.bar, Qt::RightButton, {}, w.IconOf(2));
  QTest::mouseClick(w.bar, Qt::RightButton, {}, QPoint(45, w.bar->WorkRect().bottom() - 2));
  QTest::mouseClick(w.bar, Qt::RightButton, {}, w.HeaderOf(2));
  EXPECT_EQ(seen, (std::vector<std::string>{"item Item 2", "group Group 0", "group Group 2"}));
}

// ---- editor ----

TEST(FavoritesEditorTest, OneDialogPerBarAndItGoesWithTheBar) {
  auto* window = new BarWindow;
  TWBFavoritesBarEditor editor(window->bar);
  EXPECT_EQ(editor.GetVerbCount(), 3);
  EXPECT_EQ(editor.GetVerb(0), "Group Editor...");
  EXPECT_EQ(editor.GetVerb(1), "-");
  EXPECT_EQ(editor.GetVerb(2), "Select Group");
  TWBFavoritesBarEditorDialog* first = editor.Edit();
  EXPECT_EQ(editor.Edit(), first);
  QPointer<TWBFavoritesBarEditorDialog> dialog(first);
  delete window;
  Settle();
  EXPECT_TRUE(dialog.isNull());
}

TEST(FavoritesEditorTest, MovesAndAdditionsFollowTheCollections) {
  BarWindow w(3, 3);
  TWBFavoritesBarEditor editor(w.bar);
  TWBFavoritesBarEditorDialog* dialog = editor.Edit();
  QTreeWidget* view = dialog->View();
  view->setCurrentItem(view->topLevelItem(2));
  EXPECT_FALSE(dialog->DownButton()->isEnabled()) << "the last group cannot move down";
  QTreeWidgetItem* groupNode = view->topLevelItem(1);
  view->setCurrentItem(groupNode->child(1));
  dialog->DownButton()->click();
  EXPECT_EQ(groupNode->child(2)->text(0), "Item 1");
  EXPECT_EQ(w.Group(1)->Items().Items(2)->Caption(), "Item 1");
  EXPECT_EQ(w.Group(1)->Items().Items(1)->Caption(), "Item 2");
  dialog->AddItemButton()->click();
  EXPECT_EQ(w.Group(1)->Items().Count(), 4) << "added to the selected item's group";
  EXPECT_EQ(groupNode->childCount(), 4);
  dialog->AddGroupButton()->click();
  EXPECT_EQ(w.bar->Groups().Count(), 4);
  EXPECT_EQ(w.Group(3)->Caption(), "Group 03");
  dialog->RemoveButton()->click();
  EXPECT_EQ(w.bar->Groups().Count(), 3);
  dialog->close();
  Settle();
}

TEST(FavoritesEditorTest, GroupSubMenu) {
  BarWindow w(3, 1);
  w.bar->SelectGroup(w.Group(1));
  TWBFavoritesBarEditor editor(w.bar);
  QMenu menu;
  editor.PrepareItem(2, &menu);
  ASSERT_EQ(menu.actions().size(), 3);
  EXPECT_EQ(menu.actions()[0]->text(), "01. Group 0");
  EXPECT_EQ(menu.actions()[2]->text(), "03. Group 2");
  EXPECT_TRUE(menu.actions()[1]->isChecked());
  EXPECT_FALSE(menu.actions()[0]->isChecked());
  EXPECT_TRUE(menu.isEnabled());
  menu.actions()[2]->trigger();
  EXPECT_EQ(w.bar->ActiveGroup(), w.Group(2));
  BarWindow empty(0, 0);
  TWBFavoritesBarEditor none(empty.bar);
  QMenu disabled;
  none.PrepareItem(2, &disabled);
  EXPECT_FALSE(disabled.isEnabled());
}

}  // namespace
}  // namespace korvane::components
