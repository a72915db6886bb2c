// Rounding of punches and minute amounts, and the pay rule's sections
// beyond their plain entries: defaults, left-out keys and wrapped failures.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "foundation/core/exception.h"
#include "foundation/time/datetime.h"
#include "system/config/holiday_rules_intf.h"
#include "system/config/pay_rules_intf.h"
#include "system/config/rounding_rules_intf.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/tests/refusing_bag.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Dword;
using testing::EntryCount;
using testing::Make;
using testing::Nested;
using testing::Stored;

std::shared_ptr<IQelRoundingZoneRule> Zone(std::int32_t mode, std::int32_t packed = 435) {
  auto zone = Make<IQelRoundingZoneRule>(GetQelRoundingZoneRuleObj);
  zone->SetCommonRound(mode);
  zone->SetGGRR(packed);
  return zone;
}

TDateTime At(int day, int hour, int minute, int second = 0) {
  return EncodeDate(2026, 3, day) + EncodeTime(hour, minute, second, 0);
}

TEST(RoundingZoneRule, RoundsPunchesByModeGraceAndStep) {
  struct Case {
    std::int32_t mode, packed;
    TDateTime punch, expected;
  };
  const Case cases[] = {
      {3, 435, At(5, 8, 7), At(5, 8, 0)},      // remainder equal to the grace: down
      {3, 435, At(5, 8, 8), At(5, 8, 15)},
      {3, 435, At(5, 8, 7, 59), At(5, 8, 0)},  // seconds dropped
      {3, 435, At(5, 8, 0, 45), At(5, 8, 0)},
      {3, 435, At(5, 23, 53), At(6, 0, 0)},    // past midnight: the next day
      {3, 435, At(5, 23, 52), At(5, 23, 45)},
      {2, 435, At(5, 8, 3), At(5, 8, 0)},
      {2, 435, At(5, 8, 4), At(5, 8, 6)},
      {4, 435, At(5, 8, 15), At(5, 8, 0)},
      {4, 435, At(5, 8, 16), At(5, 8, 30)},
      {0, 7, At(5, 23, 59), At(6, 0, 2)},      // grace 0, step 7 counted from midnight
      {0, 7, At(5, 8, 1), At(5, 8, 3)},
      {0, 7, At(5, 7, 56), At(5, 7, 56)},
      {0, 1215, At(5, 8, 14), At(5, 8, 0)},    // grace 20 above step 15: always down
      {0, 420, At(5, 8, 0, 45), At(5, 8, 0, 45)},  // step 0: untouched, seconds kept
      {1, 435, At(5, 8, 0, 45), At(5, 8, 0, 45)},
      {7, 435, At(5, 8, 8), At(5, 8, 8)},      // no such mode: no rounding
  };
  for (const Case& c : cases) {
    const TDateTime rounded = Zone(c.mode, c.packed)->RoundDateTime(c.punch);
    EXPECT_EQ(DateTimeToMSecs(rounded), DateTimeToMSecs(c.expected))
        << "mode " << c.mode << " packed " << c.packed << " punch " << c.punch << " gave " << rounded;
  }
}

TEST(RoundingZoneRule, DaysBefore1899KeepTheirCalendarDay) {
  const auto zone = Zone(3);
  // 28 December 1899 08:08 is -2 - 8:08; rounding moves the time, not the day.
  const TDateTime punch = EncodeDate(1899, 12, 28) - EncodeTime(8, 8, 0, 0);
  int y, m, d, h, n, s, ms;
  const TDateTime rounded = zone->RoundDateTime(punch);
  DecodeDate(rounded, y, m, d);
  DecodeTime(rounded, h, n, s, ms);
  EXPECT_EQ((std::array{y, m, d, h, n}), (std::array{1899, 12, 28, 8, 15})) << rounded;
  // 29 December 23:53 rounds onto 30 December 1899 midnight, day zero.
  EXPECT_EQ(zone->RoundDateTime(EncodeDate(1899, 12, 29) - EncodeTime(23, 53, 0, 0)), 0.0);
}

