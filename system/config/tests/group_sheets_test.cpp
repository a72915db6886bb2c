// Sheet definitions of a group: computed defaults, shown fields, column sets,
// sheet look-ups and the history views' nested lists.
#include <initializer_list>
#include <tuple>

#include "settings/multi_value.h"
#include "system/config/commands_intf.h"
#include "system/config/data_items_intf.h"
#include "system/config/group_sheets_intf.h"
#include "system/config/pay_designation_qualifiers_intf.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/time_card_sections_intf.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/workgroup_monitors_intf.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Dword;
using testing::Make;
using testing::Nested;
using testing::Stored;

std::vector<std::int32_t> ShownFields(IQelGroupSchedule& schedule) {
  std::vector<std::int32_t> fields;
  for (std::int32_t i = 0; i < schedule.GetShowFieldCount(); ++i) fields.push_back(schedule.GetShowField(i));
  return fields;
}

TEST(GroupSchedule, DefaultsAndAlwaysWrittenGauges) {
  auto schedule = Make<IQelGroupSchedule>(GetQelGroupScheduleObj);
  EXPECT_EQ(schedule->GetName(), "");
  EXPECT_EQ(schedule->GetShowFieldCount(), 0);
  EXPECT_EQ(schedule->GetFirstDOW(), 1);
  EXPECT_EQ(schedule->GetEmpsPerGroup(), 10);
  EXPECT_EQ(schedule->GetIndvSchWeeks(), 5);
  EXPECT_EQ(schedule->GetWeeklyHoursThreshold(), 2400);
  EXPECT_EQ(schedule->GetDateMask(), "ddd mmm-d");
  EXPECT_EQ(schedule->GetUnusedColor(), 6970061);
  EXPECT_EQ(schedule->GetHyperQuery(), "My Employees");
  EXPECT_EQ(schedule->GetCoverageItemsHeight(), 60);
  EXPECT_TRUE(schedule->GetIncludeWGAssignments());
  EXPECT_TRUE(schedule->GetUseMenuItemHyperQuery());
  EXPECT_TRUE(schedule->GetIncludeCoverageProfiles());
  ASSERT_TRUE(schedule->GetWorkgroupMonitors());
  EXPECT_EQ(schedule->GetWorkgroupMonitors()->GetCount(), 0);
  ASSERT_TRUE(schedule->GetDashboardGauges());

  schedule->SetTransientText("working");
  const BagPtr bag = Stored(*schedule);
  EXPECT_TRUE(Nested(bag, "DashboardGauges"));
  std::uint8_t type = 0;
  std::uint32_t size = 0;
  EXPECT_FALSE(bag->QueryInfoValue("TransientText", &type, &size));
}

TEST(GroupSchedule, ShownFieldsSkipMissingEntriesAndRenumber) {
  BagPtr bag = NewBag();
  bag->WriteDWORD("ShowFields", 3);
  bag->WriteDWORD("ShowField0", 7);
  bag->WriteDWORD("ShowField2", 9);
  auto schedule = Make<IQelGroupSchedule>(GetQelGroupScheduleObj, bag);
  EXPECT_EQ(ShownFields(*schedule), (std::vector<std::int32_t>{7, 9}));

  const BagPtr stored = Stored(*schedule);
  EXPECT_EQ(Dword(stored, "ShowFields"), 2);
  EXPECT_EQ(Dword(stored, "ShowField0"), 7);
  EXPECT_EQ(Dword(stored, "ShowField1"), 9);
  EXPECT_EQ(Dword(stored, "ShowField2"), static_cast<std::int32_t>(0xDEADBEEF));
}

