// The workgroup tables of the seven levels: what goes beyond their columns.
#include "database/tables/workgroups.h"

#include "database/base_list.h"
#include "database/tables/typed_ops.h"
#include "database/tables/wg_list.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/time/datetime_format.h"

namespace korvane {

std::int32_t TQelWGEntry::GetLevel() { return level_; }
void TQelWGEntry::SetLevel(std::int32_t level) { level_ = level; }

// The level is the digit that ends the table's name, WORKGROUP1 to WORKGROUP7.
void TQelWGTable::StampLevel(IQelWGEntry& entry) {
  const std::string name = GetTableName();
  entry.SetLevel(name.empty() ? 0 : name.back() - '0');
}

std::string TQelWGTable::OrderColumn(std::int32_t order) {
  switch (order) {
    case 0:
      return FieldName(Col::WGNUM);
    case 1:
      return FieldName(Col::NAME);
    case 2:
      return FieldName(Col::CODE);
    default:
      return {};
  }
}

namespace {

// A workgroup list of the rows of a result set, made only when there is one.
template <class Table>
bool ListOfRows(Table& table, const std::shared_ptr<IQelDBResultSet>& rows, std::shared_ptr<IQelWGList>& list) {
  if (!rows) return false;
  auto made = std::make_shared<TQelWGList>();
  for (std::int32_t i = 0; i < rows->RecordCount(); ++i) {
    std::shared_ptr<IQelWGEntry> entry;
    if (table.EntryFromResultSet(i, rows, entry)) made->Add(entry);
  }
  list = std::move(made);
  return true;
}

}  // namespace

bool TQelWGTable::ListOf(std::string_view sql, std::shared_ptr<IQelWGList>& list) {
  list.reset();
  std::shared_ptr<IQelDBResultSet> rows;
  return ExecuteAndGetResultSet(sql, rows) && ListOfRows(*this, rows, list);
}

bool TQelWGTable::SelectedList(std::string_view where, std::int32_t order, std::shared_ptr<IQelWGList>& list) {
  list.reset();
  std::shared_ptr<IQelDBResultSet> rows;
  return Select("", where, rows, OrderColumn(order)) && ListOfRows(*this, rows, list);
}

void TQelWGTable::NewWGList(std::shared_ptr<IQelWGList>& list) { list = std::make_shared<TQelWGList>(); }

void TQelWGTable::NewEntryWithNextNumber(std::shared_ptr<IQelWGEntry>& entry) {
  entry = NewEntry();
  const auto numbered = [&](std::int32_t number) {
    entry->SetWGNum(number);
    entry->SetName("Workgroup #" + std::to_string(number));
    entry->SetCode(std::to_string(number));
  };
  numbered(1);
  Variant value;
  if (typed::SelectValue(*this, "MAX(" + FieldName(Col::WGNUM) + ")+1 AS " + FieldName(Col::WGNUM), "", value) &&
      !value.IsEmptyOrNull()) {
    try {
      numbered(value.AsInteger());
    } catch (...) {
      numbered(1);
    }
  }
}

bool TQelWGTable::GetByNumber(std::int32_t number, std::shared_ptr<IQelWGEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::WGNUM, Variant(number)), entry);
}

std::int32_t TQelWGTable::GetNextNumber() { return typed::NextNumber(*this, Col::WGNUM); }

bool TQelWGTable::GetWGList(std::int32_t order, std::shared_ptr<IQelWGList>& list) {
  return SelectedList("(" + FieldName(Col::WGNUM) + "<>0)", order, list);
}

bool TQelWGTable::NumberExists(std::int32_t number) {
  std::int32_t count = 0;
  return typed::CountWhere(*this, typed::Equals(*this, Col::WGNUM, Variant(number)), count) && count > 0;
}

bool TQelWGTable::DeleteByNumber(std::int32_t number) {
  return DeleteWhere(typed::Equals(*this, Col::WGNUM, Variant(number)));
}

bool TQelWGTable::AddNewWorkgroup(std::shared_ptr<IQelWGEntry>& entry) {
  NewEntryWithNextNumber(entry);
  return entry->Insert();
}

bool TQelWGTable::GetByCode(std::string_view code, std::shared_ptr<IQelWGEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::CODE, Variant(std::string(code))), entry);
}

bool TQelWGTable::GetRowList(std::int32_t order, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, "(" + FieldName(Col::WGNUM) + "<>0)", OrderColumn(order), list);
}

