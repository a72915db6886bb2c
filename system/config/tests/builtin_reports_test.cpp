// Built-in report settings: the shared keys with their per-class defaults, the
// coverage profile's unreachable coverage types, and the weekly preferences.
#include "settings/multi_value.h"
#include "system/config/builtin_reports_intf.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Make;
using testing::Nested;
using testing::Stored;

bool NewGroupNewPageOf(const BagPtr& bag) {
  std::uint8_t value = 0xFF;
  bag->ReadBoolean("NewGroupNewPage", 0xFF, value);
  return value != 0;
}

TEST(BuiltInReportProps, SharedKeysKeepEachClassDefault) {
  struct Case {
    const char* report;
    BagPtr stored;
    bool newPage;
  };
  const Case cases[] = {
      {"schedule", Stored(*Make<IQelBuiltInSchReportProps>(GetQelBuiltInSchReportPropsObj)), true},
      {"coverage profile", Stored(*Make<IQelBuiltInCovProfReportProps>(GetQelBuiltInCovProfReportPropsObj)), true},
      {"schedule and work",
       Stored(*Make<IQelBuiltInDistribSchAndWrkReportProps>(GetQelBuiltInDistribSchAndWrkReportPropsObj)), true},
      {"distributed activity",
       Stored(*Make<IQelBuiltInDistribReportProps>(GetQelBuiltInDistribReportPropsObj)), false},
      {"biometric", Stored(*Make<IQelBiometricTemplatesReportProps>(GetQelBiometricTemplatesReportPropsObj)), false},
      {"recipients",
       Stored(*Make<IQelNotificationRecipientsReportProps>(GetQelNotificationRecipientsReportPropsObj)), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    EXPECT_EQ(NewGroupNewPageOf(c.stored), c.newPage);
  }

  auto schedule = Make<IQelBuiltInSchReportProps>(GetQelBuiltInSchReportPropsObj);
  EXPECT_EQ(schedule->GetRowsPerSchedule(), 2);
  EXPECT_FLOAT_EQ(schedule->GetPaperWidth(), 8.5f);
  EXPECT_EQ(schedule->GetOffTextColor(), 0x8080F0);
  EXPECT_EQ(schedule->GetSummWorkgroupLabel(), "2nd Group");
  EXPECT_EQ(schedule->GetDaysInReport(), 14);
  ASSERT_TRUE(schedule->GetGroupSchedule());
  ASSERT_TRUE(schedule->GetWeeklySchReportPreferences());

  auto coverage = Make<IQelBuiltInCovProfReportProps>(GetQelBuiltInCovProfReportPropsObj);
  EXPECT_FLOAT_EQ(coverage->GetLeftMarginShrink(), -0.3f);
  auto work = Make<IQelBuiltInDistribSchAndWrkReportProps>(GetQelBuiltInDistribSchAndWrkReportPropsObj);
  EXPECT_EQ(work->GetHoursFormat(), 1);
  EXPECT_EQ(work->GetDateFormatMask(), "mmm-d yyyy");
}

TEST(BuiltInCovProfReportProps, CoverageTypesSurviveWithoutAnAccessor) {
  EXPECT_TRUE(Nested(Stored(*Make<IQelBuiltInCovProfReportProps>(GetQelBuiltInCovProfReportPropsObj)),
                     "CoverageTypes"));

  BagPtr item = NewBag();
  item->WriteDWORD("Tag", 42);
  BagPtr types = NewBag();
  types->WriteDWORD("Count", 1);
  types->WriteMultiValue("TaggedContent0", item);
  BagPtr bag = NewBag();
  bag->WriteMultiValue("CoverageTypes", types);
  const BagPtr again = Stored(*Make<IQelBuiltInCovProfReportProps>(GetQelBuiltInCovProfReportPropsObj, bag));
  const BagPtr kept = Nested(again, "CoverageTypes");
  ASSERT_TRUE(kept);
  EXPECT_EQ(testing::Dword(kept, "Count"), 1);
  const BagPtr keptItem = Nested(kept, "TaggedContent0");
  ASSERT_TRUE(keptItem);
  EXPECT_EQ(testing::Dword(keptItem, "Tag"), 42);
}

TEST(WeeklySchReportPreferences, PrefixesAndTimeDefaults) {
  auto prefs = Make<IQelWeeklySchReportPreferences>(GetQelWeeklySchReportPreferencesObj);
  EXPECT_EQ(prefs->GetStartTimePrefix(), "");
  EXPECT_EQ(prefs->GetEndTimePrefix(), "/");
  EXPECT_EQ(prefs->GetDurationPrefix(), " ");
  EXPECT_EQ(prefs->GetRatePrefix(), " ");
  EXPECT_EQ(prefs->GetWGPrefix(), " ");
  EXPECT_EQ(prefs->GetSchTimeMask(), "h:nna/p");

  auto presence = Make<IQelBuiltInWGBasedWorkedPresenceReportProps>(GetQelBuiltInWGBasedWorkedPresenceReportPropsObj);
  EXPECT_DOUBLE_EQ(presence->GetTimeBack(), 1.0 / 3);
  EXPECT_DOUBLE_EQ(presence->GetTimeFwd(), 1.0 / 6);
  EXPECT_DOUBLE_EQ(presence->GetTimeOfDay(), 5.0 / 12);
}

}  // namespace
}  // namespace korvane
