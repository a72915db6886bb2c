// Restriction classes, stations, automatic schedules, regional rates,
// notification recipients, custom exceptions, state labels and GUID-named
// records beyond their plain entries.
#include "foundation/core/exception.h"
#include "system/config/custom_exceptions_intf.h"
#include "system/config/employee_qualifiers_intf.h"
#include "system/config/item_qualifiers_intf.h"
#include "system/config/notification_recipients_intf.h"
#include "system/config/process_queues_intf.h"
#include "system/config/schedules_rates_intf.h"
#include "system/config/stations_intf.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"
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

TEST(RestrClasses, DefaultsAndLookUpByNumber) {
  const auto c = Make<IQelRestrClass>(GetQelRestrClassObj);
  EXPECT_TRUE(c->GetBSTEnabled());
  EXPECT_EQ(c->GetBSTBegin(), 240);
  EXPECT_EQ(c->GetBSTEnd(), 15);
  EXPECT_FALSE(c->GetASTEnabled() || c->GetBETEnabled() || c->GetAETEnabled());
  EXPECT_FALSE(c->GetMinOutEnabled());
  EXPECT_EQ(c->GetMinOutDur(), 30);
  EXPECT_TRUE(c->GetRestUnschEnabled());
  EXPECT_FALSE(c->GetRestFlexEnabled());
  EXPECT_EQ(c->GetClassNum(), 0);

  auto list = Make<IQelRestrClasss>(GetQelRestrClasssObj);
  for (std::int32_t number : {3, 7}) {
    std::shared_ptr<IQelRestrClass> item;
    list->CreateItem(nullptr, item);
    item->SetClassNum(number);
    list->Add(item, item);
  }
  EXPECT_EQ(list->IndexOfClassNum(7), 1);
  EXPECT_EQ(list->IndexOfClassNum(5), -1);
}

TEST(Stations, WorkgroupIsANestedBagAndOpenBagsAreAlwaysWritten) {
  auto station = Make<IQelTimeClockStationDef>(GetQelTimeClockStationDefObj);
  station->SetWG({1, 2, 0, 0, 0, 0, 0});
  const BagPtr bag = Stored(*station);
  const BagPtr wg = Nested(bag, "WG");
  ASSERT_NE(wg, nullptr);
  EXPECT_EQ(EntryCount(wg), 7u);
  EXPECT_EQ(Dword(wg, "WG0"), 1);
  EXPECT_EQ(Dword(wg, "WG1"), 2);
  EXPECT_EQ(Dword(wg, "WG6"), 0);
  EXPECT_EQ(Make<IQelTimeClockStationDef>(GetQelTimeClockStationDefObj, bag)->GetWG(),
            (TWorkgroupLevels{1, 2, 0, 0, 0, 0, 0}));
  const BagPtr userData = Nested(Stored(*Make<IQelTimeClockStationDef>(GetQelTimeClockStationDefObj, NewBag())),
                                 "UserData");
  ASSERT_NE(userData, nullptr);
  EXPECT_EQ(EntryCount(userData), 0u);

  const auto connector = Make<IQelTimeClockConnectorDef>(GetQelTimeClockConnectorDefObj);
  EXPECT_EQ(connector->GetCaption(), "<Station Name Here>");
  EXPECT_EQ(connector->GetBaud(), 9600);
  EXPECT_EQ(connector->GetIpPort(), 12);
  EXPECT_NE(connector->GetUserData(), nullptr);
}

