#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/collections/descriptor_lookups.h"
#include "foundation/collections/descriptor_lookups_configuration.h"
#include "foundation/collections/descriptor_lookups_database.h"

namespace korvane {
namespace {

struct TextCase {
  const char* name;
  std::function<std::string()> lookup;
  std::string expected;
};

void ExpectTexts(const std::vector<TextCase>& cases) {
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.lookup(), c.expected);
  }
}

TEST(DescriptorLookups, SharedValueTables) {
  ExpectTexts({
      {"edit 600", [] { return SupEditTypeName(600); }, "Terminate Employee"},
      {"edit 7", [] { return SupEditTypeName(7); }, "?7"},
      {"edit 41", [] { return SupEditTypeName(41); }, "Authorize Single Day's Transfer Activity"},
      {"pattern 1", [] { return DateFormatPattern(1); }, "mm/dd/yyyy"},
      {"pattern 99", [] { return DateFormatPattern(99); }, "mm/dd/yyyy"},
      {"pattern 9", [] { return DateFormatPattern(9); }, "c"},
      {"pattern 17", [] { return DateFormatPattern(17); }, "ddd mmm-dd"},
      {"match mode 11", [] { return SupEditMatchModeName(11); }, "Full Time Status Override"},
      {"match mode 12", [] { return SupEditMatchModeName(12); }, "?12"},
      {"sub-class 1", [] { return SubClassName(1); }, "?1"},
      {"sub-class 2048", [] { return SubClassName(2048); }, "ADD"},
      {"abbrev 0", [] { return SubClassAbbrev(0); }, ""},
      {"abbrev 22", [] { return SubClassAbbrev(22); }, "CB3"},
      {"abbrev 99", [] { return SubClassAbbrev(99); }, "?"},
      {"panel caption 3", [] { return EmployeeInfoPanelCaption(3); }, "Hours"},
      {"panel description 5", [] { return EmployeeInfoPanelDescription(5); }, "Status of My Leave Requests"},
      {"panel icon 1", [] { return EmployeeInfoPanelIcon(1); }, "compass"},
      {"panel icon 9", [] { return EmployeeInfoPanelIcon(9); }, "?9"},
      {"step 43", [] { return EngParamTypeName(43); }, "Completion"},
      {"step 44", [] { return EngParamTypeName(44); }, "?44"},
  });
  EXPECT_EQ(SupEditTypeClass(7), 0);
  EXPECT_EQ(SupEditTypeClass(403), 6);
  EXPECT_EQ(SupEditTypeClass(710), 11);
}

TEST(DescriptorLookups, DateRangesToDosAndRecorders) {
  ExpectTexts({
      {"range 71", [] { return StdDateRangeName(71); }, "3 Weeks Ago"},
      {"range 0", [] { return StdDateRangeName(0); }, "Custom"},
      {"range 106", [] { return StdDateRangeName(106); }, "Employee's Duration of Employment"},
      {"range 999", [] { return StdDateRangeName(999); }, "Use Containing Period"},
      {"range 80", [] { return StdDateRangeName(80); }, "80?"},
      {"range -1", [] { return StdDateRangeName(-1); }, "-1?"},
      {"to-do 23", [] { return ToDoOperationName(23); }, "Allocate Badge Numbers"},
      {"to-do 3", [] { return ToDoOperationName(3); }, "Allocate Badge Numbers"},
      {"to-do 30", [] { return ToDoOperationName(30); }, "?30"},
      {"status 1", [] { return ToDoOperationStatusName(1); }, ""},
      {"status 3", [] { return ToDoOperationStatusName(3); }, "With Errors"},
      {"status 4", [] { return ToDoOperationStatusName(4); }, "?4"},
      {"terminal 12", [] { return TerminalTypeName(12); }, "V400 Tickline Emulation"},
      {"terminal 1", [] { return TerminalTypeName(1); }, "256K  ZC 1300 SV, 2200, 6600 (R41B.HEX)"},
      {"terminal 38", [] { return TerminalTypeName(38); }, "?38"},
  });
}

