// The tree view over its nodes, and its caption bar, offscreen.
#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include "components/core/tree_codecs.h"
#include "components/tree/tree_view.h"
#include "components/tests/widget_test_support.h"

namespace korvane::components {
namespace {

using testing::Settle;

struct TreeWindow {
  TWBTreeView tree;
  TWBTreeNode* a;
  TWBTreeNode* b;
  TWBTreeNode* c;
  TWBTreeNode* d;
  TreeWindow() {
    tree.resize(200, 150);
    a = tree.Items().Add(nullptr, "Alpha");
    b = tree.Items().AddChild(a, "Beta");
    c = tree.Items().AddChild(a, "Gamma");
    d = tree.Items().Add(nullptr, "Delta");
    tree.show();
    QApplication::setActiveWindow(&tree);
    tree.setFocus();
    Settle();
  }
};

TEST(TreeViewWidget, DelayedChangeRaisesOnceForTheLastNodeAndInsertionDropsIt) {
  TreeWindow w;
  std::vector<TWBTreeNode*> changed;
  w.tree.OnChange = [&](TWBTreeView*, TWBTreeNode* n) { changed.push_back(n); };
  w.tree.SetChangeDelay(300);
  w.tree.SetSelected(w.a);
  w.tree.SetSelected(w.d);
  w.tree.SetSelected(w.a);
  EXPECT_TRUE(changed.empty());
  ASSERT_TRUE(w.tree.ChangeTimer()->isActive());
  EXPECT_EQ(w.tree.ChangeTimer()->interval(), 300);
  w.tree.FireChangeTimer();  // 300 ms after the last change
  EXPECT_EQ(changed, std::vector<TWBTreeNode*>{w.a});
  w.tree.SetSelected(w.d);
  w.tree.Items().Add(nullptr, "Epsilon");
  EXPECT_FALSE(w.tree.ChangeTimer()->isActive()) << "an insertion drops the pending change";
}

TEST(TreeViewWidget, ChangingRefusalKeepsTheCurrentNode) {
  TreeWindow w;
  w.tree.SetSelected(w.a);
  w.tree.OnChanging = [&](TWBTreeView*, TWBTreeNode* n, bool& allow) { allow = n != w.d; };
  w.tree.SetSelected(w.d);
  EXPECT_EQ(w.tree.Selected(), w.a);
  EXPECT_TRUE(w.a->Selected());
  EXPECT_FALSE(w.d->Selected());
}

TEST(TreeViewWidget, ExpansionVetoesComeBeforeTheView) {
  TreeWindow w;
  bool allow = false;
  std::vector<std::string> events;
  w.tree.OnExpanding = [&](TWBTreeView*, TWBTreeNode*, bool& ok) { ok = allow; };
  w.tree.OnExpanded = [&](TWBTreeView*, TWBTreeNode* n) { events.push_back("expanded " + n->Text()); };
  w.tree.SetSelected(w.a);
  QTest::keyClick(&w.tree, Qt::Key_Right);
  EXPECT_FALSE(w.tree.isExpanded(w.tree.IndexOf(w.a)));
  allow = true;
  const QRect row = w.tree.visualRect(w.tree.IndexOf(w.a));
  QTest::mouseClick(w.tree.viewport(), Qt::LeftButton, {}, QPoint(row.left() - w.tree.indentation() / 2, row.center().y()));
  EXPECT_TRUE(w.tree.isExpanded(w.tree.IndexOf(w.a)));
  EXPECT_TRUE(w.a->Expanded());
  EXPECT_EQ(events, std::vector<std::string>{"expanded Alpha"});
  w.c->Delete();
  w.b->Delete();
  EXPECT_FALSE(w.a->Expanded());
  EXPECT_FALSE(w.tree.isExpanded(w.tree.IndexOf(w.a)));
}

TEST(TreeViewWidget, LabelEditCommitsOrReportsACancel) {
  TreeWindow w;
  struct Edit {
    TWBTreeNode* node;
    bool cancelled;
    QString text;
  };
  std::vector<Edit> edits;
  bool refuse = false;
  w.tree.OnEdited = [&](TWBTreeView*, TWBTreeNode* n, bool& cancelled, QString& s) {
    edits.push_back({n, cancelled, s});
    if (refuse) cancelled = true;
  };
  ASSERT_TRUE(w.tree.EditText(w.d));
  auto* editor = w.tree.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("Changed");
  QTest::keyClick(editor, Qt::Key_Escape);
  Settle();
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].node, nullptr);
  EXPECT_TRUE(edits[0].cancelled);
  EXPECT_TRUE(edits[0].text.isEmpty());
  EXPECT_EQ(w.d->Text(), "Delta");

