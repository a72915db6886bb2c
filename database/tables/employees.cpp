// The personnel table: what goes beyond its columns.
#include "database/tables/employees.h"

#include <algorithm>
#include <string>

#include "database/base_list.h"
#include "database/db_connection_intf.h"
#include "database/tables/operators.h"
#include "database/tables/typed_ops.h"
#include "database/tables/typed_values.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"

namespace korvane {

// ---- The row ----

// "<last>, <first> <initial>" without leading and trailing blanks.
std::string TQelEmpPIEntry::GetFullName() {
  const std::string joined = GetLastName() + ", " + GetFirstName() + " " + GetInitial();
  const std::size_t first = joined.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return joined.substr(first, joined.find_last_not_of(' ') - first + 1);
}

std::int32_t TQelEmpPIEntry::GetSchPatt() { return typed::GetInteger(*this, "SCHPATT"); }

void TQelEmpPIEntry::SetSchPatt(std::int32_t value) {
  typed::Wrapped("TQelEmpPIEntry.SetSchPatt", [&] { typed::SetInteger(*this, "SCHPATT", value); });
}

// ---- Shared shapes ----

// COUNT(<column>) of the condition: false when the select fails or its value
// cannot be read as a number, true with 0 when it gives no row or Null.
bool TQelEmpPITable::CountOf(std::int32_t column, std::string_view where, std::int32_t& count) {
  count = 0;
  const std::string name = FieldName(column);
  std::shared_ptr<IQelDBResultSet> rows;
  if (!Select("COUNT(" + name + ") AS " + name, where, rows)) return false;
  Variant value;
  if (!typed::FirstValue(rows, value) || value.IsEmptyOrNull()) return true;
  try {
    count = value.AsInteger();
  } catch (const EConvertError&) {
    return false;
  }
  return true;
}

bool TQelEmpPITable::ListOf(std::string_view where, std::string_view orderBy, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, where, orderBy, list);
}

// ---- Finders ----

bool TQelEmpPITable::FindByFileKey(std::int32_t fileKey, std::shared_ptr<IQelEmpPIEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::FILEKEY, Variant(fileKey)), entry);
}

bool TQelEmpPITable::FindByBadge(std::int32_t badge, std::shared_ptr<IQelEmpPIEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::BADGE, Variant(badge)), entry);
}

bool TQelEmpPITable::FindByIDNum(std::string_view idNum, std::shared_ptr<IQelEmpPIEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::IDNUM, Variant(idNum)), entry);
}

bool TQelEmpPITable::FindBySSN(std::string_view ssn, std::shared_ptr<IQelEmpPIEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::SSN, Variant(ssn)), entry);
}

bool TQelEmpPITable::GetFileKeyByBadge(std::int32_t badge, std::int32_t& fileKey) {
  Variant value;
  if (!typed::SelectValue(*this, FieldName(Col::FILEKEY), typed::Equals(*this, Col::BADGE, Variant(badge)), value) ||
      value.IsEmptyOrNull())
    return false;
  fileKey = value.AsInteger();
  return true;
}

// Levels 1 to 3 plus the table's extra levels (never beyond 7); a 0 code
// matches any workgroup of its level.
bool TQelEmpPITable::IsInWorkgroup(std::int32_t fileKey, const TWorkgroupLevels& workgroup) {
  std::string where = Format("(%s=%d)", FieldName(Col::FILEKEY).c_str(), fileKey);
  const std::int32_t levels = std::min<std::int32_t>(ExtraWGLevels() + 3, WorkgroupLevelCount);
  for (std::int32_t level = 1; level <= levels; ++level) {
    const std::int16_t code = workgroup[static_cast<std::size_t>(level - 1)];
    if (code != 0) where += Format(" and (WG%d=%d)", level, code);
  }
  std::shared_ptr<IQelDBResultSet> rows;
  return Select("", where, rows) && rows && rows->RecordCount() > 0;
}

// ---- Counts ----

