// The small controls driven as a form uses them, with QTest and sampled pixels.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeView>
#include <memory>

#include "components/controls/button_ex.h"
#include "components/controls/color_combo.h"
#include "components/controls/combo_box_ex.h"
#include "components/controls/file_dialogs.h"
#include "components/controls/list_view.h"
#include "components/controls/panels.h"
#include "components/controls/up_down.h"
#include "components/core/control_texts.h"
#include "components/tests/widget_test_support.h"
#include "foundation/core/exception.h"

namespace korvane::components {
namespace {

using testing::Beeps;
using testing::Grab;
using testing::ResetBeeps;
using testing::Settle;

class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<QWidget>();
    form_->resize(400, 300);
    ResetBeeps();
  }
  void TearDown() override {
    form_.reset();
    Settle();
  }
  template <typename W>
  W* Add(const char* name, QWidget* parent = nullptr) {
    auto* w = new W(parent ? parent : form_.get());
    w->setObjectName(name);
    return w;
  }
  QLineEdit* Edit(const char* name, QWidget* parent = nullptr) {
    auto* e = Add<QLineEdit>(name, parent);
    e->setGeometry(10, 10, 100, 21);
    return e;
  }
  void Show() {
    form_->show();
    QApplication::setActiveWindow(form_.get());
    Settle();
  }
  std::unique_ptr<QWidget> form_;
};

TEST_F(Controls, ABuddyButtonDocksToItsEditAndIsNotShared) {
  auto* edit = Edit("edtRate");
  auto* button = Add<TButtonEx>("btnPick");
  button->resize(20, 25);
  button->SetBuddy(edit);
  EXPECT_EQ(button->geometry(), QRect(108, 10, 20, 21));
  Show();
  edit->move(30, 40);
  EXPECT_EQ(button->pos(), QPoint(128, 40));

  auto* second = Add<TButtonEx>("btnOther");
  try {
    second->SetBuddy(edit);
    ADD_FAILURE() << "a second owner was accepted";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Control \"edtRate\" is already associated with a TButtonEx \"btnPick\" control");
  }
  QWidget elsewhere(form_.get());
  second->SetBuddy(Edit("foreign", &elsewhere));
  EXPECT_EQ(second->Buddy(), nullptr);
}

TEST_F(Controls, RadioGroupsAreExclusiveOnlyWithinTheirGroup) {
  auto* a1 = Add<TRadioButtonEx>("a1");
  auto* a2 = Add<TRadioButtonEx>("a2");
  auto* b1 = Add<TRadioButtonEx>("b1");
  auto* plain = Add<QRadioButton>("plain");
  plain->setAutoExclusive(false);
  for (auto* r : {a1, a2}) r->SetGroup(1);
  b1->SetGroup(2);
  a2->SetChecked(true);
  b1->SetChecked(true);
  plain->setChecked(true);
  a1->SetChecked(true);
  EXPECT_FALSE(a2->isChecked());
  EXPECT_TRUE(b1->isChecked());
  EXPECT_TRUE(plain->isChecked());
  a1->setGeometry(0, 0, 100, 20);
  Show();
  QTest::mouseClick(a2, Qt::LeftButton, {}, QPoint(5, 5));  // a click checks through the group rule
  EXPECT_TRUE(a2->isChecked());
  EXPECT_FALSE(a1->isChecked());
}

// The columns where text-coloured pixels lie, as [first, last].
std::pair<int, int> InkColumns(const QImage& image, QRgb ink) {
  int first = image.width(), last = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == ink) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  return {first, last};
}

