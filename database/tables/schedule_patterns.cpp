// SCHEDULEPATTERNS: patterns by number and name, and the numbers of new
// patterns, drawn from the counter row 'MaxSchPattNum' of VQINFORMATION. The
// counter is read and moved inside one transaction that holds VQINFORMATION
// exclusively, so no two workstations ever draw one number.
#include "database/tables/schedule_patterns.h"

#include <charconv>
#include <memory>
#include <string>
#include <string_view>

#include "database/result_set_intf.h"
#include "database/tables/info_locks.h"
#include "database/tables/typed_ops.h"
#include "foundation/core/exception.h"
#include "foundation/time/datetime.h"

namespace korvane {

namespace {

constexpr std::string_view kCounterName = "MaxSchPattNum";

// The counter table on the patterns' connection, held for the transaction
// open there.
std::shared_ptr<TQelInfoTable> LockedCounterTable(IQelDBTable& patterns) {
  auto info = std::make_shared<TQelInfoTable>();
  info->SetConnection(patterns.GetConnection());
  typed::LockTableForTransaction(*info);
  return info;
}

std::string CounterCondition(TQelInfoTable& info) {
  return typed::Equals(info, TQelInfoTable::Col::NAME, Variant(std::string(kCounterName)));
}

// The counter's value; false when there is no counter row. A value that is
// no number is an error: drawing from it would repeat numbers.
bool ReadCounter(TQelInfoTable& info, std::int32_t& value) {
  std::shared_ptr<IQelDBResultSet> rows;
  if (!info.Select(info.FieldName(TQelInfoTable::Col::VALUE), CounterCondition(info), rows, "") || !rows)
    throw Exception("NextSchPattNum: the pattern counter cannot be read");
  if (rows->RecordCount() < 1) return false;
  const Variant stored = rows->GetRecord(0)->GetField(0)->GetValue();
  std::string text = stored.IsEmptyOrNull() ? std::string() : VarToStr(stored);
  const auto first = text.find_first_not_of(' ');
  text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw Exception("NextSchPattNum: the pattern counter holds no number: '" + text + "'");
  return true;
}

bool WriteCounter(TQelInfoTable& info, std::int32_t value) {
  const auto valueColumn = info.FieldName(TQelInfoTable::Col::VALUE);
  return info.UpdateWhere(
      valueColumn + "=" + info.DataItemForField(TQelInfoTable::Col::VALUE, Variant(std::to_string(value)), true),
      CounterCondition(info));
}

bool InsertCounter(TQelInfoTable& info, std::int32_t value) {
  const std::string nameColumn = info.FieldName(TQelInfoTable::Col::NAME);
  const std::string valueColumn = info.FieldName(TQelInfoTable::Col::VALUE);
  const std::string_view names[] = {nameColumn, valueColumn};
  const Variant values[] = {Variant(std::string(kCounterName)), Variant(std::to_string(value))};
  return info.InsertFromArgs(names, values);
}

}  // namespace

void TQelSchPattTable::ApplyNewPatternDefaults(IQelSchPattEntry& entry) {
  const TDateTime start = EncodeDate(1980, 1, 1);
  entry.SetName("New Schedule Pattern");
  entry.SetSchPattNum(0);
  entry.SetPattType(0);
  entry.SetRefDate(start);
  entry.SetStartDate(start);
  entry.SetLastApplied(start);
  entry.SetEndDate(start);
  entry.SetPeriod(7);
  entry.SetPlaceOnHol(false);
  entry.SetUseEmpWG(false);
  entry.SetUseEmpRate(false);
  entry.SetForever(true);
}

bool TQelSchPattTable::GetSchPattList(std::shared_ptr<IQelSchPattList>& list) {
  return typed::ListAlways<TQelSchPattList>(*this, "", FieldName(Col::NAME), list);
}

bool TQelSchPattTable::LoadSchPattNames(IQelNameNumberList* names) {
  return LoadNameList(FieldName(Col::NAME), FieldName(Col::SCHPATTNUM), names, "", FieldName(Col::NAME));
}

bool TQelSchPattTable::AddNewSchPatt(std::shared_ptr<IQelSchPattEntry>& entry) {
  auto row = NewEntry();
  ApplyNewPatternDefaults(*row);
  entry = row;
  row->SetSchPattNum(NextSchPattNum());
  return row->Insert();
}

// A number given by the caller raises the counter to it, so later drawn
// numbers come after it; a pattern already stored under it is handed out.
bool TQelSchPattTable::AddSchPattWithNum(std::int32_t schPattNum, std::shared_ptr<IQelSchPattEntry>& entry) {
  if (schPattNum <= 0) return AddNewSchPatt(entry);
  return typed::InTransaction(*this, [&] {
    auto info = LockedCounterTable(*this);
    std::int32_t counter = 0;
    if (ReadCounter(*info, counter) && counter < schPattNum && !WriteCounter(*info, schPattNum)) return false;
    if (FindBySchPattNum(schPattNum, entry)) return true;
    auto row = NewEntry();
    ApplyNewPatternDefaults(*row);
    row->SetSchPattNum(schPattNum);
    entry = row;
    return row->Insert();
  });
}

// Without a counter row the first number follows the highest stored
// pattern, and the row is made with it.
std::int32_t TQelSchPattTable::NextSchPattNum() {
  std::int32_t number = 0;
  const bool drawn = typed::InTransaction(*this, [&] {
    auto info = LockedCounterTable(*this);
    if (ReadCounter(*info, number)) {
      ++number;
      return WriteCounter(*info, number);
    }
    std::int32_t highest = 0;
    if (!typed::HighestNumber(*this, Col::SCHPATTNUM, highest))
      throw Exception("NextSchPattNum: the highest pattern number cannot be read");
    number = highest + 1;
    return InsertCounter(*info, number);
  });
  if (!drawn) throw Exception("NextSchPattNum: no pattern number could be drawn");
  return number;
}

bool TQelSchPattTable::FindBySchPattNum(std::int32_t schPattNum, std::shared_ptr<IQelSchPattEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::SCHPATTNUM, Variant(schPattNum)), entry);
}

bool TQelSchPattTable::FindByName(std::string_view name, std::shared_ptr<IQelSchPattEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::NAME, Variant(std::string(name))), entry);
}

void TQelSchPattTable::NewSchPattList(std::shared_ptr<IQelSchPattList>& list) {
  list = std::make_shared<TQelSchPattList>();
}

}  // namespace korvane