TEST(RoundingZoneRule, RoundsMinuteAmountsWithoutWrapping) {
  const auto quarter = Zone(3);
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {487, 480}, {488, 495}, {1438, 1440}, {-5, 0}, {-8, 0}, {-20, -15}, {0, 0},
      {2147483647, 2147483640}, {-2147483647 - 1, -2147483640}};
  for (auto [minutes, expected] : cases) EXPECT_EQ(quarter->RoundMinutes(minutes), expected) << minutes;
}

TEST(RoundingZoneRule, DefaultsRoundNothingUntilTheModeIsCustom) {
  auto zone = Make<IQelRoundingZoneRule>(GetQelRoundingZoneRuleObj);
  EXPECT_EQ(zone->RoundDateTime(At(5, 8, 8, 30)), At(5, 8, 8, 30));
  EXPECT_EQ(zone->RoundMinutes(488), 488);
  zone->SetCommonRound(0);  // custom with the default packed 435: quarter hours
  EXPECT_EQ(zone->RoundMinutes(488), 495);
  EXPECT_EQ(DateTimeToMSecs(zone->RoundDateTime(At(5, 8, 8, 30))), DateTimeToMSecs(At(5, 8, 15)));
}

TEST(RoundingZoneRule, ANegativeCustomStepStaysWithinTheDays) {
  // Grace -7, step -15 (truncating): 00:05 goes to -15, before midnight.
  const TDateTime rounded = Zone(0, -435)->RoundDateTime(At(5, 0, 5));
  EXPECT_EQ(DateTimeToMSecs(rounded), DateTimeToMSecs(At(4, 23, 45)));
  EXPECT_EQ(Zone(0, -435)->RoundMinutes(5), -15);
}

TEST(PayRule, DefaultsFromNoBag) {
  auto rule = Make<IQelPayRule>(GetQelPayRuleObj);
  const BagPtr bag = Stored(*rule);
  EXPECT_EQ(EntryCount(bag), 10u);
  EXPECT_EQ(Dword(bag, "PayPerClass"), 1);
  EXPECT_EQ(Dword(bag, "RepresentingPayClassNum"), 0);
  const BagPtr overtime = Nested(bag, "OvertimePayRule");
  EXPECT_EQ(Dword(overtime, "WeeklyOvtHours"), 2400);
  EXPECT_EQ(Dword(overtime, "SpDOW1"), -1);
  EXPECT_NE(Nested(overtime, "CountTowardsOvt"), nullptr);
  const BagPtr rounding = Nested(bag, "RoundingPayRule");
  EXPECT_EQ(Dword(rounding, "LateInGrace"), 5);
  for (const char* zone : {"GeneralRound", "EarlyInPunchRound", "LateInPunchRound", "EarlyOutPunchRound",
                           "LateOutPunchRound", "UnschInPunchRound", "UnschOutPunchRound"}) {
    const BagPtr z = Nested(rounding, zone);
    ASSERT_NE(z, nullptr) << zone;
    EXPECT_EQ(Dword(z, "CommonRound"), 1) << zone;
    EXPECT_EQ(Dword(z, "GGRR"), 435) << zone;
  }
  EXPECT_EQ(Dword(Nested(bag, "ExceptionsPayRule"), "LateIn"), 5);
  EXPECT_EQ(Dword(Nested(bag, "LunchPayRule"), "AutoDedMinHrs"), 300);
  EXPECT_EQ(Dword(Nested(bag, "PayClassBenefitRules"), "Count"), 0);
  EXPECT_EQ(Dword(Nested(bag, "ShiftPayRule"), "DayDivideTimeForPunches"), 195);
  EXPECT_EQ(rule->GetRoundingPayRule()->GetGeneralRound()->RoundMinutes(488), 488);
}

