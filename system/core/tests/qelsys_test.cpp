#include "system/core/qelsys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <future>
#include <mutex>
#include <vector>

#include "database/base_list_intf.h"
#include "database/db_connection_intf.h"
#include "database/tables/complete_intf.h"
#include "database/tables/qel_complete.h"
#include "database/tables/help_language_perflog_intf.h"
#include "database/tables/pay_des_badges_intf.h"
#include "database/tables/processes_events_versions_intf.h"
#include "database/tables/workgroups_intf.h"
#include "foundation/core/trace.h"
#include "platform/ado/connection.h"
#include "system/core/qel_connection_intf.h"
#include "system/config/custom_edits_intf.h"
#include "system/config/database_defaults_intf.h"
#include "system/config/easy_setup_intf.h"
#include "system/config/notification_recipients_intf.h"
#include "system/config/process_queues_intf.h"
#include "system/config/stations_intf.h"
#include "system/config/touch_points_intf.h"
#include "system/config/custom_exceptions_intf.h"
#include "system/config/data_pairings_intf.h"
#include "system/config/hours_allocation_intf.h"
#include "system/config/schedules_rates_intf.h"
#include "settings/multi_value.h"
#include "platform/registry/tests/temp_home.h"

namespace korvane {
namespace {

std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

// Every trace line written while the object lives.
class TraceCapture {
 public:
  TraceCapture() {
    previous_ = SetTraceSink([this](std::string_view line) {
      std::lock_guard lock(guard_);
      lines_.emplace_back(line);
    });
  }
  ~TraceCapture() { SetTraceSink(previous_); }
  std::vector<std::string> Lines() {
    std::lock_guard lock(guard_);
    return lines_;
  }
  int Count(std::string_view text) {
    int n = 0;
    for (const auto& line : Lines()) n += line.find(text) != std::string::npos;
    return n;
  }

 private:
  std::mutex guard_;
  std::vector<std::string> lines_;
  TraceSink previous_;
};

// A site with a server directory and its "Korvane" database in a fresh home.
class SystemTest : public testing::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    server_ = DefaultConnectionServer();
    std::filesystem::create_directories(server_);
    database_ = server_ + "/Korvane.db";
    ado::Connection maker;
    maker.Open("Provider=SQLite;Data Source=" + database_);
    maker.Close();
  }

  std::string FileString() const { return "Provider=SQLite;Data Source=" + database_; }

  // A connected system object with the settings store and the tables the tests use.
  std::shared_ptr<TQelSys> Connected() {
    auto system = std::make_shared<TQelSys>();
    EXPECT_EQ(system->Initialize(FileString()), 0);
    std::shared_ptr<IQelComplete> complete;
    system->GetComplete(complete);
    if (!built_) {
      EXPECT_TRUE(complete->GetConnectionObj()->RebuildHDB());
      for (auto table : std::initializer_list<std::shared_ptr<IQelDBTable>>{
               complete->GetEventTable(), complete->GetBadgeTable(), complete->GetPerfLogTable()})
        EXPECT_TRUE(table->CreateTable());
      built_ = true;
    }
    return system;
  }

  std::shared_ptr<IQelConnection2> Definition(const std::string& name) {
    std::shared_ptr<IQelConnection2> definition;
    MakeQelConnectionObj(kDefaultProductKey, name, 0, definition);
    definition->SetDefaults();
    return definition;
  }

  std::string server_;
  std::string database_;
  bool built_ = false;
};

TEST_F(SystemTest, ConnectsFromTheUsersDefaultDefinition) {
  std::shared_ptr<IQelSys> system;
  ASSERT_TRUE(GetQelSysObj(system));
  EXPECT_FALSE(system->IsConnected());
  EXPECT_FALSE(system->InitializeDefault());  // no "Default" yet
  ASSERT_TRUE(Definition("Default")->Save());
  ASSERT_TRUE(system->InitializeDefault());
  EXPECT_TRUE(system->IsConnected());
  std::string text;
  system->GetServerName(text);
  EXPECT_EQ(text, server_);
  system->GetDatabaseName(text);
  EXPECT_EQ(text, "Korvane");
  system->GetProductTitle(text);
  EXPECT_EQ(text.rfind("Korvane v", 0), 0u);
  EXPECT_TRUE(std::make_shared<TQelSys>()->Initialize(Definition("Other")) == S_OK);
}

