#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/collections/descriptor_table.h"
#include "foundation/tables/configuration_devices.h"
#include "foundation/tables/configuration_reports.h"
#include "foundation/tables/configuration_sheets.h"
#include "foundation/tables/constant_names.h"
#include "foundation/tables/database_interface.h"
#include "foundation/tables/date_ranges.h"
#include "foundation/tables/engine_parameters.h"
#include "foundation/tables/setup_todo.h"
#include "foundation/tables/system_data_fields.h"
#include "foundation/tables/time_recorders.h"
#include "foundation/tables/value_descriptors.h"

namespace korvane {
namespace {

using namespace tables;

TEST(DescriptorTable, NotFoundTextPutsTheValueWhereItsPatternSays) {
  struct Case {
    const char* pattern;
    std::int32_t value;
    const char* expected;
  };
  const Case cases[] = {{"?%d", 7, "?7"},         {"?%d", -5, "?-5"}, {"%d?", 80, "80?"},
                        {"VQ_Param%d", 20, "VQ_Param20"}, {"?", 9, "?"},     {"", 4, ""},
                        {"Manual/Custom", 9, "Manual/Custom"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(FormatNotFound(c.pattern, c.value), c.expected);
  }
}

TEST(DescriptorTable, RepeatedValuesAnswerTheFirstRowInTableOrder) {
  // Process-queue kinds: value 0 on the first two rows, no row for 1.
  EXPECT_EQ(TQelProcessQueTypeDefRec.Text(0), "Dispatch Time Card Trigger Messages");
  EXPECT_EQ(TQelProcessQueTypeDefRec.Rows()[1].text, "Dispatch Time Card Trigger HTTP Request");
  EXPECT_EQ(TQelProcessQueTypeDefRec.Text(1), "?1");
  EXPECT_EQ(SystemLabelNames.Text(7), "January");
  EXPECT_EQ(SystemLabelNames.IndexOf(7), 7);
  EXPECT_EQ(TQelZanBrwsrImportCompFieldIDRec.Text(113), "Full Time Status Effective Date");
  EXPECT_FALSE(TQelZanBrwsrImportCompFieldIDRec.Contains(114));
  EXPECT_EQ(TQelZanBrwsrImportSupEditFieldIDRec.Text(2003), "Effective Time");
}

TEST(DescriptorTable, RowsKeepPickListOrderNotValueOrder) {
  std::vector<std::int32_t> values;
  for (const auto& row : TQelEmployeeActivityLogDescrDefRec.Rows()) values.push_back(row.value);
  const std::vector<std::int32_t> expected{0, 1, 2, 3, 4, 5, 9, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  EXPECT_EQ(values, expected);
  EXPECT_EQ(StdDateRangeNames.Rows().front().text, "Custom");
  EXPECT_EQ(StdDateRangeNames.Rows()[7].text, "3 Weeks Ago");
  EXPECT_EQ(StdDateRangeNames.Rows().back().text, "PPACA Current Stability Period");
  EXPECT_EQ(HolidayNames.Rows().back().value, 24);
  EXPECT_FALSE(HolidayNames.Contains(17));
}

TEST(DescriptorTable, TextsKeepBlanksQuotesAndAccentsExactly) {
  EXPECT_EQ(GeneralInfoItemNames.Text(11), "SMTP Reply To ");
  EXPECT_EQ(TQelStationTypeDefRec.Text(7), "Punch and Security Access ");
  EXPECT_EQ(TQelHostedPurchaseItemTypeRec.Text(0), "Standard ");
  EXPECT_EQ(TQelTerminalTypeInfoDefRec.Text(25), "Z.C.  720, 1800  (512K P71.HEX)");
  EXPECT_EQ(EngRangeScheduleHours.Text(1), "\"From\" Value becomes Scheduled Hours");
  EXPECT_EQ(TQelZanEmpDialogSearchStartStateModeRec.Text(2), "All Supervisor \"New Messages\"");
  EXPECT_EQ(TEmpDialogStatesProfileDefRec.Text(2), "+\"Close and Reopen\" for Sup/Emp; +Sup OnHold");
  EXPECT_EQ(TQelZanBrwsrCustomReportOperRec.Text(3), "Change Zoom from %d%% to %d%%.");
  EXPECT_EQ(TQelWinAPPSpanishPromptTypeRec.Text(1), "Introduzca su n\xC3\xBAmero de identificaci\xC3\xB3n personal");
  EXPECT_EQ(TToDoConditionalFormulaRec.Text(1), "If Event Log Contains Entries (Event Folders Only))");
  EXPECT_EQ(EngBonusKinds.Text(0), "");
  for (const auto& row : TLeaveReqHistEventTypeDefRec.Rows()) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(row.shortText.size(), 19u);
  }
}

TEST(DescriptorTable, EngineTablesKeepTheirOddValues) {
  EXPECT_FALSE(EngDailyOvertimeKinds.Contains(1));
  EXPECT_EQ(EngDailyOvertimeKinds.Text(3), "Daily (aka 24hr Ovt): Relative to Calendar");
  EXPECT_EQ(EngQuarters.Text(48), "3rd Quarter");
  EXPECT_FALSE(EngQuarters.Contains(3));
  EXPECT_EQ(EngTransactionFlags.Rows().front().value, 256);
  EXPECT_EQ(EngTransactionFlags.Rows().back().value, 8192);
  EXPECT_EQ(EngActualOrScheduledFirst.Text(1), "Schedled");
  EXPECT_EQ(EngShiftQualifiers.Text(9), "9");
  EXPECT_EQ(TVQTCEngParamShiftStyleDescrRec.Text(24), "Equal to or Under Schedule");
  EXPECT_EQ(TimeZoneNames.Text(-10), "Hawaii Time Zone");
}

TEST(DescriptorTable, ExtraColumnsReadFromTheirOwnRow) {
  const auto* admin = TQelHostedHardAccountTypeRec.Find(5);
  ASSERT_NE(admin, nullptr);
  EXPECT_EQ(admin->text, "XUVADMIN");
  EXPECT_EQ(admin->level, 1);
  EXPECT_EQ(admin->byteFlag2, 1);
  const auto* users = TQelDailyBilliableItemTypeRec.Find(2);
  ASSERT_NE(users, nullptr);
  EXPECT_EQ(users->measurement, 3);
  EXPECT_EQ(users->count, 5);
  EXPECT_EQ(TQelSupEditDescrRec.TextOf(41, &TQelSupEditDescrRecRow::abbreviation), "A_WG");
  EXPECT_EQ(TQelSupEditDescrRec.NumberOf(9, &TQelSupEditDescrRecRow::editClass), 0);
  EXPECT_EQ(TToDoOperationDefRec.NumberOf(26, &TToDoOperationDefRecRow::isSetup), 1);
  EXPECT_EQ(TToDoOperationDefRec.NumberOf(27, &TToDoOperationDefRecRow::isSetup), 0);
  EXPECT_EQ(TVQZC44EnrollDisplayModeDefRec.Find(6)->message, "Excellent! The enrollment was sucessful. ");
}

TEST(DescriptorTable, RunDaysFollowTheirNamingRule) {
  struct Case {
    std::int32_t value;
    const char* text;
  };
  const Case cases[] = {{0, "Every Day"},
                        {7, "Every Saturday"},
                        {8, "Every 1st Day of the Month"},
                        {28, "Every 21th Day of the Month"},
                        {38, "Every 31th Day of the Month"},
                        {39, "Every 1st Day of the Pay Period"},
                        {61, "Every 23th Day of the Pay Period"},
                        {70, "1st Monday of each Month"},
                        {76, "1st Sunday of each Month"},
                        {79, "2nd Wednesday of each Month"},
                        {97, "4th Sunday of each Month"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(TToDoOperationRunDaysRec.Text(c.value), c.text);
    EXPECT_EQ(TToDoOperationRunDaysRec.IndexOf(c.value), c.value);
  }
  EXPECT_EQ(TToDoOperationRunDaysRec.Text(98), "?98");
}

TEST(DescriptorTable, HttpRecordersAgreeAcrossTheirThreeTables) {
  std::vector<std::int32_t> httpTypes;
  for (const auto& row : TQelTerminalTypeInfoDefRec.Rows()) {
    if (row.isHttp) httpTypes.push_back(row.value);
  }
  ASSERT_EQ(httpTypes, (std::vector<std::int32_t>{31, 33, 35, 36, 37}));
  ASSERT_EQ(TQelHttpTerminalTypeDefRec.Size(), httpTypes.size());
  for (std::size_t i = 0; i < httpTypes.size(); ++i) {
    SCOPED_TRACE(httpTypes[i]);
    EXPECT_EQ(TQelHttpTerminalTypeDefRec.Rows()[i].value, httpTypes[i]);
    EXPECT_EQ(TQelHttpStationTypeDefRec.Text(static_cast<std::int32_t>(i)), TQelHttpTerminalTypeDefRec.Rows()[i].text);
  }
  EXPECT_EQ(TQelHttpTerminalNoSerialTypeDefRec.Text(37), TQelHttpTerminalTypeDefRec.Text(37));
}

// The field catalogue is read by position (catalogue index) and by id; the
// group table says where each group's rows start and how many there are.
TEST(SystemDataFields, GroupsDescribeTheirCatalogueRows) {
  const auto fields = TQelZanSystemDataFieldRec.Rows();
  for (const auto& group : TQelZanSystemDataAssocFieldRec.Rows()) {
    SCOPED_TRACE(group.caption);
    int count = 0;
    const TQelZanSystemDataFieldRecRow* first = nullptr;
    for (const auto& field : fields) {
      if (field.group != group.group) continue;
      if (!first) first = &field;
      ++count;
    }
    EXPECT_EQ(count, group.fieldCount);
    if (first) {
      EXPECT_EQ(first->id, group.firstId);
    }
  }
  EXPECT_EQ(fields.front().name, "Filekey Number");
  EXPECT_EQ(fields.back().id, 1405);
  EXPECT_EQ(TQelZanSystemDataAssocFieldRec.TextOf(9, &TQelZanSystemDataAssocFieldRecRow::join),
            "(E.FILEKEY*=INET.FILEKEY)");
  EXPECT_EQ(TQelZanSystemDataAssocFieldRec.TextOf(27, &TQelZanSystemDataAssocFieldRecRow::alias), "");
  EXPECT_EQ(TQelZanSystemDataAssocFieldRec.TextOf(99, &TQelZanSystemDataAssocFieldRecRow::alias), "?99");
}

TEST(SystemDataFields, RepeatedJobEndIdsFindTheUnroundedRow) {
  const auto* end = TQelZanSystemDataFieldRec.Find(647);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->name, "Job End Timestamp");
  EXPECT_EQ(end->expression, "JA.JOBEND");
  const int index = TQelZanSystemDataFieldRec.IndexOf(647);
  const auto fields = TQelZanSystemDataFieldRec.Rows();
  EXPECT_EQ(fields[index + 2].name, "Job End Timestamp (rounded)");
  EXPECT_EQ(fields[index + 2].id, 647);
  EXPECT_EQ(fields[index + 3].expression,
            "case (JA.FLAGS & 2) WHEN 0 THEN JA.JOBENDRND ELSE null end as 'EndJob'");
}

TEST(SystemDataFields, ExpressionsFitTheirDataTypes) {
  std::set<std::int32_t> withGroupBy;
  for (const auto& field : TQelZanSystemDataFieldRec.Rows()) {
    SCOPED_TRACE(field.id);
    if (!field.groupBy.empty()) withGroupBy.insert(field.id);
    // Computed fields have no expression; every other field has one.
    const bool computed = field.dataType == 16 || (field.id >= 600 && field.id <= 604) || field.group == 35;
    EXPECT_EQ(field.expression.empty(), computed);
    // A workgroup set names its level-1 column.
    if (field.dataType == 7) {
      EXPECT_TRUE(field.expression.ends_with(".WG1"));
    }
  }
  EXPECT_EQ(withGroupBy, std::set<std::int32_t>{209});
  EXPECT_EQ(TQelZanSystemDataFieldRec.Find(209)->groupBy, "PDS.ISHOURS");
  EXPECT_EQ(TQelZanSystemDataFieldRec.Find(16)->join, "(E.SCHPATT*=SP.SCHPATTNUM)");
  EXPECT_EQ(TQelZanSystemDataFieldRec.Find(40)->dataType, 16);
  // The raise history's pay type number reads the history row, as its name does.
  EXPECT_EQ(TQelZanSystemDataFieldRec.Find(222)->expression, "ERH.PAYTYPE");
  EXPECT_EQ(TQelZanSystemDataFieldRec.Find(576)->expression, "WR.DATA2");
  // A station of a clock group or cluster is tied to its group, not to every group.
  EXPECT_EQ(TQelZanSystemDataFieldRec.Find(402)->join, TQelZanSystemDataFieldRec.Find(403)->join);
  EXPECT_EQ(TQelZanSystemDataFieldRec.Find(434)->join, TQelZanSystemDataFieldRec.Find(433)->join);
}

}  // namespace
}  // namespace korvane
