#include "system/core/qelsys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <future>
#include <mutex>
#include <vector>

#include "database/base_list_intf.h"
#include "database/db_connection_intf.h"
#include "database/tables/complete_intf.h"
#include "database/tables/help_language_perflog_intf.h"
#include "database/tables/pay_des_badges_intf.h"
#include "database/tables/processes_events_versions_intf.h"
#include "database/tables/workgroups_intf.h"
#include "foundation/core/trace.h"
#include "platform/ado/connection.h"
#include "system/core/qel_connection_intf.h"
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

}  // namespace
}  // namespace korvane
