// The mutator, the custom-button editor and the typed-value delegate.
#include <gtest/gtest.h>

#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <memory>

#include "components/editors/custom_button_editor.h"
#include "components/editors/popup_calculator.h"
#include "components/editors/typed_editors.h"
#include "components/editors/value_delegate.h"
#include "components/tests/widget_test_support.h"

namespace korvane::components {
namespace {

using testing::Grab;
using testing::Settle;

class Special : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<QWidget>();
    form_->resize(300, 100);
  }
  void TearDown() override {
    form_.reset();
    Settle();
  }
  std::unique_ptr<QWidget> form_;
};

TEST_F(Special, MutatorReadsByModeAndRefusesOtherTypes) {
  auto* mutator = new TWBMutatorEditor(form_.get());
  mutator->SetMode(TWBMutatorMode::wbmmInteger);
  mutator->SetText("7");
  EXPECT_EQ(mutator->GetAsInt64(), 7);
  EXPECT_EQ(mutator->GetAsInteger(), 7);
  EXPECT_THROW(mutator->GetAsFloat(), EMutatorException);
  mutator->SetMode(TWBMutatorMode::wbmmCurrency);
  EXPECT_EQ(mutator->GetAsCurrency(), 70000);
  EXPECT_EQ(mutator->GetAsFloat(), 7.0);
  // Unscannable text is a conversion error before the type is looked at.
  mutator->SetText("7q");
  EXPECT_THROW(mutator->GetAsDuration(), EConvertException);
  mutator->SetMode(TWBMutatorMode::wbmmFloat);
  mutator->FloatDecimalSource = TWBExtendedFractionDigits::wbefdSpecific;
  mutator->SetAsCurrency(12500);
  EXPECT_EQ(mutator->text(), "1.25");
  EXPECT_EQ(mutator->GetValueAsString(), "");
}

TEST_F(Special, MutatorOpensThePopupOfItsMode) {
  auto* mutator = new TWBMutatorEditor(form_.get());
  form_->show();
  mutator->SetMode(TWBMutatorMode::wbmmDuration);
  mutator->ActivateDropDown(false, 0);
  auto* clockulator = dynamic_cast<TPopupClockulator*>(mutator->Popup());
  ASSERT_NE(clockulator, nullptr);
  QTest::keyClicks(clockulator->Window(), "1.5=");
  Settle();
  EXPECT_EQ(mutator->DurationMinutesType(), TWBMinutesFormat::mfHundredths);
  EXPECT_EQ(mutator->GetAsDuration(), 90);
  mutator->SetMode(TWBMutatorMode::wbmmInt64);
  mutator->ActivateDropDown(false, 0);
  EXPECT_NE(dynamic_cast<TPopupCalculator*>(mutator->Popup()), nullptr);
  mutator->Popup()->CloseDropDown(true);
}

TEST_F(Special, CustomButtonClicksOnlyOnAReleaseInside) {
  auto* editor = new TWBCustomButtonEditor(form_.get());
  editor->setObjectName("browse");
  editor->setGeometry(10, 10, 150, 22);
  std::vector<std::pair<bool, char>> clicks;
  editor->OnButtonClick = [&](TWBEditor*, bool fMouse, char ch) { clicks.emplace_back(fMouse, ch); };
  editor->OnButtonKey = [](TWBEditor*, int key, Qt::KeyboardModifiers, bool& activate) { activate = key == Qt::Key_F4; };
  form_->show();
  editor->setFocus();
  const QPoint button = editor->GetDropButtonRect().center();
  QTest::mousePress(editor, Qt::LeftButton, {}, button);
  QTest::mouseRelease(editor, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(clicks.empty());
  QTest::mousePress(editor, Qt::LeftButton, {}, button);
  QTest::keyClick(editor, Qt::Key_Escape);
  QTest::mouseRelease(editor, Qt::LeftButton, {}, button);
  EXPECT_TRUE(clicks.empty());
  QTest::mousePress(editor, Qt::LeftButton, {}, button);
  QTest::mouseRelease(editor, Qt::LeftButton, {}, button);
  EXPECT_EQ(clicks, (std::vector<std::pair<bool, char>>{{true, 0}}));
  QTest::keyClick(editor, Qt::Key_F4);
  EXPECT_EQ(clicks.back(), (std::pair<bool, char>{false, 0}));
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_EQ(editor->Popup(), nullptr);
}

TEST_F(Special, FolderGlyphIsCentredInTheButton) {
  auto* editor = new TWBCustomButtonEditor(form_.get());
  editor->setGeometry(10, 10, 150, 22);
  editor->SetButtonImage(TWBCustomBitmapImage::wbcbiFolder);
  form_->show();
  const QRect button = editor->GetDropButtonRect();
  const QPoint origin = editor->GlyphOrigin();
  EXPECT_EQ(origin, button.topLeft() + QPoint(button.width() / 2 - 5, button.height() / 2 - 5));
  const QImage image = Grab(*editor);
  // The folder's tab (row 1, columns 0..2) is ink; beyond the tab is the button face.
  EXPECT_EQ(image.pixel(origin + QPoint(0, 1)), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(origin + QPoint(2, 1)), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(origin + QPoint(5, 1)), qRgb(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(image.pixel(origin + QPoint(0, 8)), qRgb(0, 0, 0));
}

TEST_F(Special, DelegateEditsUnderTheColumnsRules) {
  QStandardItemModel model(1, 2);
  model.setData(model.index(0, 0), "1");
  TWBValueDelegate delegate([](int column, QWidget* parent) -> TWBEditor* {
    if (column != 0) return nullptr;
    auto* editor = new TWBFloatEditor(parent);
    editor->DecimalSource = TWBExtendedFractionDigits::wbefdSpecific;
    return editor;
  });
  std::unique_ptr<QWidget> editor(delegate.createEditor(form_.get(), {}, model.index(0, 0)));
  auto* typed = qobject_cast<TWBFloatEditor*>(editor.get());
  ASSERT_NE(typed, nullptr);
  delegate.setEditorData(typed, model.index(0, 0));
  EXPECT_EQ(typed->text(), "1.00");
  typed->SetText("3.14159");
  delegate.setModelData(typed, &model, model.index(0, 0));
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), "3.14");
  typed->SetText("pi");
  delegate.setModelData(typed, &model, model.index(0, 0));
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), "3.14");
  std::unique_ptr<QWidget> plain(delegate.createEditor(form_.get(), {}, model.index(0, 1)));
  EXPECT_EQ(qobject_cast<TWBEditor*>(plain.get()), nullptr);
}

}  // namespace
}  // namespace korvane::components