TEST(PayRule, ClearedPartsAreLeftOut) {
  auto rule = Make<IQelPayRule>(GetQelPayRuleObj);
  rule->SetShiftPayRule(nullptr);
  rule->GetRoundingPayRule()->SetLateOutPunchRound(nullptr);
  rule->GetLunchPayRule()->SetUserData(nullptr);
  const BagPtr bag = Stored(*rule);
  EXPECT_EQ(Nested(bag, "ShiftPayRule"), nullptr);
  EXPECT_EQ(Nested(Nested(bag, "RoundingPayRule"), "LateOutPunchRound"), nullptr);
  EXPECT_NE(Nested(Nested(bag, "RoundingPayRule"), "LateInPunchRound"), nullptr);
  EXPECT_EQ(Nested(Nested(bag, "LunchPayRule"), "UserData"), nullptr);
  EXPECT_NE(Nested(Nested(bag, "ExceptionsPayRule"), "UserData"), nullptr);
}

TEST(PayRule, BenefitRulesRenumberPastAMissingEntry) {
  const BagPtr bag = NewBag();
  bag->WriteDWORD("Count", 2);
  const BagPtr second = NewBag();
  second->WriteDWORD("BenefitNum", 4);
  bag->WriteMultiValue("PayClassBenefitRule1", second);
  const BagPtr saved = Stored(*Make<IQelPayClassBenefitRules>(GetQelPayClassBenefitRulesObj, bag));
  EXPECT_EQ(Dword(saved, "Count"), 1);
  EXPECT_EQ(Dword(Nested(saved, "PayClassBenefitRule0"), "BenefitNum"), 4);
  EXPECT_EQ(Nested(saved, "PayClassBenefitRule1"), nullptr);
}

TEST(PayRule, ASectionFailureIsWrappedTwice) {
  auto rule = Make<IQelPayRule>(GetQelPayRuleObj);
  rule->GetShiftPayRule()->SetUserData(std::make_shared<testing::RefusingBag>());
  try {
    Stored(*rule);
    FAIL() << "the store passed over a failed write";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().rfind("QelPayRule.RetrieveAsMultiValue [QelShiftPayRule.RetrieveAsMultiValue [", 0), 0u)
        << e.Message();
  }
}

TEST(HolidayRule, AMissingDateIsTheMomentOfLoading) {
  const BagPtr bag = NewBag();
  bag->WriteString("Caption", "New Year");
  TDateTime first = 0;
  {
    ScopedClock clock(46023.625);
    auto rule = Make<IQelHolidayRule>(GetQelHolidayRuleObj, bag);
    first = rule->GetHolidayDate();
    EXPECT_EQ(first, 46023.625) << "the time of day is kept";
    double stored = 0;
    Stored(*rule)->ReadDouble("HolidayDate", 0, stored);
    EXPECT_EQ(stored, first);
  }
  ScopedClock later(46023.75);
  EXPECT_EQ(Make<IQelHolidayRule>(GetQelHolidayRuleObj, bag)->GetHolidayDate(), 46023.75);
}

TEST(HolidayPaymentRule, SavesBothScheduleSeeksWithTheirDefaults) {
  const BagPtr bag = Stored(*Make<IQelHolidayPaymentRule>(GetQelHolidayPaymentRuleObj));
  for (const char* key : {"DayBeforeSchSeekDef", "DayAfterSchSeekDef"}) {
    const BagPtr seek = Nested(bag, key);
    ASSERT_NE(seek, nullptr) << key;
    EXPECT_EQ(Dword(seek, "MaxDays"), 28) << key;
    EXPECT_EQ(Dword(seek, "MinWrkHours"), 120) << key;
    EXPECT_EQ(Dword(Nested(seek, "PayDesList"), "Count"), 0) << key;
  }
  EXPECT_NE(Nested(bag, "EmpEligQualRules"), nullptr);
}

}  // namespace
}  // namespace korvane
