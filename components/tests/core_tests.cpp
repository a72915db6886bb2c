// What the controls compute without a window: no Qt here.
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "components/core/calculator_engine.h"
#include "components/core/calendar_math.h"
#include "components/core/clock_math.h"
#include "components/core/editor_settings.h"
#include "components/core/popup_geometry.h"
#include "components/core/repeat_schedule.h"
#include "components/core/ui_ground.h"
#include "components/core/value_rules.h"
#include "components/core/workgroup_host.h"
#include "foundation/time/date_text.h"
#include "foundation/text/locale_settings.h"

namespace korvane::components {
namespace {

// Counts beeps for the test's lifetime.
class BeepCount {
 public:
  BeepCount() { previous_ = SetBeepHandler([this] { ++count_; }); }
  ~BeepCount() { SetBeepHandler(previous_); }
  int operator()() const { return count_; }

 private:
  int count_ = 0;
  std::function<void()> previous_;
};

// ---- settings ----

TEST(EditorSettings, DefaultsResolveFromEditorThenControllerThenFallback) {
  ControllerSettings controller;
  controller.Flat = true;
  controller.Canonicalize = false;
  controller.WeekStart = TWBWeekStartDay::wsdMonday;
  controller.MemoryType = TWBMemoryType::mtGlobal;
  controller.FloatDecimalSource = TWBEventsFractionDigits::wbevfdSpecific;
  controller.FloatDecimals = 3;
  controller.WorkgroupType = TWBWorkgroupType::wbwtList;
  // Editor value decides; default takes the controller; no controller the fallback.
  EXPECT_TRUE(ResolveBoolean(TWBBooleanType::btTrue, &controller, &ControllerSettings::Canonicalize, true));
  EXPECT_FALSE(ResolveBoolean(TWBBooleanType::btDefault, &controller, &ControllerSettings::Canonicalize, true));
  EXPECT_TRUE(ResolveBoolean(TWBBooleanType::btDefault, nullptr, &ControllerSettings::Canonicalize, true));
  EXPECT_FALSE(ResolveBoolean(TWBBooleanType::btFalse, &controller, &ControllerSettings::Flat, false));
  EXPECT_TRUE(ResolveBoolean(TWBBooleanType::btDefault, &controller, &ControllerSettings::Flat, false));
  EXPECT_FALSE(ResolveBoolean(TWBBooleanType::btDefault, nullptr, &ControllerSettings::Flat, false));

  EXPECT_EQ(ResolveWeekStart(TWBEditorWeekStartDay::ewsdSaturday, &controller), 7);
  EXPECT_EQ(ResolveWeekStart(TWBEditorWeekStartDay::ewsdDefault, &controller), 2);
  EXPECT_EQ(ResolveWeekStart(TWBEditorWeekStartDay::ewsdDefault, nullptr), 1);

  EXPECT_EQ(ResolveMemoryType(TWBEditorMemoryType::emtLocal, &controller), TWBMemoryType::mtLocal);
  EXPECT_EQ(ResolveMemoryType(TWBEditorMemoryType::emtDefault, &controller), TWBMemoryType::mtGlobal);
  EXPECT_EQ(ResolveMemoryType(TWBEditorMemoryType::emtDefault, nullptr), TWBMemoryType::mtLocal);

  EXPECT_EQ(ResolveDecimals(TWBExtendedFractionDigits::wbefdSpecific, 5, &controller, false), 5);
  EXPECT_EQ(ResolveDecimals(TWBExtendedFractionDigits::wbefdLocale, 5, &controller, false), -1);
  EXPECT_EQ(ResolveDecimals(TWBExtendedFractionDigits::wbefdDefault, 5, &controller, false), 3);
  EXPECT_EQ(ResolveDecimals(TWBExtendedFractionDigits::wbefdDefault, 5, &controller, true), -1);
  EXPECT_EQ(ResolveDecimals(TWBExtendedFractionDigits::wbefdDefault, 5, nullptr, false), -1);

  EXPECT_EQ(ResolveMinutesType(TWBEditorMinutesFormat::emfHundredths, TWBEditorMinutesFormat::emfMinutes, nullptr),
            TWBMinutesFormat::mfHundredths);
  EXPECT_EQ(ResolveWorkgroupType(TWBWorkgroupType::wbwtDefault, &controller), TWBWorkgroupType::wbwtList);
  controller.WorkgroupType = TWBWorkgroupType::wbwtDefault;
  EXPECT_EQ(ResolveWorkgroupType(TWBWorkgroupType::wbwtDefault, &controller), TWBWorkgroupType::wbwtTree);

  // The date scan flags: the controller's only for a global input mode with a controller.
  controller.DateInputFormat = wbdifAllowTwoDigitYear;
  EXPECT_EQ(ResolveDateScanFlags(TWBMemoryType::mtGlobal, wbdifAll, &controller), sdTwoDigitYear);
  EXPECT_EQ(ResolveDateScanFlags(TWBMemoryType::mtLocal, wbdifAssumedYear, &controller), sdNoYear);
  EXPECT_EQ(ResolveDateScanFlags(TWBMemoryType::mtGlobal, wbdifAssumedMonth, nullptr), sdDayOnly);
}

TEST(UiGround, SystemColoursMapToTheirRoles) {
  EXPECT_EQ(RoleOfSystemColor(COLOR_BTNFACE), PaletteRole::Button);
  EXPECT_EQ(RoleOfSystemColor(COLOR_BTNHIGHLIGHT), PaletteRole::Light);
  EXPECT_EQ(RoleOfSystemColor(COLOR_3DLIGHT), PaletteRole::Midlight);
  EXPECT_EQ(RoleOfSystemColor(COLOR_BTNSHADOW), PaletteRole::Dark);
  EXPECT_EQ(RoleOfSystemColor(COLOR_3DDKSHADOW), PaletteRole::Shadow);
  EXPECT_EQ(RoleOfSystemColor(COLOR_WINDOW), PaletteRole::Base);
  EXPECT_EQ(RoleOfSystemColor(COLOR_WINDOWFRAME), PaletteRole::WindowText);
  EXPECT_EQ(RoleOfSystemColor(COLOR_HIGHLIGHTTEXT), PaletteRole::HighlightedText);
  EXPECT_TRUE(IsSystemColor(clBtnFace));
  EXPECT_EQ(RGBColor(1, 2, 3), 0x030201u);
}

// ---- popups ----

TEST(PopupGeometry, PlacementBelowAboveAndShrinking) {
  const Rect work{0, 0, 800, 600};
  // Fits below, right edges aligned.
  auto p = PositionControl({100, 100, 200, 120}, work, 150, 100, 0);
  EXPECT_EQ(p.rect, (Rect{50, 120, 200, 220}));
  EXPECT_FALSE(p.droppedAbove);
  EXPECT_EQ(p.slide, unsigned(SlideRightToLeft | SlideTopToBottom));
  // No room below: above, sliding bottom to top.
  p = PositionControl({100, 550, 200, 570}, work, 150, 100, AlignLeft);
  EXPECT_EQ(p.rect, (Rect{100, 450, 250, 550}));
  EXPECT_TRUE(p.droppedAbove);
  EXPECT_EQ(p.slide, unsigned(SlideLeftToRight | SlideBottomToTop));
  // A $301 popup taller than both rooms takes the larger room and its height.
  p = PositionControl({100, 250, 200, 270}, work, 200, 700, 0x301);
  EXPECT_EQ(p.rect, (Rect{100, 270, 300, 600}));
  EXPECT_FALSE(p.droppedAbove);
  p = PositionControl({100, 350, 200, 370}, work, 200, 700, 0x301);
  EXPECT_EQ(p.rect, (Rect{100, 0, 300, 350}));
  EXPECT_TRUE(p.droppedAbove);
  // Sliding in from the sides, or shrinking with bit $100.
  EXPECT_EQ(PositionControl({10, 100, 60, 120}, work, 150, 50, 0).rect, (Rect{0, 120, 150, 170}));
  EXPECT_EQ(PositionControl({700, 100, 790, 120}, work, 150, 50, AlignLeft).rect, (Rect{650, 120, 800, 170}));
  EXPECT_EQ(PositionControl({10, 100, 60, 120}, work, 150, 50, 0x100).rect, (Rect{0, 120, 60, 170}));
  EXPECT_EQ(PositionControl({700, 100, 790, 120}, work, 150, 50, 0x101).rect, (Rect{700, 120, 800, 170}));
}

TEST(PopupGeometry, CenterItemGrowsRoundTheChosenRow) {
  const Rect work{0, 0, 800, 600};
  // Item 0 of 12 at the top of the screen: grows downward only, no up band.
  auto list = CenterItem({0, 0, 50, 20}, 0, 12, 12, work);
  EXPECT_EQ(list.rect, (Rect{0, 0, 50, 240}));
  EXPECT_EQ(list.firstVisible, 0);
  EXPECT_EQ(GetScrolls(list.firstVisible, 12, list.rows) & 1, 0);
  // An item in the middle grows up and down alternately.
  list = CenterItem({0, 300, 50, 320}, 30, 5, 60, work);
  EXPECT_EQ(list.rect, (Rect{0, 260, 50, 360}));
  EXPECT_EQ(list.rows, 5);
  EXPECT_EQ(list.firstVisible, 29);
  EXPECT_EQ(GetScrolls(list.firstVisible, 60, list.rows), 3);
}

TEST(PopupGeometry, SizingFromTheCornerKeepsTheMinimumAndTheSquare) {
  const Rect start{100, 100, 300, 300};
  struct Case {
    int dx, dy;
    bool topRight, square;
    Rect expected;
  };
  const Case cases[] = {
      {40, 10, false, false, {100, 100, 340, 310}},
      {40, 10, false, true, {100, 100, 340, 340}},   // the larger side wins
      {-10, 60, false, true, {100, 100, 360, 360}},  // also when it is the height
      {40, -10, true, true, {100, 60, 340, 300}},    // dragged upward: the bottom stays
      {-50, 20, true, true, {100, 120, 280, 300}},   // shrinks only to the larger side
      {-500, -500, false, true, {100, 100, 264, 264}},
      {-500, 500, true, false, {100, 136, 264, 300}},  // never below the smallest size
  };
  for (const Case& c : cases)
    EXPECT_EQ(TrackSizing(start, c.dx, c.dy, c.topRight, 164, 164, c.square), c.expected) << c.dx << "," << c.dy;
}

TEST(PopupGeometry, IdArrayGrowsByStepsChecksItsIndexAndSortsSafely) {
  CIDArray ids;
  for (std::uint32_t i = 0; i < 1024; ++i) ids.Add(1024 - i);
  EXPECT_EQ(ids.Capacity(), 1024);
  ids.Add(5000);
  EXPECT_EQ(ids.Capacity(), 2048);
  EXPECT_THROW(ids.At(ids.Count()), EListIndexError);
  EXPECT_THROW(ids.At(-1), EListIndexError);
  ids.Sort([](std::uint32_t a, std::uint32_t b, void*) { return a < b ? -1 : a > b ? 1 : 0; }, nullptr);
  for (int i = 1; i < ids.Count(); ++i) EXPECT_LE(ids.At(i - 1), ids.At(i));
  // A comparer that answers "less" for everything still ends inside the array.
  ids.Sort([](std::uint32_t, std::uint32_t, void*) { return -1; }, nullptr);
  EXPECT_EQ(ids.Count(), 1025);
}

TEST(RepeatSchedules, StepFunctionsOfTheTimeHeld) {
  PressRepeat calendar(CalendarArrowRepeat);
  EXPECT_EQ(calendar.NextDelayMs(), 250);
  calendar.Fire();
  EXPECT_EQ(calendar.NextDelayMs(), 100);

  PressRepeat clock(ClockButtonRepeat);
  std::map<int, int> stepsAt;
  while (clock.ElapsedMs() < 6400) {
    const int steps = clock.Fire();
    stepsAt[clock.ElapsedMs()] = steps;
  }
  EXPECT_EQ(stepsAt.begin()->first, 250);
  EXPECT_EQ(stepsAt[350], 1);
  EXPECT_EQ(stepsAt[6250], 1);
  EXPECT_EQ(stepsAt[6300], 5);
  EXPECT_EQ(stepsAt[6350], 5);
  EXPECT_EQ(PressRepeat(ListScrollRepeat).NextDelayMs(), 40);
}

// ---- typed values ----

TEST(ValueRules, ScanFormatAndMessagesPerKind) {
  ValueFormat twoDecimals;
  twoDecimals.decimals = 2;
  struct Case {
    ValueKind kind;
    const char* text;
    bool valid;
    const char* message;
  } cases[] = {
      {ValueKind::Integer, "12x", false, "'12x' is not a valid integer value"},
      {ValueKind::Int64, "9x", false, "'9x' is not a valid integer value"},
      {ValueKind::Float, "abc", false, "'abc' is not a valid floating point value"},
      {ValueKind::Currency, "1.2.3", false, "'1.2.3' is not a valid floating point value"},
      {ValueKind::Date, "2/30/2021", false, "'2/30/2021' is not a valid date"},
      {ValueKind::Time, "25:99", false, "'25:99' is not a valid time"},
      {ValueKind::Duration, "1:xx", false, "'1:xx' is not a valid time duration value"},
      {ValueKind::Integer, "1,234", true, ""},
      {ValueKind::Date, "3/15/2021", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ScanValue(c.kind, c.text, twoDecimals).has_value(), c.valid);
    if (!c.valid) {
      EXPECT_EQ(InvalidValueMessage(c.kind, c.text), c.message);
    }
  }
  EXPECT_EQ(CanonicalText(ValueKind::Float, "3.14159", twoDecimals), "3.14");
  EXPECT_EQ(CanonicalText(ValueKind::Integer, "1234", {}), "1,234");
  EXPECT_EQ(CanonicalText(ValueKind::Integer, "12x", {}), std::nullopt);
  EXPECT_EQ(ScanValue(ValueKind::Integer, "", {}), std::nullopt);
}

TEST(ValueRules, StepsFromTextFallbackAndLimits) {
  ScopedClock clock(EncodeDate(2021, 3, 15) + EncodeTime(9, 0, 0, 0));
  BeepCount beeps;
  // An empty integer steps from zero; an empty date from today.
  EXPECT_EQ(StepValue(ValueKind::Integer, StepFallback(ValueKind::Integer), StepKey::Down)->whole, -1);
  EXPECT_EQ(StepValue(ValueKind::Date, StepFallback(ValueKind::Date), StepKey::Up)->real, EncodeDate(2021, 3, 16));
  // Times wrap round midnight.
  auto at = [](int h, int m) { return TypedValue{EncodeTime(h, m, 0, 0), 0}; };
  auto hm = [](const TypedValue& v) {
    int h, m, s, ms;
    DecodeTime(v.real, h, m, s, ms);
    return h * 100 + m;
  };
  EXPECT_EQ(hm(*StepValue(ValueKind::Time, at(0, 0), StepKey::Down)), 2359);
  EXPECT_EQ(hm(*StepValue(ValueKind::Time, at(23, 30), StepKey::PageUp)), 30);
  EXPECT_EQ(hm(*StepValue(ValueKind::Time, at(23, 59), StepKey::Up)), 0);
  // Numbers stop at their limits with a beep.
  EXPECT_EQ(StepValue(ValueKind::Integer, {0, std::numeric_limits<std::int32_t>::max()}, StepKey::Up), std::nullopt);
  EXPECT_EQ(StepValue(ValueKind::Int64, {0, std::numeric_limits<std::int64_t>::min()}, StepKey::Down), std::nullopt);
  EXPECT_EQ(beeps(), 2);
  EXPECT_FALSE(HandlesStep(ValueKind::Integer, StepKey::PageUp));
  EXPECT_FALSE(HandlesStep(ValueKind::Duration, StepKey::Up));
}

TEST(ValueRules, FloatToCurrencyRoundsEvenAndRefusesOverflow) {
  EXPECT_EQ(FloatToCurrency(-1.25), -12500);
  EXPECT_EQ(FloatToCurrency(0.00025), 2);
  EXPECT_EQ(FloatToCurrency(1e15), std::nullopt);
  EXPECT_EQ(FloatToCurrency(-1e15), std::nullopt);
}

// ---- calendar ----

TEST(CalendarMath, WeekNumbersByRule) {
  constexpr int Sunday = 1, Monday = 2;
  struct Case {
    TWBWeekMode mode;
    int weekStart;
    TDateTime date;
    int week;
  } cases[] = {
      {TWBWeekMode::wmLargerHalf, Monday, EncodeDate(2021, 1, 1), 1},
      {TWBWeekMode::wmLargerHalf, Monday, EncodeDate(2021, 1, 3), 1},
      {TWBWeekMode::wmLargerHalf, Monday, EncodeDate(2021, 1, 4), 1},
      {TWBWeekMode::wmLargerHalf, Monday, EncodeDate(2021, 1, 11), 2},
      {TWBWeekMode::wmLargerHalf, Monday, EncodeDate(2014, 12, 29), 1},
      {TWBWeekMode::wmJanuary1st, Sunday, EncodeDate(2021, 1, 2), 1},
      {TWBWeekMode::wmJanuary1st, Sunday, EncodeDate(2021, 1, 3), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DateFormat(c.date, 2));
    EXPECT_EQ(GetWeekOfYear(c.date, c.mode, c.weekStart), c.week);
  }
  // Seven days from Sunday: 1 January 2018 is a Monday, so week 1 begins on the 7th.
  EXPECT_EQ(GetFirstDayOfYear(TWBWeekMode::wmSevenDays, Sunday, 2018), EncodeDate(2018, 1, 7));
  // The user's rule.
  EXPECT_EQ(GetFirstDayOfYear(TWBWeekMode::wmUser, Sunday, 2021,
                              [](TWBWeekStartDay, int, TDateTime& t) { t += 10; }),
            EncodeDate(2021, 1, 10));
  // A month whose 1st is the week start shows the whole week before it.
  EXPECT_EQ(GetMonthStart(8, 2021, Sunday), EncodeDate(2021, 7, 25));  // 1 August 2021 is a Sunday
}

TEST(CalendarMath, MovesAcrossMonthsYearsAndLimits) {
  BeepCount beeps;
  struct Case {
    CalendarDate from;
    CalendarMove move;
    CalendarDate to;
  } cases[] = {
      {{31, 1, 2021}, CalendarMove::MonthOn, {28, 2, 2021}},
      {{31, 1, 2020}, CalendarMove::MonthOn, {29, 2, 2020}},
      {{29, 2, 2016}, CalendarMove::YearBack, {28, 2, 2015}},
      {{3, 3, 2021}, CalendarMove::WeekBack, {28, 2, 2021}},
      {{25, 2, 2021}, CalendarMove::WeekOn, {1, 3, 2021}},
      {{1, 1, 2021}, CalendarMove::DayBack, {31, 12, 2020}},
      {{15, 6, 2021}, CalendarMove::YearStart, {1, 1, 2021}},
      {{15, 6, 2021}, CalendarMove::YearEnd, {31, 12, 2021}},
      {{15, 12, 2021}, CalendarMove::MonthOn, {15, 1, 2022}},
  };
  for (const Case& c : cases) {
    CalendarDate d = c.from;
    EXPECT_TRUE(MoveSelection(d, c.move, 0));
    EXPECT_EQ(d, c.to) << c.from.day << "/" << c.from.month << "/" << c.from.year;
  }
  EXPECT_EQ(beeps(), 0);
  CalendarDate last{10, 12, 9998};
  EXPECT_FALSE(MoveSelection(last, CalendarMove::MonthOn, 0));
  EXPECT_EQ(last, (CalendarDate{10, 12, 9998}));
  CalendarDate first{1, 1, 1601};
  EXPECT_FALSE(MoveSelection(first, CalendarMove::DayBack, 0));
  EXPECT_EQ(beeps(), 2);
}

TEST(CalendarMath, DayTypesAcrossTheYearEnd) {
  // January page: the grey December days came before it, the February days after.
  EXPECT_EQ(CalendarDayType(EncodeDate(2020, 12, 28), 1, 2021, 5), TWBDayType::dtPreviousMonth);
  EXPECT_EQ(CalendarDayType(EncodeDate(2021, 2, 1), 1, 2021, 5), TWBDayType::dtNextMonth);
  EXPECT_EQ(CalendarDayType(EncodeDate(2022, 1, 2), 12, 2021, 5), TWBDayType::dtNextMonth);
  EXPECT_EQ(CalendarDayType(EncodeDate(2021, 1, 5), 1, 2021, 5), TWBDayType::dtCurrentDay);
  EXPECT_EQ(CalendarDayType(EncodeDate(2021, 1, 6), 1, 2021, 5), TWBDayType::dtCurrentMonth);
}

// ---- clock ----

TEST(ClockMath, TimeStepsAcrossTwelve) {
  struct Case {
    ClockTime from;
    int minutes;
    ClockTime to;
  } cases[] = {
      {{11, 59, 1}, 1, {12, 0, 0}},
      {{12, 0, 0}, -1, {11, 59, 1}},
      {{11, 30, 0}, 60, {12, 30, 1}},
      {{12, 30, 1}, -60, {11, 30, 0}},
      {{3, 15, 0}, 5, {3, 20, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ChangeTime(c.from, c.minutes), c.to) << c.from.hour << ":" << c.from.minute;
  EXPECT_EQ(ClockTime::FromHourMinute(0, 5), (ClockTime{12, 5, 0}));
  EXPECT_EQ(ClockTime::FromHourMinute(13, 5), (ClockTime{1, 5, 1}));
}

TEST(ClockMath, AnglesSnappingAndDragging) {
  EXPECT_EQ(SnapAngle(ClockHand::Minute, 9.0), 12.0);
  EXPECT_EQ(SnapAngle(ClockHand::Minute, 3.0), 0.0);   // half of 6: to the even step
  EXPECT_EQ(SnapAngle(ClockHand::Minute, 15.0), 12.0); // 2.5 steps: to the even step 2
  EXPECT_EQ(SnapAngle(ClockHand::Hour, 45.0), 60.0);   // 1.5 steps: to 2
  EXPECT_EQ(SnapAngle(ClockHand::Minute, 358.0), 0.0);
  EXPECT_DOUBLE_EQ(PointToAngle({100, 100}, {100, 0}), 0.0);
  EXPECT_DOUBLE_EQ(PointToAngle({100, 100}, {200, 100}), 90.0);
  EXPECT_EQ(CircleIntersectionPoint({100, 100}, 50, 90.0), (Point{150, 100}));
  // Dragging the minute hand from 50 past twelve to 5 keeps the hour.
  ClockAngles angles = GetAnglesFromTime(3, 50);
  angles = DetermineAngles(ClockHand::Minute, 30.0, angles);
  int hour = 0, minute = 0;
  DetermineTime(angles, hour, minute);
  EXPECT_EQ(hour, 3);
  EXPECT_EQ(minute, 5);
}

TEST(ClockMath, TicksOnlyOnALargeFace) {
  EXPECT_TRUE(MeasureClockFace(300, 300, 16, 4, 20, false).ShowTicks());
  EXPECT_FALSE(MeasureClockFace(200, 200, 16, 4, 20, false).ShowTicks());
}

// ---- calculators ----

class FakeMemory : public ICalculatorMemory {
 public:
  double f = 0;
  std::int64_t c = 0, i64 = 0;
  std::int32_t i = 0, d = 0;
  double GetMemoryFloat() override { return f; }
  void SetMemoryFloat(double v) override { f = v; }
  std::int64_t GetMemoryCurrency() override { return c; }
  void SetMemoryCurrency(std::int64_t v) override { c = v; }
  std::int32_t GetMemoryInteger() override { return i; }
  void SetMemoryInteger(std::int32_t v) override { i = v; }
  std::int64_t GetMemoryInt64() override { return i64; }
  void SetMemoryInt64(std::int64_t v) override { i64 = v; }
  std::int32_t GetMemoryDuration() override { return d; }
  void SetMemoryDuration(std::int32_t v) override { d = v; }
};

// Types a key sequence: characters as typed, "C" the clear key, "M+" etc. as memory keys.
void Type(CalculatorEngine& engine, std::string_view keys) {
  for (char k : keys) {
    const int key = engine.KeyForChar(k, false);
    if (key) engine.Press(key);
  }
}

TEST(CalculatorEngine, KeySequences) {
  FakeMemory memory;
  BeepCount beeps;
  {
    CalculatorEngine e(TWBCalculatorMode::cmInteger, memory);
    e.Initialize("12", '+');
    Type(e, "3");
    EXPECT_EQ(e.Press(ckEqual), CalculatorEngine::Outcome::Accept);
    EXPECT_EQ(e.WholeValue(), 15);
    EXPECT_EQ(e.Display(), "15");
  }
  {
    CalculatorEngine e(TWBCalculatorMode::cmInteger, memory);
    e.Initialize("", 0);
    Type(e, ".");
    EXPECT_EQ(beeps(), 1);
    EXPECT_FALSE(e.KeyEnabled(ckDecimal));
  }
  {
    CalculatorEngine e(TWBCalculatorMode::cmFloat, memory);
    e.Initialize("", 0);
    Type(e, "1..");
    EXPECT_EQ(beeps(), 2);
    EXPECT_EQ(e.Display(), "1.");
  }
  {
    CalculatorEngine e(TWBCalculatorMode::cmFloat, memory);
    e.Initialize("", 0);
    Type(e, "7+5");
    e.Press(ckClear);  // clears the entry only
    EXPECT_EQ(e.Entry(), "");
    EXPECT_EQ(e.PendingOperation(), 1);
    EXPECT_EQ(e.FloatValue(), 7);
    e.Press(ckClear);  // then the accumulator and the operation
    EXPECT_EQ(e.PendingOperation(), 0);
    EXPECT_EQ(e.FloatValue(), 0);
  }
}

TEST(CalculatorEngine, ErrorStateUntilClearOrRecall) {
  FakeMemory memory;
  BeepCount beeps;
  CalculatorEngine e(TWBCalculatorMode::cmFloat, memory);
  e.Initialize("", 0);
  Type(e, "1/0=");
  EXPECT_TRUE(e.InError());
  EXPECT_EQ(e.Display(), SMsgDlgError);
  Type(e, "5");
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(e.Display(), SMsgDlgError);
  e.Press(ckMemoryRecall);
  EXPECT_FALSE(e.InError());
  Type(e, "5");
  EXPECT_EQ(e.Display(), "05");
}

TEST(CalculatorEngine, CurrencyIsExactAndRounded) {
  FakeMemory memory;
  CalculatorEngine e(TWBCalculatorMode::cmCurrency, memory);
  e.Initialize("", 0);
  Type(e, "2.5*2.5=");
  EXPECT_EQ(e.WholeValue(), 62500);
  EXPECT_EQ(e.Display(), "6.25");
  e.Initialize("", 0);
  Type(e, "1/3=");
  EXPECT_EQ(e.WholeValue(), 3333);
  EXPECT_EQ(e.Display(), "0.3333");
}

TEST(CalculatorEngine, OverflowEntersTheErrorState) {
  FakeMemory memory;
  struct Case {
    TWBCalculatorMode mode;
    const char* keys;
  } cases[] = {
      {TWBCalculatorMode::cmInteger, "65536*65536="},
      {TWBCalculatorMode::cmInt64, "9000000000*9000000000="},
      {TWBCalculatorMode::cmCurrency, "900000000000000*100="},
      {TWBCalculatorMode::cmInteger, "9/0="},
  };
  for (const Case& c : cases) {
    CalculatorEngine e(c.mode, memory);
    e.Initialize("", 0);
    Type(e, c.keys);
    EXPECT_TRUE(e.InError()) << c.keys;
  }
  // M+ beyond the register's range.
  memory.i = std::numeric_limits<std::int32_t>::max();
  CalculatorEngine e(TWBCalculatorMode::cmInteger, memory);
  e.Initialize("1", 0);
  e.Press(ckMemoryAdd);
  EXPECT_TRUE(e.InError());
  EXPECT_EQ(memory.i, std::numeric_limits<std::int32_t>::max());
}

TEST(CalculatorEngine, MemoryAddTakesTheAccumulatorWhenTheEntryIsEmpty) {
  FakeMemory memory;
  CalculatorEngine e(TWBCalculatorMode::cmFloat, memory);
  e.Initialize("", 0);
  Type(e, "4+");  // entry empty, accumulator 4
  e.Press(ckMemoryAdd);
  EXPECT_EQ(memory.f, 4);
  Type(e, "2");  // a new entry
  EXPECT_EQ(e.Display(), "2");
  e.Press(ckMemoryAdd);
  EXPECT_EQ(memory.f, 6);
}

TEST(CalculatorEngine, ClockulatorEntryForms) {
  FakeMemory memory;
  BeepCount beeps;
  TWBMinutesFormat form = TWBMinutesFormat::mfMinutes;
  std::vector<TWBMinutesFormat> switched;
  auto make = [&] {
    return CalculatorEngine(
        memory, [&] { return form; },
        [&](TWBMinutesFormat f) {
          form = f;
          switched.push_back(f);
        });
  };
  CalculatorEngine e = make();
  e.Initialize("", 0);
  Type(e, "1:30");
  EXPECT_EQ(e.Display(), "1:30");
  EXPECT_EQ(switched.back(), TWBMinutesFormat::mfMinutes);
  Type(e, ":");
  EXPECT_EQ(beeps(), 1);
  CalculatorEngine h = make();
  h.Initialize("", 0);
  Type(h, "1.5");
  EXPECT_EQ(switched.back(), TWBMinutesFormat::mfHundredths);
  EXPECT_EQ(h.Display(), "1.5");
  form = TWBMinutesFormat::mfMinutes;
  CalculatorEngine sum = make();
  sum.Initialize("2:00", '+');
  Type(sum, "0:30=");
  EXPECT_EQ(sum.WholeValue(), 150);
  EXPECT_EQ(sum.Display(), "2:30");
}

// ---- workgroups ----

// A host of 2 locations x 3 departments x 2 cost centers; counts what it is asked.
struct FakeHost {
  std::map<std::string, int> calls;
  WorkgroupEvents events;
  FakeHost() {
    // Identifiers: level * 1000 + parent-based index; numbers are 1-based per level.
    events.OnGetWorkgroupID = [this](std::uint32_t parent, std::uint32_t type, const std::string& value,
                                     std::uint32_t& id) {
      ++calls["id"];
      const int number = std::atoi(value.c_str());
      const std::uint32_t level = type & wgLevelMask;
      if (number >= 1 && number <= 3) id = (level + 1) * 1000 + (parent == WorkgroupIdNone ? 0 : parent % 1000) * 10 + number;
    };
    events.OnGetWorkgroupNumber = [this](std::uint32_t id, std::uint16_t& number) {
      ++calls["number"];
      number = static_cast<std::uint16_t>(id % 10);
    };
    events.OnGetWorkgroupInfo = [this](std::uint32_t id, TWBWorkgroupInfo, std::string& text) {
      ++calls["info"];
      text = std::to_string(id % 10);
    };
  }
};

TEST(WorkgroupConversions, TextToValue) {
  FakeHost fake;
  const WorkgroupHost host(&fake.events, nullptr, true);
  const std::string mask = "l-d-c";
  EXPECT_THROW(GetWorkgroupStructure(host, "", mask), EConvertError);
  // Wildcard levels give 0 without asking the host.
  auto value = GetWorkgroupStructure(host, "0-0-0", mask);
  EXPECT_EQ(fake.calls["id"], 0);
  EXPECT_EQ(value.Codes[0] + value.Codes[1] + value.Codes[2], 0);
  value = GetWorkgroupStructure(host, "2-3-1", mask);
  EXPECT_EQ(value.Codes[0], 2);
  EXPECT_EQ(value.Codes[1], 3);
  EXPECT_EQ(value.Codes[2], 1);
  // "home" in any case is all zeros.
  value = GetWorkgroupStructure(host, "  hOmE ", mask);
  EXPECT_EQ(value.Codes, TWORKGROUP{}.Codes);
  try {
    GetWorkgroupStructure(host, "2-3-1", "l-l");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'l-l' is not a valid workgroup mask.");
  }
  try {
    GetWorkgroupStructure(host, "9-3-1", mask);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'9-3-1' is not a valid workgroup value for the mask 'l-d-c'");
  }
}

TEST(WorkgroupConversions, HandlersCapabilityAndDisplay) {
  FakeHost fake;
  const std::string mask = "l-d-c";
  // Without an ID handler only Home is valid.
  WorkgroupEvents none;
  const WorkgroupHost bare(&none, nullptr, true);
  EXPECT_THROW(GetWorkgroupStructure(bare, "1-1-1", mask), EConvertError);
  EXPECT_NO_THROW(GetWorkgroupStructure(bare, "Home", mask));
  // The controller answers when the editor has no handler; capability 2 refuses.
  WorkgroupEvents controller = fake.events;
  int validCalls = 0;
  controller.OnGetWorkgroupCapability = [](std::uint32_t capability, bool& enabled) { enabled = capability == 2; };
  controller.OnGetWorkgroupValid = [&](TWORKGROUP&, bool& valid) {
    ++validCalls;
    valid = false;
  };
  const WorkgroupHost checked(&none, &controller, true);
  EXPECT_THROW(GetWorkgroupStructure(checked, "1-1-1", mask), EConvertError);
  EXPECT_EQ(validCalls, 1);
  // Display: all zeros show Home; a value the host does not know shows nothing.
  const WorkgroupHost host(&fake.events, nullptr, true);
  TWORKGROUP home;
  home.Count = 26;
  EXPECT_EQ(WorkgroupDisplayText(host, home, mask), "Home");
  TWORKGROUP known = home;
  known.Codes[0] = 2, known.Codes[1] = 3, known.Codes[2] = 1;
  EXPECT_EQ(WorkgroupDisplayText(host, known, mask), "2-3-1");
  TWORKGROUP unknown = known;
  unknown.Codes[1] = 7;
  EXPECT_EQ(WorkgroupDisplayText(host, unknown, mask), "");
  EXPECT_EQ(DefaultWorkgroupDisplayName(2 | wgPluralBit), "Cost Centers");
  EXPECT_EQ(DefaultWorkgroupDisplayName(4), "Level 4");
}

TEST(WorkgroupConversions, NumbersOrderByValue) {
  EXPECT_LT(CompareWorkgroupTexts("9", "10", true), 0);
  EXPECT_GT(CompareWorkgroupTexts("9", "10", false), 0);
  EXPECT_EQ(CompareWorkgroupTexts("007", "7", true), 0);
  EXPECT_LT(CompareWorkgroupTexts("abc", "ABD", true), 0);
}

}  // namespace
}  // namespace korvane::components
