// The pay-class parameter objects of overtime, automatic pay, holidays,
// callbacks and pay periods: nil-bag defaults, identities, look-ups.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/definitions/params_autopay_intf.h"
#include "engine/definitions/params_holiday_intf.h"
#include "engine/definitions/params_overtime_intf.h"
#include "engine/definitions/params_period_intf.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using testing::Dword;
using testing::EntryCount;
using testing::Make;
using testing::Nested;
using testing::NewBag;
using testing::Stored;

TEST(ClassParams, NilBagsGiveTheirDefaults) {
  auto overtime = Make<IQelOvertimeClassParam>(GetQelOvertimeClassParamObj);
  EXPECT_EQ(overtime->GetCaption(), "Overtime Class Parameters");
  EXPECT_EQ(overtime->GetBeginAccrDOW(), 1);
  EXPECT_TRUE(overtime->GetWeeklyOvertimeParam()->GetCalcWklyOvt());
  EXPECT_FALSE(overtime->GetDailyOvertimeParam()->GetCalcDlyOvt());
  EXPECT_FALSE(overtime->GetBiWeeklyOvertimeParam()->GetCalcBiWklyOvt());
  EXPECT_FALSE(overtime->GetPeriodOvertimeParam()->GetCalcPerOvt());
  EXPECT_EQ(overtime->GetDailyOvertimeParam()->GetIntervalLen(), 1440);
  EXPECT_EQ(overtime->GetDailyOvertimeParam()->GetPeriodLen(), 1440);
  EXPECT_EQ(overtime->GetDailyOvertimeParam()->GetThresholds()->GetCount(), 0);
  EXPECT_EQ(overtime->GetSpecialOvertimeParams()->GetCount(), 0);
  EXPECT_DOUBLE_EQ(overtime->GetBiWeeklyOvertimeParam()->GetStartDate(), 29221.0);

  auto special = Make<IQelSpecialOvertimeParam>(GetQelSpecialOvertimeParamObj);
  EXPECT_EQ(special->GetDayz(), 31);
  EXPECT_EQ(special->GetMinDop(), 6);
  EXPECT_EQ(special->GetMaxDop(), 6);
  EXPECT_EQ(special->GetConsecutiveDays(), 7);
  EXPECT_DOUBLE_EQ(special->GetValidFrom(), 29221.0);
  EXPECT_DOUBLE_EQ(special->GetValidUntil(), 73050.0);

  auto category = Make<IQelAutoPayExBonusCat>(GetQelAutoPayExBonusCatObj);
  const std::array<std::array<std::int32_t, 2>, 8> ranges = {{{category->GetSchHrsMin(), 360},
                                                              {category->GetSchHrsMax(), 1440},
                                                              {category->GetShfHrsMin(), 480},
                                                              {category->GetExDurMin(), 15},
                                                              {category->GetShfWrkCntMax(), 1},
                                                              {category->GetDayShfHrsMin(), 360},
                                                              {category->GetDistribAmong(), 3},
                                                              {category->GetBonusRateFormula(), 2}}};
  for (const auto& [got, expected] : ranges) EXPECT_EQ(got, expected);
  EXPECT_DOUBLE_EQ(category->GetBonusRate(), 1.0);
  EXPECT_DOUBLE_EQ(category->GetBonusDollars(), 1.0);
  EXPECT_NE(category->GetBonusWG(), nullptr);
  EXPECT_NE(category->GetEligHomeWGs(), nullptr);

  auto autoPay = Make<IQelAutoPayClassParam>(GetQelAutoPayClassParamObj);
  EXPECT_EQ(autoPay->GetCaption(), "AutoPay Class Parameters");
  EXPECT_NE(autoPay->GetTardyAutoPay(), nullptr);
  EXPECT_NE(autoPay->GetAbsentAutoPay(), autoPay->GetTardyAutoPay());
  EXPECT_EQ(autoPay->GetAutoPayExBonusCats()->GetCount(), 0);

  auto style = Make<IQelCallbackStyleParam>(GetQelCallbackStyleParamObj);
  EXPECT_EQ(style->GetCaption(), "Exception Bonus");
  EXPECT_EQ(style->GetCallbackID(), 20);
  EXPECT_EQ(style->GetInTransWinMax(), 1440);
  EXPECT_EQ(style->GetOutTransWinMin(), 0);
  EXPECT_EQ(style->GetBonusRateFormula(), 2);
  auto callback = Make<IQelCallbackClassParam>(GetQelCallbackClassParamObj);
  EXPECT_FALSE(callback->GetUseCallBackShift());
  EXPECT_EQ(callback->GetCallbackStyleParams()->GetCount(), 0);

  auto holiday = Make<IQelHolidayClassParam>(GetQelHolidayClassParamObj);
  EXPECT_EQ(holiday->GetHolHours(), 480);
  EXPECT_DOUBLE_EQ(holiday->GetHolidayRate(), 1.0);
  EXPECT_EQ(holiday->GetNonWrkHolPayDes(), 1);
  EXPECT_EQ(holiday->GetNonWrkPayDes(), 1);
  EXPECT_EQ(holiday->GetWorkedHolElig()->GetSenDays(), 90);
  EXPECT_EQ(holiday->GetNonWorkedHolElig()->GetSenDays(), 90);

  auto period = Make<IQelPayPeriodClassParam>(GetQelPayPeriodClassParamObj);
  const std::array<std::array<std::int32_t, 2>, 6> days = {{{period->GetPeriodLen(), 0},
                                                            {period->GetDaysUntilPost(), 3},
                                                            {period->GetAvePeriodLen(), 7},
                                                            {period->GetSemiStDOM(), 1},
                                                            {period->GetSemiEnDOM(), 15},
                                                            {period->GetMonthlyStDOM(), 1}}};
  for (const auto& [got, expected] : days) EXPECT_EQ(got, expected);
  EXPECT_EQ(period->GetCurrStart(), 0.0);
  EXPECT_EQ(period->GetPrevYearRefDates()->GetCount(), 0);

  EXPECT_EQ(Make<IQelRestrictionClassParam>(GetQelRestrictionClassParamObj)->GetCaption(), "");
  EXPECT_EQ(EntryCount(Stored(*Make<IQelAccrualsClassParam>(GetQelAccrualsClassParamObj))), 0u);
}

