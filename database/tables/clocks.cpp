// The clock tables: stations, station serial numbers, clusters, clock groups
// and the two membership tables. Stations, clusters and clock groups are
// known by their numbers; a new one takes the highest stored number plus 1
// when its row object is made, reserving nothing.
#include "database/tables/clocks.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "database/base_list.h"
#include "database/tables/typed_ops.h"
#include "foundation/core/exception.h"

namespace korvane {

namespace {

// The highest stored number of the column plus 1; an error when the highest
// cannot be read, as guessing would hand out a number in use.
std::int32_t NumberAfterHighest(IQelDBTable& table, std::int32_t column, std::string_view operation) {
  std::int32_t highest = 0;
  if (!typed::HighestNumber(table, column, highest))
    throw Exception(std::string(operation) + ": the highest number of " + table.GetTableName() + " cannot be read");
  return highest + 1;
}

// Writes a new row and hands out its key.
template <class Row>
bool InsertRow(const std::shared_ptr<Row>& row, std::int32_t& uniqueId) {
  if (!row->Insert()) return false;
  uniqueId = row->GetUniqueID();
  return true;
}

bool NumberExists(IQelDBTable& table, std::int32_t column, std::int32_t number) {
  std::int32_t count = 0;
  return typed::CountWhere(table, typed::Equals(table, column, Variant(number)), count) && count > 0;
}

// Sets max to the highest stored number of the column (0 for none); false
// when it cannot be read.
bool MaxNumber(IQelDBTable& table, std::int32_t column, std::int32_t& max) {
  max = 0;
  return typed::HighestNumber(table, column, max);
}

template <class Table>
bool AllRows(Table& table, std::string_view where, std::int32_t orderColumn, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(table, where, table.FieldName(orderColumn), list);
}

constexpr std::array<std::uint8_t, 4> kEmptyProperties{};

}  // namespace

// ---- CLOCKGROUPS ----

void TQelClkGroupTable::NewClkGroup(std::shared_ptr<IQelClkGroupEntry>& entry) {
  entry = NewEntry();
  entry->SetClkGrpNum(1);
  entry->SetName("New ClkGroup");
  entry->SetID(1);
  entry->SetClkGrpNum(NumberAfterHighest(*this, Col::CLKGRPNUM, "NewClkGroup"));
}

bool TQelClkGroupTable::GetClkGroupList(std::shared_ptr<IQelBaseList>& list) {
  return AllRows(*this, "", Col::CLKGRPNUM, list);
}

bool TQelClkGroupTable::AddClkGroup(std::int32_t clkGrpNum, std::string_view name, std::int32_t& uniqueId) {
  auto row = NewEntry();
  row->SetClkGrpNum(clkGrpNum);
  row->SetName(name);
  return InsertRow(row, uniqueId);
}

bool TQelClkGroupTable::LoadClkGroupNames(IQelNameNumberList* names) {
  return LoadNameList(FieldName(Col::NAME), FieldName(Col::CLKGRPNUM), names, "", FieldName(Col::NAME));
}

bool TQelClkGroupTable::DeleteClkGroup(std::int32_t clkGrpNum) {
  return DeleteWhere(typed::Equals(*this, Col::CLKGRPNUM, Variant(clkGrpNum)));
}

bool TQelClkGroupTable::ClkGroupExists(std::int32_t clkGrpNum) {
  return NumberExists(*this, Col::CLKGRPNUM, clkGrpNum);
}

bool TQelClkGroupTable::GetMaxClkGrpNum(std::int32_t& max) { return MaxNumber(*this, Col::CLKGRPNUM, max); }

bool TQelClkGroupTable::AddNewClkGroup(std::shared_ptr<IQelClkGroupEntry>& entry) {
  NewClkGroup(entry);
  return entry->Insert();
}

bool TQelClkGroupTable::FindByClkGrpNum(std::int32_t clkGrpNum, std::shared_ptr<IQelClkGroupEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::CLKGRPNUM, Variant(clkGrpNum)), entry);
}

bool TQelClkGroupTable::GetClkGroupListByName(std::shared_ptr<IQelBaseList>& list) {
  return AllRows(*this, "", Col::NAME, list);
}

// ---- CLUSTERS ----

