// The period worksheet (days by period day and date, captured auxiliary
// data) and the work-schedule filters and day details.
#include <gtest/gtest.h>

#include "engine/definitions/aux_data_field.h"
#include "engine/definitions/schedule_filters_intf.h"
#include "engine/definitions/worksheet_intf.h"
#include "foundation/text/locale_settings.h"
#include "foundation/time/datetime.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using testing::Dword;
using testing::EntryCount;
using testing::Make;
using testing::Nested;
using testing::NewBag;
using testing::Stored;

// A two-week period starting on a Monday, built the way the engine builds it.
std::shared_ptr<IQelWorksheetDays> FourteenDays(double first) {
  auto days = Make<IQelWorksheetDays>(GetQelWorksheetDaysObj);
  for (std::int32_t dop = 1; dop <= 14; ++dop) {
    std::shared_ptr<IQelWorksheetDay> day, added;
    days->CreateItem(nullptr, day);
    day->SetDop(dop);
    day->SetDate(first + dop - 1);
    days->Add(day, added);
  }
  return days;
}

TEST(PeriodWorksheet, DaysAreFoundByPeriodDayAndExactDate) {
  auto days = FourteenDays(46000.0);
  auto sheet = Make<IQelPeriodWorksheet>(GetQelPeriodWorksheetObj);
  sheet->SetWorksheetDays(days);
  auto reloaded = Make<IQelPeriodWorksheet>(GetQelPeriodWorksheetObj, Stored(*sheet))->GetWorksheetDays();
  ASSERT_EQ(reloaded->GetCount(), 14);
  std::shared_ptr<IQelWorksheetDay> day;
  for (std::int32_t i = 0; i < 14; ++i) {
    reloaded->GetItem(i, day);
    EXPECT_EQ(day->GetDop(), i + 1);
    EXPECT_DOUBLE_EQ(day->GetDate(), 46000.0 + i);
  }
  EXPECT_EQ(reloaded->IndexOfDop(14), 13);
  EXPECT_EQ(reloaded->IndexOfDop(15), -1);
  reloaded->GetDayOfDate(46003.0, day);
  ASSERT_NE(day, nullptr);
  EXPECT_EQ(day->GetDop(), 4);

  reloaded->GetItem(1, day);
  day->SetDate(46001.25);
  EXPECT_EQ(reloaded->IndexOfDate(46001.0), -1);
  EXPECT_EQ(reloaded->IndexOfDate(46001.25), 1);
  reloaded->GetDayOfDop(99, day);
  EXPECT_EQ(day, nullptr);
}

TEST(PeriodWorksheet, EmptyWorksheetStoresEmptyDaysWithPeriodLists) {
  const auto bag = Stored(*Make<IQelPeriodWorksheet>(GetQelPeriodWorksheetObj));
  const auto days = Nested(bag, "WorksheetDays");
  ASSERT_NE(days, nullptr);
  EXPECT_EQ(Dword(days, "Count"), 0);
  for (const char* key : {"TimeCardPayPeriodInfo", "PeriodPayLines", "XferPayLines", "PDSumPayLines"})
    EXPECT_NE(Nested(days, key), nullptr) << key;
}

class Field final : public IQelAuxDataFieldDef {
 public:
  std::string GetCaption() const override { return "Mileage"; }
  std::string GetFieldname() const override { return "MILES"; }
};

TEST(PeriodWorksheet, CapturedTextMustBeAWholeNumber) {
  struct Case {
    const char* text;
    double dollars;
    std::int32_t hours;
  } const cases[] = {{"12.5", 12.5, 0}, {"12", 12, 12}, {"-3", -3, -3}, {"abc", 0, 0},
                     {"", 0, 0},        {"12x", 0, 0},  {"1.5.2", 0, 0}};
  auto list = Make<IQelAuxDataCollections>(GetQelAuxDataCollectionsObj);
  for (const auto& c : cases) {
    std::shared_ptr<IQelAuxDataCollection> item;
    list->AddNewAuxData(Field(), 7, c.text, item);
    ASSERT_NE(item, nullptr);
    EXPECT_DOUBLE_EQ(item->GetDollars(), c.dollars) << c.text;
    EXPECT_EQ(item->GetHours(), c.hours) << c.text;
    EXPECT_EQ(item->GetCapture(), c.text);
    EXPECT_EQ(item->GetItemType(), 5);
    EXPECT_EQ(item->GetUniqueID(), 7);
    EXPECT_EQ(item->GetFieldname(), "MILES");
    EXPECT_EQ(item->GetCaption(), "Mileage");
  }
  EXPECT_EQ(list->GetCount(), static_cast<std::int32_t>(std::size(cases)));
}

