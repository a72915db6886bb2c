// Employee operations' properties and built profiles beyond plain entries:
// default monitors and personnel data items only for an absent entry, the
// workgroup look-ups, entries stored apart from their accessors, and the
// built profile's nested objects.
#include <string>
#include <vector>

#include "system/config/easy_setup_intf.h"
#include "system/config/employee_properties_intf.h"
#include "system/config/self_service_intf.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/workgroup_monitors_intf.h"
#include "system/config/workgroup_sets_intf.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Dword;
using testing::EntryCount;
using testing::Make;
using testing::Nested;
using testing::Stored;
using testing::TypeOf;

/// A stored boolean, or 0xFF when absent.
std::uint8_t Flag(const BagPtr& bag, std::string_view name) {
  std::uint8_t value = 0;
  bag->ReadBoolean(name, 0xFF, value);
  return value;
}

TEST(AddEmployeeProperties, SevenMonitorsOnlyWhenTheBagHasNone) {
  const auto made = Make<IQelAddEmployeeProperties>(GetQelAddEmployeePropertiesObj);
  const auto monitors = made->GetWorkgroupMonitors();
  ASSERT_EQ(monitors->GetCount(), 7);
  for (std::int32_t i = 0; i < 7; ++i) {
    std::shared_ptr<IQelWorkgroupMonitor> monitor;
    monitors->GetItem(i, monitor);
    EXPECT_EQ(monitor->GetWGLevel(), i + 1);
    EXPECT_EQ(monitor->GetPosIndex(), i);
    EXPECT_EQ(monitor->GetWGNum(), 1);
    EXPECT_EQ(monitor->GetPresentation(), 1);
  }
  const auto again = Make<IQelAddEmployeeProperties>(GetQelAddEmployeePropertiesObj, Stored(*made));
  EXPECT_EQ(again->GetWorkgroupMonitors()->GetCount(), 7);
  monitors->SetCount(0);
  EXPECT_EQ(Make<IQelAddEmployeeProperties>(GetQelAddEmployeePropertiesObj, Stored(*made))
                ->GetWorkgroupMonitors()
                ->GetCount(),
            0);
}

std::shared_ptr<IQelWorkgroupAssignment> AssignmentOf(const TWorkgroupLevels& workgroup, std::int32_t data) {
  auto assignment = Make<IQelWorkgroupAssignment>(GetQelWorkgroupAssignmentObj);
  auto set = Make<IQelWorkgroupSet>(GetQelWorkgroupSetObj);
  set->SetWorkgroup(workgroup);
  assignment->GetQelWorkgroupSets()->Add(set);
  assignment->SetItemData(data);
  return assignment;
}

TEST(AddEmployeeProperties, WorkgroupLookUpsTakeTheFirstMatchElseTheSelection) {
  auto properties = Make<IQelAddEmployeeProperties>(GetQelAddEmployeePropertiesObj);
  std::shared_ptr<IQelWorkgroupAssignment> added;
  properties->GetPayClassWorkgroupAssignments()->Add(AssignmentOf({6, 0, 0, 0, 0, 0, 0}, 9), added);
  properties->GetPayClassWorkgroupAssignments()->Add(AssignmentOf({5, 3, 0, 0, 0, 0, 0}, 12), added);
  properties->GetSchPattWorkgroupAssignments()->Add(AssignmentOf({5, 0, 0, 0, 0, 0, 0}, 4), added);
  properties->SetClkGroupNumber(3);
  struct Case {
    TWorkgroupLevels workgroup;
    std::int32_t payClass, clockGroup, schedulePattern;
  };
  for (const Case& c : {Case{{5, 0, 0, 0, 0, 0, 0}, 12, 3, 4}, Case{{7, 0, 0, 0, 0, 0, 0}, 1, 3, 0},
                        Case{{6, 2, 0, 0, 0, 0, 0}, 9, 3, 0}}) {
    EXPECT_EQ(properties->PayClassForWorkgroup(c.workgroup), c.payClass);
    EXPECT_EQ(properties->ClkGroupForWorkgroup(c.workgroup), c.clockGroup);
    EXPECT_EQ(properties->SchPattForWorkgroup(c.workgroup), c.schedulePattern);
  }
}