  ASSERT_TRUE(w.tree.EditText(w.d));
  editor = w.tree.viewport()->findChild<QLineEdit*>();
  editor->setText("Renamed");
  QTest::keyClick(editor, Qt::Key_Return);
  Settle();
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_EQ(edits[1].node, w.d);
  EXPECT_FALSE(edits[1].cancelled);
  EXPECT_EQ(w.d->Text(), "Renamed");

  refuse = true;
  ASSERT_TRUE(w.tree.EditText(w.d));
  editor = w.tree.viewport()->findChild<QLineEdit*>();
  editor->setText("Refused");
  QTest::keyClick(editor, Qt::Key_Return);
  Settle();
  EXPECT_EQ(w.d->Text(), "Renamed") << "a handler setting the cancel flag keeps the old text";
}

TEST(TreeViewWidget, NodeContextAndKeyboardMenuPosition) {
  TreeWindow w;
  std::vector<TWBTreeNode*> contexts;
  std::vector<QPoint> popups;
  w.tree.OnNodeContext = [&](TWBTreeView*, TWBTreeNode* n, int, int) { contexts.push_back(n); };
  w.tree.OnContextPopup = [&](TWBTreeView*, const QPoint& at, bool& handled) {
    popups.push_back(at);
    handled = true;
  };
  const QRect row = w.tree.visualRect(w.tree.IndexOf(w.d));
  QContextMenuEvent onNode(QContextMenuEvent::Mouse, row.center(), w.tree.viewport()->mapToGlobal(row.center()));
  QApplication::sendEvent(w.tree.viewport(), &onNode);
  const QPoint empty(10, w.tree.viewport()->height() - 5);
  QContextMenuEvent onNothing(QContextMenuEvent::Mouse, empty, w.tree.viewport()->mapToGlobal(empty));
  QApplication::sendEvent(w.tree.viewport(), &onNothing);
  EXPECT_EQ(contexts, std::vector<TWBTreeNode*>{w.d});
  EXPECT_EQ(popups.size(), 2u);

  w.tree.SetSelected(w.d);
  popups.clear();
  QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(-1, -1), QPoint(-1, -1));
  QApplication::sendEvent(w.tree.viewport(), &key);
  ASSERT_EQ(popups.size(), 1u);
  const QRect text = w.tree.TextRect(w.d);
  EXPECT_EQ(popups[0], w.tree.viewport()->mapToGlobal(text.bottomLeft() + QPoint(0, 1)));
}

TEST(TreeViewWidget, LongTipsAreCut) {
  TreeWindow w;
  const std::string longText(100, 'x');
  w.b->SetText(longText);
  EXPECT_EQ(w.tree.IndexOf(w.b).data(Qt::ToolTipRole).toString().size(), 79);
  w.c->SetText(std::string(79, 'y'));
  EXPECT_EQ(w.tree.IndexOf(w.c).data(Qt::ToolTipRole).toString().size(), 79);
}

TEST(TreeViewWidget, LoadedRecordsShowInTheView) {
  TreeWindow w;
  w.a->Expand(false);
  const auto bytes = WriteTreeRecords(w.tree.Items());
  const auto expanded = WriteExpandedState(w.tree.Items());
  TWBTreeView other;
  other.show();
  std::size_t at = 0;
  ReadTreeRecords(other.Items(), bytes, at);
  at = 0;
  ReadExpandedState(other.Items(), expanded, at);
  EXPECT_EQ(other.model()->rowCount({}), 2);
  EXPECT_TRUE(other.isExpanded(other.model()->index(0, 0, {})));
  EXPECT_EQ(other.model()->index(1, 0, other.model()->index(0, 0, {})).data().toString(), "Gamma");
}