TEST(GroupSchedule, ShownFieldEditing) {
  struct Case {
    const char* what;
    std::int32_t deleteAt;
    std::vector<std::int32_t> left;
  };
  const Case cases[] = {
      {"first", 0, {2, 3}},
      {"middle", 1, {1, 3}},
      {"past the end removes the last", 3, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto schedule = Make<IQelGroupSchedule>(GetQelGroupScheduleObj);
    for (std::int32_t f : {1, 2, 3}) schedule->AddShowField(f);
    schedule->DeleteShowField(c.deleteAt);
    EXPECT_EQ(ShownFields(*schedule), c.left);
  }

  auto schedule = Make<IQelGroupSchedule>(GetQelGroupScheduleObj);
  schedule->DeleteShowField(0);  // empty: nothing to remove
  EXPECT_EQ(schedule->GetShowFieldCount(), 0);
  EXPECT_THROW(schedule->DeleteShowField(-1), ERangeError);
  EXPECT_THROW(schedule->GetShowField(0), ERangeError);
  schedule->SetShowFieldCount(2);
  EXPECT_EQ(ShownFields(*schedule), (std::vector<std::int32_t>{0, 0}));
  schedule->SetShowField(1, 5);
  schedule->SetShowFieldCount(1);
  EXPECT_EQ(ShownFields(*schedule), (std::vector<std::int32_t>{0}));
  EXPECT_THROW(schedule->SetShowField(1, 5), ERangeError);
}

std::shared_ptr<IQelGroupPISSheet> PISSheet(std::string_view name, std::int32_t perPage) {
  auto sheet = Make<IQelGroupPISSheet>(GetQelGroupPISSheetObj);
  sheet->SetName(name);
  sheet->SetEmpsPerGroup(perPage);
  return sheet;
}

TEST(GroupPISSheets, ReplaceOrAddMatchesNamesExactly) {
  auto fresh = Make<IQelGroupPISSheet>(GetQelGroupPISSheetObj);
  EXPECT_EQ(fresh->GetName(), "Personal Info Sheet");
  EXPECT_EQ(fresh->GetEmpsPerGroup(), 15);
  EXPECT_EQ(fresh->GetHeaderHeight(), 30);
  EXPECT_EQ(fresh->GetDrillTo(), 6);

  auto sheets = Make<IQelGroupPISSheets>(GetQelGroupPISSheetsObj);
  std::shared_ptr<IQelGroupPISSheet> added;
  sheets->Add(PISSheet("Alpha", 1), added);
  sheets->Add(PISSheet("Beta", 2), added);
  std::shared_ptr<IQelGroupPISSheet> second;
  sheets->GetItem(1, second);

  auto replacement = PISSheet("Beta", 40);
  sheets->ReplaceOrAddSheet(replacement);
  EXPECT_EQ(sheets->GetCount(), 2);
  std::shared_ptr<IQelGroupPISSheet> held;
  sheets->GetItem(1, held);
  EXPECT_EQ(held, second);  // the list keeps its own object
  EXPECT_EQ(held->GetEmpsPerGroup(), 40);

  sheets->ReplaceOrAddSheet(PISSheet("beta", 3));
  EXPECT_EQ(sheets->GetCount(), 3);
  EXPECT_EQ(sheets->IndexOfSheetName("beta"), 2);
  EXPECT_EQ(sheets->IndexOfSheetName("Gamma"), -1);

  try {
    sheets->ReplaceOrAddSheet(nullptr);
    ADD_FAILURE() << "a missing sheet must raise";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.Message()).rfind("ReplaceGroupPISSheet [", 0), 0u) << e.Message();
  }
}

// item, data type, render option, width, caption
using Column = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::string>;
using Columns = std::vector<Column>;

Columns ColumnsOf(IQelGroupPISSheet& sheet) {
  Columns columns;
  auto items = sheet.GetEmpPISDataItems();
  for (std::int32_t i = 0; i < items->GetCount(); ++i) {
    std::shared_ptr<IQelEmpPISDataItem> item;
    items->GetItem(i, item);
    columns.emplace_back(item->GetItemIdentifier(), item->GetDataType(), item->GetRenderOption(), item->GetWidth(),
                         item->GetCaption());
  }
  return columns;
}

