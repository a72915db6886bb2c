// Process schedules: their sentences, run lists and next runs; execution
// operation sentences, the station map finder, the payroll-group lists and
// the kiosk's standard buttons.
#include <memory>
#include <tuple>
#include <vector>
#include <string>

#include "foundation/time/datetime.h"
#include "system/config/kiosk_settings_intf.h"
#include "system/config/news_closures_intf.h"
#include "system/config/payroll_groups_intf.h"
#include "system/config/processes_intf.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using testing::Make;

std::shared_ptr<IQelAutoProcessSchedule> Schedule(std::int32_t frequency, TDateTime at, std::int32_t day = 1) {
  auto s = Make<IQelAutoProcessSchedule>(GetQelAutoProcessScheduleObj);
  s->SetFrequency(frequency);
  s->SetAtTime(at);
  if (frequency == 1) s->SetDayOfWeek(day);
  if (frequency == 2) s->SetDayOfMonth(day);
  return s;
}

std::vector<TDateTime> Runs(IQelAutoProcessSchedule& s) {
  std::vector<TDateTime> runs;
  auto list = s.GetQelTaggedContents();
  for (std::int32_t i = 0; i < list->GetCount(); ++i) {
    std::shared_ptr<IQelTaggedContent> run;
    list->GetItem(i, run);
    runs.push_back(run->GetDate());
  }
  return runs;
}

TDateTime On(int month, int day, int hour, int minute) {
  return EncodeDate(2026, month, day) + EncodeTime(hour, minute, 0, 0);
}

TEST(AutoProcessSchedule, Descriptions) {
  struct Case {
    std::int32_t frequency, day;
    TDateTime at;
    const char* expected;
  };
  const Case cases[] = {
      {0, 1, EncodeTime(8, 5, 0, 0), "Every day at 8:05a"},
      {1, 2, EncodeTime(17, 30, 0, 0), "Every week on Monday at 5:30p"},
      {1, 0, EncodeTime(12, 30, 0, 0), "Every week on Saturday at 12:30p"},
      {1, 8, EncodeTime(12, 30, 0, 0), "Every week on Sunday at 12:30p"},
      {2, 22, EncodeTime(0, 15, 0, 0), "Every month on the 22nd at 12:15a"},
      {2, 11, 0, "Every month on the 11th at 12:00a"},
      {2, 13, 0, "Every month on the 13th at 12:00a"},
      {2, 21, 0, "Every month on the 21st at 12:00a"},
      {2, 3, 0, "Every month on the 3rd at 12:00a"},
      {3, 1, 0, "Auto Build"},
      {4, 1, 0, "Report Schedules"},
      {-2, 1, 0, "?-2"},
  };
  for (const Case& c : cases) EXPECT_EQ(Schedule(c.frequency, c.at, c.day)->GetDescription(), c.expected);
}

TEST(AutoProcessSchedule, RunListsCoverTheNextDay) {
  const TDateTime eight = EncodeTime(8, 0, 0, 0);
  EXPECT_EQ(Runs(*[&] { auto s = Schedule(0, eight); s->BuildRunList(On(3, 4, 7, 0)); return s; }()),
            std::vector<TDateTime>{On(3, 4, 8, 0)});
  auto daily = Schedule(0, eight);
  daily->BuildRunList(On(3, 4, 8, 0));
  EXPECT_EQ(Runs(*daily), std::vector<TDateTime>{On(3, 4, 8, 0)}) << "a run at the very moment counts";
  daily->BuildRunList(On(3, 4, 9, 0));
  EXPECT_EQ(Runs(*daily), std::vector<TDateTime>{On(3, 5, 8, 0)}) << "the list is rebuilt, not added to";

  // Across midnight, from the clock's now.
  ScopedClock clock(On(3, 4, 23, 30));
  auto nightly = Schedule(0, EncodeTime(0, 15, 0, 0));
  nightly->BuildRunList(Now());
  EXPECT_EQ(Runs(*nightly), std::vector<TDateTime>{On(3, 5, 0, 15)});

  // 4 March 2026 is a Wednesday (weekday 4).
  auto weekly = Schedule(1, eight, 4);
  EXPECT_EQ(weekly->GetNextRun(On(3, 4, 10, 0)), On(3, 11, 8, 0));
  EXPECT_TRUE(Runs(*weekly).empty());
  EXPECT_EQ(weekly->GetNextRun(On(3, 4, 7, 0)), On(3, 4, 8, 0));
}

TEST(AutoProcessSchedule, NextRuns) {
  EXPECT_EQ(Schedule(2, EncodeTime(6, 0, 0, 0), 31)->GetNextRun(On(9, 1, 12, 0)), On(10, 31, 6, 0))
      << "a month without the day is passed over";
  EXPECT_EQ(Schedule(2, EncodeTime(6, 0, 0, 0), 15)->GetNextRun(On(9, 15, 12, 0)), On(10, 15, 6, 0));
  for (std::int32_t frequency : {3, 4, 9}) {
    auto s = Schedule(frequency, EncodeTime(6, 0, 0, 0));
    EXPECT_EQ(s->GetNextRun(On(9, 1, 12, 0)), 0.0) << frequency;
    EXPECT_TRUE(Runs(*s).empty());
  }
  // Days out of range are set to the first, and stay so.
  auto s = Schedule(1, 0, 9);
  s->SetDayOfMonth(40);
  s->BuildRunList(On(9, 1, 12, 0));
  EXPECT_EQ(s->GetDayOfWeek(), 1);
  EXPECT_EQ(s->GetDayOfMonth(), 1);
}