TEST_F(Controls, RadioButtonsPaintTheirAlignmentAndPushLikeLook) {
  auto* radio = Add<TRadioButtonEx>("rbWide");
  radio->setText("Go");
  radio->setGeometry(0, 0, 160, 30);
  Show();
  const QRgb ink = radio->palette().color(QPalette::ButtonText).rgb();
  radio->SetWordWrap(true);
  const auto left = InkColumns(Grab(*radio), ink);
  radio->SetAlignment(TAlignment::taRightJustify);
  const auto right = InkColumns(Grab(*radio), ink);
  ASSERT_GE(left.second, 0);
  ASSERT_GE(right.second, 0);
  EXPECT_LT(left.second, 80) << "left-justified text stays in the left half";
  EXPECT_GT(right.first, 80) << "right-justified text moves to the right half";

  radio->SetPushLike(true);
  const QImage up = Grab(*radio);
  radio->SetChecked(true);
  const QImage down = Grab(*radio);
  EXPECT_NE(up, down) << "a checked push-like button looks pressed";
  radio->SetPushLike(false);
  EXPECT_NE(Grab(*radio), down) << "without push-like the mark is back";
}

TEST_F(Controls, TheUpDownRefusesViewsAndDocksTwoPixelsIntoItsEdit) {
  auto* updown = Add<TUpDownEx>("ud");
  auto* other = Add<TUpDownEx>("ud2");
  QWidget* refused[] = {other, Add<QTreeView>("tree"), Add<QListView>("list")};
  for (QWidget* w : refused) {
    updown->SetAssociate(w);
    EXPECT_EQ(updown->Associate(), nullptr) << w->objectName().toStdString();
  }
  auto* edit = Edit("edtCount");
  updown->SetAssociate(edit);
  ASSERT_EQ(updown->Associate(), edit);
  EXPECT_EQ(updown->x(), 108);
  EXPECT_EQ(updown->height(), 21);
  EXPECT_EQ(edit->text(), "0");
  EXPECT_THROW(other->SetAssociate(edit), Exception);
}

TEST_F(Controls, TheUpDownStepsReportsAndObeysAVeto) {
  auto* updown = Add<TUpDownEx>("ud");
  auto* edit = Edit("edtCount");
  updown->SetAssociate(edit);
  updown->SetMax(5000);
  std::vector<TUDBtnType> clicks;
  updown->OnClick = [&](TUpDownEx*, TUDBtnType b) { clicks.push_back(b); };
  Show();
  QTest::mouseClick(updown, Qt::LeftButton, {}, QPoint(updown->width() / 2, 3));
  EXPECT_EQ(updown->Position(), 1);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], btNext);
  EXPECT_EQ(edit->text(), "1");
  updown->OnChanging = [](TUpDownEx*, bool& allow) { allow = false; };
  updown->Step(btNext);
  EXPECT_EQ(updown->Position(), 1);
  updown->OnChanging = nullptr;
  updown->SetPosition(1234);
  EXPECT_EQ(edit->text(), "1,234");
  updown->SetThousands(false);
  EXPECT_EQ(edit->text(), "1234");
  // Held down, the lower arrow keeps stepping; released, it stops.
  const QPoint lower(updown->width() / 2, updown->height() - 3);
  QTest::mousePress(updown, Qt::LeftButton, {}, lower);
  QTest::qWait(700);
  const int held = updown->Position();
  EXPECT_LT(held, 1233) << "at least one repeat after the first step";
  QTest::mouseRelease(updown, Qt::LeftButton, {}, lower);
  QTest::qWait(300);
  EXPECT_EQ(updown->Position(), held);
}

TEST_F(Controls, TheDropPanelInLeftStyleShowsOnlyItsArrow) {
  auto darkIn = [](const QImage& img, int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; ++x)
      for (int y = 0; y < img.height(); ++y) n += qGray(img.pixel(x, y)) < 60;
    return n;
  };
  auto* panel = Add<TWBDropPanel>("drop");
  panel->resize(120, 20);
  panel->SetCaption("WWWWWWWW");
  QImage img = Grab(*panel);
  EXPECT_GT(darkIn(img, 5, 60), 0);  // the caption
  panel->SetStyle(wbdsLeft);
  img = Grab(*panel);
  EXPECT_EQ(darkIn(img, 5, 45), 0);
  EXPECT_GT(darkIn(img, 50, 70), 0);  // the arrow, in the middle
}

