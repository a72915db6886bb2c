// The workgroup table group and its result rows.
#include "database/tables/wg_tables.h"

#include "database/base_list.h"
#include "database/db_connection_intf.h"
#include "database/result_set_intf.h"
#include "database/tables/employees.h"
#include "database/tables/operators.h"
#include "database/tables/workgroup_info.h"
#include "database/tables/workgroups.h"
#include "foundation/collections/qel_lists.h"
#include "foundation/core/format.h"
#include "foundation/sql/sql_clauses.h"

namespace korvane {

IQelWGSetEntry::~IQelWGSetEntry() = default;
IQelWGTables::~IQelWGTables() = default;

// ---- The result row ----

TQelWGSetEntry::TQelWGSetEntry() = default;
TQelWGSetEntry::~TQelWGSetEntry() = default;

// The row has no table: its values come from the result row itself.
std::string TQelWGSetEntry::Text(std::string_view column) {
  auto record = GetRecord();
  std::shared_ptr<IQelDBField> field;
  if (!record || !record->FindField(column, field)) return "0";
  return VarToStr(field->GetValue());
}

std::int32_t TQelWGSetEntry::Integer(std::string_view column) {
  auto record = GetRecord();
  std::shared_ptr<IQelDBField> field;
  if (!record || !record->FindField(column, field)) return 0;
  const Variant value = field->GetValue();
  return value.IsEmptyOrNull() ? 0 : value.AsInteger();
}

std::int32_t TQelWGSetEntry::Number(std::int32_t level) {
  if (GetRecord()) return Integer(Format("WG%dNUM", level));
  return own_[static_cast<std::size_t>(level - 1)];
}

#define KORVANE_WGSET_LEVEL(n)                                     \
  std::int32_t TQelWGSetEntry::GetWG##n() { return Number(n); }    \
  void TQelWGSetEntry::SetWG##n(std::int32_t value) { own_[n - 1] = static_cast<std::int16_t>(value); }
KORVANE_WGSET_LEVEL(1)
KORVANE_WGSET_LEVEL(2)
KORVANE_WGSET_LEVEL(3)
KORVANE_WGSET_LEVEL(4)
KORVANE_WGSET_LEVEL(5)
KORVANE_WGSET_LEVEL(6)
KORVANE_WGSET_LEVEL(7)
#undef KORVANE_WGSET_LEVEL

void TQelWGSetEntry::GetWorkgroup(TWorkgroupLevels& workgroup) {
  for (std::int32_t level = 1; level <= WorkgroupLevelCount; ++level)
    workgroup[static_cast<std::size_t>(level - 1)] = static_cast<std::int16_t>(Number(level));
}

void TQelWGSetEntry::SetWorkgroup(const TWorkgroupLevels& workgroup) { own_ = workgroup; }

std::string TQelWGSetEntry::GetWGNAME(std::int32_t level) { return Text(Format("WG%dNAME", level)); }
std::string TQelWGSetEntry::GetWGCODE(std::int32_t level) { return Text(Format("WG%dCODE", level)); }
std::int32_t TQelWGSetEntry::GetFILEKEY() { return Integer("FILEKEY"); }
std::string TQelWGSetEntry::GetFIRSTNAME() { return Text("FIRSTNAME"); }
std::string TQelWGSetEntry::GetLASTNAME() { return Text("LASTNAME"); }
std::string TQelWGSetEntry::GetINITIAL() { return Text("INITIAL"); }
std::string TQelWGSetEntry::GetFullName() { return GetLASTNAME() + ", " + GetFIRSTNAME() + " " + GetINITIAL(); }
std::string TQelWGSetEntry::GetIDNUM() { return Text("IDNUM"); }
std::int32_t TQelWGSetEntry::GetBADGE() { return Integer("BADGE"); }

// ---- The group ----

namespace {

class TWorkgroupSelection : public virtual IQelWorkgroupSelection {
 public:
  TWorkgroupSelection(std::int32_t level, std::int32_t number) : level_(level), number_(number) {}
  std::int32_t GetLEVEL() override { return level_; }
  std::int32_t GetWGNUM() override { return number_; }