void TQelClusterTable::NewCluster(std::shared_ptr<IQelClusterEntry>& entry) {
  entry = NewEntry();
  entry->SetName("New Cluster");
  entry->SetConn(0);
  entry->SetPort(1);
  entry->SetBaud(38400);
  entry->SetWord(7);
  entry->SetStop(1);
  entry->SetParity(2);
  entry->SetNetAddr("");
  entry->SetPhone("");
  entry->SetInitStr("AT&F");
  entry->SetHandshake(0);
  entry->SetIPPort(12);
  entry->SetClusterNum(NumberAfterHighest(*this, Col::CLUSTERNUM, "NewCluster"));
}

bool TQelClusterTable::AddCluster(std::int32_t clusterNum, std::string_view name, std::int32_t& uniqueId) {
  auto row = NewEntry();
  row->SetClusterNum(clusterNum);
  row->SetName(name);
  return InsertRow(row, uniqueId);
}

bool TQelClusterTable::GetClusterList(std::shared_ptr<IQelBaseList>& list) {
  return AllRows(*this, "", Col::CLUSTERNUM, list);
}

bool TQelClusterTable::DeleteCluster(std::int32_t clusterNum) {
  return DeleteWhere(typed::Equals(*this, Col::CLUSTERNUM, Variant(clusterNum)));
}

bool TQelClusterTable::ClusterExists(std::int32_t clusterNum) {
  return NumberExists(*this, Col::CLUSTERNUM, clusterNum);
}

bool TQelClusterTable::GetMaxClusterNum(std::int32_t& max) { return MaxNumber(*this, Col::CLUSTERNUM, max); }

bool TQelClusterTable::AddNewCluster(std::shared_ptr<IQelClusterEntry>& entry) {
  NewCluster(entry);
  return entry->Insert();
}

bool TQelClusterTable::FindByClusterNum(std::int32_t clusterNum, std::shared_ptr<IQelClusterEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::CLUSTERNUM, Variant(clusterNum)), entry);
}

// ---- STATIONS ----

void TQelStationTable::NewStation(std::shared_ptr<IQelStationEntry>& entry) {
  entry = NewEntry();
  entry->SetName("New Station");
  entry->SetPollAddr(1);
  entry->SetStationType(0);
  entry->SetEPROM(0);
  entry->SetProgVer(0);
  entry->SetTerminal(0);
  entry->SetWG1(0);
  entry->SetWG2(0);
  entry->SetWG3(0);
  entry->SetPropertiesBytes(kEmptyProperties);
  entry->SetStationNum(NumberAfterHighest(*this, Col::STATIONNUM, "NewStation"));
}

// One station is left, number 1 on poll address 1, without a name.
bool TQelStationTable::ResetStations() {
  if (!EmptyTable()) return false;
  auto row = NewEntry();
  row->SetStationNum(1);
  row->SetPollAddr(1);
  row->SetStationType(1);
  row->SetTerminal(1);
  row->SetWG1(1);
  row->SetWG2(1);
  row->SetWG3(1);
  row->SetProgVer(0);
  row->SetEPROM(0);
  row->SetPropertiesBytes(kEmptyProperties);
  return row->InsertFast();
}

bool TQelStationTable::AddStation(std::int32_t stationNum, std::string_view name, std::int32_t stationType,
                                  std::int32_t& uniqueId) {
  auto row = NewEntry();
  row->SetStationNum(stationNum);
  row->SetName(name);
  row->SetStationType(stationType);
  return InsertRow(row, uniqueId);
}

bool TQelStationTable::GetStationList(std::shared_ptr<IQelBaseList>& list) {
  return AllRows(*this, "", Col::STATIONNUM, list);
}

bool TQelStationTable::LoadStationNames(IQelNameNumberList* names) {
  return LoadNameList(FieldName(Col::NAME), FieldName(Col::STATIONNUM), names, "", FieldName(Col::NAME));
}

bool TQelStationTable::StationExists(std::int32_t stationNum) {
  return NumberExists(*this, Col::STATIONNUM, stationNum);
}

bool TQelStationTable::DeleteStation(std::int32_t stationNum) {
  return DeleteWhere(typed::Equals(*this, Col::STATIONNUM, Variant(stationNum)));
}

bool TQelStationTable::GetMaxStationNum(std::int32_t& max) { return MaxNumber(*this, Col::STATIONNUM, max); }

bool TQelStationTable::AddNewStation(std::shared_ptr<IQelStationEntry>& entry) {
  NewStation(entry);
  return entry->Insert();
}

bool TQelStationTable::FindByStationNum(std::int32_t stationNum, std::shared_ptr<IQelStationEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::STATIONNUM, Variant(stationNum)), entry);
}

// ---- STATIONIDS ----

