#include "database/tables/clocks_bundle.h"

#include <functional>
#include <initializer_list>

#include "database/tables/clocks.h"
#include "database/tables/typed_ops.h"

namespace korvane {

namespace {

// Runs each step in order and stops at the first that answers false.
bool AllSteps(std::initializer_list<std::function<bool()>> steps) {
  for (const auto& step : steps) {
    if (!step()) return false;
  }
  return true;
}

}  // namespace

IQelClocksTable::~IQelClocksTable() = default;

TQelClocksTable::TQelClocksTable(std::int32_t extraWGLevels)
    : stations_(std::make_shared<TQelStationTable>(extraWGLevels)),
      clkGroups_(std::make_shared<TQelClkGroupTable>()),
      clusters_(std::make_shared<TQelClusterTable>()),
      clkGroupStations_(std::make_shared<TQelClkGroupStaTable>()),
      clusterStations_(std::make_shared<TQelClusterStaTable>()) {}

TQelClocksTable::~TQelClocksTable() = default;

std::shared_ptr<IQelDBConnection> TQelClocksTable::GetConnection() { return connection_.lock(); }

void TQelClocksTable::SetConnection(const std::shared_ptr<IQelDBConnection>& connection) {
  connection_ = connection;
  stations_->SetConnection(connection);
  clkGroups_->SetConnection(connection);
  clusters_->SetConnection(connection);
  clkGroupStations_->SetConnection(connection);
  clusterStations_->SetConnection(connection);
}

std::shared_ptr<IQelStationTable> TQelClocksTable::GetStationTable() { return stations_; }
std::shared_ptr<IQelClkGroupTable> TQelClocksTable::GetClkGroupTable() { return clkGroups_; }
std::shared_ptr<IQelClusterTable> TQelClocksTable::GetClusterTable() { return clusters_; }

bool TQelClocksTable::DropTables() {
  return AllSteps({[&] { return stations_->DropTable(); }, [&] { return clkGroups_->DropTable(); },
                   [&] { return clusters_->DropTable(); }, [&] { return clkGroupStations_->DropTable(); },
                   [&] { return clusterStations_->DropTable(); }});
}

bool TQelClocksTable::CreateTables() {
  return AllSteps({[&] { return stations_->CreateTable(); }, [&] { return clkGroups_->CreateTable(); },
                   [&] { return clusters_->CreateTable(); }, [&] { return clkGroupStations_->CreateTable(); },
                   [&] { return clusterStations_->CreateTable(); }});
}

// The emptying belongs to the same transaction as the first rows, so a
// failed step leaves the clocks as they were.
bool TQelClocksTable::InitializeTables() {
  std::int32_t key = 0;
  return typed::InTransaction(*stations_, [&] {
    return AllSteps({[&] { return stations_->EmptyTable(); }, [&] { return clkGroups_->EmptyTable(); },
                     [&] { return clusters_->EmptyTable(); }, [&] { return clkGroupStations_->EmptyTable(); },
                     [&] { return clusterStations_->EmptyTable(); },
                     [&] { return stations_->AddStation(1, "New Station", 12, key); },
                     [&] { return clusters_->AddCluster(1, "New Cluster", key); },
                     [&] { return clkGroups_->AddClkGroup(1, "New Clock Group", key); },
                     [&] { return clusterStations_->AddClusterStation(1, 1, key); },
                     [&] { return clkGroupStations_->AddClkGroupStation(1, 1, key); }});
  });
}

bool TQelClocksTable::RemoveCluster(std::int32_t clusterNum) {
  return typed::InTransaction(*clusters_, [&] {
    return AllSteps({[&] { return clusterStations_->DeleteClusterStations(clusterNum); },
                     [&] { return clusters_->DeleteCluster(clusterNum); }});
  });
}

bool TQelClocksTable::RemoveClkGroup(std::int32_t clkGrpNum) {
  return typed::InTransaction(*clkGroups_, [&] {
    return AllSteps({[&] { return clkGroupStations_->DeleteClkGroupStations(clkGrpNum); },
                     [&] { return clkGroups_->DeleteClkGroup(clkGrpNum); }});
  });
}

bool TQelClocksTable::RemoveStation(std::int32_t stationNum) {
  return typed::InTransaction(*clusters_, [&] {
    return AllSteps({[&] { return clusterStations_->DeleteStationFromClusters(stationNum); },
                     [&] { return clkGroupStations_->DeleteStationFromClkGroups(stationNum); },
                     [&] { return stations_->DeleteStation(stationNum); }});
  });
}

}  // namespace korvane
