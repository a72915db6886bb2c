// The clock tables on a database file: numbering of new stations, clusters
// and clock groups, the membership replaces, the clocks bundle's all-or-
// nothing operations, and the clock messages that reach a station.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/base_list.h"
#include "database/db_connection.h"
#include "database/tables/clock_messages.h"
#include "database/tables/clocks.h"
#include "database/tables/clocks_bundle.h"
#include "database/tables/qel_complete.h"
#include "database/tests/test_connection.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::Rows;
using testing::TempDatabase;

constexpr std::int32_t kNoLevels = 0;

// Refuses every statement that holds a chosen text.
class RefusingConnection : public TQelDBConnection {
 public:
  RefusingConnection() : TQelDBConnection(std::make_shared<testing::FakeThreadConnection>()) {}
  bool Execute(std::string_view sql) override {
    return (refused.empty() || sql.find(refused) == std::string_view::npos) && TQelDBConnection::Execute(sql);
  }
  std::string refused;
};

// Answers every query for the highest station number with a text.
class TextMaxConnection : public TQelDBConnection {
 public:
  TextMaxConnection() : TQelDBConnection(std::make_shared<testing::FakeThreadConnection>()) {}
  bool ExecuteAndGetResultSet(std::string_view sql, std::int32_t kind,
                              std::shared_ptr<IQelDBResultSet>& resultSet) override {
    if (sql.find("MAX(STATIONNUM)") != std::string_view::npos)
      return TQelDBConnection::ExecuteAndGetResultSet("SELECT 'x7' AS STATIONNUM", kind, resultSet);
    return TQelDBConnection::ExecuteAndGetResultSet(sql, kind, resultSet);
  }
};

// A membership table whose rows cannot be written.
class RefusingClusterStaTable : public TQelClusterStaTable {
 public:
  bool InsertFast(IQelDBRecord&) override { return false; }
};

std::vector<std::string> Members(IQelDBConnection& connection, const std::string& table) {
  return Rows(connection, "SELECT * FROM " + table + " ORDER BY 2, 3");
}

class ClockTables : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ = testing::Connected(database_);
    stations_ = testing::TableOn<TQelStationTable>(connection_, kNoLevels);
    clusters_ = testing::TableOn<TQelClusterTable>(connection_);
    clkGroups_ = testing::TableOn<TQelClkGroupTable>(connection_);
    clusterStations_ = testing::TableOn<TQelClusterStaTable>(connection_);
    clkGroupStations_ = testing::TableOn<TQelClkGroupStaTable>(connection_);
  }

  // Stations 5 and 6, each in clusters 1 and 2 and in clock group 3.
  void TwoStationsEverywhere() {
    std::int32_t key = 0;
    for (std::int32_t station : {5, 6}) {
      ASSERT_TRUE(stations_->AddStation(station, "S" + std::to_string(station), 2, key));
      for (std::int32_t cluster : {1, 2}) ASSERT_TRUE(clusterStations_->AddClusterStation(cluster, station, key));
      ASSERT_TRUE(clkGroupStations_->AddClkGroupStation(3, station, key));
    }
  }

  std::shared_ptr<TQelClocksTable> Bundle(const std::shared_ptr<IQelDBConnection>& connection) {
    auto clocks = std::make_shared<TQelClocksTable>(kNoLevels);
    clocks->SetConnection(connection);
    return clocks;
  }

  std::shared_ptr<RefusingConnection> Refusing(const std::string& refused) {
    auto connection = std::make_shared<RefusingConnection>();
    EXPECT_TRUE(connection->Connect(database_.ConnectionString()));
    connection->refused = refused;
    return connection;
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_;
  std::shared_ptr<TQelStationTable> stations_;
  std::shared_ptr<TQelClusterTable> clusters_;
  std::shared_ptr<TQelClkGroupTable> clkGroups_;
  std::shared_ptr<TQelClusterStaTable> clusterStations_;
  std::shared_ptr<TQelClkGroupStaTable> clkGroupStations_;
};