TEST(PeriodWorksheet, CapturedNumbersFollowTheRegionalDecimalSign) {
  LocaleSettings comma = *CurrentLocale();
  comma.DecimalSeparator = ',';
  comma.ThousandSeparator = '.';
  ScopedLocale scoped(comma);
  auto list = Make<IQelAuxDataCollections>(GetQelAuxDataCollectionsObj);
  std::shared_ptr<IQelAuxDataCollection> item;
  list->AddNewAuxData(Field(), 0, "12,5", item);
  EXPECT_DOUBLE_EQ(item->GetDollars(), 12.5);
}

TEST(ScheduleFilters, MinDateDefaultsToTheClockAndMaxDateIsNeverStored) {
  ScopedClock clock(46010.5);
  auto filter = Make<IQelWorkScheduleFilter>(GetQelWorkScheduleFilterObj);
  EXPECT_DOUBLE_EQ(filter->GetMinDate(), 46010.5);
  EXPECT_EQ(filter->GetMaxDate(), 0.0);
  EXPECT_EQ(filter->GetHyperQuery(), "My Employees");
  EXPECT_EQ(filter->GetPeriodSel(), 2);
  EXPECT_TRUE(filter->GetInclWorkSch());
  EXPECT_TRUE(filter->GetInclAbsPlan());
  EXPECT_TRUE(filter->GetWGAssignmentAsHome());
  EXPECT_EQ(filter->GetExcludeFilekey(), 0);
  ASSERT_NE(filter->GetWG(), nullptr);

  filter->SetMinDate(45900.0);
  filter->SetMaxDate(45913.0);
  const auto bag = Stored(*filter);
  ScopedClock later(46020.0);
  auto reloaded = Make<IQelWorkScheduleFilter>(GetQelWorkScheduleFilterObj, bag);
  EXPECT_DOUBLE_EQ(reloaded->GetMinDate(), 45900.0);
  EXPECT_EQ(reloaded->GetMaxDate(), 0.0);

  auto day = Make<IQelWorkSchDayFilter>(GetQelWorkSchDayFilterObj, NewBag());
  EXPECT_DOUBLE_EQ(day->GetMinDate(), 46020.0);
  day->SetMaxDate(46030.0);
  EXPECT_EQ(Make<IQelWorkSchDayFilter>(GetQelWorkSchDayFilterObj, Stored(*day))->GetMaxDate(), 0.0);
}

TEST(ScheduleFilters, DayDetailsDefaultToZeroAndMoveInPairs) {
  auto details = Make<IQelWorkSchDayDetails>(GetQelWorkSchDayDetailsObj);
  for (double date : {46000.0, 46001.0}) {
    std::shared_ptr<IQelWorkSchDayDetail> detail, added;
    details->CreateItem(nullptr, detail);
    EXPECT_EQ(detail->GetWorkSchHours() + detail->GetAbsPlanSchHours() + detail->GetWorkSchedules() +
                  detail->GetAbsPlanSchedules(),
              0);
    detail->SetSchDate(date);
    details->Add(detail, added);
  }
  std::shared_ptr<IQelWorkSchDayDetail> first;
  details->MoveUp(1);
  details->GetItem(0, first);
  EXPECT_DOUBLE_EQ(first->GetSchDate(), 46001.0);
  details->MoveDown(0);
  details->GetItem(0, first);
  EXPECT_DOUBLE_EQ(first->GetSchDate(), 46000.0);
  details->Delete(5);
  EXPECT_EQ(details->GetCount(), 2);
}

}  // namespace
}  // namespace korvane
