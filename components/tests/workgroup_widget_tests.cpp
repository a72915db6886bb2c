// The workgroup editor and its two pickers over a host of 2 locations x 3
// departments x 2 cost centers that counts what it is asked.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListView>
#include <QtWidgets/QTreeView>
#include <map>
#include <memory>

#include "components/editors/editor_controller.h"
#include "components/editors/popup_workgroup_list.h"
#include "components/editors/popup_workgroup_tree.h"
#include "components/editors/typed_editors.h"
#include "components/editors/workgroup_editor.h"
#include "components/tests/widget_test_support.h"

namespace korvane::components {
namespace {

using testing::Beeps;
using testing::Grab;
using testing::ResetBeeps;
using testing::Settle;

// Locations 1..2, departments parent*10+1..3, cost centers parent*100+1..2.
struct Company {
  int listCalls = 0;
  bool topHome = false;
  WorkgroupEvents events;
  static int LevelOf(std::uint32_t id) { return id < 10 ? 0 : id < 100 ? 1 : 2; }
  Company() {
    events.OnGetWorkgroupList = [this](std::uint32_t parent, std::uint32_t level, const TWorkgroupListCallback& add) {
      ++listCalls;
      const int count = level == 1 ? 3 : 2;
      for (int n = count; n >= 1; --n) {  // out of order: the popups sort
        if (level == 0) add(static_cast<std::uint32_t>(n));
        if (level == 1) add(parent == WorkgroupIdNone ? 10 + n : parent * 10 + n);
        if (level == 2) add(parent == WorkgroupIdNone ? 1100 + n : parent * 100 + n);
      }
    };
    events.OnGetWorkgroupInfo = [](std::uint32_t id, TWBWorkgroupInfo info, std::string& text) {
      const std::uint32_t number = id % 10;
      text = info == TWBWorkgroupInfo::wiName ? "Name " + std::to_string(id) : std::to_string(number);
    };
    events.OnGetWorkgroupLevel = [](std::uint32_t id, std::uint32_t& level) { level = LevelOf(id); };
    events.OnGetWorkgroupID = [](std::uint32_t parent, std::uint32_t type, const std::string& text, std::uint32_t& id) {
      const int n = std::atoi(text.c_str());
      const std::uint32_t level = type & wgLevelMask;
      if (level == 0 && n >= 1 && n <= 2) id = n;
      if (level == 1 && n >= 1 && n <= 3) id = (parent == WorkgroupIdNone ? 1 : parent) * 10 + n;
      if (level == 2 && n >= 1 && n <= 2) id = (parent == WorkgroupIdNone ? 11 : parent) * 100 + n;
    };
    events.OnGetWorkgroupNumber = [](std::uint32_t id, std::uint16_t& number) { number = id % 10; };
    events.OnGetWorkgroupCapability = [this](std::uint32_t capability, bool& enabled) {
      enabled = capability == wcTopHome ? topHome : false;
    };
  }
};

class Workgroups : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetBeeps();
    form_ = std::make_unique<QWidget>();
    form_->resize(400, 100);
    editor_ = new TWBWorkgroupEditor(form_.get());
    editor_->setObjectName("workgroup");
    editor_->setGeometry(10, 10, 200, 22);
    editor_->Mask = "l-d-c";
    editor_->SetController(&controller_);
    controller_.Workgroup = company_.events;
    form_->show();
    editor_->setFocus();
    QApplication::processEvents();
  }
  void TearDown() override {
    form_.reset();
    Settle();
  }
  template <typename Popup>
  Popup* Open(TWBWorkgroupType type) {
    editor_->WorkgroupType = type;
    editor_->ActivateDropDown(false, 0);
    return dynamic_cast<Popup*>(editor_->Popup());
  }
  Company company_;
  TWBEditorController controller_;
  std::unique_ptr<QWidget> form_;
  TWBWorkgroupEditor* editor_ = nullptr;
};

TEST_F(Workgroups, EditorValues) {
  EXPECT_THROW(editor_->Value(), EConvertException);
  TWORKGROUP home;
  home.Count = 26;
  editor_->SetValue(home);
  EXPECT_EQ(editor_->text(), "Home");
  editor_->SetText("2-3-1");
  const TWORKGROUP value = editor_->Value();
  EXPECT_EQ(value.Codes[0], 2);
  EXPECT_EQ(value.Codes[1], 3);
  EXPECT_EQ(value.Codes[2], 1);
  editor_->SetText("2-7-1");
  EXPECT_THROW(editor_->Value(), EConvertException);
  // Canonicalisation leaves text that names no workgroup as typed.
  editor_->OnCanonicalize();
  EXPECT_EQ(editor_->text(), "2-7-1");
}

TEST_F(Workgroups, TreeAsksForChildrenOnFirstExpansionOnly) {
  auto* tree = Open<TPopupWorkgroupTree>(TWBWorkgroupType::wbwtTree);
  ASSERT_NE(tree, nullptr);
  QTreeView* view = tree->Window()->findChild<QTreeView*>("workgroupTree");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(company_.listCalls, 1);
  const QModelIndex location = view->model()->index(0, 0);
  EXPECT_EQ(location.data().toString(), "Name 1");
  view->expand(location);
  EXPECT_EQ(company_.listCalls, 2);
  view->collapse(location);
  view->expand(location);
  EXPECT_EQ(company_.listCalls, 2);
  EXPECT_EQ(view->model()->rowCount(location), 3);
  // Enter on a department opens it and selects its first cost center; Enter there accepts.
  view->setCurrentIndex(view->model()->index(1, 0, location));
  EXPECT_EQ(editor_->text(), "1-2");
  QTest::keyClick(tree->Window(), Qt::Key_Return);
  EXPECT_EQ(view->currentIndex().data().toString(), "Name 1201");
  EXPECT_EQ(editor_->text(), "1-2-1");
  QTest::keyClick(tree->Window(), Qt::Key_Return);
  Settle();
  EXPECT_EQ(editor_->Popup(), nullptr);
  EXPECT_EQ(editor_->text(), "1-2-1");
  EXPECT_EQ(controller_.Settings().WorkgroupWidth, 300);
}