TEST(PersonnelInformationProperties, StandardFieldsOnlyWhenTheBagHasNone) {
  const auto properties = Make<IQelPISEmployeeProperties>(GetQelPISEmployeePropertiesObj);
  const BagPtr stored = Stored(*properties);
  const BagPtr items = Nested(stored, "EmpPISDataItems");
  ASSERT_TRUE(items);
  EXPECT_EQ(Dword(items, "EmpPISDataItems"), 51);
  std::vector<std::int32_t> first;
  for (int n = 0; n < 11; ++n) first.push_back(Dword(Nested(items, "EmpPISDataItem" + std::to_string(n)), "ItemIdentifier"));
  EXPECT_EQ(first, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 43, 44, 8}));
  EXPECT_EQ(Dword(Nested(items, "EmpPISDataItem50"), "Group"), 0);
  EXPECT_EQ(Dword(Nested(items, "EmpPISDataItem39"), "Group"), 10);

  properties->SetInclEmpDialog(true);
  const auto copy = Make<IQelPISEmployeeProperties>(GetQelPISEmployeePropertiesObj, Stored(*properties));
  EXPECT_TRUE(copy->GetInclEmpDialog());
  // A stored list, even an empty one, is kept as it stands.
  const BagPtr emptied = Stored(*copy);
  const BagPtr none = NewBag();
  none->WriteDWORD("EmpPISDataItems", 0);
  emptied->WriteMultiValue("EmpPISDataItems", none);
  EXPECT_EQ(Dword(Nested(Stored(*Make<IQelPISEmployeeProperties>(GetQelPISEmployeePropertiesObj, emptied)),
                         "EmpPISDataItems"),
                  "EmpPISDataItems"),
            0);
}

TEST(CrossOperationProps, CarriesTheUnusedFlag) {
  const BagPtr bag = NewBag();
  bag->WriteBoolean("Unused2", 0);
  EXPECT_EQ(Flag(Stored(*Make<IQelCrossOperationProps>(GetQelCrossOperationPropsObj, bag)), "Unused2"), 0);
  EXPECT_EQ(Flag(Stored(*Make<IQelCrossOperationProps>(GetQelCrossOperationPropsObj)), "Unused2"), 1);
}

TEST(BuiltProfiles, DefaultsNestedObjectsAndListOptions) {
  const double before = Make<IQelBuiltProfile>(GetQelBuiltProfileObj)->GetHolidayDate();
  const auto profile = Make<IQelBuiltProfile>(GetQelBuiltProfileObj);
  EXPECT_GE(profile->GetHolidayDate(), before);
  EXPECT_TRUE(profile->GetBuildProfile());
  EXPECT_EQ(profile->GetReportsMode() + profile->GetAccountsMode() + profile->GetSetupMode() + profile->GetSchPattMode(),
            4);
  EXPECT_EQ(profile->GetCaption(), "New Company Holiday");
  ASSERT_TRUE(profile->GetQelPISEmployeeProperties());
  const BagPtr stored = Stored(*profile);
  EXPECT_EQ(Dword(Nested(Nested(stored, "QelPISEmployeeProperties"), "EmpPISDataItems"), "EmpPISDataItems"), 51);
  EXPECT_EQ(Dword(Nested(stored, "WorkgroupMonitors"), "Count"), 0);

  profile->GetQelPISEmployeeProperties()->SetInclLeaveReq(true);
  EXPECT_TRUE(Make<IQelBuiltProfile>(GetQelBuiltProfileObj, stored)->GetQelPISEmployeeProperties()->GetInclLeaveReq() ==
              false);
  EXPECT_TRUE(
      Make<IQelBuiltProfile>(GetQelBuiltProfileObj, Stored(*profile))->GetQelPISEmployeeProperties()->GetInclLeaveReq());

  const BagPtr list = NewBag();
  list->WriteDWORD("TemplateFormat", 2);
  const BagPtr saved = Stored(*Make<IQelBuiltProfiles>(GetQelBuiltProfilesObj, list));
  EXPECT_EQ(Dword(saved, "Count"), 0);
  EXPECT_EQ(Dword(saved, "TemplateFormat"), 2);
  EXPECT_EQ(TypeOf(saved, "UseLiteParams"), HD_BOOLEAN);
}

TEST(BuiltProfiles, TheSetupProfileHoldsTheRealProfileLists) {
  for (const char* word : {"ESSProfiles", "ESS2Profiles", "BuiltProfiles"}) {
    const config::ClassRecord* record = config::FindClass(word);
    ASSERT_NE(record, nullptr) << word;
    EXPECT_NE(record->info, nullptr) << word << " is still a stand-in";
  }
  const BagPtr bag = NewBag();
  const BagPtr profiles = NewBag();
  profiles->WriteBoolean("ESSDesktopUseAutoComplete", 0);
  bag->WriteMultiValue("ESS2Profiles", profiles);
  const auto setup = Make<IQelEasySetup>(GetQelEasySetupObj, bag);
  EXPECT_FALSE(setup->GetESS2Profiles()->GetESSDesktopUseAutoComplete());
  EXPECT_EQ(setup->GetESSProfiles()->GetCount(), 0);
  EXPECT_EQ(Dword(Nested(Stored(*setup), "BuiltProfiles"), "TemplateFormat"), 0);
}

}  // namespace
}  // namespace korvane
