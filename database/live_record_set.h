#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "database/live_record_set_intf.h"
#include "foundation/core/api.h"

namespace korvane {

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

/// The live record set over the ADO layer: by default every column of EVENTS.
class KORVANE_API TQelDBLiveRecordSet : public IQelDBLiveRecordSet {
 public:
  /// With a connection of its own, opened on first use from the caller's
  /// string followed by ";Application Name=TQelDBLiveRecordSet.Create".
  explicit TQelDBLiveRecordSet(std::string_view connectionString);
  /// Over the caller's connection, used as it is: an open one gets no role;
  /// a closed one (or none) makes ValidateConnection raise.
  explicit TQelDBLiveRecordSet(std::shared_ptr<ado::Connection> connection);
  ~TQelDBLiveRecordSet() override;
  TQelDBLiveRecordSet(const TQelDBLiveRecordSet&) = delete;
  TQelDBLiveRecordSet& operator=(const TQelDBLiveRecordSet&) = delete;

  bool ValidateConnection() override;
  std::int32_t GetCount() override;
  std::int32_t LoadCountOfItems() override;
  void Reset() override;
  bool GetRows(std::int32_t start, std::int32_t count, Variant& data) override;
  bool GetRowRange(std::int32_t first, std::int32_t last, Variant& data) override;
  std::string GetCountSQL() override;
  std::string GetSelectSQL() override;
  std::string GetWhere() override;
  void SetWhere(std::string_view where) override;
  std::string GetColumns() override;
  void SetColumns(std::string_view columns) override;
  std::string GetTable() override;
  void SetTable(std::string_view table) override;
  std::string GetOrderBy() override;
  void SetOrderBy(std::string_view orderBy) override;
  std::string GetGroupBy() override;
  void SetGroupBy(std::string_view groupBy) override;
  void DetectProvider() override;
  std::string GetReturnValueName() override;

 private:
  void OpenAndActivateRole();
  /// Moves the open query's cursor to row start, counting in position_.
  void MoveTo(std::int32_t start);

  std::string connectionString_;
  std::shared_ptr<ado::Connection> connection_;
  std::shared_ptr<ado::Recordset> recordset_;
  std::string where_;
  std::string columns_ = "*";
  std::string table_ = "EVENTS";
  std::string orderBy_;
  std::string groupBy_;
  std::int32_t count_ = -1;
  std::string lastSQL_;
  bool canMoveBack_ = false;
  std::int32_t position_ = 0;
  std::int32_t sqlServer2000_ = 0;
  std::int32_t providerType_ = 0;
};

}  // namespace korvane