 private:
  std::int32_t level_;
  std::int32_t number_;
};

}  // namespace

std::shared_ptr<IQelSimpleList> WorkgroupSelectionsOf(IQelBaseList& userGroupRows) {
  auto selections = std::make_shared<TQelSimpleList>();
  for (std::int32_t i = 0; i < userGroupRows.Count(); ++i) {
    auto row = Supports<IQelUserGroupWorkgroupsEntry>(userGroupRows.GetItem(i));
    if (row) selections->Add(std::make_shared<TWorkgroupSelection>(row->GetLevel(), row->GetWGNum()));
  }
  return selections;
}

struct TQelWGTables::Tables {
  explicit Tables(std::int32_t extraLevels)
      : comSch(std::make_shared<TQelComSchTable>(extraLevels)),
        wgInfo(std::make_shared<TQelWGInfoTable>()),
        employees(std::make_shared<TQelEmpPITable>(extraLevels)) {}

  std::shared_ptr<TQelWGTable> wg1 = std::make_shared<TQelWGTable>();
  std::shared_ptr<TQelWG2Table> wg2 = std::make_shared<TQelWG2Table>();
  std::shared_ptr<TQelWG3Table> wg3 = std::make_shared<TQelWG3Table>();
  std::shared_ptr<TQelWG4Table> wg4 = std::make_shared<TQelWG4Table>();
  std::shared_ptr<TQelWG5Table> wg5 = std::make_shared<TQelWG5Table>();
  std::shared_ptr<TQelWG6Table> wg6 = std::make_shared<TQelWG6Table>();
  std::shared_ptr<TQelWG7Table> wg7 = std::make_shared<TQelWG7Table>();
  std::shared_ptr<TQelComSchTable> comSch;
  std::shared_ptr<TQelWGInfoTable> wgInfo;
  std::shared_ptr<TQelEmpPITable> employees;
};

TQelWGTables::TQelWGTables(std::int32_t extraLevels, std::shared_ptr<IQelSimpleList> workgroupSet,
                           std::uint32_t levelMask)
    : extraLevels_(extraLevels),
      workgroupSet_(std::move(workgroupSet)),
      levelMask_(levelMask),
      tables_(std::make_unique<Tables>(extraLevels)) {}

TQelWGTables::~TQelWGTables() = default;

std::shared_ptr<IQelDBConnection> TQelWGTables::GetConnection() { return connection_.lock(); }

void TQelWGTables::SetConnection(const std::shared_ptr<IQelDBConnection>& connection) {
  connection_ = connection;
  Tables& t = *tables_;
  for (IQelDBTable* table : std::initializer_list<IQelDBTable*>{t.wg1.get(), t.wg2.get(), t.wg3.get(), t.wg4.get(),
                                                                 t.wg5.get(), t.wg6.get(), t.wg7.get(), t.comSch.get(),
                                                                 t.wgInfo.get(), t.employees.get()})
    table->SetConnection(connection);
}

std::shared_ptr<IQelWGTable> TQelWGTables::GetWG1Table() { return tables_->wg1; }
std::shared_ptr<IQelWG2Table> TQelWGTables::GetWG2Table() { return tables_->wg2; }
std::shared_ptr<IQelWG3Table> TQelWGTables::GetWG3Table() { return tables_->wg3; }
std::shared_ptr<IQelWG4Table> TQelWGTables::GetWG4Table() { return tables_->wg4; }
std::shared_ptr<IQelWG5Table> TQelWGTables::GetWG5Table() { return tables_->wg5; }
std::shared_ptr<IQelWG6Table> TQelWGTables::GetWG6Table() { return tables_->wg6; }
std::shared_ptr<IQelWG7Table> TQelWGTables::GetWG7Table() { return tables_->wg7; }
std::shared_ptr<IQelComSchTable> TQelWGTables::GetComSchTable() { return tables_->comSch; }
std::shared_ptr<IQelWGInfoTable> TQelWGTables::GetWGInfoTable() { return tables_->wgInfo; }
std::shared_ptr<IQelEmpPITable> TQelWGTables::GetEmployeeTable() { return tables_->employees; }

std::shared_ptr<IQelWGSetEntry> TQelWGTables::NewWGSetEntry() {
  auto entry = std::make_shared<TQelWGSetEntry>();
  entry->SetWorkgroup(TWorkgroupLevels{});
  return entry;
}

bool TQelWGTables::RowFromResultSet(std::int32_t index, const std::shared_ptr<IQelDBResultSet>& resultSet,
                                    std::shared_ptr<IQelWGSetEntry>& entry) {
  entry.reset();
  if (!resultSet || index < 0 || index >= resultSet->RecordCount()) return false;
  auto row = NewWGSetEntry();
  row->SetRecord(resultSet->GetRecord(index));
  entry = std::move(row);
  return true;
}

namespace {

// Every row of the result as a set row, in result order.
void AppendSetRows(IQelWGTables& group, const std::shared_ptr<IQelDBResultSet>& rows, IQelBaseList& list) {
  for (std::int32_t i = 0; i < rows->RecordCount(); ++i) {
    std::shared_ptr<IQelWGSetEntry> entry;
    if (group.RowFromResultSet(i, rows, entry)) list.Add(entry);
  }
}

}  // namespace

bool TQelWGTables::ListWorkgroupCombinations(std::shared_ptr<IQelBaseList>& list) {
  list.reset();
  std::string columns = "W1.WGNUM AS WG1NUM, W1.CODE AS WG1CODE, W1.NAME AS WG1NAME, W2.WGNUM AS WG2NUM, W2.CODE AS "
                        "WG2CODE, W2.NAME AS WG2NAME, W3.WGNUM AS WG3NUM, W3.CODE AS WG3CODE, W3.NAME AS WG3NAME";
  std::string from = "WORKGROUP1 W1,WORKGROUP2 W2,WORKGROUP3 W3";
  std::string order = "WG1NUM, WG2NUM, WG3NUM";
  for (std::int32_t n = 4; n <= 3 + extraLevels_ && n <= WorkgroupLevelCount; ++n) {
    columns += Format(", W%d.WGNUM AS WG%dNUM, W%d.CODE AS WG%dCODE, W%d.NAME AS WG%dNAME", n, n, n, n, n, n);
    from += Format(",WORKGROUP%d W%d", n, n);
    order += Format(", WG%dNUM", n);
  }
  auto connection = GetConnection();
  std::shared_ptr<IQelDBResultSet> rows;
  if (!connection ||
      !connection->ExecuteAndGetResultSet("SELECT " + columns + "  FROM " + from + " ORDER BY " + order, 0, rows) || !rows)
    return false;
  auto made = tables_->wg1->NewList();
  AppendSetRows(*this, rows, *made);
  list = std::move(made);
  return true;
}

bool TQelWGTables::UserId(std::string_view userName, std::int32_t& userId) {
  auto users = std::make_shared<TQelUsersTable>();
  users->SetConnection(GetConnection());
  return users->GetUniqueIDByName(userName, userId) && userId > 0;
}

std::string TQelWGTables::AccessFilterOf(std::int32_t userId) {
  const int levels = 3 + extraLevels_;
  std::string condition = UserAccessFilter(AccessUser::Restricted(userId), levels, levelMask_);
  if (workgroupSet_) {
    const std::string workgroups = BuildWorkgroupFilter("E", levelMask_, *workgroupSet_, levels);
    if (!workgroups.empty()) condition += " and " + workgroups;
  }
  return condition;
}

void TQelWGTables::BuildAccessFilter(std::string_view userName, std::string& condition) {
  condition.clear();
  std::int32_t userId = 0;
  if (UserId(userName, userId)) condition = AccessFilterOf(userId);
}

bool TQelWGTables::RunListing(const std::string& sql, std::shared_ptr<IQelBaseList>& list) {
  list.reset();
  std::shared_ptr<IQelDBResultSet> rows;
  if (!tables_->employees->ExecuteAndGetResultSet(sql, rows) || !rows) return false;
  auto made = tables_->employees->NewList();
  AppendSetRows(*this, rows, *made);
  list = std::move(made);
  return true;
}

bool TQelWGTables::NothingToSee(std::shared_ptr<IQelBaseList>& list) {
  list = tables_->employees->NewList();
  return true;
}

// A sort kind or column choice outside those listed answers false, no list.
bool TQelWGTables::ListEmployeeWorkgroups(std::string_view userName, std::int32_t sortKind, std::int32_t columns,
                                          std::shared_ptr<IQelBaseList>& list) {
  list.reset();
  static constexpr const char* kOrders[] = {"E.WG1,E.WG2,E.WG3", "W1.NAME,W2.NAME,W3.NAME", "W1.CODE,W2.CODE,W3.CODE"};
  if (sortKind < 0 || sortKind > 2) return false;
  std::string extra;
  std::string order = kOrders[sortKind];
  if (columns == 1) {
    extra = ",E.FILEKEY,E.LASTNAME,E.FIRSTNAME,E.INITIAL";
    order += ",E.LASTNAME,E.FIRSTNAME";
  } else if (columns == 2) {
    extra = ",E.FILEKEY,E.IDNUM";
    order += ",E.IDNUM";
  }
  std::int32_t userId = 0;
  if (!UserId(userName, userId)) return NothingToSee(list);
  return RunListing("SELECT DISTINCT E.WG1 AS WG1NUM,E.WG2 AS WG2NUM,E.WG3 AS WG3NUM,W1.NAME AS WG1NAME,W2.NAME AS "
                    "WG2NAME,W3.NAME AS WG3NAME,W1.CODE AS WG1CODE,W2.CODE AS WG2CODE,W3.CODE AS WG3CODE" +
                        extra +
                        " FROM EMPLOYEES E,WORKGROUP1 W1,WORKGROUP2 W2,WORKGROUP3 W3 WHERE ((E.WG1=W1.WGNUM) AND "
                        "(E.WG2=W2.WGNUM) AND (E.WG3=W3.WGNUM) AND " +
                        AccessFilterOf(userId) + ") ORDER BY " + order,
                    list);
}

bool TQelWGTables::ListEmployeesInWorkgroup(std::string_view userName, std::int32_t wg1, std::int32_t wg2,
                                            std::int32_t wg3, std::int32_t sortKind,
                                            std::shared_ptr<IQelBaseList>& list) {
  list.reset();
  if (sortKind != 1 && sortKind != 2) return false;
  std::int32_t userId = 0;
  if (!UserId(userName, userId)) return NothingToSee(list);
  auto& employees = *tables_->employees;
  using Col = TQelEmpPITable::Col;
  return RunListing(
      "SELECT E.FILEKEY,E.IDNUM,E.BADGE,E.LASTNAME,E.FIRSTNAME,E.INITIAL,E.WG1 AS WG1NUM,E.WG2 AS WG2NUM,E.WG3 AS "
      "WG3NUM FROM EMPLOYEES E WHERE ((E.WG1=" +
          employees.DataItemForField(Col::WG1, Variant(wg1), true) +
          ") AND (E.WG2=" + employees.DataItemForField(Col::WG2, Variant(wg2), true) +
          ") AND (E.WG3=" + employees.DataItemForField(Col::WG3, Variant(wg3), true) + ") AND " +
          AccessFilterOf(userId) + ") ORDER BY " + (sortKind == 1 ? "E.LASTNAME,E.FIRSTNAME" : "E.IDNUM"),
      list);
}

bool TQelWGTables::ListEmployees(std::string_view userName, std::int32_t sortKind, std::uint8_t accessLevel,
                                 std::shared_ptr<IQelBaseList>& list) {
  list.reset();
  static constexpr const char* kOrders[] = {"E.FILEKEY", "E.LASTNAME,E.FIRSTNAME", "E.IDNUM", "E.BADGE"};
  if (sortKind < 0 || sortKind > 3) return false;
  std::int32_t userId = 0;
  if (!UserId(userName, userId)) return NothingToSee(list);
  const std::string where = accessLevel >= 3 ? std::string() : " WHERE " + AccessFilterOf(userId);
  return RunListing("SELECT E.FILEKEY,E.IDNUM,E.LASTNAME,E.BADGE,E.FIRSTNAME,E.INITIAL,E.WG1 AS WG1NUM,E.WG2 AS "
                    "WG2NUM,E.WG3 AS WG3NUM FROM EMPLOYEES E" +
                        where + " ORDER BY " + kOrders[sortKind],
                    list);
}

}  // namespace korvane