// The user-group lists order by number for an order value they do not know,
// rather than end their statement with an empty ORDER BY.
bool TQelWGTable::GetWGListForUserGroup(std::int32_t userGroup, std::int32_t level, std::int32_t order,
                                        std::shared_ptr<IQelWGList>& list) {
  const std::string column = OrderColumn(order).empty() ? OrderColumn(0) : OrderColumn(order);
  return ListOf(Format("select * from WORKGROUP%d w where (exists (select WGNUM from USERGROUPWGS  u where "
                       "(u.WGNUM=w.WGNUM) and (u.[LEVEL]=%d) and (u.USERGROUP=%d))) and (w.WGNUM<>0)",
                       level, level, userGroup) +
                    " ORDER BY " + column,
                list);
}

std::int32_t TQelWGTable::NextWGNum() {
  for (std::int32_t number = 1;; ++number) {
    const std::string where = Format("(%s=%d)", FieldName(Col::WGNUM).c_str(), number);
    std::shared_ptr<IQelDBResultSet> rows;
    if (!Select(FieldName(Col::WGNUM), where, rows) || !rows) throw Exception("NextWGNum [" + where + "]");
    if (rows->RecordCount() < 1) return number;
  }
}

bool TQelWGTable::GetWGListActiveOn(std::int32_t order, std::shared_ptr<IQelWGList>& list, TDateTime date) {
  return SelectedList("(" + FieldName(Col::RDATE) + ">=" + typed::QuotedDate(*this, Col::RDATE, date) + ")", order, list);
}

bool TQelWGTable::GetWGListForUserGroupActiveOn(std::int32_t userGroup, std::int32_t level, std::int32_t order,
                                                TDateTime date, std::shared_ptr<IQelWGList>& list) {
  const std::string column = OrderColumn(order).empty() ? OrderColumn(0) : OrderColumn(order);
  return ListOf(Format("select * from WORKGROUP%d w where (exists (select WGNUM from USERGROUPWGS  u where "
                       "(u.WGNUM=w.WGNUM) and (u.[LEVEL]=%d) and (u.USERGROUP=%d))) and (w.WGNUM<>0) and "
                       "(w.RDATE>=",
                       level, level, userGroup) +
                    typed::QuotedDate(*this, Col::RDATE, date) + ") ORDER BY " + column,
                list);
}

void TQelWGTable::UpdateExpiration(TDateTime date) {
  if (!UpdateWhere(FieldName(Col::RDATE) + "=" + typed::QuotedDate(*this, Col::RDATE, date), ""))
    throw Exception("Unable to Update WG Expiration to " + FormatDateTime("ddddd", date));
}

std::int32_t TQelWGTable::NextNumberInRange(std::int32_t low, std::int32_t high) {
  const std::string column = FieldName(Col::WGNUM);
  std::shared_ptr<IQelDBResultSet> rows;
  Variant value;
  if (!Select("MAX(" + column + ")+1",
              Format("(%s>=%d) and (%s<=%d)", column.c_str(), low, column.c_str(), high), rows) ||
      !typed::FirstValue(rows, value))
    throw Exception(Format("Unable to retrieve next WG Num within %d:%d", low, high));
  const std::int32_t next = value.IsEmptyOrNull() ? low : value.AsInteger();
  return next > high ? FirstFreeNumberInRange(low, high) : next;
}

std::int32_t TQelWGTable::FirstFreeNumberInRange(std::int32_t low, std::int32_t high) {
  const std::string table = GetTableName();
  std::shared_ptr<IQelDBResultSet> rows;
  Variant value;
  if (!ExecuteAndGetResultSet(Format("select min(a.wgnum+1) From %s a Left Join %s b On a.WGNUM+1=b.WGNUM where "
                                     "(b.WGNUM Is Null) and (a.WGNUM>=%d) and (a.WGNUM<%d)",
                                     table.c_str(), table.c_str(), low, high),
                              rows) ||
      !typed::FirstValue(rows, value))
    throw Exception(Format("Unable to retrieve next WG Num within %d:%d", low, high));
  if (value.IsEmptyOrNull())
    throw Exception(Format("No available workgroup numbers in %d:%d for %s", low, high, table.c_str()));
  return value.AsInteger();
}

bool TQelWGTable::GetByName(std::string_view name, std::shared_ptr<IQelWGEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::NAME, Variant(std::string(name))), entry);
}

}  // namespace korvane