std::int32_t TQelEmpPITable::CountInWorkgroup(std::int32_t wg1, std::int32_t wg2, std::int32_t wg3) {
  std::string where;
  const std::pair<std::int32_t, std::int32_t> levels[] = {{Col::WG1, wg1}, {Col::WG2, wg2}, {Col::WG3, wg3}};
  for (const auto& [column, code] : levels) {
    if (code == 0) continue;
    if (!where.empty()) where += " AND ";
    where += typed::Equals(*this, column, Variant(code));
  }
  Variant value;
  if (!typed::SelectValue(*this, "COUNT(*)", where, value) || value.IsEmptyOrNull()) return 0;
  return value.AsInteger();
}

bool TQelEmpPITable::CountByStatus(std::int32_t value, std::int32_t& count) {
  return CountOf(Col::STATUS, typed::Equals(*this, Col::STATUS, Variant(value)), count);
}

bool TQelEmpPITable::CountByActiveStatus(std::int32_t value, std::int32_t& count) {
  return CountOf(Col::ACTIVESTATUS, typed::Equals(*this, Col::ACTIVESTATUS, Variant(value)), count);
}

bool TQelEmpPITable::CountWithActiveStatus(std::int32_t value, std::int32_t& count) {
  return CountByActiveStatus(value, count);
}

bool TQelEmpPITable::CountByPayClass(std::int32_t value, std::int32_t& count) {
  return CountOf(Col::PAYCLASS, typed::Equals(*this, Col::PAYCLASS, Variant(value)), count);
}

bool TQelEmpPITable::CountBySchPatt(std::int32_t value, std::int32_t& count) {
  return CountOf(Col::SCHPATT, typed::Equals(*this, Col::SCHPATT, Variant(value)), count);
}

bool TQelEmpPITable::CountByClkGroup(std::int32_t value, std::int32_t& count) {
  return CountOf(Col::CLKGROUP, typed::Equals(*this, Col::CLKGROUP, Variant(value)), count);
}

bool TQelEmpPITable::CountActiveByCondition(std::int32_t condition, std::int32_t& count) {
  return CountOf(Col::ACTIVESTATUS,
                 typed::Equals(*this, Col::ACTIVESTATUS, Variant(0)) + " and " +
                     typed::Equals(*this, Col::ACTIVECONDITION, Variant(condition)),
                 count);
}

bool TQelEmpPITable::CountTerminatedByCondition(std::int32_t condition, std::int32_t& count) {
  return CountOf(Col::ACTIVESTATUS,
                 typed::Equals(*this, Col::ACTIVESTATUS, Variant(1)) + " and " +
                     typed::Equals(*this, Col::TERMCONDITION, Variant(condition)),
                 count);
}

std::int32_t TQelEmpPITable::GetMaxBadge() {
  const std::string badge = FieldName(Col::BADGE);
  std::shared_ptr<IQelDBResultSet> rows;
  Variant value;
  if (!Select(Format("TOP 1 %s", badge.c_str()), "", rows, Format("%s DESC", badge.c_str())) ||
      !typed::FirstValue(rows, value) || value.IsEmptyOrNull())
    return 0;
  return value.AsInteger();
}

// ---- Lists ----