bool TQelStationIDTable::GetStationIDList(std::shared_ptr<IQelBaseList>& list) {
  return AllRows(*this, "", Col::STATIONNUM, list);
}

bool TQelStationIDTable::FindByStationNum(std::int32_t stationNum, std::shared_ptr<IQelStationIDEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::STATIONNUM, Variant(stationNum)), entry);
}

bool TQelStationIDTable::FindBySerialNo(std::string_view serialNo, std::shared_ptr<IQelStationIDEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::SERIALNO, Variant(std::string(serialNo))), entry);
}

bool TQelStationIDTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelStationIDEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

// ---- CLKGROUPSTATIONS ----

bool TQelClkGroupStaTable::AddClkGroupStation(std::int32_t clkGrpNum, std::int32_t stationNum, std::int32_t& uniqueId) {
  auto row = NewEntry();
  row->SetClkGrpNum(clkGrpNum);
  row->SetStationNum(stationNum);
  return InsertRow(row, uniqueId);
}

bool TQelClkGroupStaTable::GetClkGroupStationList(std::int32_t clkGrpNum, std::shared_ptr<IQelBaseList>& list) {
  return AllRows(*this, typed::Equals(*this, Col::CLKGRPNUM, Variant(clkGrpNum)), Col::STATIONNUM, list);
}

// The rows are written as they are: their own clock group number stands.
bool TQelClkGroupStaTable::ReplaceClkGroupStations(std::int32_t clkGrpNum, IQelBaseList& rows) {
  return typed::ReplaceRowsInTransaction(*this, typed::Equals(*this, Col::CLKGRPNUM, Variant(clkGrpNum)), rows);
}

bool TQelClkGroupStaTable::DeleteClkGroupStations(std::int32_t clkGrpNum) {
  return DeleteWhere(typed::Equals(*this, Col::CLKGRPNUM, Variant(clkGrpNum)));
}

bool TQelClkGroupStaTable::DeleteStationFromClkGroups(std::int32_t stationNum) {
  return DeleteWhere(typed::Equals(*this, Col::STATIONNUM, Variant(stationNum)));
}

bool TQelClkGroupStaTable::GetStationClkGroupList(std::int32_t stationNum, std::shared_ptr<IQelBaseList>& list) {
  return AllRows(*this, typed::Equals(*this, Col::STATIONNUM, Variant(stationNum)), Col::CLKGRPNUM, list);
}

// ---- CLUSTERSTATIONS ----

bool TQelClusterStaTable::AddClusterStation(std::int32_t clusterNum, std::int32_t stationNum, std::int32_t& uniqueId) {
  auto row = NewEntry();
  row->SetClusterNum(clusterNum);
  row->SetStationNum(stationNum);
  return InsertRow(row, uniqueId);
}

bool TQelClusterStaTable::GetClusterStationList(std::int32_t clusterNum, std::shared_ptr<IQelBaseList>& list) {
  return AllRows(*this, typed::Equals(*this, Col::CLUSTERNUM, Variant(clusterNum)), Col::STATIONNUM, list);
}

bool TQelClusterStaTable::ReplaceClusterStations(std::int32_t clusterNum, IQelBaseList& rows) {
  return typed::ReplaceRowsInTransaction(*this, typed::Equals(*this, Col::CLUSTERNUM, Variant(clusterNum)), rows);
}

bool TQelClusterStaTable::DeleteClusterStations(std::int32_t clusterNum) {
  return DeleteWhere(typed::Equals(*this, Col::CLUSTERNUM, Variant(clusterNum)));
}

bool TQelClusterStaTable::DeleteStationFromClusters(std::int32_t stationNum) {
  return DeleteWhere(typed::Equals(*this, Col::STATIONNUM, Variant(stationNum)));
}

bool TQelClusterStaTable::GetStationClusterList(std::int32_t stationNum, std::shared_ptr<IQelBaseList>& list) {
  return AllRows(*this, typed::Equals(*this, Col::STATIONNUM, Variant(stationNum)), Col::CLUSTERNUM, list);
}

// Takes the station out of every cluster but the one given.
bool TQelClusterStaTable::KeepStationInCluster(std::int32_t stationNum, std::int32_t clusterNum) {
  return DeleteWhere(typed::Equals(*this, Col::STATIONNUM, Variant(stationNum)) + " AND (" +
                     FieldName(Col::CLUSTERNUM) + "<>" + DataItemForField(Col::CLUSTERNUM, Variant(clusterNum), true) +
                     ")");
}

}  // namespace korvane