TEST(ClassParams, WorkedAndNonWorkedEligibilityAreSeparateObjects) {
  auto holiday = Make<IQelHolidayClassParam>(GetQelHolidayClassParamObj);
  holiday->GetWorkedHolElig()->SetSenDays(30);
  EXPECT_EQ(holiday->GetNonWorkedHolElig()->GetSenDays(), 90);
  auto reloaded = Make<IQelHolidayClassParam>(GetQelHolidayClassParamObj, Stored(*holiday));
  EXPECT_EQ(reloaded->GetWorkedHolElig()->GetSenDays(), 30);
  EXPECT_EQ(reloaded->GetNonWorkedHolElig()->GetSenDays(), 90);
}

TEST(ClassParams, GuidsAreFreshUntilSavedAndStableAfter) {
  const auto empty = NewBag();
  auto first = Make<IQelWeeklyOvertimeParam>(GetQelWeeklyOvertimeParamObj, empty);
  auto second = Make<IQelWeeklyOvertimeParam>(GetQelWeeklyOvertimeParamObj, empty);
  EXPECT_EQ(first->GetGUID().size(), 38u);
  EXPECT_NE(first->GetGUID(), second->GetGUID());
  const auto saved = Stored(*first);
  EXPECT_EQ(Make<IQelWeeklyOvertimeParam>(GetQelWeeklyOvertimeParamObj, saved)->GetGUID(), first->GetGUID());
  EXPECT_EQ(Make<IQelWeeklyOvertimeParam>(GetQelWeeklyOvertimeParamObj, saved)->GetGUID(), first->GetGUID());
}

