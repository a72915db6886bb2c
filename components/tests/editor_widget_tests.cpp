// The editors as a user drives them: found by object name, typed into and
// clicked with QTest, read back, and painting checked by sampled pixels.
#include <gtest/gtest.h>

#include <QtGui/QCursor>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QWidget>
#include <clocale>
#include <cstring>
#include <memory>

#include "components/base/popup_grip.h"
#include "components/core/ui_ground.h"
#include "components/editors/editor_controller.h"
#include "components/editors/popup_calculator.h"
#include "components/editors/popup_calendar.h"
#include "components/editors/popup_clock.h"
#include "components/editors/typed_editors.h"
#include "components/tests/widget_test_support.h"
#include "foundation/time/date_text.h"

namespace korvane::components {
namespace {

using testing::Beeps;
using testing::Grab;
using testing::ResetBeeps;
using testing::Settle;

const QRgb Shadow = qRgb(0x80, 0x80, 0x80);
const QRgb DarkShadow = qRgb(0, 0, 0);
const QRgb White = qRgb(0xFF, 0xFF, 0xFF);
const QRgb Face = qRgb(0xC0, 0xC0, 0xC0);

// A form holding editors by object name, shown and active, with a fixed "now".
class Form : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetBeeps();
    form_ = std::make_unique<QWidget>();
    form_->resize(420, 200);
  }
  void TearDown() override {
    form_.reset();
    Settle();
  }
  template <typename Editor>
  Editor* Add(const char* name, int x = 10, int y = 10) {
    auto* editor = new Editor(form_.get());
    editor->setObjectName(name);
    editor->setGeometry(x, y, 140, 22);
    return editor;
  }
  template <typename Editor>
  Editor* Find(const char* name) {
    return form_->findChild<Editor*>(name);
  }
  void Show(QWidget* focus = nullptr) {
    form_->show();
    form_->activateWindow();
    QApplication::setActiveWindow(form_.get());
    if (focus) focus->setFocus();
    QApplication::processEvents();
  }
  std::unique_ptr<QWidget> form_;
  ScopedClock clock_{EncodeDate(2021, 3, 15) + EncodeTime(9, 0, 0, 0)};
};

TEST(Application, NumericLocaleIsCAfterStart) {
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_FALSE(CurrentUiMetrics().Animation);
}

// ---- editor base and combo ----

TEST_F(Form, FrameFollowsFlatAndOnlyDefaultEditorsFollowTheController) {
  auto* plain = Add<TWBIntegerEditor>("plain", 10, 10);
  auto* linked = Add<TWBIntegerEditor>("linked", 10, 40);
  auto* framed = Add<TWBIntegerEditor>("framed", 10, 70);
  framed->SetFlat(TWBBooleanType::btFalse);
  TWBEditorController controller;
  linked->SetController(&controller);
  framed->SetController(&controller);
  Show();
  auto lines = [](TWBEditor* e) {
    const QImage image = Grab(*e);
    return std::pair{image.pixel(0, 11), image.pixel(1, 11)};
  };
  // No controller and default Flat: the sunken classic frame.
  EXPECT_EQ(lines(plain), (std::pair{Shadow, DarkShadow}));
  controller.SetFlat(true);
  EXPECT_EQ(lines(linked), (std::pair{Shadow, White}));
  EXPECT_EQ(lines(framed), (std::pair{Shadow, DarkShadow}));
  EXPECT_EQ(lines(plain), (std::pair{Shadow, DarkShadow}));
}

TEST_F(Form, CueShowsOnlyWhileEmptyAndUnfocused) {
  auto* editor = Add<TWBDateEditor>("date");
  auto* other = Add<TWBIntegerEditor>("other", 10, 60);
  editor->SetCaption("Start date");
  Show(other);
  auto hasCue = [&] {
    const QImage image = Grab(*editor);
    for (int x = 4; x < 100; ++x)
      for (int y = 4; y < 18; ++y)
        if (image.pixel(x, y) == Shadow) return true;
    return false;
  };
  EXPECT_TRUE(hasCue());
  editor->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(editor->hasFocus());
  EXPECT_FALSE(hasCue());
  QTest::keyClicks(editor, "3/1/2021");
  other->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(hasCue());
  editor->SetText({});
  EXPECT_TRUE(hasCue());
}

