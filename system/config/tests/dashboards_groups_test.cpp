// Group definitions as the base of chart series, the dashboard gauge's working
// list, and the schedule editing options beyond their plain entries.
#include "settings/multi_value.h"
#include "system/config/dashboards_intf.h"
#include "system/config/employee_qualifiers_intf.h"
#include "system/config/group_definitions_intf.h"
#include "system/config/pay_designation_qualifiers_intf.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/workgroup_sets_intf.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::EntryCount;
using testing::Make;
using testing::Nested;
using testing::Stored;

std::string TextOf(const BagPtr& bag, std::string_view name) {
  std::string text;
  bag->ReadString(name, "<absent>", 4096, text);
  return text;
}

TEST(SeriesDataSet, OwnNameDefaultTakesTheBaseSlot) {
  auto series = Make<IQelSeriesDataSet>(GetQelSeriesDataSetObj);
  EXPECT_EQ(series->GetName(), "New Series");
  EXPECT_TRUE(series->GetSummerize());
  ASSERT_TRUE(series->GetWorkgroupSets());
  for (const auto& list : {series->GetExceptionQualifiers(), series->GetExceptionQualifiers2()}) {
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetCount(), 0);
  }
  for (const auto& list : {series->GetPayDesQualifiers(), series->GetPayDesQualifiers2()}) {
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetCount(), 0);
  }
  const BagPtr bag = Stored(*series);
  EXPECT_EQ(TextOf(bag, "Name"), "New Series");
  EXPECT_TRUE(Nested(bag, "WorkgroupSets"));
  EXPECT_EQ(EntryCount(bag), 10u);  // one "Name", not the base's and the series' both

  // Seen as its base, the series answers with its own name.
  std::shared_ptr<IQelGroupDefinition> base = series;
  base->SetName("Overtime");
  EXPECT_EQ(series->GetName(), "Overtime");
  EXPECT_EQ(TextOf(Stored(*series), "Name"), "Overtime");
}

TEST(SeriesDataSet, QualifierListsAreWrittenOnlyWhileHeld) {
  auto series = Make<IQelSeriesDataSet>(GetQelSeriesDataSetObj);
  series->SetExceptionQualifiers2(nullptr);
  BagPtr bag = Stored(*series);
  EXPECT_TRUE(Nested(bag, "ExceptionQualifiers"));
  EXPECT_FALSE(Nested(bag, "ExceptionQualifiers2"));

  series = Make<IQelSeriesDataSet>(GetQelSeriesDataSetObj);
  series->SetExceptionQualifiers(nullptr);
  bag = Stored(*series);
  EXPECT_FALSE(Nested(bag, "ExceptionQualifiers"));
  EXPECT_TRUE(Nested(bag, "ExceptionQualifiers2"));
  // Loading again builds the missing list.
  EXPECT_TRUE(Make<IQelSeriesDataSet>(GetQelSeriesDataSetObj, bag)->GetExceptionQualifiers());
}

TEST(DashboardGauge, TaggedContentsAreAWorkingListNeverStored) {
  auto gauge = Make<IQelDashboardGauge>(GetQelDashboardGaugeObj);
  auto tags = gauge->GetTaggedContents();
  ASSERT_TRUE(tags);
  std::shared_ptr<IQelTaggedContent> item;
  tags->AddTag(5, item);
  const BagPtr bag = Stored(*gauge);
  EXPECT_FALSE(Nested(bag, "TaggedContents"));
  gauge->PopulateFromMultiValue(bag);
  ASSERT_TRUE(gauge->GetTaggedContents());
  EXPECT_NE(gauge->GetTaggedContents(), tags);  // a new list: the old one may still be in a caller's hands
  EXPECT_EQ(gauge->GetTaggedContents()->GetCount(), 0);
  EXPECT_EQ(tags->GetCount(), 1);
}

TEST(ScheduleEditing, ZoneListIsBuiltWhenAbsent) {
  auto editing = Make<IQelScheduleEditing>(GetQelScheduleEditingObj);
  ASSERT_TRUE(editing->GetZoneSpecs());
  EXPECT_TRUE(Nested(Stored(*editing), "ZoneSpecs"));
  editing->SetZoneSpecs(nullptr);
  EXPECT_FALSE(Nested(Stored(*editing), "ZoneSpecs"));
}

}  // namespace
}  // namespace korvane