// Three items of each list; the look-ups take the exact text only.
TEST(ClassParams, RuleAndStyleListsFindByExactGuid) {
  auto rules = Make<IQelSpecialOvertimeParams>(GetQelSpecialOvertimeParamsObj);
  auto styles = Make<IQelCallbackStyleParams>(GetQelCallbackStyleParamsObj);
  std::array<std::string, 3> ruleGuids, styleGuids;
  for (std::size_t i = 0; i < 3; ++i) {
    std::shared_ptr<IQelSpecialOvertimeParam> rule, addedRule;
    rules->CreateItem(nullptr, rule);
    rules->Add(rule, addedRule);
    ruleGuids[i] = rule->GetGUID();
    std::shared_ptr<IQelCallbackStyleParam> style, addedStyle;
    styles->CreateItem(nullptr, style);
    styles->Add(style, addedStyle);
    styleGuids[i] = style->GetGUID();
  }
  std::string lower = ruleGuids[1];
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ASSERT_NE(lower, ruleGuids[1]);
  EXPECT_EQ(rules->IndexOfGUID(ruleGuids[1]), 1);
  EXPECT_EQ(rules->IndexOfGUID(lower), -1);
  EXPECT_EQ(rules->IndexOfGUID("{none}"), -1);
  std::shared_ptr<IQelSpecialOvertimeParam> rule;
  rules->FindByGUID(ruleGuids[2], rule);
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->GetGUID(), ruleGuids[2]);

  EXPECT_EQ(styles->IndexOfGUID(styleGuids[2]), 2);
  std::shared_ptr<IQelCallbackStyleParam> style;
  styles->FindByGUID(styleGuids[0], style);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->GetGUID(), styleGuids[0]);
  styles->FindByGUID(ruleGuids[0], style);
  EXPECT_EQ(style, nullptr);
}

TEST(ClassParams, ExceptionBonusRateStoredAsDwordReadsAsDefault) {
  auto bag = NewBag();
  bag->WriteDWORD("BonusRate", 5);
  EXPECT_DOUBLE_EQ(Make<IQelAutoPayExBonusCat>(GetQelAutoPayExBonusCatObj, bag)->GetBonusRate(), 1.0);
}

// The reference dates of the classic layout: month in the low bits, the
// quarter mark on its first month.
TEST(ClassParams, ReferenceDatesByMonthAndQuarter) {
  auto period = Make<IQelPayPeriodClassParam>(GetQelPayPeriodClassParamObj);
  auto current = period->GetCurrYearRefDates();
  const std::array<std::int32_t, 12> tags = {17, 2, 3, 36, 5, 6, 55, 8, 9, 74, 11, 12};
  for (std::size_t m = 0; m < tags.size(); ++m) {
    std::shared_ptr<IQelTaggedContent> item;
    current->AddTag(tags[m], item);
    item->SetDate(46000.0 + static_cast<double>(m) * 31);
  }
  const double july = 46000.0 + 6 * 31;
  const double october = 46000.0 + 9 * 31;
  struct Case {
    double got, expected;
  } const cases[] = {{period->CurrYearQuarterRefDate(3), july},
                     {period->CurrYearQuarterRefDate(4), october},
                     {period->CurrYearQuarterRefDate(1), 46000.0},
                     {period->CurrYearMonthRefDate(7), july},
                     {period->CurrYearMonthRefDate(12), 46000.0 + 11 * 31},
                     {period->CurrYearQuarterRefDate(5), 0},
                     {period->CurrYearQuarterRefDate(0), 0},
                     {period->PrevYearMonthRefDate(7), 0},
                     {period->NextYearQuarterRefDate(3), 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.got, c.expected);
  auto reloaded = Make<IQelPayPeriodClassParam>(GetQelPayPeriodClassParamObj, Stored(*period));
  EXPECT_DOUBLE_EQ(reloaded->CurrYearQuarterRefDate(2), 46000.0 + 3 * 31);
}

TEST(ClassParams, NilNestedObjectIsLeftOutAndComesBackAsDefault) {
  auto overtime = Make<IQelOvertimeClassParam>(GetQelOvertimeClassParamObj);
  overtime->SetWeeklyOvertimeParam(nullptr);
  const auto bag = Stored(*overtime);
  EXPECT_EQ(Nested(bag, "WeeklyOvertimeParam"), nullptr);
  EXPECT_NE(Nested(bag, "DailyOvertimeParam"), nullptr);
  EXPECT_EQ(Dword(bag, "BeginAccrDOW"), 1);
  auto reloaded = Make<IQelOvertimeClassParam>(GetQelOvertimeClassParamObj, bag);
  ASSERT_NE(reloaded->GetWeeklyOvertimeParam(), nullptr);
  EXPECT_TRUE(reloaded->GetWeeklyOvertimeParam()->GetCalcWklyOvt());
}

}  // namespace
}  // namespace korvane