TEST_F(Form, CaptionAcceleratorFocusesAnEnabledEditorOnly) {
  auto* editor = Add<TWBDateEditor>("date");
  auto* other = Add<TWBIntegerEditor>("other", 10, 60);
  editor->SetCaption("&Start date");
  Show(other);
  editor->setEnabled(false);
  QTest::keyClick(other, Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(other->hasFocus());
  editor->setEnabled(true);
  QTest::keyClick(other, Qt::Key_T, Qt::AltModifier);
  EXPECT_TRUE(other->hasFocus());
  QTest::keyClick(other, Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(editor->hasFocus());
  // A new caption takes its own accelerator and gives up the old one.
  editor->SetCaption("&End date");
  other->setFocus();
  QTest::keyClick(other, Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(other->hasFocus());
  QTest::keyClick(other, Qt::Key_E, Qt::AltModifier);
  EXPECT_TRUE(editor->hasFocus());
}

TEST_F(Form, AssignedTextCanonicalisesAndSetTextNever) {
  auto* number = Add<TWBFloatEditor>("number");
  number->Decimals = 2;
  number->DecimalSource = TWBExtendedFractionDigits::wbefdSpecific;
  number->AssignText("3.14159");
  EXPECT_EQ(number->text(), "3.14");
  number->AssignText("3.x");
  EXPECT_EQ(number->text(), "3.x");
  number->SetText("3.14159");
  EXPECT_EQ(number->text(), "3.14159");
  number->SetCanonicalize(TWBBooleanType::btFalse);
  number->AssignText("2.71828");
  EXPECT_EQ(number->text(), "2.71828");
  // Canonicalisation also runs when the editor loses the focus.
  auto* other = Add<TWBIntegerEditor>("other", 10, 60);
  number->SetCanonicalize(TWBBooleanType::btTrue);
  Show(number);
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(number->text(), "2.72");
}

TEST_F(Form, ControllerDropDownOffRemovesTheButtonOfDefaultEditors) {
  auto* byDefault = Add<TWBDateEditor>("byDefault");
  auto* always = Add<TWBDateEditor>("always", 10, 40);
  always->SetDropDown(TWBBooleanType::btTrue);
  TWBEditorController controller;
  byDefault->SetController(&controller);
  always->SetController(&controller);
  Show();
  const int before = byDefault->textMargins().right();
  controller.SetDropDown(false);
  EXPECT_EQ(byDefault->textMargins().right(), before - CurrentUiMetrics().ScrollBarSize);
  EXPECT_EQ(always->textMargins().right(), before);
  // Where the button was, the editor's own background shows.
  EXPECT_EQ(Grab(*byDefault).pixel(byDefault->width() - 8, 11), White);
  EXPECT_EQ(Grab(*always).pixel(always->width() - 8, 6), Face);
}

TEST_F(Form, ReadOnlyEditorBeepsOnKeysAndOpensNothing) {
  auto* editor = Add<TWBDateEditor>("date");
  editor->setReadOnly(true);
  Show(editor);
  QTest::keyClick(editor, Qt::Key_A);
  EXPECT_EQ(Beeps(), 1);
  QTest::keyClick(editor, Qt::Key_Shift);
  QTest::keyClick(editor, Qt::Key_Control);
  QTest::keyClick(editor, Qt::Key_Alt);
  EXPECT_EQ(Beeps(), 1);
  QTest::mouseClick(editor, Qt::LeftButton, {}, editor->GetDropButtonRect().center());
  EXPECT_EQ(editor->Popup(), nullptr);
}

TEST_F(Form, DrawHandlerThatClearsDefaultSuppressesTheFaceAndTheController) {
  auto* editor = Add<TWBIntegerEditor>("number");
  TWBEditorController controller;
  editor->SetController(&controller);
  int controllerCalls = 0;
  controller.OnDrawDropButton = [&](TWBEditor*, QPainter&, const QRect&, TWBDropButtonState, bool&) {
    ++controllerCalls;
  };
  Show();
  const QPoint inButton = editor->GetDropButtonRect().center() + QPoint(0, -6);
  EXPECT_EQ(Grab(*editor).pixel(inButton), Face);
  EXPECT_GT(controllerCalls, 0);
  controllerCalls = 0;
  editor->OnDrawDropButton = [](TWBEditor*, QPainter&, const QRect&, TWBDropButtonState, bool& fDefault) {
    fDefault = false;
  };
  EXPECT_EQ(Grab(*editor).pixel(inButton), White);
  EXPECT_EQ(controllerCalls, 0);
}

// ---- popups ----

TEST_F(Form, EscapeAltDownAndAPressOutsideCloseCancelled) {
  auto* editor = Add<TWBIntegerEditor>("number");
  std::vector<bool> closes;
  editor->OnCloseUp = [&](TWBEditor*, bool cancelled) { closes.push_back(cancelled); };
  editor->AssignText("5");
  Show(editor);
  const std::function<void(QWidget*)> closers[] = {
      [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); },
      [](QWidget* w) { QTest::keyClick(w, Qt::Key_Down, Qt::AltModifier); },
      [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(-20, -20)); },
  };
  for (const auto& close : closers) {
    editor->ActivateDropDown(false, 0);
    ASSERT_NE(editor->Popup(), nullptr);
    QTest::keyClicks(editor->Popup()->Window(), "7*");
    EXPECT_EQ(editor->text(), "7");
    close(editor->Popup()->Window());
    Settle();
    EXPECT_EQ(editor->Popup(), nullptr);
    EXPECT_EQ(editor->text(), "5");
  }
  EXPECT_EQ(closes, (std::vector<bool>{true, true, true}));
  editor->ActivateDropDown(false, 0);
  QTest::keyClicks(editor->Popup()->Window(), "2=");
  Settle();
  EXPECT_EQ(closes.back(), false);
  EXPECT_EQ(editor->text(), "2");
}

TEST_F(Form, OpeningPressReleasedOverTheButtonLeavesThePopupOpen) {
  auto* editor = Add<TWBTimeEditor>("time");
  editor->AssignText("9:00 AM");
  Show(editor);
  const QPoint button = editor->GetDropButtonRect().center();
  QTest::mousePress(editor, Qt::LeftButton, {}, button);
  ASSERT_NE(editor->Popup(), nullptr);
  QWidget* window = editor->Popup()->Window();
  const QPoint overButton = window->mapFromGlobal(editor->mapToGlobal(button));
  QTest::mouseRelease(window, Qt::LeftButton, {}, overButton);
  EXPECT_TRUE(editor->Popup() && editor->Popup()->IsOpen());
  // A wheel turn reaches the popup: away from the user moves the time on.
  auto* clock = static_cast<TPopupClock*>(editor->Popup());
  QWheelEvent wheel(QPointF(10, 10), window->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(window, &wheel);
  EXPECT_EQ(clock->Time(), (ClockTime{9, 1, 0}));
  clock->CloseDropDown(true);
}

TEST_F(Form, AFailureInsideAPopupClosesItCancelled) {
  auto* date = Add<TWBDateEditor>("date");
  date->AssignText("3/10/2021");
  std::vector<bool> closes;
  date->OnCloseUp = [&](TWBEditor*, bool cancelled) { closes.push_back(cancelled); };
  Show(date);
  date->ActivateDropDown(false, 0);
  QWidget* window = date->Popup()->Window();
  QTest::keyClick(window, Qt::Key_Right);
  EXPECT_EQ(date->text(), "3/11/2021");
  date->OnGetDayDrawState = [](TWBEditor*, TDateTime, TWBDayType, unsigned&, TColor&) {
    throw Exception("the host's handler failed");
  };
  window->repaint();
  Settle();
  EXPECT_EQ(date->Popup(), nullptr);
  EXPECT_EQ(date->text(), "3/10/2021");
  EXPECT_EQ(closes, std::vector<bool>{true});
  EXPECT_TRUE(date->hasFocus());
}

TEST_F(Form, PopupsRefuseTheWrongOwner) {
  auto* date = Add<TWBDateEditor>("date");
  auto* time = Add<TWBTimeEditor>("time");
  auto* duration = Add<TWBDurationEditor>("duration");
  auto expectMessage = [](auto make, const char* message) {
    try {
      make();
      ADD_FAILURE() << message;
    } catch (const EInvalidPopup& e) {
      EXPECT_STREQ(e.what(), message);
    }
  };
  expectMessage([&] { TPopupCalendar popup(time); }, "TPopupCalendar: Owner does not descend from TWBDateEditor.");
  expectMessage([&] { TPopupClock popup(date); }, "TPopupClock: Owner is not a TWBTimeEditor.");
  expectMessage([&] { TPopupCalculator popup(duration); },
                "TPopupCalculator: Owner is not a TWBFloatEditor, TWBCurrencyEditor, TWBIntegerEditor, TWBInt64Editor.");
  expectMessage([&] { TPopupClockulator popup(date); }, "TPopupClockulator: Owner is not a TWBDurationEditor.");
}

// ---- typed editors ----

TEST_F(Form, ValuesReadFromTextAndErrorsCarryTheMessage) {
  auto* integer = Add<TWBIntegerEditor>("integer");
  auto* date = Add<TWBDateEditor>("date", 10, 40);
  EXPECT_EQ(integer->Value(), 0);
  EXPECT_EQ(date->Value(), 0);
  integer->SetText("12x");
  try {
    integer->Value();
    FAIL();
  } catch (const EConvertException& e) {
    EXPECT_STREQ(e.what(), "'12x' is not a valid integer value");
    EXPECT_EQ(e.Editor(), integer);
  }
  date->SetValue(EncodeDate(2021, 3, 1));
  EXPECT_EQ(date->Value(), EncodeDate(2021, 3, 1));
  date->SetValue(0);
  EXPECT_TRUE(date->text().isEmpty());
  auto* money = Add<TWBFloatEditor>("money", 10, 70);
  money->SetValue(1e15);
  EXPECT_THROW(money->GetValueAsCurrency(), EConvertException);
}

TEST_F(Form, SteppingKeys) {
  auto* integer = Add<TWBIntegerEditor>("integer");
  auto* date = Add<TWBDateEditor>("date", 10, 40);
  auto* time = Add<TWBTimeEditor>("time", 10, 70);
  Show(integer);
  QTest::keyClick(integer, Qt::Key_Down);
  EXPECT_EQ(integer->Value(), -1);
  integer->SetValue(2147483647);
  QTest::keyClick(integer, Qt::Key_Up);
  EXPECT_EQ(integer->Value(), 2147483647);
  EXPECT_EQ(Beeps(), 1);
  date->setFocus();
  QTest::keyClick(date, Qt::Key_Up);
  EXPECT_EQ(date->Value(), EncodeDate(2021, 3, 16));
  time->setFocus();
  time->AssignText("11:30 PM");
  QTest::keyClick(time, Qt::Key_PageUp);
  EXPECT_EQ(time->text(), "12:30 AM");
}

TEST_F(Form, OperatorAtTheEndOpensTheCalculatorInTheMiddleItIsTyped) {
  auto* integer = Add<TWBIntegerEditor>("integer");
  integer->AssignText("12");
  Show(integer);
  integer->setCursorPosition(1);
  QTest::keyClick(integer, '+');
  EXPECT_EQ(integer->text(), "1+2");
  EXPECT_EQ(integer->Popup(), nullptr);
  integer->SetText("12");
  integer->setCursorPosition(2);
  QTest::keyClick(integer, '+');
  ASSERT_NE(integer->Popup(), nullptr);
  auto* calculator = static_cast<TPopupCalculator*>(integer->Popup());
  EXPECT_EQ(calculator->Engine().PendingOperation(), 1);
  QTest::keyClicks(calculator->Window(), "3=");
  Settle();
  EXPECT_EQ(integer->text(), "15");
}

TEST_F(Form, CtrlDShowsToday) {
  auto* date = Add<TWBDateEditor>("date");
  Show(date);
  QTest::keyClick(date, Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(date->text(), "3/15/2021");
}

TEST_F(Form, GlobalMemorySharesTheControllersRegister) {
  auto* one = Add<TWBFloatEditor>("one");
  auto* two = Add<TWBFloatEditor>("two", 10, 40);
  auto* alone = Add<TWBFloatEditor>("alone", 10, 70);
  TWBEditorController controller;
  one->SetController(&controller);
  two->SetController(&controller);
  one->MemoryType = two->MemoryType = alone->MemoryType = TWBEditorMemoryType::emtGlobal;
  one->SetMemoryFloat(4.5);
  EXPECT_EQ(two->GetMemoryFloat(), 4.5);
  EXPECT_EQ(controller.MemoryFloat, 4.5);
  // Global memory without a controller falls back to the editor's own register.
  alone->SetMemoryFloat(1.5);
  EXPECT_EQ(alone->GetMemoryFloat(), 1.5);
  EXPECT_EQ(controller.MemoryFloat, 4.5);
}

// ---- calendar and clock ----

TEST_F(Form, CalendarKeysWriteAtOnceAndEnterAccepts) {
  auto* date = Add<TWBDateEditor>("date");
  date->AssignText("1/31/2021");
  Show(date);
  date->ActivateDropDown(false, 0);
  auto* calendar = static_cast<TPopupCalendar*>(date->Popup());
  ASSERT_NE(calendar, nullptr);
  QTest::keyClick(calendar->Window(), Qt::Key_PageDown);
  EXPECT_EQ(date->text(), "2/28/2021");
  QTest::keyClick(calendar->Window(), Qt::Key_Right);
  EXPECT_EQ(date->text(), "3/1/2021");
  QTest::keyClick(calendar->Window(), Qt::Key_Return);
  Settle();
  EXPECT_EQ(date->Popup(), nullptr);
  EXPECT_EQ(date->Value(), EncodeDate(2021, 3, 1));
}

TEST_F(Form, CalendarClickOnAGreyCellAndTodaysEdge) {
  auto* date = Add<TWBDateEditor>("date");
  date->AssignText("3/10/2021");
  Show(date);
  date->ActivateDropDown(false, 0);
  auto* calendar = static_cast<TPopupCalendar*>(date->Popup());
  QWidget* window = calendar->Window();
  // Today (15 March 2021) is drawn with a sunken edge: shadow at its top-left.
  int todayCell = -1;
  for (int cell = 0; cell < 42; ++cell)
    if (calendar->GetCellDate(cell) == EncodeDate(2021, 3, 15)) todayCell = cell;
  ASSERT_GE(todayCell, 0);
  const QRect today = calendar->GetCellRect(todayCell);
  const QImage image = Grab(*window);
  EXPECT_EQ(image.pixel(today.topLeft()), Shadow);
  EXPECT_EQ(image.pixel(today.bottomRight()), White);
  // The first cell is a grey February day: a click there takes its date.
  const QPoint first = calendar->GetCellRect(0).center();
  QTest::mousePress(window, Qt::LeftButton, {}, first);
  QTest::mouseRelease(window, Qt::LeftButton, {}, first);
  Settle();
  EXPECT_EQ(date->Value(), EncodeDate(2021, 2, 28));
}

TEST_F(Form, ClockDragKeepsTheHourTicksAndRememberedSize) {
  auto* time = Add<TWBTimeEditor>("time");
  TWBEditorController controller;
  time->SetController(&controller);
  time->AssignText("3:50 PM");
  Show(time);
  time->ActivateDropDown(false, 0);
  auto* clock = static_cast<TPopupClock*>(time->Popup());
  ASSERT_NE(clock, nullptr);
  EXPECT_FALSE(clock->Face().ShowTicks());
  QWidget* window = clock->Window();
  const Point centre = clock->Face().centre;
  auto at = [&](double angle) {
    const Point p = CircleIntersectionPoint(centre, clock->Face().minuteHandLength - 4, angle);
    return QPoint(p.x, p.y);
  };
  QTest::mousePress(window, Qt::LeftButton, {}, at(300));
  QTest::mouseMove(window, at(354));
  QTest::mouseMove(window, at(30));
  QTest::mouseRelease(window, Qt::LeftButton, {}, at(30));
  EXPECT_EQ(clock->Time(), (ClockTime{3, 5, 1}));
  window->resize(300, 300);
  QTest::keyClick(window, Qt::Key_Return);
  Settle();
  EXPECT_EQ(time->text(), "3:05 PM");
  EXPECT_EQ(controller.Settings().ClockWidth, 300);
  time->ActivateDropDown(false, 0);
  clock = static_cast<TPopupClock*>(time->Popup());
  EXPECT_EQ(clock->Window()->size(), QSize(300, 300));
  EXPECT_TRUE(clock->Face().ShowTicks());
  clock->CloseDropDown(true);
}

TEST_F(Form, ClockGripKeepsTheClockSquareFromItsCorner) {
  auto* time = Add<TWBTimeEditor>("time");
  Show(time);
  time->ActivateDropDown(false, 0);
  auto* clock = static_cast<TPopupClock*>(time->Popup());
  ASSERT_NE(clock, nullptr);
  QWidget* window = clock->Window();
  auto* grip = window->findChild<PopupGrip*>();
  ASSERT_NE(grip, nullptr);
  EXPECT_FALSE(clock->DroppedAbove());
  EXPECT_EQ(grip->cursor().shape(), Qt::SizeFDiagCursor);
  EXPECT_EQ(grip->geometry().bottomRight(), window->rect().bottomRight());
  const QRect before = window->geometry();
  const QPoint corner = grip->rect().bottomRight() - QPoint(2, 2);
  QTest::mousePress(grip, Qt::LeftButton, {}, corner);
  QTest::mouseMove(grip, corner + QPoint(50, 10));
  QTest::mouseRelease(grip, Qt::LeftButton, {}, corner + QPoint(50, 10));
  EXPECT_EQ(window->geometry(), QRect(before.topLeft(), QSize(before.width() + 50, before.width() + 50)));
  EXPECT_EQ(clock->HitTest(window->rect().bottomRight() - QPoint(1, 1)), TPopupClock::HitGrip);
  clock->CloseDropDown(true);
  Settle();

  // Near the bottom of the screen the clock opens above: the grip and the
  // sizing move to the top-right corner.
  const QRect work = form_->screen()->availableGeometry();
  form_->move(work.left(), work.bottom() - 60);
  Settle();
  time->ActivateDropDown(false, 0);
  clock = static_cast<TPopupClock*>(time->Popup());
  window = clock->Window();
  grip = window->findChild<PopupGrip*>();
  ASSERT_TRUE(clock->DroppedAbove());
  EXPECT_EQ(grip->cursor().shape(), Qt::SizeBDiagCursor);
  EXPECT_EQ(grip->geometry().topRight(), window->rect().topRight());
  const QRect above = window->geometry();
  const QPoint top = grip->rect().topRight() + QPoint(-2, 2);
  QTest::mousePress(grip, Qt::LeftButton, {}, top);
  QTest::mouseMove(grip, top + QPoint(20, -30));
  QTest::mouseRelease(grip, Qt::LeftButton, {}, top + QPoint(20, -30));
  const int side = std::max(above.width() + 20, above.height() + 30);
  EXPECT_EQ(window->geometry(), QRect(above.left(), above.bottom() + 1 - side, side, side));
  clock->CloseDropDown(true);
}

TEST_F(Form, ChoiceListBandsScrollWhileTheMouseIsHeldBeyondTheRows) {
  auto* date = Add<TWBDateEditor>("date", 10, 150);
  date->AssignText("3/15/2021");
  Show(date);
  date->ActivateDropDown(false, 0);
  auto* calendar = static_cast<TPopupCalendar*>(date->Popup());
  ASSERT_NE(calendar, nullptr);
  calendar->SelectYear();
  TPopupList* years = calendar->OpenList();
  ASSERT_NE(years, nullptr);
  auto* view = static_cast<QListView*>(years->ListWindow());
  ASSERT_EQ(years->ArrowBands(), 3);
  const int top = years->TopIndex();
  EXPECT_GT(view->viewport()->geometry().top(), 2);  // the up band takes the first row
  // Over a band nothing is highlighted.
  QTest::mouseMove(view, QPoint(view->width() / 2, 3));
  EXPECT_FALSE(view->currentIndex().isValid());
  // Held above the rows the list scrolls up, below them down; over the rows it stays.
  QCursor::setPos(view->mapToGlobal(QPoint(view->width() / 2, -5)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return years->TopIndex() <= top - 2; }, 3000));
  QCursor::setPos(view->viewport()->mapToGlobal(view->viewport()->rect().center()));
  const int held = years->TopIndex();
  QTest::qWait(150);
  EXPECT_EQ(years->TopIndex(), held);
  QCursor::setPos(view->mapToGlobal(QPoint(view->width() / 2, view->height() + 5)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return years->TopIndex() >= held + 2; }, 3000));
  // At the first row the up band goes.
  view->verticalScrollBar()->setValue(0);
  EXPECT_EQ(years->ArrowBands(), 2);
  calendar->CloseDropDown(true);
}

}  // namespace
}  // namespace korvane::components