TEST_F(SystemTest, ADefinitionConnectsOrTellsWhatDidNotAnswer) {
  TraceCapture trace;
  auto definition = Definition("Zero");
  definition->SetTimeout(0);
  definition->SetNetworkLibrary("DBMSSOCN");
  definition->SetPassword("Secret-Pw1");
  auto system = std::make_shared<TQelSys>();
  ASSERT_EQ(system->Initialize(definition), S_OK);
  EXPECT_EQ(definition->GetTimeout(), 15);
  std::shared_ptr<IQelConnection2> saved;
  ASSERT_TRUE(GetQelConnectionObj3(kDefaultProductKey, "Zero", 0, saved));
  EXPECT_EQ(saved->GetTimeout(), 15);
  std::shared_ptr<IQelConnection2> kept;
  system->GetConnectionDefinition(kept);
  EXPECT_EQ(kept, definition);

  struct Case {
    std::string server, database, message;
    int fullTries;
  } cases[] = {
      {server_, "Missing",
       "Unable to connect to database \"Missing\" on \"" + server_ + "\".  Please validate Account information.", 1},
      {home_ + "/no-server", "Korvane",
       "Unable to connect to Server \"" + home_ + "/no-server\".  Please validate Server and Authentication properties.",
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    const int before = trace.Count("TQelSys.Connect (Full)");
    auto failing = Definition("Failing");
    failing->SetServer(c.server);
    failing->SetDatabase(c.database);
    EXPECT_EQ(MessageOf([&] { std::make_shared<TQelSys>()->Initialize(failing); }), c.message);
    EXPECT_EQ(trace.Count("TQelSys.Connect (Full)") - before, c.fullTries);
  }
  EXPECT_FALSE(std::filesystem::exists(home_ + "/no-server"));
  EXPECT_EQ(trace.Count("Secret-Pw1"), 0);
}

TEST_F(SystemTest, AStringConnectionKeepsItsErrorAndReconnectsOnlyWithWhatItNeeds) {
  TraceCapture trace;
  auto system = std::make_shared<TQelSys>();
  EXPECT_EQ(system->Initialize("Provider=Nowhere;Data Source=x;Password=Secret-Pw2"), 1);
  std::string error;
  system->GetLastInitializeError(error);
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(system->IsConnected());
  EXPECT_EQ(MessageOf([&] {
              std::shared_ptr<IQelComplete> complete;
              TQelSys().GetComplete(complete);
            }),
            "Unable to reinstantiate QelComplete, no connection string");

  EXPECT_EQ(system->Initialize(FileString() + ";Password=Secret-Pw2"), 0);
  std::string text;
  system->GetServerName(text);
  EXPECT_EQ(text, database_);
  system->Disconnect();
  EXPECT_FALSE(system->GetCompleteDirect());
  EXPECT_EQ(MessageOf([&] {
              std::shared_ptr<IQelComplete> complete;
              system->GetComplete(complete);
            }),
            "Unable to validate user on reinstantiate, no user name");
  for (const auto& line : trace.Lines()) EXPECT_EQ(line.find("Secret-Pw2"), std::string::npos) << line;
  EXPECT_GT(trace.Count("TQelSys.Initialize(AsConnectionString)"), 0);
}

TEST_F(SystemTest, TheLockIsRecursiveAndOwnedByItsThread) {
  TQelSys system;
  EXPECT_TRUE(system.Lock(0));
  EXPECT_TRUE(system.Lock(0));
  const auto otherLocks = [&] { return std::async(std::launch::async, [&] { return system.Lock(0); }).get(); };
  system.Unlock();
  EXPECT_FALSE(otherLocks());
  std::async(std::launch::async, [&] { system.Unlock(); }).get();  // not the owner: only traced
  EXPECT_FALSE(otherLocks());
  system.Unlock();
  EXPECT_TRUE(otherLocks());
}

TEST_F(SystemTest, SettingsRoundTripByTypeAndKeepTheirDefaults) {
  auto system = Connected();
  struct Case {
    std::int32_t type;
    Variant value, fallback;
  } cases[] = {
      {1, Variant(std::string("text é")), Variant(std::string("none"))},
      {3, Variant(true), Variant(false)},
      {4, Variant(std::int32_t{-42}), Variant(std::int32_t{7})},
      {8, Variant(2.5), Variant(0.0)},
      {9, Variant(1.25f), Variant(0.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string name = "Value" + std::to_string(c.type);
    Variant read;
    system->GetAppReg("Korvane\\Test", c.type, name, c.fallback, read);
    EXPECT_EQ(read.AsString(), c.fallback.AsString());
    system->SetAppReg("Korvane\\Test", c.type, name, c.value);
    system->GetAppReg("Korvane\\Test", c.type, name, c.fallback, read);
    EXPECT_EQ(read.AsString(), c.value.AsString());
  }
  Variant read;
  system->GetAppReg("Korvane\\Test", 2, "Value1", Variant(std::string("unknown type")), read);
  EXPECT_EQ(read.AsString(), "unknown type");

  // The server execution is read once, 3 without a workstation value.
  EXPECT_EQ(system->GetServerExecution(), 3);
  std::string computer;
  system->GetComputerName(computer);
  system->SetAppReg("Korvane\\Workstations\\" + computer, 4, "ServerExecution", Variant(std::int32_t{7}));
  EXPECT_EQ(system->GetServerExecution(), 3);
  EXPECT_EQ(Connected()->GetServerExecution(), 7);
}

TEST(SettingsPaths, AUserNameReachesOnlyThatUsersKey) {
  EXPECT_EQ(UserKeyPath("ann", "Browser\\Cache"), "Korvane\\Users\\ann\\Browser\\Cache");
  for (const char* name : {"", "ann\\..\\bob", "\\"})
    EXPECT_NE(MessageOf([&] { UserKeyPath(name, "Browser"); }), "(nothing raised)") << name;
}

TEST(SettingsBags, AFailedBagReadSaysWhatTheStoreAnswered) {
  TraceCapture trace;
  struct Case {
    std::uint32_t code;
    std::string message;
  } cases[] = {{5, "Unexpected Error: disk gone"}, {13, "(nothing raised)"}, {22, "Unknown Error 22"}};
  for (const Case& c : cases)
    EXPECT_EQ(MessageOf([&] { RaiseBagReadFailure(c.code, [] { return std::string("disk gone"); }, "Colors"); }),
              c.message);
  EXPECT_EQ(trace.Count("GetAppRegMultiValue Value Colors Not Found"), 1);
  EXPECT_THROW(RaiseBagReadFailure(4, [] { return std::string(); }, "x"), std::bad_alloc);
}

TEST_F(SystemTest, TableAccessorsHandOutTheComprehensiveObjectsTables) {
  auto system = Connected();
  std::shared_ptr<IQelEventTable> first, second;
  system->GetQelEventTableObj(first);
  system->GetQelEventTableObj(second);
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  std::shared_ptr<IQelWGTable> level;
  system->GetQelWGTableObj(5, level);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->GetTableName(), "WORKGROUP5");
  for (int wrong : {0, 8})
    EXPECT_EQ(MessageOf([&] { system->GetQelWGTableObj(wrong, level); }), "Invalid Request for WGTable");
  std::shared_ptr<IInterface> clocks;
  TQelSys unconnected;
  for (IQelSys* state : {static_cast<IQelSys*>(system.get()), static_cast<IQelSys*>(&unconnected)})
    EXPECT_EQ(MessageOf([&] { state->GetQelClocksTableObj(clocks); }), "Do Not Call GetQelClocksTableObj");
  std::shared_ptr<IInterface> held = first;
  system->GetEmptyObj(held);
  EXPECT_FALSE(held);

  struct Case {
    std::optional<std::int32_t> stored;
    std::int32_t extra;
  } cases[] = {{std::nullopt, 0}, {5, 2}, {7, 4}, {2, 0}, {9, 0}};
  for (const Case& c : cases) {
    auto fresh = Connected();
    if (c.stored) fresh->SetAppReg("Korvane\\System", 4, "WGLevels", Variant(*c.stored));
    EXPECT_EQ(fresh->GetQelExtraWGLevels(), c.extra) << c.stored.value_or(-1);
  }
}

TEST_F(SystemTest, LongEventsAreWrittenInPiecesOf254) {
  auto system = Connected();
  std::shared_ptr<IQelEventTable> events;
  system->GetQelEventTableObj(events);
  struct Case {
    std::size_t length;
    std::vector<std::size_t> rows;
  } cases[] = {{254, {254}}, {255, {254, 1}}, {600, {254, 254, 92}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    ASSERT_TRUE(events->ClearTable());
    const std::string message(c.length, 'm');
    EXPECT_TRUE(system->AddEvent(2, 3, 4, 5, 6, message));
    std::shared_ptr<IQelBaseList> list;
    ASSERT_TRUE(events->FindEvents(3, 4, 5, 2, 0, EncodeDate(3000, 1, 1), list));
    std::vector<std::size_t> lengths;
    for (std::int32_t i = 0; i < list->Count(); ++i)
      lengths.push_back(Supports<IQelEventEntry>(list->GetItem(i))->GetMessage().size());
    std::sort(lengths.rbegin(), lengths.rend());
    EXPECT_EQ(lengths, c.rows);
  }
  // A failure is swallowed and answered false.
  EXPECT_FALSE(TQelSys().AddEvent(0, 0, 0, 0, 0, "no connection"));
}

TEST_F(SystemTest, BadgeRangesAndStatus) {
  auto system = Connected();
  std::shared_ptr<IQelBadgeTable> badges;
  system->GetQelBadgeTableObj(badges);
  std::shared_ptr<IQelEventTable> events;
  system->GetQelEventTableObj(events);
  system->AllocateBadgeRange(5, 4);
  EXPECT_EQ(badges->RecordCount(), 0);
  EXPECT_EQ(events->RecordCount(), 0);
  system->AllocateBadgeRange(1, 3);
  system->AllocateBadgeRange(3, 4);
  EXPECT_EQ(badges->RecordCount(), 4);
  EXPECT_EQ(events->RecordCount(), 3);  // two ranges and one refusal
  std::shared_ptr<IQelBadgeEntry> badge;
  ASSERT_TRUE(badges->FindByBadgeNum(4, badge));
  EXPECT_EQ(badge->GetBadgeStatus(), 1);
  EXPECT_FALSE(badge->GetActive());
  EXPECT_TRUE(system->SetBadgeStatus(9, 3));
  ASSERT_TRUE(badges->FindByBadgeNum(9, badge));
  EXPECT_EQ(badge->GetBadgeStatus(), 3);
  EXPECT_TRUE(badge->GetActive());
}

TEST_F(SystemTest, APerformanceRecordKeepsTheWholeInterval) {
  auto system = Connected();
  system->SetAppReg("Korvane\\System", 4, "BrowserPerfLogMode", Variant(std::int32_t{1}));
  system->LoadSessionSettings();
  const TDateTime start = EncodeDate(2026, 1, 2) + EncodeTime(10, 0, 0, 0);
  system->LogPerformance(7, "GET /x", start, start + 65.5 / SecsPerDay, "in", "10.0.0.1", "body");
  std::shared_ptr<IQelPerfLogTable> log;
  system->GetQelPerfLogTableObj(log);
  std::shared_ptr<IQelBaseList> rows;
  log->GetByPerfLogID(7, rows);
  ASSERT_EQ(rows->Count(), 1);
  auto row = Supports<IQelPerfLogEntry>(rows->GetItem(0));
  EXPECT_FLOAT_EQ(row->GetInterval(), 65.5f);
  EXPECT_EQ(row->GetBytes(), 4);
  EXPECT_EQ(row->GetContent(), "");  // only mode bit 2 keeps the content
}

// A system object reads each configuration object from its bag once: absent,
// the object is empty; stored by another program later, it is seen only by a
// new system object.
TEST_F(SystemTest, ConfigurationObjectsAreReadFromTheirBagsOnce) {
  using Bag = std::shared_ptr<IDataRegistryMultiValue>;
  struct Case {
    const char* key;
    const char* name;
    std::function<Bag()> oneItem;
    std::function<std::int32_t(TQelSys&, std::shared_ptr<IInterface>&)> read;
  } cases[] = {
      {"Korvane\\System", "CustomEdits",
       [] {
         std::shared_ptr<IQelCustomEdits> list;
         std::shared_ptr<IQelCustomEdit> item;
         GetCustomEditsObj(list, nullptr);
         GetCustomEditObj(item, nullptr);
         list->Add(item);
         Bag bag;
         list->AsMultiValue(bag);
         return bag;
       },
       [](TQelSys& system, std::shared_ptr<IInterface>& held) {
         std::shared_ptr<IQelCustomEdits> list;
         system.GetCustomEdits(list);
         held = list;
         return list->GetCount();
       }},
      {"Korvane\\System", "AutoSchedules",
       [] {
         std::shared_ptr<IQelAutoSchedules> list;
         std::shared_ptr<IQelAutoSchedule> item;
         GetQelAutoSchedulesObj(list, nullptr);
         list->AddNewAutoSchedule(item);
         Bag bag;
         list->AsMultiValue(bag);
         return bag;
       },
       [](TQelSys& system, std::shared_ptr<IInterface>& held) {
         std::shared_ptr<IQelAutoSchedules> list;
         system.GetAutoSchedules(list);
         held = list;
         return list->GetCount();
       }},
      {"Korvane\\System", "CustomExceptions",
       [] {
         std::shared_ptr<IQelCustomExceptions> list;
         std::shared_ptr<IQelCustomException> item, added;
         GetQelCustomExceptionsObj(list, nullptr);
         GetQelCustomExceptionObj(item, nullptr);
         list->Add(item, added);
         Bag bag;
         list->AsMultiValue(bag);
         return bag;
       },
       [](TQelSys& system, std::shared_ptr<IInterface>& held) {
         std::shared_ptr<IQelCustomExceptions> list;
         system.GetCustomExceptions(list);
         held = list;
         return list->GetCount();
       }},
      {"Korvane\\System\\MSS2Colors", "MSS2Colors",
       [] {
         std::shared_ptr<IQelNameValuePairs> list;
         std::shared_ptr<IQelNameValuePair> item;
         GetQelNameValuePairsObj(list, nullptr);
         list->AddPair(1, "Header", "#102030", item);
         Bag bag;
         list->AsMultiValue(bag);
         return bag;
       },
       [](TQelSys& system, std::shared_ptr<IInterface>& held) {
         std::shared_ptr<IQelNameValuePairs> list;
         system.GetMSS2Colors(list);
         held = list;
         return list->GetCount();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto system = Connected();
    std::shared_ptr<IInterface> first, again;
    EXPECT_EQ(c.read(*system, first), 0);
    Connected()->SetAppRegMultiValue(c.key, 13, c.name, c.oneItem());
    EXPECT_EQ(c.read(*system, again), 0);
    EXPECT_EQ(first, again);
    EXPECT_EQ(c.read(*Connected(), again), 1);
  }
}

TEST_F(SystemTest, ResettingHoursAllocationStoresTheOneDefaultSet) {
  auto system = Connected();
  std::shared_ptr<IQelHoursAllocationSets> sets;
  system->GetHoursAllocationSets(sets);
  EXPECT_EQ(sets->GetCount(), 0);
  system->ResetHoursAllocationSets();
  std::shared_ptr<IQelHoursAllocationSets> reset;
  system->GetHoursAllocationSets(reset);
  EXPECT_NE(reset, sets);  // the new sets replace the held ones

  Connected()->GetHoursAllocationSets(sets);  // as stored
  for (const auto& held : {reset, sets}) {
    ASSERT_EQ(held->GetCount(), 1);
    std::shared_ptr<IQelHoursAllocationSet> set;
    held->GetItem(0, set);
    EXPECT_EQ(set->GetID(), 1);
    EXPECT_EQ(set->GetName(), "Default Sup Edit Allocations");
    ASSERT_EQ(set->GetAllocationCount(), 1);
    std::shared_ptr<IQelHoursAllocation> allocation;
    set->GetAllocation(0, allocation);
    EXPECT_EQ(allocation->GetFormula(), 3);
    ASSERT_EQ(allocation->GetPayDesCount(), 1);
    EXPECT_EQ(allocation->GetPayDes(0), 1);
  }
}

// Each held settings object, its key and value name.
struct HeldCase {
  const char* getter;
  const char* key;
  const char* value;
  std::function<std::shared_ptr<IInterface>(TQelSys&)> get;
  void (TQelSys::*save)();
  void (TQelSys::*reset)();
};
#define HELD(Getter, Saver, Resetter, Interface, Key, Value)                                    \
  HeldCase {                                                                                     \
    #Getter, Key, Value,                                                                         \
        [](TQelSys& system) {                                                                    \
          std::shared_ptr<Interface> object;                                                     \
          system.Getter(object);                                                                 \
          return std::shared_ptr<IInterface>(object);                                            \
        },                                                                                       \
        &TQelSys::Saver, &TQelSys::Resetter                                                      \
  }
const HeldCase kHeldCases[] = {
    HELD(GetQelEasySetup, SaveQelEasySetup, ResetQelEasySetup, IQelEasySetup, "Korvane\\System\\EasySetup",
         "SetupProfile"),
    HELD(GetQelRegionalRates, SaveQelRegionalRates, ResetQelRegionalRates, IQelRegionalRates,
         "Korvane\\System\\RegionalRates", "RateList"),
    HELD(GetQelTimedSessionDefs, SaveQelTimedSessionDefs, ResetQelTimedSessionDefs, IQelTimedSessionDefs,
         "Korvane\\System\\TimedSessionDefs", "TimedSessions"),
    HELD(GetQelTouchPointDefs, SaveQelTouchPointDefs, ResetQelTouchPointDefs, IQelTouchPointDefs,
         "Korvane\\System\\TouchPointDefs", "TouchPoints"),
    HELD(GetLeaveReqNotificationRecipients, SaveLeaveReqNotificationRecipients, ResetLeaveReqNotificationRecipients,
         IQelNotificationRecipients, "Korvane\\System\\NotificationRecipients", "LeaveReqList"),
    HELD(GetTCTriggerNotificationRecipients, SaveTCTriggerNotificationRecipients,
         ResetTCTriggerNotificationRecipients, IQelNotificationRecipients, "Korvane\\System\\NotificationRecipients",
         "TCTriggerList"),
    HELD(GetQelDBPerfProps, SaveQelDBPerfProps, ResetQelDBPerfProps, IQelDBPerfProps, "Korvane\\System\\DBPerfProps",
         "DBPerfProp"),
    HELD(GetQelESSMGlobals, SaveQelESSMGlobals, ResetQelESSMGlobals, IQelESSMGlobals, "Korvane\\System\\ESSMGlobals",
         "ESSMGlobals"),
    HELD(GetQelStationMonitors, SaveQelStationMonitors, ResetQelStationMonitors, IQelStationMonitors,
         "Korvane\\System\\StationMonitors", "StationMonitors"),
    HELD(GetQelChannelPartner, SaveQelChannelPartner, ResetQelChannelPartner, IQelChannelPartner,
         "Deruriv\\System\\Setup", "SetupProfile"),
};
#undef HELD

TEST_F(SystemTest, HeldSettingsAreSavedOnlyOnceHeldAndReadAgainAfterAReset) {
  auto system = Connected();
  for (const HeldCase& c : kHeldCases) {
    SCOPED_TRACE(c.getter);
    auto stored = [&] {
      std::shared_ptr<IDataRegistryMultiValue> bag;
      system->GetAppRegMultiValue(c.key, 13, c.value, bag);
      return bag != nullptr;
    };
    ((*system).*c.save)();  // nothing held yet
    EXPECT_FALSE(stored());
    auto held = c.get(*system);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(c.get(*system), held);
    EXPECT_FALSE(stored());  // a getter alone writes nothing
    ((*system).*c.save)();
    EXPECT_TRUE(stored());
    ((*system).*c.reset)();
    EXPECT_NE(c.get(*system), held);
  }
}

TEST_F(SystemTest, ANewSiteGetsItsThreeProcessQueueContainersSaved) {
  auto system = Connected();
  std::shared_ptr<IQelProcessQueContainers> containers;
  system->GetQelProcessQueContainers(containers);
  ASSERT_EQ(containers->GetCount(), 3);
  const char* expected[] = {"Morning Operations", "Mid-Day Operations", "Evening Operations"};
  for (std::int32_t i = 0; i < 3; ++i) {
    std::shared_ptr<IQelProcessQueContainer> container;
    containers->GetItem(i, container);
    EXPECT_EQ(container->GetDescr(), expected[i]);
  }
  std::shared_ptr<IDataRegistryMultiValue> bag;
  system->GetAppRegMultiValue("Korvane\\System\\ProcessQueContainers", 13, "QueContainers", bag);
  ASSERT_NE(bag, nullptr);

  // Another program keeps one container: seen once the held list is dropped.
  std::shared_ptr<IQelProcessQueContainers> one;
  GetQelProcessQueContainersObj(one, bag);
  one->SetCount(1);
  one->AsMultiValue(bag);
  Connected()->SetAppRegMultiValue("Korvane\\System\\ProcessQueContainers", 13, "QueContainers", bag);
  system->GetQelProcessQueContainers(containers);
  EXPECT_EQ(containers->GetCount(), 3);
  system->ResetQelProcessQueContainers();
  system->GetQelProcessQueContainers(containers);
  EXPECT_EQ(containers->GetCount(), 1);
}

TEST_F(SystemTest, GeneralSettingsGatherTheSingleSystemValues) {
  struct Case {
    const char* name;
    std::optional<std::int32_t> stored;
    bool expected;
  } cases[] = {
      {"MaintainSchDesHist", std::nullopt, true}, {"MaintainRecompNextPeriod", std::nullopt, false},
      {"MaintainSchDesHist", 0, false},           {"MaintainSchDesHist", 7, true},
      {"MaintainRecompNextPeriod", -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + (c.stored ? std::to_string(*c.stored) : "unset"));
    auto system = Connected();
    if (c.stored) system->SetAppReg("Korvane\\System", 4, c.name, Variant(*c.stored));
    std::shared_ptr<IQelGeneralDBSettings> settings;
    system->GetQelGeneralDBSettings(settings);
    const bool read = std::string_view(c.name) == "MaintainSchDesHist" ? settings->GetMaintainSchDesHist()
                                                                       : settings->GetMaintainRecompNextPeriod();
    EXPECT_EQ(read, c.expected);
    // Held: a later change is not seen by this system object.
    system->SetAppReg("Korvane\\System", 4, c.name, Variant(std::int32_t{c.expected ? 0 : 1}));
    std::shared_ptr<IQelGeneralDBSettings> again;
    system->GetQelGeneralDBSettings(again);
    EXPECT_EQ(again, settings);
  }
  auto system = Connected();
  system->SetAppReg("Korvane\\System", 1, "SMTPServer", Variant(std::string("mail.example.test")));
  system->SetAppReg("Korvane\\System", 4, "ComputeAccruals", Variant(std::int32_t{2}));
  std::shared_ptr<IQelGeneralDBSettings> settings;
  system->GetQelGeneralDBSettings(settings);
  EXPECT_EQ(settings->GetSMTPServer(), "mail.example.test");
  EXPECT_EQ(settings->GetComputeAccruals(), 2);
  EXPECT_EQ(settings->GetSMTPSender(), "");
}

TEST_F(SystemTest, CopiedBrowserBagsBecomeOverridesOnlyForATargetWhoIsLoggedOn) {
  auto system = Connected();
  std::shared_ptr<IQelComplete> complete;
  system->GetComplete(complete);
  std::shared_ptr<IQelDBTable> loggedStates;
  GetDBTableByName(*complete, "STATICDATA", loggedStates);
  ASSERT_TRUE(loggedStates && loggedStates->CreateTable());

  const std::string browser = "Korvane\\Users\\%s\\Browser", cache = browser + "\\Cache";
  const auto key = [](std::string path, const std::string& user) { return path.replace(path.find("%s"), 2, user); };
  // The source has Favorites and StateCache but no Primary; each bag says where it came from.
  for (const char* name : {"Favorites", "StateCache"}) {
    std::shared_ptr<IDataRegistryMultiValue> bag;
    ASSERT_EQ(GetRegistryMultiValue(nullptr, 0, bag), 0u);
    bag->WriteString("From", std::string("source ") + name);
    system->SetAppRegMultiValue(key(name == std::string("Favorites") ? browser : cache, "source"), 13, name, bag);
  }
  const auto from = [&](const std::string& path, const char* name) {
    std::shared_ptr<IDataRegistryMultiValue> bag;
    system->GetAppRegMultiValue(path, 13, name, bag);
    std::string text = "(none)";
    if (bag) bag->ReadString("From", "", 256, text);
    return text;
  };

  struct Case {
    const char* target;
    bool asOverride;
    int logOns;
    bool overrideBefore, overrideAfter;
    const char* prefix;  // the names the bags are written under
  } cases[] = {
      {"plain", false, 1, true, true, ""},
      {"away", true, 0, true, false, ""},
      {"gone", true, 2, true, false, ""},  // logged on twice and off twice
      {"present", true, 1, false, true, "Override"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    for (int i = 0; i < c.logOns; ++i) system->LogOnCount(c.target);
    if (std::string_view(c.target) == "gone")
      for (int i = 0; i < c.logOns; ++i) system->LogOffCount(c.target);
    system->SetAppReg(key(browser, c.target), 3, "Override", Variant(c.overrideBefore));

    system->CopyBrowserPreferences("source", c.target, c.asOverride);

    const std::string prefix = c.prefix, other = prefix.empty() ? "Override" : "";
    EXPECT_EQ(from(key(browser, c.target), (prefix + "Favorites").c_str()), "source Favorites");
    EXPECT_EQ(from(key(cache, c.target), (prefix + "StateCache").c_str()), "source StateCache");
    EXPECT_EQ(from(key(cache, c.target), (prefix + "Primary").c_str()), "(none)");
    EXPECT_EQ(from(key(browser, c.target), (other + "Favorites").c_str()), "(none)");
    EXPECT_EQ(from(key(cache, c.target), (other + "StateCache").c_str()), "(none)");
    Variant flag;
    system->GetAppReg(key(browser, c.target), 3, "Override", Variant(!c.overrideAfter), flag);
    EXPECT_EQ(flag.AsBoolean(), c.overrideAfter);
  }
}

}  // namespace
}  // namespace korvane