TEST(TreeViewWidget, DropTargetFollowsTheDragAndTheDropNamesTheNode) {
  TreeWindow w;
  w.tree.SetDragAutomatic(true);
  const QMimeData* dragged = w.tree.model()->mimeData({w.tree.IndexOf(w.d)});
  EXPECT_EQ(dragged->data("application/x-korvane-tree-nodes"), "3");
  TWBTreeNode* dropped = nullptr;
  w.tree.OnDragOver = [](TWBTreeView*, QObject*, TWBTreeNode* target, bool& accept) { accept = target != nullptr; };
  w.tree.OnDragDrop = [&](TWBTreeView*, QObject*, TWBTreeNode* target) { dropped = target; };
  const QPoint onA = w.tree.visualRect(w.tree.IndexOf(w.a)).center();
  QDragEnterEvent enter(onA, Qt::MoveAction, dragged, Qt::LeftButton, {});
  QApplication::sendEvent(w.tree.viewport(), &enter);
  QDragMoveEvent move(onA, Qt::MoveAction, dragged, Qt::LeftButton, {});
  QApplication::sendEvent(w.tree.viewport(), &move);
  EXPECT_TRUE(move.isAccepted());
  EXPECT_TRUE(w.a->DropTarget());
  QDropEvent drop(QPointF(onA), Qt::MoveAction, dragged, Qt::LeftButton, {});
  QApplication::sendEvent(w.tree.viewport(), &drop);
  EXPECT_EQ(dropped, w.a);
  EXPECT_FALSE(w.a->DropTarget());
  delete dragged;
  // The drag image is the node's row as painted; a node scrolled out of view has none.
  EXPECT_EQ(w.tree.DragImage(w.d).size(), w.tree.visualRect(w.tree.IndexOf(w.d)).size());
  for (int i = 0; i < 40; ++i) w.tree.Items().Add(nullptr, "row " + std::to_string(i));
  Settle();
  w.tree.scrollToBottom();
  Settle();
  EXPECT_TRUE(w.tree.DragImage(w.a).isNull());
}

// ---- caption bar ----

TEST(TreeCaptionWidget, TakesSpaceOnlyWhenVisibleAndSpansTheScrollBar) {
  TreeWindow w;
  for (int i = 0; i < 30; ++i) w.tree.Items().Add(nullptr, "row " + std::to_string(i));
  Settle();
  const int top = w.tree.viewport()->geometry().top();
  w.tree.Caption().SetHeight(20);
  Settle();
  EXPECT_EQ(w.tree.viewport()->geometry().top(), top);
  EXPECT_FALSE(w.tree.CaptionBar()->isVisible());
  w.tree.Caption().SetVisible(true);
  Settle();
  EXPECT_EQ(w.tree.viewport()->geometry().top(), top + 20);
  ASSERT_TRUE(w.tree.verticalScrollBar()->isVisible());
  EXPECT_EQ(w.tree.CaptionBar()->geometry().right(), w.tree.width() - 1 - w.tree.frameWidth());
  EXPECT_GE(w.tree.verticalScrollBar()->mapTo(&w.tree, QPoint(0, 0)).y(), w.tree.CaptionBar()->geometry().bottom());
}

TEST(TreeCaptionWidget, ButtonPlaceFollowsTheBorders) {
  TreeWindow w;
  w.tree.Caption().SetHeight(20);
  w.tree.Caption().SetVisible(true);
  w.tree.Caption().SetButton(true);
  struct Case {
    TWBBorderStyle inner, outer;
    unsigned sides;
    int fromRight;
  } cases[] = {
      {TWBBorderStyle::wbbsNone, TWBBorderStyle::wbbsNone, wbbsAllSides, 2},
      {TWBBorderStyle::wbbsRaised, TWBBorderStyle::wbbsNone, wbbsAllSides, 3},
      {TWBBorderStyle::wbbsRaised, TWBBorderStyle::wbbsSunken, wbbsAllSides, 4},
      {TWBBorderStyle::wbbsRaised, TWBBorderStyle::wbbsSunken, wbbsLeft | wbbsTop, 2},
  };
  for (const Case& c : cases) {
    w.tree.Caption().SetInner(c.inner);
    w.tree.Caption().SetOuter(c.outer);
    w.tree.Caption().SetSides(c.sides);
    const QRect button = w.tree.CaptionButton()->geometry();
    EXPECT_EQ(w.tree.CaptionBar()->width() - (button.right() + 1), c.fromRight);
    EXPECT_EQ(button.width(), 16);
    EXPECT_EQ(button.height(), 15);
  }
}

TEST(TreeCaptionWidget, PressEndedByEscapeOrOutsideClicksNothing) {
  TreeWindow w;
  w.tree.Caption().SetHeight(20);
  w.tree.Caption().SetVisible(true);
  w.tree.Caption().SetButton(true);
  Settle();
  int clicks = 0;
  w.tree.OnButtonClick = [&](TWBTreeView*) { ++clicks; };
  QToolButton* button = w.tree.CaptionButton();
  const QPoint inside = button->rect().center();
  QTest::mousePress(button, Qt::LeftButton, {}, inside);
  QTest::keyClick(&w.tree, Qt::Key_Escape);
  QTest::mouseRelease(button, Qt::LeftButton, {}, inside);
  EXPECT_EQ(clicks, 0);
  QTest::mousePress(button, Qt::LeftButton, {}, inside);
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-30, -30));
  EXPECT_EQ(clicks, 0);
  QTest::mouseClick(button, Qt::LeftButton, {}, inside);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace korvane::components
