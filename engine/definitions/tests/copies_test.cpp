// Copies of time-card records equal their sources, share no nested object
// with them, and a trigger's unreadable user data becomes an empty bag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "engine/definitions/copies.h"
#include "engine/definitions/day_records_intf.h"
#include "engine/definitions/schedules_intf.h"
#include "engine/definitions/shift_events_intf.h"
#include "engine/definitions/sup_edits_intf.h"
#include "foundation/core/trace.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/tests/refusing_bag.h"
#include "system/config/workgroup_sets_intf.h"

namespace korvane {
namespace {

using testing::Image;
using testing::Stored;

// A source whose every property differs from its default: its own bag with
// each scalar set to a distinct value.
template <typename T, typename Factory>
std::shared_ptr<T> Filled(Factory factory, const std::function<void(T&)>& fill) {
  std::shared_ptr<T> object;
  factory(object, nullptr);
  fill(*object);
  return object;
}

TEST(Copies, EqualTheirSources) {
  const auto note = Filled<IQelTimeCardNote>(&GetQelTimeCardNoteObj, [](IQelTimeCardNote& n) {
    n.SetRefDate(46000);
    n.SetMemoType(2);
    n.SetMemoText("a long memo text");
    n.SetCategory(7);
  });
  EXPECT_EQ(Image(Stored(*note)), Image(Stored(*definitions::CloneTimeCardNote(*note))));

  const auto cond = Filled<IQelTimeCardNotifCond>(&GetQelTimeCardNotifCondObj, [](IQelTimeCardNotifCond& c) {
    c.SetEventDate(46000);
    c.SetProjTime(46000.5);
    c.SetCondition(3);
    c.SetSource(4);
    c.SetAddressed(1);
    c.SetAddressedBy("ann");
    c.SetAddressedOn(46001);
    c.SetComments("seen");
    c.SetCancelBy("bob");
    c.SetCancel(1);
    c.SetCancelOn(46002);
  });
  EXPECT_EQ(Image(Stored(*cond)), Image(Stored(*definitions::CloneTimeCardNotifCond(*cond))));

  const auto edit = Filled<IQelTimeCardSupEdit>(&GetQelTimeCardSupEditObj, [](IQelTimeCardSupEdit& e) {
    e.SetUniqueID(11);
    e.SetFileKey(12);
    e.SetEffDate(46000);
    e.SetEffTime(0.25);
    e.SetEditTimeStamp(46000.3);
    e.SetHours(90);
    e.SetRate(12.5);
    e.SetEditDollars(3.5);
    e.SetEditType(2);
    e.SetClkSup(1);
    e.SetSiteID(4);
    e.SetPrevPayDesID(1);
    e.SetPayDesID(3);
    e.GetEditWG()->SetWorkgroup(TWorkgroupLevels{1, 2, 3, 0, 0, 0, 0});
    e.GetPrevWG()->SetWorkgroup(TWorkgroupLevels{4, 0, 0, 0, 0, 0, 5});
    e.SetAccountCode("ac");
    e.SetReasonCodeID(6);
    e.SetCancel(true);
    e.SetCancelTimeStamp(46001);
    e.SetCancelBy("sup");
    e.SetPrevEffDate(45999);
    e.SetPrevEffTime(0.5);
    e.SetShiftGUID("{S}");
    e.SetDop(3);
    e.SetDescr("moved");
  });
  const auto editCopy = definitions::CloneTimeCardSupEdit(*edit);
  EXPECT_EQ(Image(Stored(*edit)), Image(Stored(*editCopy)));
  EXPECT_NE(editCopy->GetEditWG(), edit->GetEditWG());
  EXPECT_NE(editCopy->GetPrevWG(), edit->GetPrevWG());

  auto userData = config::NewBag();
  userData->WriteDWORD("Threshold", 42);
  const auto trigger = Filled<IQelTimeCardDailyTrigger>(&GetQelTimeCardDailyTriggerObj, [&](IQelTimeCardDailyTrigger& t) {
    t.SetEventDate(46000);
    t.SetOccurred(46000.7);
    t.SetTriggerType(2);
    t.SetResultCode(3);
    t.SetFrequency(4);
    t.SetDetails("d");
    t.SetDescr("e");
    t.SetGUID("{T}");
    t.SetPresent(1);
    t.SetUserData(userData);
  });
  const auto triggerCopy = definitions::CloneTimeCardDailyTrigger(*trigger);
  EXPECT_EQ(Image(Stored(*trigger)), Image(Stored(*triggerCopy)));
  EXPECT_NE(triggerCopy->GetUserData(), userData);

  const auto schedule = Filled<IQelTimeCardSchedule>(&GetQelTimeCardScheduleObj, [](IQelTimeCardSchedule& s) {
    s.SetSchStart(0.3);
    s.SetSchEnd(0.7);
    s.SetSchDate(46000);
    s.SetRefDate(45990);
    s.SetDop(2);
    s.SetDopIn(2);
    s.SetDopOut(3);
    s.SetSchType(1);
    s.SetSchHours(420);
    s.SetSchBen(2);
    s.SetPattern(5);
    s.SetSchStyle(6);
    s.SetSchRate(2.5);
    s.GetWorkgroupSet()->SetWorkgroup(TWorkgroupLevels{7, 0, 0, 0, 0, 0, 1});
    s.SetWorked(true);
    s.SetSchPresent(true);
    s.SetShfAssigned(true);
    s.SetFlexStartStopAssigned(true);
    s.SetShiftGUID("{SH}");
    s.SetIcon("moon");
  });
  const auto scheduleCopy = definitions::CloneTimeCardSchedule(*schedule);
  EXPECT_EQ(Image(Stored(*schedule)), Image(Stored(*scheduleCopy)));
  EXPECT_NE(scheduleCopy->GetWorkgroupSet(), schedule->GetWorkgroupSet());
}

// User data whose saved image is no bag.
class GarbledBag final : public testing::RefusingBag {
 public:
  RegBool SaveCompressed(void* buffer, std::uint32_t bufferSize, std::uint32_t* size) override {
    static const char kImage[] = "not a bag at all";
    *size = sizeof kImage;
    if (buffer && bufferSize >= sizeof kImage) std::memcpy(buffer, kImage, sizeof kImage);
    return kRegTrue;
  }
};

TEST(Copies, TriggerWithUnreadableUserDataGetsAnEmptyBag) {
  std::shared_ptr<IQelTimeCardDailyTrigger> trigger;
  GetQelTimeCardDailyTriggerObj(trigger, nullptr);
  trigger->SetUserData(std::make_shared<GarbledBag>());
  TraceCapture trace;
  const auto copy = definitions::CloneTimeCardDailyTrigger(*trigger);
  ASSERT_NE(copy->GetUserData(), nullptr);
  EXPECT_EQ(testing::EntryCount(copy->GetUserData()), 0u);
  const auto lines = trace.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.find("GetRegistryMultiValue Error (0000") != std::string::npos &&
                                   line.ends_with(").");
                          }),
            1);
}

}  // namespace
}  // namespace korvane