TEST_F(ClockTables, NewRowsTakeTheNextNumberAndTheirDefaults) {
  std::shared_ptr<IQelStationEntry> station;
  stations_->NewStation(station);
  EXPECT_EQ(station->GetStationNum(), 1);
  std::int32_t key = 0;
  for (std::int32_t n : {1, 2, 7}) ASSERT_TRUE(stations_->AddStation(n, "S", 0, key));
  EXPECT_EQ(Rows(*connection_, "SELECT STATIONNUM FROM STATIONS WHERE UNIQUEID=" + std::to_string(key)),
            std::vector<std::string>{"7"});
  ASSERT_TRUE(stations_->AddNewStation(station));
  EXPECT_EQ(station->GetStationNum(), 8);
  EXPECT_EQ(station->GetName(), "New Station");
  EXPECT_EQ(station->GetPollAddr(), 1);
  std::int32_t max = -1;
  ASSERT_TRUE(stations_->GetMaxStationNum(max));
  EXPECT_EQ(max, 8);
  EXPECT_TRUE(stations_->StationExists(7));
  EXPECT_FALSE(stations_->StationExists(3));

  std::shared_ptr<IQelClkGroupEntry> group;
  clkGroups_->NewClkGroup(group);
  EXPECT_EQ(group->GetClkGrpNum(), 1);
  EXPECT_EQ(group->GetID(), 1);
  EXPECT_EQ(group->GetName(), "New ClkGroup");

  ASSERT_TRUE(clusters_->AddCluster(4, "Line", key));
  std::shared_ptr<IQelClusterEntry> cluster;
  ASSERT_TRUE(clusters_->AddNewCluster(cluster));
  ASSERT_TRUE(clusters_->FindByClusterNum(5, cluster));
  EXPECT_EQ(cluster->GetBaud(), 38400);
  EXPECT_EQ(cluster->GetWord(), 7);
  EXPECT_EQ(cluster->GetStop(), 1);
  EXPECT_EQ(cluster->GetParity(), 2);
  EXPECT_EQ(cluster->GetPort(), 1);
  EXPECT_EQ(cluster->GetInitStr(), "AT&F");
  EXPECT_EQ(cluster->GetIPPort(), 12);
  EXPECT_EQ(cluster->GetPhone() + cluster->GetNetAddr(), "");

  auto ids = testing::TableOn<TQelStationIDTable>(connection_);
  auto id = ids->NewEntry();
  EXPECT_EQ(id->GetSerialNo(), "000000");
  EXPECT_EQ(id->GetSyncInterval(), 60);
  EXPECT_EQ(id->GetSyncOffset(), 21);
  EXPECT_EQ(id->GetLogFlags(), -5);
  EXPECT_EQ(id->GetUserCap(), 250);
}

TEST_F(ClockTables, AnUnreadableHighestNumberHandsOutNoNumber) {
  auto connection = std::make_shared<TextMaxConnection>();
  ASSERT_TRUE(connection->Connect(database_.ConnectionString()));
  auto stations = testing::TableOn<TQelStationTable>(connection, kNoLevels);
  std::int32_t max = -1;
  EXPECT_FALSE(stations->GetMaxStationNum(max));
  std::shared_ptr<IQelStationEntry> station;
  EXPECT_NE(testing::MessageOf([&] { stations->AddNewStation(station); }), "(nothing raised)");
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM STATIONS"), std::vector<std::string>{"0"});
}

TEST_F(ClockTables, NameListsAndResetStations) {
  testing::TextNumberList names;
  EXPECT_FALSE(stations_->LoadStationNames(nullptr));
  EXPECT_FALSE(stations_->LoadStationNames(&names));
  EXPECT_TRUE(names.items.empty());
  TwoStationsEverywhere();
  ASSERT_TRUE(stations_->LoadStationNames(&names));
  EXPECT_EQ(names.items, (std::vector<std::string>{"S5=5", "S6=6"}));

  ASSERT_TRUE(stations_->ResetStations());
  EXPECT_EQ(Rows(*connection_, "SELECT STATIONNUM, POLLADDR, STATIONTYPE, TERMINAL, WG1, WG2, WG3, NAME FROM STATIONS"),
            std::vector<std::string>{"1|1|1|1|1|1|1|NULL"});
}

