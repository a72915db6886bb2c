// The status bar, menu bar, radio group, options list, splitter, interval
// graph and folder browser as widgets, offscreen.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QStatusTipEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRubberBand>
#include <QtWidgets/QToolButton>
#include <cmath>

#include "components/bars/menu_bar.h"
#include "components/bars/status_bar.h"
#include "components/choices/options_list.h"
#include "components/choices/radio_group.h"
#include "components/folders/browse_folder.h"
#include "components/panes/interval_graph.h"
#include "components/panes/splitter.h"
#include "components/tests/widget_test_support.h"

namespace korvane::components {
namespace {

using testing::Settle;

// Records the rectangles a widget is asked to paint.
class PaintSpy : public QObject {
 public:
  explicit PaintSpy(QWidget* w) { w->installEventFilter(this); }
  QRegion painted;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};

// ---- status bar ----

struct StatusWindow {
  QWidget window;
  TWBStatusBar* bar = new TWBStatusBar(&window);
  explicit StatusWindow(bool fixed = false) {
    window.resize(400, 100);
    if (fixed) window.setFixedSize(400, 100);
    bar->setGeometry(0, 81, 400, 19);
    window.show();
    Settle();
  }
};

TEST(StatusBarWidget, PartsFollowThePanels) {
  StatusWindow w;
  EXPECT_EQ(w.bar->PartEdges(), std::vector<int>{-1});
  for (int i = 0; i < 129; ++i) w.bar->AddPanel()->SetWidth(2);
  EXPECT_EQ(w.bar->PartEdges().size(), 128u);
  w.bar->ClearPanels();
  w.bar->AddPanel()->SetWidth(100);
  w.bar->AddPanel()->SetWidth(10);
  const auto rects = w.bar->PartRects();
  EXPECT_EQ(rects.back().right, 400 - 16) << "the last panel reaches the grip at the right edge";
}

TEST(StatusBarWidget, TextChangeRepaintsOnlyItsPartAndShowsAtThePaint) {
  StatusWindow w;
  TWBStatusPanel* first = w.bar->AddPanel();
  first->SetWidth(100);
  TWBStatusPanel* second = w.bar->AddPanel();
  second->SetWidth(100);
  Settle();
  PaintSpy spy(w.bar);
  second->SetText("ready");
  second->SetAlignment(TAlignment::taRightJustify);
  EXPECT_EQ(w.bar->PartText(1), "") << "sent at the next paint";
  Settle();
  EXPECT_EQ(w.bar->PartText(1), "\t\tready");
  const Rect part = w.bar->PartRects()[1];
  EXPECT_TRUE(QRegion(QRect(part.left, part.top, part.Width(), part.Height())).contains(spy.painted.boundingRect()));
}

TEST(StatusBarWidget, RightToLeftSimpleTextKeepsTheStoredText) {
  StatusWindow w;
  w.bar->setLayoutDirection(Qt::RightToLeft);
  w.bar->SetSimplePanel(true);
  w.bar->SetSimpleText("hello");
  w.bar->SetSimpleText("hello");
  EXPECT_EQ(w.bar->SimpleText(), "hello");
  EXPECT_EQ(w.bar->SentSimpleText(), "\t\thello");
}

TEST(StatusBarWidget, AutoHintGoesToTheFirstPanelOrTheSimpleText) {
  StatusWindow w;
  auto* edit = new QLineEdit(&w.window);
  edit->setStatusTip("type a name");
  w.bar->AutoHint = true;
  w.bar->AddPanel();
  w.bar->AddPanel();
  QStatusTipEvent tip("type a name");
  QApplication::sendEvent(edit, &tip);
  EXPECT_EQ(w.bar->Panel(0)->Text(), "type a name");
  EXPECT_EQ(w.bar->Panel(1)->Text(), "");
  w.bar->ClearPanels();
  EXPECT_TRUE(w.bar->ExecuteHint("other"));
  EXPECT_EQ(w.bar->SimpleText(), "other");
  int hints = 0;
  w.bar->OnHint = [&](TWBStatusBar*) { ++hints; };
  EXPECT_FALSE(w.bar->ExecuteHint("third"));
  EXPECT_EQ(hints, 1);
  EXPECT_EQ(w.bar->SimpleText(), "other");
}

TEST(StatusBarWidget, GripOnlyOnASizeableWindow) {
  StatusWindow sizeable;
  EXPECT_TRUE(sizeable.bar->GripShown());
  StatusWindow fixed(true);
  EXPECT_FALSE(fixed.bar->GripShown());
  sizeable.bar->SetSizeGrip(false);
  EXPECT_FALSE(sizeable.bar->GripShown());
}

// ---- menu bar and target action ----

QMenu* MainMenu(QWidget* parent, const QStringList& items) {
  auto* menu = new QMenu(parent);
  for (const QString& item : items) menu->addMenu(item)->addAction("Entry of " + item);
  return menu;
}

TEST(MenuBarWidget, ButtonsFollowTheMenuAndGoWithIt) {
  QWidget window;
  auto* bar = new TWBMenuBar(&window);
  bar->SetMenu(MainMenu(&window, {"One", "Two", "Three", "Four", "Five"}));
  EXPECT_EQ(bar->ButtonCount(), 5);
  QMenu* three = MainMenu(&window, {"File", "Edit", "View"});
  bar->SetMenu(three);
  ASSERT_EQ(bar->ButtonCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bar->Button(i)->defaultAction(), three->actions()[i]);
  EXPECT_EQ(bar->Button(1)->popupMode(), QToolButton::InstantPopup);
  delete three;
  EXPECT_EQ(bar->ButtonCount(), 0);
  EXPECT_EQ(bar->Menu(), nullptr);
}

TEST(MenuBarWidget, ShortcutFiresWhileAnotherControlHasTheFocus) {
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto* bar = new TWBMenuBar(&window);
  auto* edit = new QLineEdit(&window);
  layout->addWidget(bar);
  layout->addWidget(edit);
  QMenu* menu = MainMenu(&window, {"File"});
  QAction* save = menu->actions()[0]->menu()->addAction("Save");
  save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  int saved = 0;
  QObject::connect(save, &QAction::triggered, [&] { ++saved; });
  bar->SetMenu(menu);
  window.show();
  QApplication::setActiveWindow(&window);
  edit->setFocus();
  Settle();
  QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(edit->text(), "");
  QTest::keyClick(edit, Qt::Key_A);
  EXPECT_EQ(edit->text(), "a") << "other keys reach the control";
}

TEST(TargetActionTest, HandlesOnlyWhenTheHandlerSays) {
  TWBTargetAction action;
  QObject target;
  EXPECT_FALSE(action.HandlesTarget(&target));
  action.OnHandlesTarget = [&](TWBTargetAction*, QObject* t, bool& handles) { handles = t == &target; };
  EXPECT_TRUE(action.HandlesTarget(&target));
  QObject* executed = nullptr;
  action.OnExecuteTarget = [&](TWBTargetAction*, QObject* t) { executed = t; };
  action.ExecuteTarget(&target);
  EXPECT_EQ(executed, &target);
}

// ---- radio group ----

TEST(RadioGroupWidget, ItemIndexFollowsTheItems) {
  TWBRadioGroup group;
  group.SetItems({"a", "b", "c", "d"});
  group.SetItemIndex(3);
  EXPECT_TRUE(group.Button(3)->isChecked());
  group.SetItems({"a", "b"});
  EXPECT_EQ(group.ItemIndex(), 1);
  EXPECT_TRUE(group.Button(1)->isChecked());
  group.SetItems({});
  EXPECT_EQ(group.ItemIndex(), -1);
  group.SetColumns(0);
  EXPECT_EQ(group.Columns(), 1);
  group.SetColumns(20);
  EXPECT_EQ(group.Columns(), 16);
}

TEST(RadioGroupWidget, RebuildReportsNoClickAndAClickReportsOne) {
  QWidget window;
  auto* group = new TWBRadioGroup(&window);
  int clicks = 0;
  group->OnClick = [&](TWBRadioGroup*) { ++clicks; };
  group->SetItems({"a", "b", "c"});
  group->SetItemIndex(1);
  group->SetItems({"x", "y", "z", "w"});
  EXPECT_EQ(clicks, 0);
  window.show();
  Settle();
  QTest::mouseClick(group->Button(2), Qt::LeftButton, {}, QPoint(5, group->Button(2)->height() / 2));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(group->ItemIndex(), 2);
  EXPECT_FALSE(group->Button(1)->isChecked());
}

TEST(RadioGroupWidget, LayoutWithAndWithoutBorder) {
  TWBRadioGroup group;
  group.resize(185, 105);
  group.SetColumns(2);
  group.SetItems({"1", "2", "3", "4", "5"});
  EXPECT_EQ(group.Button(2)->x(), 8);
  EXPECT_GT(group.Button(3)->x(), 8);
  EXPECT_EQ(group.Button(3)->y(), group.Button(0)->y());
  const int framed = group.Button(0)->y();
  group.SetShowBorder(false);
  EXPECT_LT(group.Button(0)->y(), framed);
  EXPECT_LE(group.Button(0)->y(), 2) << "without border only the division remainder is above";
  EXPECT_TRUE(group.title().isEmpty());
}

TEST(RadioGroupWidget, IndexReadBeforeTheItemsChecksItsButton) {
  TWBRadioGroup group;
  group.BeginLoading();
  group.SetItemIndex(2);
  group.SetItems({"a", "b", "c"});
  group.EndLoading();
  EXPECT_EQ(group.ItemIndex(), 2);
  EXPECT_TRUE(group.Button(2)->isChecked());
}

// ---- options list ----

struct OptionsWindow {
  QWidget window;
  TWbOptionsList* list = new TWbOptionsList(&window);
  QLineEdit* other = new QLineEdit(&window);
  OptionsWindow() {
    window.resize(300, 320);
    list->setGeometry(0, 0, 300, 280);
    other->setGeometry(0, 290, 100, 20);
    list->AddOption("&Fast", "");
    list->AddOption("&Safe", "Checks every record before it is written, then once more.");
    list->AddOption("&Long", QString("word ").repeated(400));
    window.show();
    QApplication::setActiveWindow(&window);
    Settle();
  }
  QRect Row(int row) const { return list->visualRect(list->model()->index(row, 0)); }
};

TEST(OptionsListWidget, EntryHeights) {
  OptionsWindow w;
  const QFontMetrics bold(w.list->BoldFont());
  const OptionMetrics m = w.list->Metrics();
  EXPECT_EQ(w.Row(0).height(), std::max(bold.height(), m.smallIcon) + 2 * m.edgeHeight);
  EXPECT_GT(w.Row(1).height(), w.Row(0).height());
  EXPECT_EQ(w.Row(2).height(), 255);
}

TEST(OptionsListWidget, PressReleaseOutsideAndEscapeChooseNothing) {
  OptionsWindow w;
  QWidget* vp = w.list->viewport();
  const QPoint inside = w.Row(1).center();
  QTest::mousePress(vp, Qt::LeftButton, {}, inside);
  EXPECT_TRUE(w.list->PressedLook());
  QMouseEvent away(QEvent::MouseMove, QPointF(inside.x(), w.Row(2).center().y()), QPointF(), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(vp, &away);
  EXPECT_FALSE(w.list->PressedLook());
  QTest::mouseRelease(vp, Qt::LeftButton, {}, w.Row(2).center());
  EXPECT_EQ(w.list->Selected(), nullptr);

  QTest::mousePress(vp, Qt::LeftButton, {}, inside);
  QTest::keyClick(w.list, Qt::Key_Escape);
  QTest::mouseRelease(vp, Qt::LeftButton, {}, inside);
  EXPECT_EQ(w.list->Selected(), nullptr);

  QTest::mouseClick(vp, Qt::LeftButton, {}, inside);
  EXPECT_EQ(w.list->Selected(), w.list->Option(1));
  EXPECT_FALSE(w.list->TabStop()) << "a mouse choice leaves TabStop";
}

TEST(OptionsListWidget, AcceleratorAndKeyboardTabStop) {
  OptionsWindow w;
  w.other->setFocus();
  Settle();
  QTest::keyClick(w.other, Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(w.list->Selected(), w.list->Option(1));
  EXPECT_TRUE(w.list->hasFocus());
  EXPECT_FALSE(w.list->TabStop());
  int changes = 0;
  w.list->OnChange = [&](TWbOptionsList*) { ++changes; };
  QTest::keyClick(w.list, Qt::Key_Down);
  EXPECT_EQ(w.list->Selected(), w.list->Option(2));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(w.list->TabStop());
}

TEST(OptionsListWidget, CentredMark) {
  OptionsWindow w;
  w.list->SetLayout(TTextLayout::tlCenter);
  const QRect row = w.Row(2);
  const QRect mark = w.list->ButtonRectOf(2);
  const OptionMetrics m = w.list->Metrics();
  const int textTop = row.top() + m.edgeHeight, textHeight = row.height() - 2 * m.edgeHeight;
  EXPECT_EQ(mark.top() - 2, textTop + textHeight / 2 - m.smallIcon / 2);
}

// ---- splitter ----

struct SplitWindow {
  QWidget parent;
  QWidget* panel = new QWidget(&parent);
  TWBSplitter* splitter = new TWBSplitter(&parent);
  QWidget* client = new QWidget(&parent);
  SplitWindow() {
    parent.resize(600, 200);
    auto* layout = new QHBoxLayout(&parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    panel->setFixedWidth(200);
    SetAlignment(panel, TAlign::alLeft);
    layout->addWidget(panel);
    layout->addWidget(splitter);
    layout->addWidget(client, 1);
    parent.show();
    Settle();
  }
  void Press() { QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(1, 50)); }
  void Move(int dx) {
    QMouseEvent move(QEvent::MouseMove, QPointF(1 + dx, 50), QPointF(), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(splitter, &move);
  }
  void Release(int dx) { QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(1 + dx, 50)); }
};

TEST(SplitterWidget, MaximumAndSnap) {
  SplitWindow w;
  w.Press();
  EXPECT_EQ(w.splitter->MaximumSize(), 567);
  w.Move(-185);
  w.Release(-185);
  EXPECT_EQ(w.panel->width(), 0) << "below MinLeft the panel collapses";

  SplitWindow stop;
  stop.splitter->AutoSnap = false;
  stop.Press();
  stop.Move(-185);
  stop.Release(-185);
  EXPECT_EQ(stop.panel->width(), 30);
}

TEST(SplitterWidget, RefusalFreezesEscapeLeavesAndMovedTwice) {
  SplitWindow w;
  int moved = 0;
  w.splitter->OnMoved = [&](TWBSplitter*) { ++moved; };
  bool accept = true;
  w.splitter->OnCanResize = [&](TWBSplitter*, int&, bool& ok) { ok = accept; };
  w.Press();
  w.Move(20);
  const QRect at = w.splitter->Feedback()->geometry();
  accept = false;
  w.Move(60);
  EXPECT_EQ(w.splitter->Feedback()->geometry(), at) << "a refusal freezes the feedback";
  QTest::keyClick(w.client, Qt::Key_Escape);
  EXPECT_FALSE(w.splitter->Sizing());
  EXPECT_FALSE(w.splitter->Feedback()->isVisible());
  w.Release(60);
  EXPECT_EQ(w.panel->width(), 200) << "Escape leaves the size";
  moved = 0;
  accept = true;
  w.Press();
  w.Move(40);
  w.Release(40);
  EXPECT_EQ(w.panel->width(), 240);
  EXPECT_EQ(moved, 2) << "once for the change, once when sizing stops";
}

TEST(SplitterWidget, NothingOnItsSideDoesNothing) {
  QWidget parent;
  parent.resize(300, 100);
  auto* splitter = new TWBSplitter(&parent);
  splitter->move(0, 0);
  int moved = 0;
  splitter->OnMoved = [&](TWBSplitter*) { ++moved; };
  parent.show();
  Settle();
  QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(1, 5));
  QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(40, 5));
  EXPECT_FALSE(splitter->Sizing());
  EXPECT_EQ(moved, 0);
}

// ---- interval graph ----

TEST(IntervalGraphWidget, PlotAreaCountsAndAConstantLine) {
  TWBIntervalGraph graph;
  graph.resize(100, 100);
  graph.show();
  Settle();
  graph.SetAutoRange(false);
  EXPECT_EQ(graph.PlotRect(), QRect(1, 1, 98, 98));
  EXPECT_EQ(graph.Plot().SampleCount(), 26);
  graph.OnGetSample = [](QObject*, int, double& v) { v = 50.0; };
  for (int i = 0; i < 30; ++i) graph.OnTimer();
  const QImage image = testing::Grab(graph);
  const int row = graph.Plot().RowOf(50.0);
  EXPECT_EQ(row, static_cast<int>(std::nearbyint(98 - 50 * 0.98)) - 1);
  const QColor lime(0, 255, 0);
  EXPECT_EQ(QColor(image.pixel(60, row)), lime);
  EXPECT_EQ(QColor(image.pixel(30, row)), lime);
  EXPECT_NE(QColor(image.pixel(60, row - 3)), lime);
}

TEST(IntervalGraphWidget, EnabledRunsTheTimer) {
  TWBIntervalGraph graph;
  graph.resize(60, 60);
  int asked = 0;
  graph.OnGetSample = [&](QObject*, int, double&) { ++asked; };
  graph.SetInterval(5);
  graph.SetEnabled(true);
  QTest::qWait(60);
  graph.SetEnabled(false);
  EXPECT_GT(asked, 0);
  const int stopped = asked;
  QTest::qWait(30);
  EXPECT_EQ(asked, stopped);
}

// ---- folder browser ----

TEST(BrowseFolderTest, CallbackOnlyOperationsAndStoredTexts) {
  TWBBrowseFolder browser;
  struct Call {
    const char* name;
    std::function<void()> run;
  } calls[] = {
      {"BrowseEnableOK", [&] { browser.BrowseEnableOK(true); }},
      {"BrowseSetSelection", [&] { browser.BrowseSetSelection("/tmp"); }},
      {"BrowseSetSelectionPIDL", [&] { browser.BrowseSetSelectionPIDL("/tmp"); }},
      {"BrowseSetStatusText", [&] { browser.BrowseSetStatusText("x"); }},
  };
  for (const Call& c : calls) {
    try {
      c.run();
      ADD_FAILURE() << c.name << " ran outside a callback";
    } catch (const EBrowseFolder& e) {
      EXPECT_EQ(std::string(e.what()), std::string("TBrowseFolder.") + c.name + " cannot be called at this time.");
    }
  }
  browser.SetCaption("BROWSE FOR FOLDER");
  EXPECT_FALSE(browser.IsCaptionStored());
  browser.SetCaption("Pick one");
  EXPECT_TRUE(browser.IsCaptionStored());
  EXPECT_EQ(GetPIDLFromPath("/nonexistent/dir"), "");
  EXPECT_EQ(GetPIDLFromPath("/tmp/."), "/tmp");
  EXPECT_EQ(GetShellFolderPIDL(TSHELLFOLDER::sfDefault), "");
}

TEST(BrowseFolderTest, StatusLineShortening) {
  const QFontMetrics metrics(QApplication::font());
  const QString path = "/home/someone/projects/korvane/components/tree/deeply/nested/folder/name";
  const int width = metrics.horizontalAdvance(path) / 2;
  const QString middle = ShortenStatusText(path, metrics, width, true);
  EXPECT_TRUE(middle.startsWith("/home")) << middle.toStdString();
  EXPECT_TRUE(middle.endsWith("name")) << middle.toStdString();
  EXPECT_TRUE(middle.contains(QChar(0x2026)));
  const QString end = ShortenStatusText(path, metrics, width, false);
  EXPECT_TRUE(end.endsWith(QChar(0x2026)));
}

TEST(BrowseFolderTest, CallbacksRunInsideTheOpenDialog) {
  TWBBrowseFolder browser;
  browser.SetBrowseOptions(bifShowPath);
  QString seen;
  bool optionsRefused = false;
  browser.OnInitialized = [&](TWBBrowseFolder* b) {
    try {
      b->SetBrowseOptions(0);
    } catch (const EBrowseFolder&) {
      optionsRefused = true;
    }
    b->SetCaption("Renamed");
    QTimer::singleShot(50, b->Dialog(), [d = b->Dialog()] { d->reject(); });  // never left open
    b->BrowseSetSelection("/tmp");
  };
  browser.OnChange = [&](TWBBrowseFolder* b, const QString& folder, const PItemIDList&, TBOOLEANTYPE&) {
    seen = folder;
    EXPECT_EQ(b->Dialog()->windowTitle(), "Renamed");
  };
  const PItemIDList result = browser.Execute("/");
  EXPECT_EQ(result, "");
  EXPECT_TRUE(optionsRefused);
  EXPECT_EQ(browser.Caption(), "Renamed");
  EXPECT_EQ(seen, "/tmp");
  EXPECT_FALSE(browser.Executing());
}

}  // namespace
}  // namespace korvane::components