TEST(Stations, CaptionLookUpIsExactAndMonitorsSwap) {
  auto stations = Make<IQelTimeClockStationDefs>(GetQelTimeClockStationDefsObj);
  std::shared_ptr<IQelTimeClockStationDef> station;
  stations->CreateItem(nullptr, station);
  station->SetCaption("Front Door");
  station->SetStationNum(9);
  stations->Add(station, station);
  EXPECT_EQ(stations->IndexOfCaption("Front Door"), 0);
  EXPECT_EQ(stations->IndexOfCaption("front door"), -1);
  EXPECT_EQ(stations->IndexOfStationNum(9), 0);
  EXPECT_EQ(stations->IndexOfStationNum(1), -1);

  auto monitors = Make<IQelStationMonitors>(GetQelStationMonitorsObj);
  for (std::int32_t number : {1, 2, 3}) {
    std::shared_ptr<IQelStationMonitor> m;
    monitors->CreateItem(nullptr, m);
    m->SetStaNum(number);
    monitors->Add(m, m);
  }
  monitors->SeteMail("all@example.org");
  monitors->Swap(0, 2);
  const BagPtr bag = Stored(*monitors);
  EXPECT_EQ(Dword(Nested(bag, "StationMonitor0"), "StaNum"), 3);
  EXPECT_EQ(Dword(Nested(bag, "StationMonitor2"), "StaNum"), 1);
  EXPECT_EQ(Make<IQelStationMonitors>(GetQelStationMonitorsObj, bag)->GeteMail(), "all@example.org");
}

TEST(AutoSchedules, MissingItemsBecomeDefaultsAndAddNewIsBlank) {
  const auto schedule = Make<IQelAutoSchedule>(GetQelAutoScheduleObj);
  EXPECT_EQ(schedule->GetName(), "New Automatic Schedule");
  EXPECT_EQ(schedule->GetPayClass(), 1);
  EXPECT_EQ(schedule->GetInGGRR(), 435);
  EXPECT_TRUE(schedule->GetFollowWG() && schedule->GetBuildOnRecalc());
  EXPECT_EQ(EntryCount(Nested(Stored(*schedule), "WG")), 7u);

  const BagPtr bag = NewBag();
  bag->WriteDWORD("Count", 2);
  auto list = Make<IQelAutoSchedules>(GetQelAutoSchedulesObj, bag);
  ASSERT_EQ(list->Count(), 2);
  std::shared_ptr<IQelAutoSchedule> item;
  list->GetItem(1, item);
  EXPECT_EQ(item->GetName(), "New Automatic Schedule");

  list->SetCount(0);
  list->AddNewAutoSchedule(item);
  EXPECT_EQ(list->GetCount(), 1);
  EXPECT_EQ(item->GetName(), "");
  EXPECT_EQ(item->GetPayClass(), 0);
  list->Delete(5);
  EXPECT_EQ(list->Count(), 1) << "an index past the end deletes nothing";

  const BagPtr props = NewBag();
  props->WriteString("Name", std::string(300, 'r'));
  const auto report = Make<IQelAutoSchRepProps>(GetQelAutoSchRepPropsObj, props);
  EXPECT_EQ(report->GetName().size(), 300u);
  EXPECT_EQ(report->GetSpare1(), 1);
  EXPECT_TRUE(report->GetSpareBool2());
}

TEST(RegionalRates, DefaultsNilNestedAndBlankRates) {
  const auto rate = Make<IQelRegionalRate>(GetQelRegionalRateObj);
  EXPECT_EQ(rate->GetRate(), 1.0f);
  EXPECT_EQ(rate->GetEffFrom(), 29221.0);
  EXPECT_EQ(rate->GetEffTo(), 73050.0);
  EXPECT_TRUE(rate->GetMatchWG() && rate->GetMatchEffDating());
  EXPECT_NE(rate->GetQelWorkgroupSet(), nullptr);
  EXPECT_NE(rate->GetQelPayDesQualifiers(), nullptr);
  EXPECT_NE(rate->GetEmpEligQualRules(), nullptr);

  const BagPtr asDouble = NewBag();
  asDouble->WriteDouble("Rate", 7.5);
  EXPECT_EQ(Make<IQelRegionalRate>(GetQelRegionalRateObj, asDouble)->GetRate(), 1.0f);

  rate->SetEmpEligQualRules(nullptr);
  EXPECT_EQ(TypeOf(Stored(*rate), "EmpEligQualRules"), 0);

  auto rates = Make<IQelRegionalRates>(GetQelRegionalRatesObj);
  std::shared_ptr<IQelRegionalRate> blank;
  rates->AddNewRegionalRate(blank);
  EXPECT_EQ(blank->GetRate(), 0.0f);
  EXPECT_FALSE(blank->GetMatchWG());
  EXPECT_EQ(blank->GetQelWorkgroupSet(), nullptr);
}