TEST_F(ClockTables, MembershipListsRunFromEitherSide) {
  TwoStationsEverywhere();
  std::int32_t key = 0;
  ASSERT_TRUE(clkGroupStations_->AddClkGroupStation(1, 6, key));
  auto numbers = [](const std::shared_ptr<IQelBaseList>& list) {
    std::vector<std::string> pairs;
    for (std::int32_t i = 0; i < list->Count(); ++i) {
      auto item = list->GetItem(i);
      if (auto member = Supports<IQelClusterStaEntry>(item))
        pairs.push_back(std::to_string(member->GetClusterNum()) + "/" + std::to_string(member->GetStationNum()));
      if (auto member = Supports<IQelClkGroupStaEntry>(item))
        pairs.push_back(std::to_string(member->GetClkGrpNum()) + "/" + std::to_string(member->GetStationNum()));
    }
    return pairs;
  };
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(clusterStations_->GetClusterStationList(2, list));
  EXPECT_EQ(numbers(list), (std::vector<std::string>{"2/5", "2/6"}));
  ASSERT_TRUE(clusterStations_->GetStationClusterList(6, list));
  EXPECT_EQ(numbers(list), (std::vector<std::string>{"1/6", "2/6"}));
  ASSERT_TRUE(clkGroupStations_->GetStationClkGroupList(6, list));
  EXPECT_EQ(numbers(list), (std::vector<std::string>{"1/6", "3/6"}));
  ASSERT_TRUE(clkGroupStations_->GetClkGroupStationList(3, list));
  EXPECT_EQ(numbers(list), (std::vector<std::string>{"3/5", "3/6"}));

  auto ids = testing::TableOn<TQelStationIDTable>(connection_);
  auto id = ids->NewEntry();
  id->SetStationNum(6);
  id->SetSerialNo("A-17");
  ASSERT_TRUE(id->InsertFast());
  std::shared_ptr<IQelStationIDEntry> found;
  ASSERT_TRUE(ids->FindBySerialNo("A-17", found));
  EXPECT_EQ(found->GetStationNum(), 6);
  EXPECT_FALSE(ids->FindBySerialNo("000000", found));
}

TEST_F(ClockTables, ReplacingMembersIsAllOrNothing) {
  TwoStationsEverywhere();
  const auto before = Members(*connection_, "CLUSTERSTATIONS");
  auto refusing = std::make_shared<RefusingClusterStaTable>();
  refusing->SetConnection(connection_);
  TQelBaseList rows;
  for (TQelClusterStaTable* table : {clusterStations_.get(), static_cast<TQelClusterStaTable*>(refusing.get())}) {
    auto row = table->NewEntry();
    row->SetClusterNum(1);
    row->SetStationNum(9);
    rows.Add(row);
  }
  EXPECT_FALSE(clusterStations_->ReplaceClusterStations(1, rows));
  EXPECT_EQ(Members(*connection_, "CLUSTERSTATIONS"), before);

  TQelBaseList none;
  EXPECT_TRUE(clkGroupStations_->ReplaceClkGroupStations(3, none));
  EXPECT_TRUE(Members(*connection_, "CLKGROUPSTATIONS").empty());

  ASSERT_TRUE(clusterStations_->KeepStationInCluster(5, 2));
  EXPECT_EQ(Rows(*connection_, "SELECT CLUSTERNUM, STATIONNUM FROM CLUSTERSTATIONS ORDER BY 2, 1"),
            (std::vector<std::string>{"2|5", "1|6", "2|6"}));
}

TEST_F(ClockTables, RemovingAStationTakesItsMembershipsOrNothing) {
  TwoStationsEverywhere();
  const auto clusters = Members(*connection_, "CLUSTERSTATIONS");
  const auto groups = Members(*connection_, "CLKGROUPSTATIONS");
  EXPECT_FALSE(Bundle(Refusing("DELETE FROM STATIONS"))->RemoveStation(5));
  EXPECT_EQ(Members(*connection_, "CLUSTERSTATIONS"), clusters);
  EXPECT_EQ(Members(*connection_, "CLKGROUPSTATIONS"), groups);

  ASSERT_TRUE(Bundle(connection_)->RemoveStation(5));
  for (const char* sql :
       {"SELECT COUNT(*) FROM STATIONS WHERE STATIONNUM=5", "SELECT COUNT(*) FROM CLUSTERSTATIONS WHERE STATIONNUM=5",
        "SELECT COUNT(*) FROM CLKGROUPSTATIONS WHERE STATIONNUM=5"})
    EXPECT_EQ(Rows(*connection_, sql), std::vector<std::string>{"0"}) << sql;
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM CLUSTERSTATIONS"), std::vector<std::string>{"2"});

  ASSERT_TRUE(Bundle(connection_)->RemoveCluster(2));
  ASSERT_TRUE(Bundle(connection_)->RemoveClkGroup(3));
  EXPECT_EQ(Members(*connection_, "CLUSTERSTATIONS").size(), 1u);
  EXPECT_TRUE(Members(*connection_, "CLKGROUPSTATIONS").empty());
}

