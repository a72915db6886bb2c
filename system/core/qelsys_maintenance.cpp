// Operations of the system object on the database as a whole: the version
// check, the workgroup-use test, the rebuild of the activation conditions and
// the local-system test.
#include <array>
#include <string_view>

#include "database/base_list_intf.h"
#include "database/base_table_wg_intf.h"
#include "database/db_connection_intf.h"
#include "database/tables/complete_intf.h"
#include "database/tables/lookups_intf.h"
#include "database/tables/processes_events_versions_intf.h"
#include "database/tables/qel_complete.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "foundation/text/text.h"
#include "system/core/qelsys.h"
#include "system/security/security_intf.h"
#include "system/security/security_token.h"

namespace korvane {

namespace {

// A column that an upgrade added: a database of an older schema lacks it.
struct TAddedColumn {
  std::string_view Table;
  std::string_view Column;
};

constexpr std::array<TAddedColumn, 17> kAddedColumns{{
    {"USERGROUP", "PARENTGROUP"},      {"USERGROUP", "ACCESSLEVELS"},   {"PAYPERACTLOGS", "PAYGROUP"},
    {"BILLINGDATA", "SERIALNO"},       {"BILLINGDATA", "DESCR1"},       {"BILLINGDATA", "DESCR2"},
    {"BILLINGDATA", "GLA"},            {"BILLINGDATA", "GLB"},          {"BILLINGCOSTS", "SERIALNO"},
    {"BILLINGCOSTS", "DESCR1"},        {"BILLINGCOSTS", "DESCR2"},      {"BILLINGCOSTS", "GLA"},
    {"BILLINGCOSTS", "GLB"},           {"EMPCONTACTS", "USERDATA"},     {"EMPLOYEEHC", "FTSTATUSEFFEND"},
    {"EMPLOYEEHC", "AUTHCODE"},        {"EMPFTSTATUSHIST", "EFFEND"},
}};

// The tables that carry workgroup codes; COVBUDGETS counts only where it exists.
constexpr std::array<std::string_view, 19> kWorkgroupTables{
    "EMPLOYEES",     "EMPTRANRATES",  "EMPHOMEWGHIST", "SCHEDULES",       "SCHPATTSCHEDULES",
    "WORKGROUPTRANS", "SCHBUDGETS",   "PAYDESHIST",    "SCHDESHIST",      "EXCEPTIONHIST",
    "SHIFTEXCEPTIONS", "WGVALIDATION", "WGCLASSES",    "WGHOLIDAYS",      "COMMONSCHEDULES",
    "USERACCESS",    "NEWEDITS",      "SUPEDITS",      "SUPEDITHIST"};
constexpr std::string_view kOptionalWorkgroupTable = "COVBUDGETS";

constexpr std::string_view kLocalSystemSid = "S-1-5-18";
constexpr std::uint32_t kTokenQuery = 0x0008;

// The rows of WG<level> = code; -1 for a table that does not count them.
std::int32_t WorkgroupUses(IQelComplete& complete, std::string_view tableName, std::int32_t level,
                           std::int32_t code) {
  std::shared_ptr<IQelDBTable> table;
  GetDBTableByName(complete, tableName, table);
  if (auto carrying = std::dynamic_pointer_cast<IQelDBWGTable>(table))
    return carrying->CountByWorkgroupLevel(level, code);
  if (auto withPrevious = std::dynamic_pointer_cast<IQelDBPrevWGTable>(table))
    return withPrevious->CountByWorkgroupLevel(level, code);
  return -1;
}

// Appends the rows of a status-type list to ACTIVECONDITIONS with that status;
// false when the list was not read or a row cannot be stored.
bool AppendConditions(bool read, const std::shared_ptr<IQelBaseList>& list, IQelDBTable& conditions,
                      std::int32_t status) {
  if (!read || !list) return false;
  static constexpr std::array<std::string_view, 3> kColumns{"NUM", "NAME", "STATUS"};
  for (std::int32_t i = 0; i < list->Count(); ++i) {
    auto row = list->GetItem(i);
    const std::array<Variant, 3> values{row->GetFieldValueByName("NUM"), row->GetFieldValueByName("NAME"),
                                        Variant(status)};
    if (!conditions.InsertFromArgs(kColumns, values)) return false;
  }
  return true;
}

}  // namespace

void TQelSys::PerformVersionCheck() {
  std::string_view current;
  try {
    databaseVersion_ = 0;
    std::shared_ptr<IQelVersionTable> versions;
    GetQelVersionTableObj(versions);
    databaseVersion_ = versions->GetHighestVersion();
    if (databaseVersion_ >= 1) return;
    auto complete = Complete();
    for (const auto& added : kAddedColumns) {
      current = added.Table;
      std::shared_ptr<IQelDBTable> table;
      GetDBTableByName(*complete, added.Table, table);
      if (!table) continue;
      // Checked again later, the column is left out once.
      if (table->IsFieldExcluded(table->IndexOfField(added.Column))) continue;
      table->ExcludeField(added.Column);
    }
  } catch (...) {
    DebugOut(Format("PerformVersionCheck [%s]", std::string(current).c_str()));
  }
}

bool TQelSys::IsWorkgroupCodeUnused(std::int32_t level, std::int32_t code) {
  auto complete = Complete();
  const auto used = [&](std::string_view tableName) {
    // A count that cannot be read may hide a use: the code counts as used.
    const std::int32_t uses = WorkgroupUses(*complete, tableName, level, code);
    return uses != 0;
  };
  for (auto tableName : kWorkgroupTables)
    if (used(tableName)) return false;
  std::shared_ptr<IQelDBTable> optional;
  GetDBTableByName(*complete, kOptionalWorkgroupTable, optional);
  if (optional && optional->TableExists() && used(kOptionalWorkgroupTable)) return false;
  return true;
}

bool TQelSys::RebuildActivationConditions() {
  auto connection = Connection();
  if (!connection->BeginTransaction()) return false;
  // Every failure rolls back, so that a failed rebuild keeps the rows there were.
  try {
    std::shared_ptr<IQelActivationConditionsTable> conditions;
    std::shared_ptr<IQelActiveStatusTypesTable> active;
    std::shared_ptr<IQelTerminatedStatusTypesTable> terminated;
    GetQelActivationConditionSTableObj(conditions);
    GetQelActiveStatusTypesTableObj(active);
    GetQelTerminatedStatusTypesTableObj(terminated);
    std::shared_ptr<IQelBaseList> list;
    const bool rebuilt = conditions->DeleteWhere("") && AppendConditions(active->LoadAll(list), list, *conditions, 0) &&
                         AppendConditions(terminated->LoadAll(list), list, *conditions, 1);
    if (!rebuilt) {
      connection->AbortTransaction();
      return false;
    }
    return connection->EndTransaction();
  } catch (...) {
    connection->AbortTransaction();
    throw;
  }
}

bool TQelSys::IsLocalSystem() {
  try {
    auto token = CSecurityToken::OpenProcessToken(kTokenQuery);
    auto user = token ? token->GetUser() : nullptr;
    return user && AsciiSameText(user->GetSidText(), kLocalSystemSid);
  } catch (...) {
    return false;
  }
}

bool TQelSys::IsPasswordHistoryAvailable() { return passwordHistoryAvailable_; }
bool TQelSys::IsUserContactsAvailable() { return userContactsAvailable_; }

}  // namespace korvane