class ListViewTest : public Controls {
 protected:
  TWBListView* Make(int columns, int width) {
    auto* view = Add<TWBListView>("lv");
    auto* model = new QStandardItemModel(3, columns, view);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < columns; ++c) model->setItem(r, c, new QStandardItem(QString("r%1c%2").arg(r).arg(c)));
    view->setModel(model);
    view->setGeometry(0, 0, width, 150);
    for (int c = 0; c < columns; ++c) view->setColumnWidth(c, 80);
    return view;
  }
};

TEST_F(ListViewTest, SortIndicatorMovesAndHides) {
  auto* view = Make(3, 300);
  view->SetSortColumn(2);
  EXPECT_EQ(view->header()->sortIndicatorSection(), 2);
  view->SetSortColumn(0);
  EXPECT_EQ(view->header()->sortIndicatorSection(), 0);
  EXPECT_TRUE(view->header()->isSortIndicatorShown());
  // Ascending points up, which the toolkit calls its descending arrow.
  EXPECT_EQ(view->header()->sortIndicatorOrder(), Qt::DescendingOrder);
  view->SetSortDirection(sdDescending);
  EXPECT_EQ(view->header()->sortIndicatorOrder(), Qt::AscendingOrder);
  view->SetSortColumn(-1);
  EXPECT_FALSE(view->header()->isSortIndicatorShown());
}

TEST_F(ListViewTest, EmptyHeaderPartAndColumnsScrolledIntoView) {
  auto* narrow = Make(2, 300);
  Show();
  EXPECT_FALSE(narrow->GetEmptyRect().isEmpty());
  narrow->header()->setStretchLastSection(true);
  Settle();
  EXPECT_TRUE(narrow->GetEmptyRect().isEmpty());

  auto* wide = Make(8, 200);
  wide->setObjectName("wide");
  Show();
  wide->SetViewStyle(vsList);
  EXPECT_FALSE(wide->EnsureColumnVisible(6, false));
  EXPECT_EQ(wide->horizontalScrollBar()->value(), 0);
  wide->SetViewStyle(vsReport);
  Settle();
  EXPECT_TRUE(wide->EnsureColumnVisible(6, false));
  EXPECT_GT(wide->horizontalScrollBar()->value(), 0);
  EXPECT_FALSE(wide->EnsureColumnVisible(8, false));
}

