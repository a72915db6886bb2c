// The lookup family: each table's operations are the same few, written once
// here over the table's own built-in rows and default name.
#include "database/tables/lookups.h"

#include <memory>
#include <span>
#include <string>
#include <type_traits>

#include "database/base_list.h"
#include "database/tables/typed_ops.h"
#include "foundation/time/datetime.h"

namespace korvane {

namespace {

// A built-in row: number, name and, for the activation conditions, status.
struct BuiltIn {
  std::int16_t Number;
  const char* Name;
  std::int16_t Status = 0;
};

constexpr BuiltIn kStatusTypes[] = {{0, "Full Time"}, {1, "Part Time"}};
// " Normal" begins with a blank, as it always has.
constexpr BuiltIn kActiveStatusTypes[] = {{1, " Normal"}, {2, "Probation"}, {3, "Training"}};
constexpr BuiltIn kTerminatedStatusTypes[] = {{1, "Permanent"}, {2, "On Leave"}, {3, "Disciplinary Action"}};
// "Disiplinary Action" is spelt as stored databases have it.
constexpr BuiltIn kActivationConditions[] = {
    {1, "Normal", 0},    {2, "Probation", 0}, {3, "Training", 0},          {0, "Undefined", 1},
    {4, "Permanent", 1}, {5, "On Leave", 1},  {6, "Disiplinary Action", 1}};
constexpr BuiltIn kActivationTypes[] = {{0, "Active"}, {1, "Terminated"}};
constexpr BuiltIn kPayTypes[] = {{0, "Hourly"}, {1, "Salaried"}};

template <class Entry>
concept HasCreated = requires(Entry& entry) {
  entry.SetCREATED(TDateTime{});
};
template <class Entry>
concept HasStatus = requires(Entry& entry) {
  entry.SetSTATUS(std::int16_t{});
};
template <class Entry>
concept HasAbbreviation = requires(Entry& entry) {
  entry.SetABB(std::string_view{});
};

// Empties the table and inserts its built-in rows: stopping at the first
// insert that fails, or (allRows) inserting every row and answering whether
// all went in.
template <class Table>
bool InsertBuiltIns(Table& table, std::span<const BuiltIn> rows, bool allRows = false) {
  if (!table.EmptyTable()) return false;
  bool stored = true;
  for (const BuiltIn& builtIn : rows) {
    auto row = table.NewEntry();
    row->SetNUM(builtIn.Number);
    row->SetNAME(builtIn.Name);
    using Entry = std::remove_reference_t<decltype(*row)>;
    if constexpr (HasCreated<Entry>) row->SetCREATED(Now());
    if constexpr (HasStatus<Entry>) row->SetSTATUS(builtIn.Status);
    const bool inserted = row->InsertFast();
    if (!allRows && !inserted) return false;
    stored = stored && inserted;
  }
  return stored;
}

template <class Table>
bool LoadLookupNames(Table& table, IQelNameNumberList* names) {
  using Col = typename Table::Col;
  return table.LoadNameList(table.FieldName(Col::NAME), table.FieldName(Col::NUM), names, "",
                            table.FieldName(Col::NAME));
}

// Every row by name; nameAndNumber: the rows carry those two columns only.
template <class Table>
bool LoadLookupRows(Table& table, std::shared_ptr<IQelBaseList>& list, bool nameAndNumber = false) {
  using Col = typename Table::Col;
  if (!nameAndNumber) return typed::ListWhenSelected<TQelBaseList>(table, "", table.FieldName(Col::NAME), list);
  list.reset();
  std::shared_ptr<IQelDBResultSet> rows;
  if (!table.Select(table.FieldName(Col::NAME) + "," + table.FieldName(Col::NUM), "", rows,
                    table.FieldName(Col::NAME)) ||
      !rows)
    return false;
  auto made = std::make_shared<TQelBaseList>();
  typed::AppendRows(table, rows, *made);
  list = std::move(made);
  return true;
}

// Name, creation time and the number after the highest stored one.
template <class Table, class Entry>
void NameAndNumber(Table& table, Entry& row, const char* name) {
  row.SetNAME(name);
  if constexpr (HasAbbreviation<Entry>) row.SetABB("");
  if constexpr (HasCreated<Entry>) row.SetCREATED(Now());
  row.SetNUM(1);
  std::int32_t highest = 0;
  if (typed::HighestNumber(table, Table::Col::NUM, highest)) row.SetNUM(static_cast<std::int16_t>(highest + 1));
}

template <class Table>
auto NamedLookupRow(Table& table, const char* name) {
  auto row = table.NewEntry();
  NameAndNumber(table, *row, name);
  return row;
}

template <class Table, class Entry>
bool FindLookup(Table& table, std::int32_t number, std::shared_ptr<Entry>& entry) {
  return typed::FindFirst(table, typed::Equals(table, Table::Col::NUM, Variant(number)), entry);
}

}  // namespace

// ---- STATUSTYPES ----

bool TQelStatusTypesTable::CreateDefaults() { return InsertBuiltIns(*this, kStatusTypes); }
bool TQelStatusTypesTable::LoadNames(IQelNameNumberList* names) { return LoadLookupNames(*this, names); }
bool TQelStatusTypesTable::LoadAll(std::shared_ptr<IQelBaseList>& list) { return LoadLookupRows(*this, list); }
bool TQelStatusTypesTable::GetMaxNum(std::int32_t& number) { return typed::HighestNumber(*this, Col::NUM, number); }
std::shared_ptr<IQelStatusTypeEntry> TQelStatusTypesTable::NewNamedEntry() {
  return NamedLookupRow(*this, "New Status Type");
}
bool TQelStatusTypesTable::FindByNum(std::int32_t number, std::shared_ptr<IQelStatusTypeEntry>& entry) {
  return FindLookup(*this, number, entry);
}

// ---- CORRECTIVEACTIONS ----

void TQelCorrectiveActionsTable::NamedDefaults(IQelCorrectiveActionEntry& entry) {
  NameAndNumber(*this, entry, "New Corrective Action");
}
bool TQelCorrectiveActionsTable::LoadAll(std::shared_ptr<IQelBaseList>& list) { return LoadLookupRows(*this, list); }
bool TQelCorrectiveActionsTable::GetMaxNum(std::int32_t& number) {
  return typed::HighestNumber(*this, Col::NUM, number);
}
std::shared_ptr<IQelCorrectiveActionEntry> TQelCorrectiveActionsTable::NewNamedEntry() { return NewEntry(); }

// ---- SKILLS ----

void TQelSkillsTable::NamedDefaults(IQelSkillEntry& entry) { NameAndNumber(*this, entry, "New Skill"); }
bool TQelSkillsTable::LoadAll(std::shared_ptr<IQelBaseList>& list) { return LoadLookupRows(*this, list); }
bool TQelSkillsTable::GetMaxNum(std::int32_t& number) { return typed::HighestNumber(*this, Col::NUM, number); }
std::shared_ptr<IQelSkillEntry> TQelSkillsTable::NewNamedEntry() { return NewEntry(); }

// ---- ACTIVESTATUSTYPES ----

bool TQelActiveStatusTypesTable::CreateDefaults() { return InsertBuiltIns(*this, kActiveStatusTypes); }
bool TQelActiveStatusTypesTable::LoadNames(IQelNameNumberList* names) { return LoadLookupNames(*this, names); }
bool TQelActiveStatusTypesTable::LoadAll(std::shared_ptr<IQelBaseList>& list) { return LoadLookupRows(*this, list); }
bool TQelActiveStatusTypesTable::GetMaxNum(std::int32_t& number) {
  return typed::HighestNumber(*this, Col::NUM, number);
}
std::shared_ptr<IQelActiveStatusTypeEntry> TQelActiveStatusTypesTable::NewNamedEntry() {
  return NamedLookupRow(*this, "New Active Status Type");
}
bool TQelActiveStatusTypesTable::FindByNum(std::int32_t number, std::shared_ptr<IQelActiveStatusTypeEntry>& entry) {
  return FindLookup(*this, number, entry);
}

// ---- TERMSTATUSTYPES ----

bool TQelTerminatedStatusTypesTable::CreateDefaults() { return InsertBuiltIns(*this, kTerminatedStatusTypes); }
bool TQelTerminatedStatusTypesTable::LoadNames(IQelNameNumberList* names) { return LoadLookupNames(*this, names); }
bool TQelTerminatedStatusTypesTable::LoadAll(std::shared_ptr<IQelBaseList>& list) {
  return LoadLookupRows(*this, list);
}
bool TQelTerminatedStatusTypesTable::GetMaxNum(std::int32_t& number) {
  return typed::HighestNumber(*this, Col::NUM, number);
}
std::shared_ptr<IQelTerminatedStatusTypeEntry> TQelTerminatedStatusTypesTable::NewNamedEntry() {
  return NamedLookupRow(*this, "New Terminated Status Type");
}
bool TQelTerminatedStatusTypesTable::FindByNum(std::int32_t number,
                                               std::shared_ptr<IQelTerminatedStatusTypeEntry>& entry) {
  return FindLookup(*this, number, entry);
}

// ---- ACTIVECONDITIONS ----

bool TQelActivationConditionsTable::LoadAll(std::shared_ptr<IQelBaseList>& list) { return LoadLookupRows(*this, list); }
bool TQelActivationConditionsTable::CreateDefaults() { return InsertBuiltIns(*this, kActivationConditions, true); }

// ---- ACTIVATIONTYPES ----

bool TQelActivationTypesTable::CreateDefaults() { return InsertBuiltIns(*this, kActivationTypes); }
bool TQelActivationTypesTable::LoadNames(IQelNameNumberList* names) { return LoadLookupNames(*this, names); }
bool TQelActivationTypesTable::LoadAll(std::shared_ptr<IQelBaseList>& list) {
  return LoadLookupRows(*this, list, true);
}

// ---- PAYTYPES ----

bool TQelPayTypesTable::CreateDefaults() { return InsertBuiltIns(*this, kPayTypes); }
bool TQelPayTypesTable::LoadNames(IQelNameNumberList* names) { return LoadLookupNames(*this, names); }
bool TQelPayTypesTable::LoadAll(std::shared_ptr<IQelBaseList>& list) { return LoadLookupRows(*this, list, true); }

}  // namespace korvane