std::shared_ptr<IQelWorkgroupSets> Sets(const TWorkgroupLevels& workgroup) {
  auto sets = Make<IQelWorkgroupSets>(GetQelWorkgroupSetsObj);
  auto set = Make<IQelWorkgroupSet>(GetQelWorkgroupSetObj);
  set->SetWorkgroup(workgroup);
  sets->Add(set);
  return sets;
}

std::shared_ptr<IQelTaggedContents> Tags(std::int32_t tag) {
  auto contents = Make<IQelTaggedContents>(GetQelTaggedContentsObj);
  std::shared_ptr<IQelTaggedContent> item;
  contents->AddTag(tag, item);
  return contents;
}

TEST(NotificationRecipients, InclusionThenExclusion) {
  struct Case {
    const char* what;
    std::int32_t fileKey;
    TWorkgroupLevels workgroup;
    std::int32_t payClass;
    bool expected;
  };
  auto recipient = Make<IQelNotificationRecipient>(GetQelNotificationRecipientObj);
  recipient->SetWorkgroupSets(Sets({5, 0, 0, 0, 0, 0, 0}));
  recipient->SetWorkgroupSetsEx(Sets({5, 2, 0, 0, 0, 0, 0}));
  recipient->SetPayClasses(Tags(3));
  recipient->SetPayClassesEx(Tags(4));
  recipient->SetEmployees(Tags(0));
  recipient->SetEmployeesEx(Tags(11));
  const Case cases[] = {
      {"workgroup included", 0, {5, 1, 7}, 0, true},
      {"workgroup excluded again", 0, {5, 2, 7}, 0, false},
      {"no inclusion", 0, {4, 2, 7}, 0, false},
      {"pay class included", 0, {4, 2, 7}, 3, true},
      {"file key 0 never matches", 0, {4, 1, 7}, 0, false},
      {"employee excluded", 11, {5, 1, 7}, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(recipient->IsRecipientFor(c.fileKey, c.workgroup, c.payClass, 3), c.expected) << c.what;
  recipient->SetPayClassesEx(Tags(3));
  EXPECT_FALSE(recipient->IsRecipientFor(0, {4, 2, 7}, 3, 3)) << "included and excluded by the same pay class";
}

TEST(NotificationRecipients, InsertExchangeAndMoveIgnoreBadIndexes) {
  auto list = Make<IQelNotificationRecipients>(GetQelNotificationRecipientsObj);
  auto user = [&](std::int32_t id) {
    auto r = Make<IQelNotificationRecipient>(GetQelNotificationRecipientObj);
    r->SetUserID(id);
    return r;
  };
  auto ids = [&] {
    std::vector<std::int32_t> out;
    std::shared_ptr<IQelNotificationRecipient> r;
    for (std::int32_t i = 0; i < list->Count(); ++i) {
      list->GetItem(i, r);
      out.push_back(r->GetUserID());
    }
    return out;
  };
  list->Insert(0, user(1));
  list->Insert(1, user(2));  // at Count: appends
  list->Insert(3, user(9));
  list->Insert(-1, user(9));
  list->Insert(1, user(3));
  EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 3, 2}));
  list->Exchange(0, 2);
  list->Exchange(1, 1);
  list->Exchange(0, 3);
  EXPECT_EQ(ids(), (std::vector<std::int32_t>{2, 3, 1}));
  list->Move(0, 2);
  list->Move(1, 1);
  list->Move(-1, 0);
  EXPECT_EQ(ids(), (std::vector<std::int32_t>{3, 1, 2}));
}

