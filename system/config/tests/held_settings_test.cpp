// The settings objects the system object keeps: each goes into a settings
// store under its key and value name and comes back as an equal object.
#include "settings/cdata_registry.h"
#include "settings/tests/settings_db_support.h"
#include "system/config/custom_edits_intf.h"
#include "system/config/custom_exceptions_intf.h"
#include "system/config/hours_allocation_intf.h"
#include "system/config/notification_recipients_intf.h"
#include "system/config/process_queues_intf.h"
#include "system/config/schedules_rates_intf.h"
#include "system/config/stations_intf.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using config::BagPtr;
using testing::Image;
using testing::Make;
using testing::Stored;

class HeldSettings : public ::testing::Test {
 protected:
  /// Writes the object's bag under key and name, reads it back and rebuilds
  /// it through the factory; the rebuilt object must store the same bag.
  template <typename T, typename Factory>
  void RoundTrip(const std::shared_ptr<T>& object, Factory factory, const char* key, const char* name) {
    SCOPED_TRACE(std::string(key) + " / " + name);
    const BagPtr bag = Stored(*object);
    ASSERT_TRUE(r.WriteMultiValue(r.CreateKey(HDKEY_ROOT, key), name, bag));
    auto again = CDataRegistry::Create("", database_.Connect());
    BagPtr back;
    ASSERT_TRUE(again->ReadMultiValue(again->OpenKey(HDKEY_ROOT, key), name, back));
    EXPECT_EQ(Image(Stored(*Make<T>(factory, back))), Image(bag));
  }

  testing::SettingsDatabase database_;
  std::shared_ptr<CDataRegistry> registry_ = CDataRegistry::Create("", database_.Connect());
  CDataRegistry& r = *registry_;
};

TEST_F(HeldSettings, EachHeldObjectComesBackFromTheStore) {
  auto monitors = Make<IQelStationMonitors>(GetQelStationMonitorsObj);
  std::shared_ptr<IQelStationMonitor> monitor;
  monitors->CreateItem(nullptr, monitor);
  monitor->SetStaNum(4);
  monitor->SeteMail("desk@example.org");
  monitors->Add(monitor, monitor);
  monitors->SeteMail("all@example.org");
  RoundTrip(monitors, GetQelStationMonitorsObj, "Korvane\\System\\StationMonitors", "StationMonitors");

  auto rates = Make<IQelRegionalRates>(GetQelRegionalRatesObj);
  auto rate = Make<IQelRegionalRate>(GetQelRegionalRateObj);
  rate->SetName("Coast");
  rate->SetRate(13.25f);
  rates->Add(rate, rate);
  RoundTrip(rates, GetQelRegionalRatesObj, "Korvane\\System\\RegionalRates", "RateList");

  auto sessions = Make<IQelTimedSessionDefs>(GetQelTimedSessionDefsObj);
  std::shared_ptr<IQelTimedSessionDef> session;
  sessions->CreateItem(nullptr, session);
  session->SetMinutesBias(-5);
  std::shared_ptr<IQelTaggedContent> payClass;
  session->GetPayClasses()->AddTag(3, payClass);
  sessions->Add(session, session);
  RoundTrip(sessions, GetQelTimedSessionDefsObj, "Korvane\\System\\TimedSessionDefs", "TimedSessions");

  auto queues = Make<IQelProcessQueContainers>(GetQelProcessQueContainersObj);
  std::shared_ptr<IQelProcessQueContainer> queue;
  queues->CreateItem(nullptr, queue);
  queue->SetDescr("Morning Operations");
  queues->Add(queue, queue);
  RoundTrip(queues, GetQelProcessQueContainersObj, "Korvane\\System\\ProcessQueContainers", "QueContainers");

  auto recipients = Make<IQelNotificationRecipients>(GetQelNotificationRecipientsObj);
  std::shared_ptr<IQelNotificationRecipient> recipient;
  recipients->CreateItem(nullptr, recipient);
  recipient->SetUserID(7);
  recipients->Add(recipient, recipient);
  recipients->SetUnmatchedUserID(12);
  RoundTrip(recipients, GetQelNotificationRecipientsObj, "Korvane\\System\\NotificationRecipients", "LeaveReqList");
  RoundTrip(recipients, GetQelNotificationRecipientsObj, "Korvane\\System\\NotificationRecipients", "TCTriggerList");

  auto schedules = Make<IQelAutoSchedules>(GetQelAutoSchedulesObj);
  std::shared_ptr<IQelAutoSchedule> schedule;
  schedules->AddNewAutoSchedule(schedule);
  schedule->SetWG({5, 2, 0, 0, 0, 0, 0});
  RoundTrip(schedules, GetQelAutoSchedulesObj, "Korvane\\System", "AutoSchedules");

  auto exceptions = Make<IQelCustomExceptions>(GetQelCustomExceptionsObj);
  std::shared_ptr<IQelCustomException> exception;
  exceptions->CreateItem(nullptr, exception);
  exception->SetException(1001);
  exceptions->Add(exception, exception);
  RoundTrip(exceptions, GetQelCustomExceptionsObj, "Korvane\\System", "CustomExceptions");

  auto labels = Make<IQelEmpStateLabels>(GetQelEmpStateLabelsObj);
  std::shared_ptr<IQelEmpStateLabel> label;
  labels->CreateItem(nullptr, label);
  label->SetTag(2);
  label->SetName("On Call");
  labels->Add(label, label);
  labels->SetPromptACaption("Shift");
  RoundTrip(labels, GetQelEmpStateLabelsObj, "Korvane\\System\\EmpStateEditLabels", "EmpStateEditLabels");

  // The default list the system object can write: one set, one allocation
  // of formula 3 for pay designation 1, and a breakdown to carry a workgroup.
  auto sets = Make<IQelHoursAllocationSets>(GetQelHoursAllocationSetsObj);
  auto set = Make<IQelHoursAllocationSet>(GetQelHoursAllocationSetObj);
  set->SetID(1);
  set->SetName("Default Sup Edit Allocations");
  auto allocation = Make<IQelHoursAllocation>(GetQelHoursAllocationObj);
  allocation->SetFormula(3);
  allocation->AddPayDes(1);
  std::shared_ptr<IQelHoursAllocationBreakdown> breakdown;
  allocation->CreateBreakdown(breakdown);
  breakdown->SetWorkgroup({2, 4, 0, 0, 0, 0, 0});
  breakdown->SetPercent(100);
  allocation->AddBreakdown(breakdown, breakdown);
  std::shared_ptr<IQelHoursAllocation> added;
  set->AddAllocation(allocation, added);
  std::shared_ptr<IQelHoursAllocationSet> addedSet;
  sets->Add(set, addedSet);
  RoundTrip(sets, GetQelHoursAllocationSetsObj, "Korvane\\System\\HoursAllocation", "HoursAllocationSets");

  auto edits = Make<IQelCustomEdits>(GetCustomEditsObj);
  edits->AddTemplate(3);
  edits->AddTemplate(8);
  std::shared_ptr<IQelCustomEdit> recipe;
  edits->GetItem(1, recipe);
  recipe->AddUserGroup(4);
  RoundTrip(edits, GetCustomEditsObj, "Korvane\\System", "CustomEdits");
}

}  // namespace
}  // namespace korvane