TEST_F(ListViewTest, ASubItemClickOnTheFocusedRowBeeps) {
  auto* view = Make(3, 300);
  view->setEditTriggers(QAbstractItemView::SelectedClicked);
  Show();
  const QRect cell = view->visualRect(view->model()->index(1, 1));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(view->currentIndex().row(), 1);
  EXPECT_EQ(Beeps(), 0);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(Controls, TheColourComboFindsListedColoursOnly) {
  auto* combo = Add<TWBColorCombo>("clr");
  EXPECT_EQ(combo->count(), 140);
  EXPECT_EQ(combo->Value(), 0x1FFFFFFFu);
  combo->SetValue(0x00123456);
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(combo->Value(), 0x1FFFFFFFu);
  combo->SetValue(clBtnFace);
  EXPECT_EQ(combo->currentIndex(), -1);
  combo->SetIncludeSystem(true);
  EXPECT_EQ(combo->count(), 168);
  combo->SetValue(clBtnFace);
  EXPECT_EQ(combo->currentText(), "3D Face");
  struct Case {
    TColor color;
    const char* first;
  };
  for (Case c : {Case{0x00FFFF00, "Aqua"}, Case{0x00FF00FF, "Fuchsia"}}) {
    combo->SetValue(c.color);
    EXPECT_EQ(combo->currentText().toStdString(), c.first);
    EXPECT_EQ(combo->Value(), c.color);
  }
}

TEST_F(Controls, TheSwatchStartsThreePixelsInWithABlackBorder) {
  auto* combo = Add<TWBColorCombo>("clr");
  QImage img(200, 18, QImage::Format_RGB32);
  img.fill(Qt::white);
  int red = -1;
  for (int i = 0; i < ColorEntryCount(); ++i) {
    std::string name;
    TColor color = 0;
    GetColorInfo(ColorEntry(i), name, color);
    if (name == "Red") red = i;
  }
  ASSERT_GE(red, 0);
  {
    QPainter p(&img);
    ColorSwatchDelegate::PaintRow(p, QRect(0, 0, 200, 18), red, false, *combo);
  }
  EXPECT_NE(img.pixel(2, 5), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(3, 5), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(5, 1), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(6, 6), qRgb(255, 0, 0));
}

TEST_F(Controls, TheExtendedComboClampsItsLengthAndFreesItemsWithTheirRows) {
  auto* combo = Add<TWBComboBoxEx>("cbx");
  for (auto [given, kept] : {std::pair{300, 260}, {-5, 0}, {40, 40}}) {
    combo->SetMaxLength(given);
    EXPECT_EQ(combo->MaxLength(), kept);
  }
  std::vector<TWBComboItem*> deleted;
  combo->OnDeleteItem = [&](TWBComboBoxEx*, TWBComboItem* item) { deleted.push_back(item); };
  TWBComboItem* a = combo->Items().Add();
  a->SetCaption("Alpha");
  TWBComboItem* b = combo->Items().Add();
  b->SetCaption("Beta");
  EXPECT_EQ(b->Index(), 1);
  delete a;
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(combo->count(), 1);
  EXPECT_EQ(combo->itemText(0), "Beta");
  combo->Items().Clear();
  EXPECT_EQ(deleted.size(), 2u);
  EXPECT_EQ(combo->Items().Count(), 0);
}

TEST_F(Controls, TheExtendedComboDragImageStylesAndListRows) {
  auto* combo = Add<TWBComboBoxEx>("cbx");
  combo->setGeometry(0, 0, 120, 22);
  QPixmap red(16, 16);
  red.fill(Qt::red);
  combo->Images = {QIcon(red)};
  combo->setIconSize(QSize(16, 16));
  TWBComboItem* item = combo->Items().Add();
  item->SetCaption("Alpha");
  item->SetSelectedImage(0);
  const QImage image = combo->CreateDragImage(item).toImage();
  EXPECT_EQ(image.size(), QSize(118, 16));
  EXPECT_EQ(image.pixel(4, 8), qRgb(255, 0, 0)) << "the selected image at the left";
  const auto ink = InkColumns(image, combo->palette().color(QPalette::Text).rgb());
  ASSERT_GE(ink.second, 0) << "the caption is drawn";
  EXPECT_GE(ink.first, 16) << "after the image";

  combo->SetExtendedStyle(CBES_EX_CASESENSITIVE, true);
  combo->SetExtendedStyle(CBES_EX_NOSIZELIMIT, true);
  combo->SetExtendedStyle(CBES_EX_NOSIZELIMIT, false);
  EXPECT_TRUE(combo->GetExtendedStyle(CBES_EX_CASESENSITIVE));
  EXPECT_FALSE(combo->GetExtendedStyle(CBES_EX_NOSIZELIMIT));
  ASSERT_NE(combo->completer(), nullptr);
  EXPECT_EQ(combo->completer()->caseSensitivity(), Qt::CaseSensitive);

  EXPECT_EQ(combo->DropDownCount(), 8);
  combo->SetDropDownCount(0);
  EXPECT_EQ(combo->DropDownCount(), 1);
}

TEST(FileNames, FiltersAndNameLists) {
  using V = std::vector<std::string>;
  EXPECT_EQ(FilterToNameFilters("Text files|*.txt|All|*.txt;*.csv"), (V{"Text files (*.txt)", "All (*.txt *.csv)"}));
  EXPECT_EQ(FilterToNameFilters(""), V{});
  EXPECT_EQ(GetFilterString("A|*.a|B|*.b"), std::string("A\0*.a\0B\0*.b\0\0", 13));
  EXPECT_EQ(GetFilterString(""), "");
  EXPECT_EQ(ExtractFileNames(std::string("/tmp/d\0a.txt\0b.txt\0\0", 20), '\0'), (V{"/tmp/d/a.txt", "/tmp/d/b.txt"}));
  EXPECT_EQ(ExtractFileNames("/tmp/d/a.txt", '\0'), V{"/tmp/d/a.txt"});
  EXPECT_EQ(ExtractFileNames("C:\\d a.txt C:\\x\\b.txt", ' '), (V{"C:\\d/a.txt", "C:\\x\\b.txt"}));
}

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    for (const char* name : {"a.txt", "b.txt", "c.csv"}) {
      QFile f(dir_.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    dialog_.UseNativeDialog = false;
    dialog_.InitialDir = dir_.path().toStdString();
    dialog_.Filter = "Text|*.txt|Comma separated|*.csv|All|*";
  }
  // Runs `drive` on the open dialog, then accepts it.
  bool Run(std::function<void(QFileDialog&)> drive) {
    dialog_.PreExecute = [drive](TWBOpenDialog*, QFileDialog& d) {
      QTimer::singleShot(0, &d, [&d, drive] {
        drive(d);
        static_cast<QDialog&>(d).accept();
        if (d.isVisible()) d.reject();
      });
    };
    return dialog_.Execute();
  }
  QTemporaryDir dir_;
  TWBOpenDialog dialog_;
};

TEST_F(FileDialogTest, MultiSelectFillsFilesAndTheFirstIsTheFileName) {
  dialog_.Options |= wbofAllowMultiSelect;
  ASSERT_TRUE(Run([](QFileDialog& d) { d.selectFile("\"a.txt\" \"b.txt\""); }));
  ASSERT_EQ(dialog_.Files.size(), 2u);
  EXPECT_EQ(dialog_.FileName, dialog_.Files[0]);
  EXPECT_EQ(QFileInfo(QString::fromStdString(dialog_.Files[1])).fileName(), "b.txt");
}

TEST_F(FileDialogTest, EachTypeChangeIsReportedOnceWithTheIndexCurrent) {
  std::vector<int> seen;
  dialog_.OnTypeChange = [&](TWBOpenDialog* d) { seen.push_back(d->FilterIndex()); };
  ASSERT_TRUE(Run([](QFileDialog& d) {
    d.selectNameFilter("Comma separated (*.csv)");
    emit d.filterSelected("Comma separated (*.csv)");
    emit d.filterSelected("Comma separated (*.csv)");
    emit d.filterSelected("All (*)");
    d.selectFile("c.csv");
  }));
  EXPECT_EQ(seen, (std::vector<int>{2, 3}));
  EXPECT_EQ(dialog_.FilterIndex(), 3);
}

TEST_F(FileDialogTest, ARefusalKeepsTheDialogOpenAndFilesEmpty) {
  int asked = 0;
  std::size_t filesWhileAsked = 0;
  dialog_.OnCanClose = [&](TWBOpenDialog* d, bool& canClose) {
    ++asked;
    filesWhileAsked = d->Files.size();
    canClose = false;
  };
  bool stayedOpen = false;
  EXPECT_FALSE(Run([&](QFileDialog& d) {
    d.selectFile("a.txt");
    static_cast<QDialog&>(d).accept();
    stayedOpen = d.isVisible();
  }));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(filesWhileAsked, 1u);
  EXPECT_TRUE(dialog_.Files.empty());
}

}  // namespace
}  // namespace korvane::components
