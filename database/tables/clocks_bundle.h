#pragma once
// The clocks bundle: one object each of the station, clock-group, cluster and
// the two membership tables on one connection, and the operations that
// change several of them together, each in one transaction.
#include <cstdint>
#include <memory>

#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"

namespace korvane {

class IQelDBConnection;
class IQelStationTable;
class IQelClkGroupTable;
class IQelClusterTable;
class IQelClkGroupStaTable;
class IQelClusterStaTable;

class KORVANE_API IQelClocksTable : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{5B0E4C2A-7D1F-4E38-9A6C-2F81D3B7E940}");
  ~IQelClocksTable() override;

  virtual std::shared_ptr<IQelDBConnection> GetConnection() = 0;
  /// Keeps the connection and gives it to the station, clock-group, cluster,
  /// clock-group-station and cluster-station tables, in this order.
  virtual void SetConnection(const std::shared_ptr<IQelDBConnection>& connection) = 0;
  virtual std::shared_ptr<IQelStationTable> GetStationTable() = 0;
  virtual std::shared_ptr<IQelClkGroupTable> GetClkGroupTable() = 0;
  virtual std::shared_ptr<IQelClusterTable> GetClusterTable() = 0;
  /// Drops (creates) the five tables in the order above; false at the first
  /// that fails, the rest untried.
  virtual bool DropTables() = 0;
  virtual bool CreateTables() = 0;
  /// Empties the five tables and writes station 1 (type 12), cluster 1 and
  /// clock group 1 with the station a member of both: all of it or nothing.
  virtual bool InitializeTables() = 0;
  /// Remove a cluster, a clock group or a station with its memberships, all
  /// or nothing. Station serial numbers are left alone.
  virtual bool RemoveCluster(std::int32_t clusterNum) = 0;
  virtual bool RemoveClkGroup(std::int32_t clkGrpNum) = 0;
  virtual bool RemoveStation(std::int32_t stationNum) = 0;
};

class KORVANE_API TQelClocksTable : public IQelClocksTable {
 public:
  /// extraWGLevels: the workgroup levels in use beyond the first three, for
  /// the station table.
  explicit TQelClocksTable(std::int32_t extraWGLevels);
  ~TQelClocksTable() override;
  TQelClocksTable(const TQelClocksTable&) = delete;
  TQelClocksTable& operator=(const TQelClocksTable&) = delete;

  std::shared_ptr<IQelDBConnection> GetConnection() override;
  void SetConnection(const std::shared_ptr<IQelDBConnection>& connection) override;
  std::shared_ptr<IQelStationTable> GetStationTable() override;
  std::shared_ptr<IQelClkGroupTable> GetClkGroupTable() override;
  std::shared_ptr<IQelClusterTable> GetClusterTable() override;
  bool DropTables() override;
  bool CreateTables() override;
  bool InitializeTables() override;
  bool RemoveCluster(std::int32_t clusterNum) override;
  bool RemoveClkGroup(std::int32_t clkGrpNum) override;
  bool RemoveStation(std::int32_t stationNum) override;

 private:
  // The connection's owner keeps it alive; the bundle only names it.
  std::weak_ptr<IQelDBConnection> connection_;
  std::shared_ptr<IQelStationTable> stations_;
  std::shared_ptr<IQelClkGroupTable> clkGroups_;
  std::shared_ptr<IQelClusterTable> clusters_;
  std::shared_ptr<IQelClkGroupStaTable> clkGroupStations_;
  std::shared_ptr<IQelClusterStaTable> clusterStations_;
};

}  // namespace korvane
