#include "database/tables/qel_complete.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "database/base_table.h"
#include "database/db_connection.h"
#include "database/schema_data.h"
#include "database/tables/clocks_bundle.h"
#include "database/tables/complete.h"
#include "database/tables/employees.h"
#include "database/tables/emp_tables.h"
#include "database/tables/operators.h"
#include "database/tables/wg_tables.h"
#include "database/per_thread_connection.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/heap_usage.h"
#include "foundation/core/trace.h"

namespace korvane {

namespace {

// What the memory manager reports as allocated, in bytes (capped to 32 bits).
std::int32_t AllocatedBytes() {
  return static_cast<std::int32_t>(
      std::min<std::uint64_t>(HeapBytesAllocated(), std::numeric_limits<std::int32_t>::max()));
}

// No holder references the object while it is being made or destroyed.
constexpr int kRefCountOutsideHolders = 0;

}  // namespace

IQelCompleteCore::~IQelCompleteCore() = default;

TQelCompleteCore::TQelCompleteCore()
    : connection_(std::make_shared<TQelDBConnection>(std::make_shared<TThreadConnection>())),
      plainTables_(QelTableAccessors.size()) {
  DebugOut(Format("TQelComplete.Create RefCount %d Allocated %d", kRefCountOutsideHolders, AllocatedBytes()));
}

TQelCompleteCore::~TQelCompleteCore() {
  wgTables_.clear();
  plainTables_.clear();
  connection_.reset();
  DebugOut(Format("TQelComplete.Destroy RefCount %d Allocated %d", kRefCountOutsideHolders, AllocatedBytes()));
}

std::shared_ptr<IQelDBConnection> TQelCompleteCore::GetConnectionObj() { return connection_; }

void TQelCompleteCore::BindConnection(IQelDBTable& table) { table.SetConnection(connection_); }

std::shared_ptr<IQelDBTable> TQelCompleteCore::GetPlainTable(std::string_view tableName) {
  for (std::size_t i = 0; i < QelTableAccessors.size(); ++i) {
    const TQelTableAccessor& accessor = QelTableAccessors[i];
    if (accessor.TableName != tableName) continue;
    if (accessor.Get) return nullptr;  // the typed accessor hands this table out
    if (!plainTables_[i]) plainTables_[i] = Bound(std::make_shared<TQelDBTable>(QelTableDefinitions[i]));
    return plainTables_[i];
  }
  return nullptr;
}

std::shared_ptr<IQelEmpTables> TQelCompleteCore::GetEmpTables(std::int32_t extraWGLevels) {
  auto bundle = std::make_shared<TQelEmpTables>(extraWGLevels);
  bundle->SetConnection(connection_);
  return bundle;
}

std::shared_ptr<IQelWGTables> TQelCompleteCore::GetWGTables(std::int32_t extraWGLevels, std::int32_t userGroup,
                                                            std::uint32_t levelMask) {
  std::shared_ptr<IQelWGTables>& kept = wgTables_[{extraWGLevels, userGroup, levelMask}];
  if (kept) return kept;
  // Rows that cannot be read leave the group without a workgroup set.
  std::shared_ptr<IQelBaseList> rows;
  try {
    dynamic_cast<IQelComplete&>(*this).GetUserGroupWorkgroupsTable()->LoadGroupWorkgroups(userGroup, rows);
  } catch (const std::exception&) {
    rows.reset();
  }
  auto group = std::make_shared<TQelWGTables>(extraWGLevels, rows ? WorkgroupSelectionsOf(*rows) : nullptr,
                                              levelMask);
  group->SetConnection(connection_);
  kept = group;
  return kept;
}

std::shared_ptr<IQelClocksTable> TQelCompleteCore::GetClocksTable(std::int32_t extraWGLevels) {
  auto clocks = std::make_shared<TQelClocksTable>(extraWGLevels);
  clocks->SetConnection(connection_);
  return clocks;
}

bool TQelCompleteCore::TestConnection() {
  bool done = false;
  try {
    done = connection_->Execute("select @@spid");
  } catch (...) {
    done = false;
  }
  if (!done) throw Exception("TQelComplete.TestConnection failed.");
  return true;
}

bool TQelCompleteCore::GetWorkgroupUsageInfo(std::int32_t wg1, std::int32_t wg2, std::int32_t wg3,
                                             IQelNameNumberList* lines) {
  if (lines == nullptr) return false;
  lines->Clear();
  // An employee table of its own: the kept one keeps the level count of its
  // first request.
  auto employees = Bound(std::make_shared<TQelEmpPITable>(0));
  const std::int32_t count = employees->CountInWorkgroup(wg1, wg2, wg3);
  lines->Add(Format("Employees Currently Assigned:%d", count), count);
  return true;
}

std::shared_ptr<IQelComplete> CreateQelComplete() { return std::make_shared<TQelComplete>(); }

void GetDBTableByName(IQelComplete& complete, std::string_view tableName, std::shared_ptr<IQelDBTable>& table) {
  table.reset();
  for (const TQelTableAccessor& accessor : QelTableAccessors) {
    if (accessor.TableName != tableName) continue;
    table = accessor.Get ? accessor.Get(complete) : complete.GetPlainTable(tableName);
    return;
  }
}

}  // namespace korvane