TEST(ExecutionOperation, Descriptions) {
  auto op = Make<IQelExecutionOperation>(GetQelExecutionOperationObj);
  const std::tuple<std::int32_t, std::int32_t, const char*> cases[] = {
      {99, 0, "?99"},
      {-1, 0, "?-1"},
      {4, 30, "Clear Old Events after 30 days old."},
      {13, 2, "Freshen Workgroup Expirations for Workgroup Level 2."},
      {13, 0, "Freshen Workgroup Expirations for all Workgroup Levels"},
      {20, 0, "Determine PPACA Full Time Designations"},
  };
  for (auto [operation, identifier, expected] : cases) {
    op->SetOperation(operation);
    op->SetIntegerIdentifer(identifier);
    EXPECT_EQ(op->GetDescription(), expected);
  }
}

TEST(StationDataMaps, FindByStationID) {
  auto maps = Make<IQelStationDataMaps>(GetQelStationDataMapsObj);
  for (std::int32_t station : {7, 3, 7}) {
    std::shared_ptr<IQelStationDataMap> map;
    GetQelStationDataMapObj(map, nullptr);
    map->SetStationID(station);
    std::shared_ptr<IQelStationDataMap> added;
    maps->Add(map, added);
  }
  std::shared_ptr<IQelStationDataMap> found;
  maps->FindByStationID(7, found);
  std::shared_ptr<IQelStationDataMap> first;
  maps->GetItem(0, first);
  EXPECT_EQ(found, first);
  maps->FindByStationID(5, found);
  EXPECT_EQ(found, nullptr);
}

// The lists' refresh interval has no accessor: it rides through unchanged.
TEST(PayrollGroups, RefreshIntervalPassesThrough) {
  using testing::Dword;
  using testing::Stored;
  const auto bag = config::NewBag();
  bag->WriteDWORD("Count", 0);
  bag->WriteDWORD("RefreshInterval", 45);
  EXPECT_EQ(Dword(Stored(*Make<IQelPayrollGroups>(GetQelPayrollGroupsObj, bag)), "RefreshInterval"), 45);
  EXPECT_EQ(Dword(Stored(*Make<IQelClosureOperations>(GetQelClosureOperationsObj, bag)), "RefreshInterval"), 45);
  auto groups = Make<IQelPayrollGroups>(GetQelPayrollGroupsObj);
  std::shared_ptr<IQelPayrollGroup> group;
  groups->CreateItem(nullptr, group);
  std::shared_ptr<IQelPayrollGroup> added;
  groups->Add(group, added);
  groups->SetCount(0);
  const auto saved = Stored(*groups);
  EXPECT_EQ(Dword(saved, "RefreshInterval"), 300);
  EXPECT_EQ(Dword(saved, "Count"), 0);
  EXPECT_EQ(Dword(testing::Nested(Stored(*group), "ClosureOperations"), "Count"), 0);
}

TEST(KioskSettings, LoadDefaultButtonsGivesTheStandardThree) {
  auto kiosk = Make<IQelKioskSettings>(GetQelKioskSettingsObj);
  EXPECT_EQ(kiosk->GetKioskButtons()->GetCount(), 0);
  kiosk->SetMainPageTimeout(9);
  kiosk->SetKioskButtons(nullptr);
  for (int call = 0; call < 2; ++call) {
    kiosk->LoadDefaultButtons();
    auto buttons = kiosk->GetKioskButtons();
    ASSERT_EQ(buttons->GetCount(), 3) << "call " << call;
    const std::tuple<std::int32_t, const char*> expected[] = {{1, "Punch IN/OUT"}, {2, "Schedules"}, {10, "Hours Worked"}};
    for (std::int32_t i = 0; i < 3; ++i) {
      std::shared_ptr<IQelKioskButton> b;
      buttons->GetItem(i, b);
      EXPECT_EQ(b->GetOperation(), std::get<0>(expected[i]));
      EXPECT_EQ(b->GetCaption2(), std::get<1>(expected[i]));
      EXPECT_EQ(b->GetPointSize(), 11);
    }
  }
  EXPECT_EQ(kiosk->GetScheduleDOW(), 1);
  EXPECT_EQ(kiosk->GetMainPageTimeout(), 9) << "the time-outs keep their values";

  const auto bag = config::NewBag();
  bag->WriteString("SpaceBarAnnouncement", std::string(259, 'a'));
  bag->WriteString("CompanyNoticeAnnouncement", std::string(260, 'a'));
  auto loaded = Make<IQelKioskSettings>(GetQelKioskSettingsObj, bag);
  EXPECT_EQ(loaded->GetSpaceBarAnnouncement().size(), 259u);
  EXPECT_EQ(loaded->GetCompanyNoticeAnnouncement(), "");
}

}  // namespace
}  // namespace korvane