TEST(CustomExceptions, LookUpsAnswerFromTheFirstMatch) {
  const auto fresh = Make<IQelCustomException>(GetQelCustomExceptionObj);
  EXPECT_EQ(fresh->GetName(), "New Custom Exception");
  EXPECT_EQ(fresh->GetException(), 1000);
  EXPECT_EQ(fresh->GetExceptionQualifiers()->GetCount(), 0);
  EXPECT_EQ(fresh->GetSupEditQualifiers()->GetCount(), 0);

  auto list = Make<IQelCustomExceptions>(GetQelCustomExceptionsObj);
  for (const char* name : {"First", "Second"}) {
    std::shared_ptr<IQelCustomException> e;
    list->CreateItem(nullptr, e);
    e->SetName(name);
    e->SetAbb(std::string(name).substr(0, 1));
    list->Add(e, e);
  }
  std::string text = "stale";
  list->GetNameOfException(1000, text);
  EXPECT_EQ(text, "First");
  list->GetAbbOfException(1000, text);
  EXPECT_EQ(text, "F");
  list->GetShortNameOfException(1234, text);
  EXPECT_EQ(text, "");
  list->Delete(2);
  EXPECT_EQ(list->GetCount(), 2);

  auto labels = Make<IQelEmpStateLabels>(GetQelEmpStateLabelsObj);
  EXPECT_EQ(labels->GetPromptACaption(), "Selection Set A");
  EXPECT_EQ(labels->GetPromptBCaption(), "Selection Set B");
  std::shared_ptr<IQelEmpStateLabel> label;
  labels->CreateItem(nullptr, label);
  label->SetTag(4);
  label->SetName("Training");
  labels->Add(label, label);
  text = "stale";
  labels->GetNameOfTag(5, text);
  EXPECT_EQ(text, "");
  labels->GetNameOfTag(4, text);
  EXPECT_EQ(text, "Training");
  EXPECT_EQ(labels->IndexOfTag(4), 0);
}

TEST(GuidRecords, FreshIdentifiersAndExactLookUps) {
  const auto a = Make<IQelEmpAlertRule>(GetQelEmpAlertRuleObj, NewBag());
  const auto b = Make<IQelEmpAlertRule>(GetQelEmpAlertRuleObj, NewBag());
  EXPECT_EQ(a->GetGUID().size(), 38u);
  EXPECT_NE(a->GetGUID(), b->GetGUID());
  EXPECT_EQ(a->GetDayz(), 255);
  EXPECT_EQ(a->GetKillSupEditType(), 700);
  EXPECT_EQ(a->GetPeriodSel(), 2);

  auto rules = Make<IQelEmpAlertRules>(GetQelEmpAlertRulesObj);
  std::shared_ptr<IQelEmpAlertRule> added;
  a->SetDescr("first");
  b->SetDescr("second");
  rules->Add(a, added);
  rules->Add(b, added);
  std::string lower = b->GetGUID();
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  ASSERT_NE(lower, b->GetGUID());
  EXPECT_EQ(rules->IndexOfGUID(b->GetGUID()), 1);
  EXPECT_EQ(rules->IndexOfGUID(lower), -1);
  std::string descr = "stale";
  rules->DescrOfGUID("{00000000-0000-0000-0000-000000000000}", descr);
  EXPECT_EQ(descr, "");
  rules->FindByGUID(a->GetGUID(), added);
  EXPECT_EQ(added, a);

  auto session = Make<IQelTimedSessionDef>(GetQelTimedSessionDefObj, NewBag());
  EXPECT_EQ(session->GetMinutesBias(), 10);
  ASSERT_NE(session->GetWorkgroupSets(), nullptr);
  ASSERT_NE(session->GetPayClasses(), nullptr);
  session->SetWorkgroupSets(nullptr);
  EXPECT_EQ(TypeOf(Stored(*session), "WorkgroupSets"), 0);
  EXPECT_NE(TypeOf(Stored(*session), "PayClasses"), 0);
}

}  // namespace
}  // namespace korvane
