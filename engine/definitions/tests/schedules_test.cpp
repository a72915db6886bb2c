// Time-card schedules: a default schedule, its start and end as moments, and
// the list built from an employee's schedule rows, where a regular row that
// continues the last schedule joins it with a transfer of its own.
#include "database/tables/schedules.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/definitions/schedules_intf.h"
#include "engine/definitions/shift_events_intf.h"
#include "engine/definitions/tests/test_times.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/workgroup_sets_intf.h"

namespace korvane {
namespace {

using testing::At;
using testing::kTestDay;
using testing::Make;

constexpr double kMinuteOfDay = 1.0 / 1440;

double Hour(int hour, int minute = 0) { return (hour * 60 + minute) * kMinuteOfDay; }

// A row of the employee-schedule table, made without a database.
std::shared_ptr<IQelEmpSchEntry> Row(double start, double end, std::int32_t minutes, std::int32_t type = 0,
                                     std::int32_t wg2 = 0) {
  static const auto table = std::make_shared<TQelEmpSchTable>(0);
  auto row = table->NewEntry();
  row->SetSCHDATE(kTestDay);
  row->SetSTARTTIME(start);
  row->SetENDTIME(end);
  row->SetHOURS(minutes);
  row->SetSCHTYPE(type);
  row->SetRATE(1.5f);
  row->SetBENEFIT(4);
  row->SetWG2(wg2);
  return row;
}

TEST(TimeCardSchedule, ADefaultScheduleRunsFromEightToFive) {
  testing::FixedGuids guids;
  const auto schedule = Make<IQelTimeCardSchedule>(GetQelTimeCardScheduleObj);
  EXPECT_NEAR(schedule->GetSchStart(), Hour(8), 1e-12);
  EXPECT_NEAR(schedule->GetSchEnd(), Hour(17), 1e-12);
  EXPECT_EQ(schedule->GetSchDate(), EncodeDate(1980, 1, 1));
  EXPECT_EQ(schedule->GetSchHours(), 480);
  EXPECT_EQ(schedule->GetSchBen(), 1);
  EXPECT_EQ(schedule->GetSchRate(), 1.0);
  EXPECT_EQ(schedule->GetIcon(), "sun");
  EXPECT_FALSE(schedule->GetSchPresent());
  EXPECT_EQ(schedule->GetSchGapMinutes(), 60);
  EXPECT_EQ(schedule->GetGUID(), "{01010101-0101-4101-8101-010101010101}");
}

TEST(TimeCardSchedule, StartAndEndAsMoments) {
  struct Case {
    const char* name;
    std::int32_t type;
    bool flexAssigned;
    double start, end;
    double startAt, endAt;
    std::int32_t gap;
  };
  const Case cases[] = {
      {"a night schedule ends the next day", 0, false, Hour(22), Hour(6), At(22), At(6) + 1, 0},
      {"an end equal to the start is 24 hours on", 0, false, Hour(8), Hour(8), At(8), At(8) + 1, 960},
      {"an open flex schedule covers its day", 1, false, Hour(9), Hour(15), kTestDay, At(23, 59, 59), 0},
      {"an assigned flex schedule keeps its times", 1, true, Hour(9), Hour(15), At(9), At(15), 0},
      {"a planned absence covers its day", 2, true, Hour(9), Hour(15), kTestDay, At(23, 59, 59), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto schedule = Make<IQelTimeCardSchedule>(GetQelTimeCardScheduleObj);
    schedule->SetSchType(c.type);
    schedule->SetFlexStartStopAssigned(c.flexAssigned);
    schedule->SetSchDate(kTestDay + 0.3);
    schedule->SetSchStart(c.start);
    schedule->SetSchEnd(c.end);
    EXPECT_NEAR(schedule->GetStartDateTime(), c.startAt, 1e-9);
    EXPECT_NEAR(schedule->GetEndDateTime(), c.endAt, 1e-9);
    EXPECT_EQ(schedule->GetSchGapMinutes(), c.gap);
  }
}

struct Xfer {
  double timestamp;
  std::int32_t minutes;
  bool wasFirst;
};

std::vector<Xfer> Xfers(IQelTimeCardSchedules& list) {
  std::vector<Xfer> out;
  const auto xfers = list.GetTimeCardSchXfers();
  for (std::int32_t i = 0; i < xfers->GetCount(); ++i) {
    std::shared_ptr<IQelTimeCardSchXfer> xfer;
    xfers->GetItem(i, xfer);
    out.push_back({xfer->GetTimestamp(), xfer->GetHours(), xfer->GetWasFirst()});
  }
  return out;
}

TEST(TimeCardSchedules, ARegularRowThatContinuesTheLastScheduleJoinsIt) {
  auto list = Make<IQelTimeCardSchedules>(GetQelTimeCardSchedulesObj);
  list->AddWorkSchEntry(Row(Hour(8), Hour(12), 240, 0, 3));
  list->AddWorkSchEntry(Row(Hour(12), Hour(17), 300, 0, 5));
  ASSERT_EQ(list->GetCount(), 1);
  std::shared_ptr<IQelTimeCardSchedule> schedule;
  list->GetItem(0, schedule);
  EXPECT_NEAR(schedule->GetEndDateTime(), At(17), 1e-9);
  EXPECT_EQ(schedule->GetSchHours(), 540);
  EXPECT_EQ(schedule->GetSchBen(), 4);
  EXPECT_DOUBLE_EQ(schedule->GetSchRate(), 1.5);
  EXPECT_EQ(schedule->GetWorkgroupSet()->GetWorkgroup()[1], 3);
  EXPECT_FALSE(schedule->GetSchPresent());
  const auto xfers = Xfers(*list);
  ASSERT_EQ(xfers.size(), 2u);
  EXPECT_NEAR(xfers[0].timestamp, At(8), 1e-9);
  EXPECT_EQ(xfers[0].minutes, 240);
  EXPECT_TRUE(xfers[0].wasFirst);
  EXPECT_NEAR(xfers[1].timestamp, At(12), 1e-9);
  EXPECT_EQ(xfers[1].minutes, 300);
  EXPECT_FALSE(xfers[1].wasFirst);
}

TEST(TimeCardSchedules, RowsThatDoNotContinueMakeSchedulesOfTheirOwn) {
  struct Case {
    const char* name;
    double secondStart;
    std::int32_t firstType, secondType;
    std::int32_t schedules;
  };
  const Case cases[] = {
      {"a minute later", Hour(12, 1), 0, 0, 2},
      {"seconds within the minute still join", Hour(12) + 30.0 / 86400, 0, 0, 1},
      {"flex rows never join", Hour(12), 1, 1, 2},
      {"another type", Hour(12), 0, 1, 2},
      {"planned absences are not work", Hour(12), 0, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto list = Make<IQelTimeCardSchedules>(GetQelTimeCardSchedulesObj);
    list->AddWorkSchEntry(Row(Hour(8), Hour(12), 240, c.firstType));
    list->AddWorkSchEntry(Row(c.secondStart, Hour(17), 300, c.secondType));
    EXPECT_EQ(list->GetCount(), c.schedules);
  }
  auto absences = Make<IQelTimeCardSchedules>(GetQelTimeCardSchedulesObj);
  absences->AddAbsPlanSchEntry(Row(Hour(8), Hour(12), 240, 0));
  absences->AddAbsPlanSchEntry(Row(Hour(8), Hour(12), 240, 3));
  EXPECT_EQ(absences->GetCount(), 1);
  EXPECT_EQ(absences->CountAbsPlanSchedules(), 1);
  EXPECT_EQ(absences->CountWorkSchedules(), 0);
}

TEST(TimeCardSchedules, SumsWorkMinutesByDayAndDate) {
  auto list = Make<IQelTimeCardSchedules>(GetQelTimeCardSchedulesObj);
  struct Item {
    std::int32_t dop, type, minutes;
    double date;
  };
  for (const Item& item : {Item{1, 0, 480, kTestDay + 0.9}, Item{2, 1, 240, kTestDay + 1},
                           Item{2, 2, 100, kTestDay + 1}, Item{3, 0, 60, kTestDay + 2}}) {
    std::shared_ptr<IQelTimeCardSchedule> schedule;
    list->CreateItem(nullptr, schedule);
    schedule->SetDop(item.dop);
    schedule->SetSchType(item.type);
    schedule->SetSchHours(item.minutes);
    schedule->SetSchDate(item.date);
    list->Add(schedule, schedule);
  }
  EXPECT_EQ(list->GetDopSchHours(2), 240);
  EXPECT_EQ(list->CountDopSchedules(2), 2);
  EXPECT_EQ(list->GetDopRangeSchHours(1, 2), 720);
  EXPECT_EQ(list->GetDateRangeSchHours(kTestDay + 0.99, kTestDay + 1.01), 720);
  EXPECT_EQ(list->CountDateRangeSchedules(kTestDay + 1.5, kTestDay + 2.5), 2);

  std::shared_ptr<IQelTimeCardSchedule> third, found;
  list->GetItem(2, third);
  third->SetGUID("{0A0B0C0D-0000-4000-8000-00000000000E}");
  EXPECT_EQ(list->IndexOfGUID("{0A0B0C0D-0000-4000-8000-00000000000E}"), 2);
  list->GetScheduleByGUID("{0A0B0C0D-0000-4000-8000-00000000000E}", found);
  EXPECT_EQ(found, third);
  EXPECT_EQ(list->IndexOfGUID("{0a0b0c0d-0000-4000-8000-00000000000e}"), -1);
  list->GetScheduleByGUID("{0a0b0c0d-0000-4000-8000-00000000000e}", found);
  EXPECT_EQ(found, nullptr);
}

}  // namespace
}  // namespace korvane