TEST_F(ClockTables, InitializingIsAllOrNothing) {
  TwoStationsEverywhere();
  const auto stations = Rows(*connection_, "SELECT STATIONNUM FROM STATIONS ORDER BY 1");
  EXPECT_FALSE(Bundle(Refusing("DELETE FROM CLUSTERSTATIONS"))->InitializeTables());
  EXPECT_EQ(Rows(*connection_, "SELECT STATIONNUM FROM STATIONS ORDER BY 1"), stations);
  EXPECT_EQ(Members(*connection_, "CLKGROUPSTATIONS").size(), 2u);

  ASSERT_TRUE(Bundle(connection_)->InitializeTables());
  EXPECT_EQ(Rows(*connection_, "SELECT STATIONNUM, NAME, STATIONTYPE FROM STATIONS"),
            std::vector<std::string>{"1|New Station|12"});
  EXPECT_EQ(Rows(*connection_, "SELECT CLKGRPNUM, NAME FROM CLOCKGROUPS"),
            std::vector<std::string>{"1|New Clock Group"});
  EXPECT_EQ(Rows(*connection_, "SELECT CLUSTERNUM, NAME FROM CLUSTERS"), std::vector<std::string>{"1|New Cluster"});
  EXPECT_EQ(Rows(*connection_, "SELECT CLUSTERNUM, STATIONNUM FROM CLUSTERSTATIONS"), std::vector<std::string>{"1|1"});
  EXPECT_EQ(Rows(*connection_, "SELECT CLKGRPNUM, STATIONNUM FROM CLKGROUPSTATIONS"), std::vector<std::string>{"1|1"});
}

TEST(ClocksBundle, TheComprehensiveObjectMakesANewBundleOnItsConnection) {
  auto complete = CreateQelComplete();
  auto first = complete->GetClocksTable(kNoLevels);
  auto second = complete->GetClocksTable(kNoLevels);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->GetConnection(), complete->GetConnectionObj());
  EXPECT_EQ(first->GetStationTable()->GetConnection(), complete->GetConnectionObj());
}

// ---- Clock messages ----

class ClockMessages : public ClockTables {
 protected:
  void SetUp() override {
    ClockTables::SetUp();
    messages_ = testing::TableOn<TQelClkMessagesTable>(connection_);
  }

  void Message(const std::string& text, std::int32_t station, std::int32_t group, std::int32_t type = 1) {
    auto row = messages_->NewEntry();
    row->SetMemoText(text);
    row->SetStationNum(station);
    row->SetClkGrpNum(group);
    row->SetMsgType(type);
    row->SetEffective(kFrom);
    row->SetExpires(kTo);
    ASSERT_TRUE(row->InsertFast());
  }

  std::vector<std::string> Texts(const std::shared_ptr<IQelBaseList>& list) {
    std::vector<std::string> texts;
    for (std::int32_t i = 0; i < list->Count(); ++i)
      texts.push_back(IntfCast<IQelClkMessagesEntry>(list->GetItem(i))->GetMemoText());
    return texts;
  }

  std::vector<std::string> ForStation(std::int32_t station, TDateTime at, std::int32_t type = 1) {
    std::shared_ptr<IQelBaseList> list;
    messages_->GetStationMessages(type, station, at, list);
    return Texts(list);
  }

  const TDateTime kFrom = EncodeDate(2024, 3, 1) + EncodeTime(8, 0, 0, 0);
  const TDateTime kTo = EncodeDate(2024, 3, 31) + EncodeTime(17, 30, 0, 0);
  const TDateTime kSecond = EncodeTime(0, 0, 1, 0);
  std::shared_ptr<TQelClkMessagesTable> messages_;
};