// The employees whose levels 1 to 3 one of the user's access rows names
// exactly. An unknown user sees nobody: no statement runs and the list is
// empty (an access row of user 0 would otherwise open employees to it).
bool TQelEmpPITable::GetEmpListForUser(std::string_view userName, std::shared_ptr<IQelBaseList>& list) {
  list.reset();
  auto users = std::make_shared<TQelUsersTable>();
  users->SetConnection(GetConnection());
  std::int32_t userId = 0;
  if (!users->GetUniqueIDByName(userName, userId) || userId <= 0) {
    list = NewList();
    return true;
  }
  const auto names = [this](std::initializer_list<std::int32_t> columns) {
    std::string text;
    for (const std::int32_t column : columns) text += (text.empty() ? "" : ",") + FieldName(column);
    return text;
  };
  const std::string sql =
      "SELECT " +
      names({Col::FILEKEY, Col::LASTNAME, Col::FIRSTNAME, Col::INITIAL, Col::WG1, Col::WG2, Col::WG3}) + " FROM " +
      GetTableName() + " E WHERE " +
      Format("E.WG1 IN (SELECT U.WG1 FROM USERACCESS U WHERE (U.USERID=%d) AND (U.WG1=E.WG1) AND (U.WG2=E.WG2) AND "
             "(U.WG3=E.WG3))",
             userId) +
      " ORDER BY " + names({Col::WG1, Col::WG2, Col::WG3, Col::LASTNAME, Col::FIRSTNAME});
  std::shared_ptr<IQelDBResultSet> rows;
  if (!ExecuteAndGetResultSet(sql, rows) || !rows) return false;
  auto made = NewList();
  typed::AppendRows(*this, rows, *made);
  list = std::move(made);
  return true;
}

bool TQelEmpPITable::GetEmpListByPayClass(std::int32_t payClass, std::shared_ptr<IQelBaseList>& list) {
  return ListOf(typed::Equals(*this, Col::PAYCLASS, Variant(payClass)), "", list);
}

bool TQelEmpPITable::GetEmpListBySchPatt(std::int32_t schPatt, std::shared_ptr<IQelBaseList>& list) {
  return ListOf(typed::Equals(*this, Col::SCHPATT, Variant(schPatt)), "", list);
}

bool TQelEmpPITable::GetEmpListByLastName(std::string_view lastName, std::shared_ptr<IQelBaseList>& list) {
  return ListOf(FieldName(Col::LASTNAME) + " LIKE " + typed::QuotedText(std::string(lastName) + "%"),
                FieldName(Col::LASTNAME) + "," + FieldName(Col::FIRSTNAME), list);
}

bool TQelEmpPITable::GetEmpList(std::shared_ptr<IQelBaseList>& list) {
  return typed::ListAlways<TQelBaseList>(*this, "", FieldName(Col::LASTNAME) + "," + FieldName(Col::FIRSTNAME),
                                         list);
}

void TQelEmpPITable::LastNameFirstLettersInUseByActiveEmps(std::vector<std::string>& letters) {
  letters.clear();
  std::shared_ptr<IQelDBResultSet> rows;
  if (!ExecuteAndGetResultSet(Format("select distinct left(%s,1) from %s where %s=0 order by 1",
                                     FieldName(Col::LASTNAME).c_str(), GetTableName().c_str(),
                                     FieldName(Col::ACTIVESTATUS).c_str()),
                              rows) ||
      !rows)
    throw Exception(Format("Error on LastNameFirstLettersInUseByActiveEmps %s", GetTableName().c_str()));
  for (std::int32_t i = 0; i < rows->RecordCount(); ++i) {
    const Variant value = rows->GetRecord(i)->GetField(0)->GetValue();
    if (!value.IsEmptyOrNull()) letters.push_back(value.AsString());
  }
}

// ---- Repairs ----

void TQelEmpPITable::ResetUnknownPayClass(std::int32_t payClass) {
  GetConnection()->Execute(Format("UPDATE %s SET %s=%s WHERE (PAYCLASS NOT IN (SELECT PAYCLASSNUM FROM PAYCLASSES))",
                                  GetTableName().c_str(), FieldName(Col::PAYCLASS).c_str(),
                                  DataItemForField(Col::PAYCLASS, Variant(payClass), true).c_str()));
}

void TQelEmpPITable::ResetUnknownSchPatt(std::int32_t schPatt) {
  GetConnection()->Execute(
      Format("UPDATE %s SET %s=%s WHERE (SCHPATT<>0) AND (SCHPATT NOT IN (SELECT SCHPATTNUM FROM SCHEDULEPATTERNS))",
             GetTableName().c_str(), FieldName(Col::SCHPATT).c_str(),
             DataItemForField(Col::SCHPATT, Variant(schPatt), true).c_str()));
}

}  // namespace korvane