Columns Concat(std::initializer_list<Columns> parts) {
  Columns all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(GroupPISSheet, ColumnSetsReplaceTheColumns) {
  const Columns basic = {{0, 1, 0, 120, "Last Name"}, {0, 2, 0, 80, "First Name"}, {0, 4, 0, 80, "ID"}};
  const Columns address = {{0, 21, 0, 140, "Address"}, {0, 22, 0, 90, ""}, {0, 24, 0, 100, "City"},
                           {0, 25, 0, 40, "St/Prov"}, {0, 26, 0, 60, "ZIP/PC"}};
  const struct {
    const char* name;
    void (IQelGroupPISSheet::*apply)();
    bool withoutList;
    Columns expected;
  } cases[] = {
      {"basic", &IQelGroupPISSheet::ApplyBasicColumns, false, basic},
      {"basic, no list held", &IQelGroupPISSheet::ApplyBasicColumns, true, basic},
      {"address", &IQelGroupPISSheet::ApplyAddressColumns, false, Concat({basic, address})},
      {"phone", &IQelGroupPISSheet::ApplyPhoneColumns, false,
       Concat({basic, {{0, 11, 0, 140, "Phone"}, {0, 12, 0, 140, "Aux Phone"}}, address})},
      {"seniority", &IQelGroupPISSheet::ApplySeniorityColumns, false,
       Concat({basic,
               {{0, 36, 0, 104, "Hired"}, {1, 0, 4, 100, "Senority Yrs"}, {0, 38, 0, 104, "Rate Adj. Date"},
                {14, 0, 4, 105, "Rate Eff. Period"}}})},
      {"status", &IQelGroupPISSheet::ApplyStatusColumns, false,
       Concat({basic,
               {{0, 36, 0, 104, "Hired"}, {1, 0, 6, 100, "Seniority"}, {0, 39, 0, 110, "Status"},
                {0, 40, 0, 104, "Effective"}, {2, 0, 1, 40, "Days"}}})},
      {"schedule pattern", &IQelGroupPISSheet::ApplySchedulePatternColumns, false,
       Concat({basic, {{0, 9, 0, 240, "Schedule Pattern"}, {0, 10, 0, 120, "Effective Date"}}})},
      {"badge", &IQelGroupPISSheet::ApplyBadgeColumns, false, Concat({basic, {{0, 5, 0, 70, "Badge"}}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sheet = Make<IQelGroupPISSheet>(GetQelGroupPISSheetObj);
    if (c.withoutList) {
      sheet->SetEmpPISDataItems(nullptr);
    } else {
      // A sheet that already shows columns: the set replaces them.
      sheet->ApplyPhoneColumns();
      sheet->GetEmpPISDataItems()->Add(Make<IQelEmpPISDataItem>(GetQelEmpPISDataItemObj));
    }
    sheet->SetHeaderHeight(30);
    (sheet.get()->*c.apply)();
    EXPECT_EQ(sheet->GetHeaderHeight(), 22);
    EXPECT_EQ(ColumnsOf(*sheet), c.expected);
  }
}

template <typename Sheet>
void ExpectOneLevel2Monitor(Sheet& sheet) {
  auto monitors = sheet.GetWorkgroupMonitors();
  ASSERT_TRUE(monitors);
  ASSERT_EQ(monitors->GetCount(), 1);
  std::shared_ptr<IQelWorkgroupMonitor> monitor;
  monitors->GetItem(0, monitor);
  EXPECT_EQ(monitor->GetWGLevel(), 2);
  EXPECT_EQ(monitor->GetName(), "Level 2");
}

TEST(SummarySheet, DefaultsAndComputedHeadingAbbreviation) {
  auto sheet = Make<IQelSummarySheet>(GetQelSummarySheetObj);
  EXPECT_EQ(sheet->GetName(), "New Summary Sheet");
  EXPECT_EQ(sheet->GetPeriodSel(), 2);
  EXPECT_EQ(sheet->GetHeaderHeight(), 48);
  EXPECT_TRUE(sheet->GetItemHeaderAbb());
  ExpectOneLevel2Monitor(*sheet);
  auto reloaded = Make<IQelSummarySheet>(GetQelSummarySheetObj, Stored(*sheet));
  ExpectOneLevel2Monitor(*reloaded);

  struct Case {
    std::int32_t viewType;
    bool abbreviated;
  };
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{3, false}, Case{4, true}, Case{7, false}}) {
    SCOPED_TRACE(c.viewType);
    BagPtr bag = NewBag();
    bag->WriteDWORD("ViewType", static_cast<std::uint32_t>(c.viewType));
    EXPECT_EQ(Make<IQelSummarySheet>(GetQelSummarySheetObj, bag)->GetItemHeaderAbb(), c.abbreviated);
    bag->WriteBoolean("ItemHeaderAbb", c.abbreviated ? 0 : 1);  // a stored choice wins
    EXPECT_EQ(Make<IQelSummarySheet>(GetQelSummarySheetObj, bag)->GetItemHeaderAbb(), !c.abbreviated);
  }
}

TEST(SummarySheet, StoredEmptyMonitorListStaysEmpty) {
  BagPtr bag = NewBag();
  BagPtr monitors = NewBag();
  monitors->WriteDWORD("Count", 0);
  bag->WriteMultiValue("WorkgroupMonitors", monitors);
  auto sheet = Make<IQelSummarySheet>(GetQelSummarySheetObj, bag);
  EXPECT_EQ(sheet->GetWorkgroupMonitors()->GetCount(), 0);
  auto again = Make<IQelSummarySheet>(GetQelSummarySheetObj, Stored(*sheet));
  EXPECT_EQ(again->GetWorkgroupMonitors()->GetCount(), 0);

  auto sheets = Make<IQelSummarySheets>(GetQelSummarySheetsObj);
  std::shared_ptr<IQelSummarySheet> added;
  sheets->Add(sheet, added);
  EXPECT_EQ(sheets->IndexOfName("New Summary Sheet"), 0);
  EXPECT_EQ(sheets->IndexOfName("new summary sheet"), -1);
}

TEST(LeaveReqView, DefaultsKeepOneLevel2MonitorAndAnEmptyDenialText) {
  auto view = Make<IQelLeaveReqView>(GetQelLeaveReqViewObj);
  EXPECT_EQ(view->GetName(), "New Process Leave Request View");
  EXPECT_EQ(view->GetReqState(), 2);
  EXPECT_EQ(view->GetActivityPeriodSel(), 20);
  EXPECT_EQ(view->GetLeaveReqDetailTemplate().size(), 202u);
  EXPECT_EQ(view->GetLeaveReqDeniedMess(), "");
  EXPECT_EQ(view->GetListOfBenefits()->GetCount(), 0);
  ExpectOneLevel2Monitor(*view);

  view->SetLeaveReqApprovedMess("");
  auto reloaded = Make<IQelLeaveReqView>(GetQelLeaveReqViewObj, Stored(*view));
  EXPECT_EQ(reloaded->GetLeaveReqApprovedMess(), "");
  ExpectOneLevel2Monitor(*reloaded);
}

TEST(WorkPresence, DefaultsWithoutAMonitor) {
  auto view = Make<IQelWorkPresence>(GetQelWorkPresenceObj);
  EXPECT_EQ(view->GetName(), "");
  EXPECT_EQ(view->GetFromTime(), 960);
  EXPECT_EQ(view->GetMaxRows(), 250);
  EXPECT_EQ(view->GetViewBlockSize(), 2);
  EXPECT_EQ(view->GetWorkgroupMonitors()->GetCount(), 0);
  EXPECT_TRUE(view->GetLocateWorkReplacementCommand());
}

TEST(ArchiveView, DroppedQualifierListComesBackEmpty) {
  auto view = Make<IQelArchiveView>(GetQelArchiveViewObj);
  EXPECT_EQ(view->GetViews(), 63);
  ASSERT_TRUE(view->GetDlyPayDesQualifiers());
  EXPECT_EQ(view->GetDlyPayDesQualifiers()->GetCount(), 0);
  view->SetDlyPayDesQualifiers(nullptr);
  const BagPtr bag = Stored(*view);
  EXPECT_FALSE(Nested(bag, "DlyPayDesQualifiers"));
  EXPECT_TRUE(Nested(bag, "UserData"));
  auto reloaded = Make<IQelArchiveView>(GetQelArchiveViewObj, bag);
  ASSERT_TRUE(reloaded->GetDlyPayDesQualifiers());
}

std::vector<std::int32_t> SectionIds(IQelEditingSheet& sheet) {
  std::vector<std::int32_t> ids;
  auto sections = sheet.GetTimeCardDataSections();
  for (std::int32_t i = 0; i < sections->GetCount(); ++i) {
    std::shared_ptr<IQelTimeCardDataSection> section;
    sections->GetItem(i, section);
    ids.push_back(section->GetSectionID());
  }
  return ids;
}

TEST(EditingSheet, DefaultsAndThePeriodSummarySection) {
  auto sheet = Make<IQelEditingSheet>(GetQelEditingSheetObj);
  EXPECT_EQ(sheet->GetName(), "");
  EXPECT_EQ(sheet->GetDescr(), "Standard Editing Sheet");
  EXPECT_EQ(sheet->GetSecondGrid(), 2);
  EXPECT_EQ(sheet->GetTransAdjOptions(), 1);
  EXPECT_EQ(sheet->GetSchDelOptions(), 1);
  EXPECT_EQ(sheet->GetViewableItems(), 0x7FFFFFFF);
  EXPECT_EQ(sheet->GetPunchTimeBias(), 1200);
  EXPECT_EQ(sheet->GetWorkgroupsBandCaption(), "");
  EXPECT_EQ(sheet->GetUnusedBandCaption(), "Date");
  EXPECT_EQ(sheet->GetBenefitPeriod(), 19);
  EXPECT_EQ(sheet->GetHyperQueryContainerName(), "My Employees");
  EXPECT_EQ(sheet->GetEmpStateEditCaption(), "Employee Preferences");
  EXPECT_EQ(SectionIds(*sheet), (std::vector<std::int32_t>{3}));

  sheet->SetPunchTimeBias(600);
  auto again = Make<IQelEditingSheet>(GetQelEditingSheetObj, Stored(*sheet));
  EXPECT_EQ(again->GetPunchTimeBias(), 600);
  EXPECT_EQ(SectionIds(*again), (std::vector<std::int32_t>{3}));

  // A stored empty list stays empty; a dropped list comes back with the default.
  sheet->GetTimeCardDataSections()->SetCount(0);
  EXPECT_TRUE(SectionIds(*Make<IQelEditingSheet>(GetQelEditingSheetObj, Stored(*sheet))).empty());
  sheet->SetTimeCardDataSections(nullptr);
  const BagPtr dropped = Stored(*sheet);
  EXPECT_FALSE(Nested(dropped, "TimeCardDataSections"));
  EXPECT_EQ(SectionIds(*Make<IQelEditingSheet>(GetQelEditingSheetObj, dropped)), (std::vector<std::int32_t>{3}));
}

TEST(TransferSheet, ReadsTheCommonEntriesOfAnEditingSheet) {
  auto editing = Make<IQelEditingSheet>(GetQelEditingSheetObj);
  editing->SetName("Nights");
  editing->SetDateMask("dd/mm");
  editing->SetHighlights(5);
  std::shared_ptr<IQelWorkgroupMonitor> monitor;
  editing->GetWorkgroupMonitors()->AddWGLevel(4, monitor);
  std::shared_ptr<IQelPayDesQualifier> qualifier;
  editing->GetShfPayDesQualifiers()->CreateItem(nullptr, qualifier);
  std::shared_ptr<IQelPayDesQualifier> added;
  editing->GetShfPayDesQualifiers()->Add(qualifier, added);

  auto transfer = Make<IQelTransferSheet>(GetQelTransferSheetObj, Stored(*editing));
  EXPECT_EQ(transfer->GetName(), "Nights");
  EXPECT_EQ(transfer->GetDateMask(), "dd/mm");
  EXPECT_EQ(transfer->GetHighlights(), 5);
  EXPECT_EQ(transfer->GetWorkgroupMonitors()->GetCount(), 1);
  EXPECT_EQ(transfer->GetQelPayDesQualifiers()->GetCount(), 0);
  EXPECT_EQ(transfer->GetInclusionOptions(), 0);
}

TEST(EditingSheets, MissingItemsAreSkippedAndRenumbered) {
  BagPtr bag = NewBag();
  bag->WriteDWORD("Count", 3);
  for (const char* key : {"EditingSheet0", "EditingSheet2"}) {
    BagPtr item = NewBag();
    item->WriteString("Name", key);
    bag->WriteMultiValue(key, item);
  }
  auto sheets = Make<IQelEditingSheets>(GetQelEditingSheetsObj, bag);
  ASSERT_EQ(sheets->GetCount(), 2);
  const BagPtr stored = Stored(*sheets);
  EXPECT_EQ(Dword(stored, "Count"), 2);
  std::string name;
  Nested(stored, "EditingSheet1")->ReadString("Name", "", 261, name);
  EXPECT_EQ(name, "EditingSheet2");
}

TEST(YTDHistViews, NamedSetAndBulkCommandLeaveTheViewAlone) {
  auto set = Make<IQelYTDHistViews>(GetQelYTDHistViewsObj);
  EXPECT_EQ(set->GetName(), "Set of YTD Hist Views");

  auto view = Make<IQelYTDHistView>(GetQelYTDHistViewObj);
  EXPECT_EQ(view->GetViews(), 63);
  const auto before = testing::Image(Stored(*view));
  std::shared_ptr<IQelApplyBulkSchCommand> command;
  view->CreateApplyBulkSchCommand(nullptr, command);
  ASSERT_TRUE(command);
  EXPECT_EQ(testing::Image(Stored(*view)), before);

  std::shared_ptr<IQelYTDHistView> added;
  set->Add(view, added);
  set->Delete(5);  // past the end: unchanged
  EXPECT_EQ(set->GetCount(), 1);
  set->SetName("Mine");
  auto reloaded = Make<IQelYTDHistViews>(GetQelYTDHistViewsObj, Stored(*set));
  EXPECT_EQ(reloaded->GetName(), "Mine");
  EXPECT_EQ(reloaded->GetCount(), 1);
}

}  // namespace
}  // namespace korvane