TEST(DescriptorLookups, DatabaseColumns) {
  ExpectTexts({
      {"activity 9", [] { return ActivityTypeName(9); }, "Alloc Sheet"},
      {"activity 25", [] { return ActivityTypeName(25); }, "?25"},
      {"priority 0", [] { return PriorityName(0); }, ""},
      {"priority 1", [] { return PriorityName(1); }, "Med"},
      {"priority 3", [] { return PriorityName(3); }, "?3"},
      {"alignment 2", [] { return AlignmentName(2); }, "Right"},
      {"alignment 3", [] { return AlignmentName(3); }, "Undefined"},
      {"leave action 7", [] { return LeaveRequestActionName(7); },
       "Employee Requests Cancellation of Previously Approved Leave"},
      {"leave history 0", [] { return LeaveRequestHistoryActionName(0); }, "Leave Requested    "},
      {"leave history 8", [] { return LeaveRequestHistoryActionName(8); }, "Sup Approved Cancel"},
      {"origin 5", [] { return ActivityOriginName(5); }, "SERVICE"},
      {"review cancel 0", [] { return ReviewCancelStateName(0); }, "Active (Not Yet Cancelled)"},
      {"source 4", [] { return QERTransSourceName(4); }, "ESS"},
      {"full time 1", [] { return FullTimeStatusName(1); }, "Not Full Time"},
      {"auto apply 2", [] { return PPACAAutoApplyName(2); }, "Enabled if Calculated as Full Time"},
      {"control group 4", [] { return ACAControlGroupName(4); }, "U.S. State"},
  });
  EXPECT_TRUE(DialogStateIsClosed(6));
  EXPECT_FALSE(DialogStateIsClosed(8));
  EXPECT_TRUE(DialogStateIsEmployee(3));
  EXPECT_FALSE(DialogStateIsEmployee(4));
  EXPECT_TRUE(DialogStateIsStart(4));
  EXPECT_FALSE(DialogStateIsStart(9));
  EXPECT_EQ(DataFieldPrefAlignment(11), 2);
  EXPECT_EQ(DataFieldPrefAlignment(8), 1);
  EXPECT_EQ(DataFieldPrefAlignment(2), -1);
  EXPECT_EQ(DataFieldPrefWidth(908), 580);
  EXPECT_EQ(DataFieldPrefWidth(2), 0);
}

TEST(DescriptorLookups, ReaderThresholds) {
  EXPECT_EQ(MSeriesThresholdFromText("notemplate"), 5);
  EXPECT_EQ(MSeriesThresholdFromText("none"), 1);
  EXPECT_EQ(MSeriesThresholdFromText("NONE"), 0);
  EXPECT_EQ(MSeriesThresholdFromText(""), 0);
  EXPECT_EQ(MSeriesThresholdDeviceValue(0), -2);
  EXPECT_EQ(MSeriesThresholdDeviceValue(4), 3);
  EXPECT_EQ(MSeriesThresholdDeviceValue(6), -1);
  EXPECT_EQ(SupremaThresholdDeviceValue(1), 0);
  EXPECT_EQ(SupremaThresholdDeviceValue(5), -1);
}

TEST(DescriptorLookups, ConfigurationSettings) {
  ExpectTexts({
      {"param key 0", [] { return CommandParamKindKey(0); }, "VQ_PayPeriodID"},
      {"param key 6", [] { return CommandParamKindKey(6); }, ""},
      {"param key 5", [] { return CommandParamKindKey(5); }, "VQ_Custom"},
      {"param key 20", [] { return CommandParamKindKey(20); }, "VQ_Param20"},
      {"param name 20", [] { return CommandParamKindName(20); }, "?20"},
      {"shift portion 3", [] { return ShiftPortionRuleName(3); }, "Majority Hours"},
      {"shift portion 9", [] { return ShiftPortionRuleName(9); }, "?"},
      {"home condition 9", [] { return HomeWorkgroupConditionName(9); }, "?"},
      {"role 4", [] { return UserRoleName(4); }, "Team Leader"},
      {"role 9", [] { return UserRoleName(9); }, "Manual/Custom"},
      {"decode 1", [] { return ReaderDefaultDecodeCode(1); }, "300"},
      {"decode 2", [] { return ReaderDefaultDecodeCode(2); }, "200"},
      {"decode 3", [] { return ReaderDefaultDecodeCode(3); }, "1"},
      {"decode 4", [] { return ReaderDefaultDecodeCode(4); }, ""},
      {"barcode 9", [] { return BarcodeDecodeCode(9); }, ""},
      {"technology text 1", [] { return ReaderTechnologyDeviceText(1); }, "barcode"},
      {"command description 0", [] { return BrowserCommandDescription(0); }, "No Operation Performed"},
      {"command category 0", [] { return BrowserCommandCategory(0); }, "Null Operation"},
      {"fkey icon 0", [] { return WinAppFKeyIconName(0); }, "sun"},
      {"fkey caption 0", [] { return WinAppFKeyCaption(0); }, "Punch"},
      {"recipient abbrev 1", [] { return SupervisorEmployeeAbbrev(1); }, "Emp"},
      {"profile scope 2", [] { return ProfileScopeName(2); }, "Browser Profile"},
      {"profile scope 3", [] { return ProfileScopeName(3); }, "?3"},
      {"authority scope 78", [] { return AuthorityScopeName(78); },
       "Employees who will are at specified Full Time Status within search period"},
      {"data field 113", [] { return EmployeeDataFieldName(113); }, "Full Time Status Effective Date"},
      {"section 7", [] { return TimeCardSectionTypeName(7); }, "Unused"},
  });
  EXPECT_EQ(ReaderTechnologyDefaultDecode(1), 1);
  EXPECT_EQ(ReaderTechnologyDefaultDecode(9), -1);
  EXPECT_EQ(ReaderTypeDeviceValue(5), 6);
  EXPECT_EQ(ReaderTypeDeviceValue(99), -1);
}

}  // namespace
}  // namespace korvane