TEST_F(Workgroups, TreeTopHomeWritesHomeAndTextSelectsItsItem) {
  company_.topHome = true;
  controller_.Workgroup = company_.events;
  editor_->SetText("2-1-2");
  auto* tree = Open<TPopupWorkgroupTree>(TWBWorkgroupType::wbwtTree);
  QTreeView* view = tree->Tree();
  EXPECT_EQ(view->currentIndex().data().toString(), "Name 2102");
  view->setCurrentIndex(view->model()->index(0, 0));
  EXPECT_EQ(editor_->text(), "Home");
  QTest::keyClick(tree->Window(), Qt::Key_Escape);
  Settle();
  EXPECT_EQ(editor_->text(), "2-1-2");
}

TEST_F(Workgroups, ListPopupColumnsKeysAndDisplayChoice) {
  auto* list = Open<TPopupWorkgroupList>(TWBWorkgroupType::wbwtList);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->LevelCount(), 3);
  const int edge = CurrentUiMetrics().EdgeSize;
  const int width = list->ClientRect().width();
  int covered = 0;
  for (int i = 0; i < 3; ++i) covered += list->GetOrderList(i)->width() + 2 * edge;
  EXPECT_EQ(covered, width);
  EXPECT_EQ(list->GetOrderList(2)->geometry().right(), list->ClientRect().right() - edge);
  QTest::keyClick(list->Window(), Qt::Key_Left);
  EXPECT_EQ(list->ActiveList(), 2);
  // Enter beeps until every list has a choice.
  QTest::keyClick(list->Window(), Qt::Key_Return);
  EXPECT_EQ(Beeps(), 1);
  for (int i = 0; i < 3; ++i) list->GetOrderList(i)->setCurrentIndex(list->GetOrderList(i)->model()->index(1, 0));
  EXPECT_EQ(editor_->text(), "2-2-2");
  // Numbers are shown first; "Show Names" on the first level holds for the next popup.
  EXPECT_EQ(list->GetOrderList(0)->model()->index(0, 0).data().toString(), "1");
  list->TrackDisplayType(0);
  ASSERT_NE(list->OpenList(), nullptr);
  auto* choices = static_cast<QListView*>(list->OpenList()->ListWindow());
  const QPoint first = choices->visualRect(choices->model()->index(0, 0)).center();
  QTest::mouseClick(choices->viewport(), Qt::LeftButton, {}, first);
  EXPECT_EQ(list->DisplayType(0), TWBWorkgroupListType::wbwltName);
  QTest::keyClick(list->Window(), Qt::Key_Return);
  Settle();
  EXPECT_EQ(editor_->Popup(), nullptr);
  list = Open<TPopupWorkgroupList>(TWBWorkgroupType::wbwtList);
  EXPECT_EQ(list->DisplayType(0), TWBWorkgroupListType::wbwltName);
  EXPECT_EQ(list->GetOrderList(0)->model()->index(0, 0).data().toString(), "Name 1");
  // The text's workgroup is selected when the popup opens.
  EXPECT_EQ(list->GetOrderList(1)->currentIndex().row(), 1);
  list->CloseDropDown(true);
}

TEST_F(Workgroups, ListPopupSizesFromItsFrameCorner) {
  auto* list = Open<TPopupWorkgroupList>(TWBWorkgroupType::wbwtList);
  ASSERT_NE(list, nullptr);
  ASSERT_FALSE(list->DroppedAbove());
  QWidget* window = list->Window();
  const QRect before = window->geometry();
  const QPoint corner(window->width() - 1, window->height() - 1);
  // The corner answers up to the window's outer edge but is painted inside it.
  EXPECT_EQ(list->HitTest(corner), 1);
  EXPECT_EQ(list->HitTest(QPoint(window->width() - 1, window->height() / 2)), 0);
  const QImage image = Grab(*window);
  const int edge = CurrentUiMetrics().EdgeSize;
  EXPECT_EQ(image.pixel(corner.x() - edge, corner.y() - edge), qRgb(0x80, 0x80, 0x80));
  EXPECT_NE(image.pixel(corner.x(), corner.y()), qRgb(0x80, 0x80, 0x80));
  QTest::mouseMove(window, corner - QPoint(1, 1));
  EXPECT_EQ(window->cursor().shape(), Qt::SizeFDiagCursor);
  QTest::mousePress(window, Qt::LeftButton, {}, corner - QPoint(1, 1));
  QTest::mouseMove(window, corner + QPoint(29, 9));
  QTest::mouseRelease(window, Qt::LeftButton, {}, corner + QPoint(29, 9));
  EXPECT_EQ(window->geometry(), QRect(before.topLeft(), before.size() + QSize(30, 10)));
  QTest::mouseMove(window, QPoint(1, window->height() / 2));
  EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
  list->CloseDropDown(true);
}

TEST_F(Workgroups, PopupsRefuseTheWrongOwner) {
  auto* date = new TWBIntegerEditor(form_.get());
  EXPECT_THROW(TPopupWorkgroupTree popup(date), EInvalidPopup);
  EXPECT_THROW(TPopupWorkgroupList popup(date), EInvalidPopup);
}

}  // namespace
}  // namespace korvane::components