TEST_F(ClockMessages, AGroupMessageReachesOnlyTheGroupsStations) {
  std::int32_t key = 0;
  ASSERT_TRUE(clkGroupStations_->AddClkGroupStation(3, 12, key));
  ASSERT_TRUE(clkGroupStations_->AddClkGroupStation(4, 13, key));
  Message("to group 3", 0, 3);
  Message("to station 13", 13, 0);
  Message("other type", 12, 0, 2);
  const TDateTime noon = EncodeDate(2024, 3, 15) + EncodeTime(12, 0, 0, 0);
  EXPECT_EQ(ForStation(12, noon), std::vector<std::string>{"to group 3"});
  EXPECT_EQ(ForStation(13, noon), std::vector<std::string>{"to station 13"});
  EXPECT_TRUE(ForStation(14, noon).empty());
  EXPECT_EQ(ForStation(12, noon, 2), std::vector<std::string>{"other type"});

  struct Case {
    TDateTime at;
    bool found;
  };
  for (const Case& c : {Case{kFrom, true}, Case{kTo, true}, Case{kFrom - kSecond, false}, Case{kTo + kSecond, false}}) {
    SCOPED_TRACE(c.at);
    EXPECT_EQ(ForStation(12, c.at).size(), c.found ? 1u : 0u);
  }
}

TEST_F(ClockMessages, GroupMessagesAreListedAndDeletedByTypeAndGroup) {
  auto row = messages_->NewEntry();
  EXPECT_EQ(row->GetCreated(), EncodeDate(1980, 1, 1));
  EXPECT_EQ(row->GetExpires(), EncodeDate(2099, 12, 31));
  row->SetStationNum(12);
  ASSERT_TRUE(row->InsertFast());
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM CLKMESSAGES WHERE EFFECTIVE IS NULL"),
            std::vector<std::string>{"1"});
  EXPECT_TRUE(ForStation(12, EncodeDate(2024, 3, 15)).empty());
  ASSERT_TRUE(connection_->Execute("DELETE FROM CLKMESSAGES"));

  Message("a", 0, 3);
  Message("b", 0, 3, 2);
  Message("c", 0, 4);
  std::shared_ptr<IQelBaseList> list;
  messages_->GetClockGroupMessages(1, 3, list);
  EXPECT_EQ(Texts(list), std::vector<std::string>{"a"});
  messages_->GetClockGroupMessages(7, 3, list);
  EXPECT_TRUE(Texts(list).empty());
  messages_->DeleteClockGroupMessages(1, 3);
  EXPECT_EQ(Rows(*connection_, "SELECT MEMOTEXT FROM CLKMESSAGES ORDER BY 1"), (std::vector<std::string>{"b", "c"}));
}

TEST_F(ClockMessages, CarryIntoRowsByEmployeeAndPeriod) {
  auto carry = testing::TableOn<TQelCarryIntoTable>(connection_);
  auto fresh = carry->NewEntry();
  EXPECT_FALSE(fresh->GetWrkLSch());
  EXPECT_LT(Now() - fresh->GetLastTrans(), EncodeTime(0, 1, 0, 0));
  for (int day : {1, 8, 15}) {
    auto row = carry->NewEntry();
    row->SetFileKey(7);
    row->SetForPeriod(EncodeDate(2024, 4, day));
    row->SetConsWrk(day);
    ASSERT_TRUE(row->InsertFast());
  }
  std::shared_ptr<IQelCarryIntoEntry> entry;
  ASSERT_TRUE(carry->GetEntry(7, EncodeDate(2024, 4, 8), entry));
  EXPECT_EQ(entry->GetConsWrk(), 8);
  EXPECT_FALSE(carry->GetEntry(8, EncodeDate(2024, 4, 8), entry));
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(carry->GetPeriodList(7, EncodeDate(2024, 4, 8), EncodeDate(2024, 4, 15), list));
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(IntfCast<IQelCarryIntoEntry>(list->GetItem(1))->GetConsWrk(), 15);
}

}  // namespace
}  // namespace korvane
