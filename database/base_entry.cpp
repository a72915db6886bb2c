#include "database/base_entry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "database/base_table_intf.h"
#include "database/result_set.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"

namespace korvane {

namespace {

// The class's name without its namespaces, as error texts and traces show it.
std::string UnqualifiedClassName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

bool IsStoredState(std::int32_t state) { return state == entry_state::Stored || state == entry_state::Changed; }

}  // namespace

IQelBaseEntry::~IQelBaseEntry() = default;

TQelBaseEntry::TQelBaseEntry() = default;
TQelBaseEntry::~TQelBaseEntry() = default;

std::string TQelBaseEntry::GetClassName() { return UnqualifiedClassName(typeid(*this)); }

std::shared_ptr<IQelDBTable> TQelBaseEntry::Table() {
  auto table = table_.lock();
  if (!table) throw Exception(Format("%s has no table", GetClassName().c_str()));
  return table;
}

// ---- State ----

void TQelBaseEntry::Touch() {
  if (state_ == entry_state::New)
    state_ = entry_state::NewWithValues;
  else if (state_ == entry_state::Stored)
    state_ = entry_state::Changed;
}

bool TQelBaseEntry::IsModified() {
  return state_ == entry_state::NewWithValues || state_ == entry_state::Changed ||
         state_ == entry_state::MarkedForDeletion;
}

bool TQelBaseEntry::IsDeleted() {
  return state_ == entry_state::MarkedForDeletion || state_ == entry_state::Discarded;
}

bool TQelBaseEntry::MarkDeleted() {
  if (state_ == entry_state::New || state_ == entry_state::NewWithValues)
    state_ = entry_state::Discarded;
  else if (IsStoredState(state_))
    state_ = entry_state::MarkedForDeletion;
  return true;
}

std::int32_t TQelBaseEntry::GetState() { return state_; }
void TQelBaseEntry::SetState(std::int32_t state) { state_ = state; }
std::int32_t TQelBaseEntry::GetListIndex() { return listIndex_; }
void TQelBaseEntry::SetListIndex(std::int32_t index) { listIndex_ = index; }

void TQelBaseEntry::AllocRecordBuffer(std::int32_t size) {
  recordBuffer_.clear();
  recordBuffer_.shrink_to_fit();
  if (size > 0) recordBuffer_.assign(static_cast<std::size_t>(size), '\0');
}

// ---- Table and record ----

std::shared_ptr<IQelDBTable> TQelBaseEntry::GetTable() { return table_.lock(); }
void TQelBaseEntry::SetTable(const std::shared_ptr<IQelDBTable>& table) { table_ = table; }
std::shared_ptr<IQelDBRecord> TQelBaseEntry::GetRecord() { return record_.lock(); }

void TQelBaseEntry::SetRecordRef(const std::shared_ptr<IQelDBRecord>& record) {
  record_ = record;
  state_ = entry_state::Stored;
}

void TQelBaseEntry::SetRecord(const std::shared_ptr<IQelDBRecord>& record) {
  ownedRecord_ = record;
  SetRecordRef(record);
}

// ---- Writing back ----

bool TQelBaseEntry::Save() {
  switch (state_) {
    case entry_state::New:
    case entry_state::NewWithValues:
      return Insert();
    case entry_state::Changed: {
      const bool updated = Table()->Update(*this);
      if (updated) state_ = entry_state::Stored;
      return updated;
    }
    case entry_state::MarkedForDeletion:
      return DeleteFromDB();
    default:
      return true;
  }
}

bool TQelBaseEntry::DeleteFromDB() {
  if (state_ == entry_state::Deleted) return false;
  return Table()->Delete(*this);
}

bool TQelBaseEntry::Refresh() {
  if (state_ == entry_state::Deleted) return false;
  const bool found = Table()->Refresh(*this);
  state_ = entry_state::Stored;
  return found;
}

bool TQelBaseEntry::Insert() { return Table()->Insert(*this); }

bool TQelBaseEntry::InsertFast() {
  auto table = Table();
  auto record = GetRecord();
  if (!record) record = std::make_shared<TQelDBRecord>();
  const bool inserted = table->InsertFast(*record);
  if (inserted) state_ = entry_state::Stored;
  return inserted;
}

// ---- Field access ----

void TQelBaseEntry::AssignFieldValueByName(std::string_view name, const Variant& value) {
  try {
    auto table = Table();
    const std::int32_t position = table->FieldIndexByName(name);
    if (position < 0)
      throw Exception(Format("Field %.*s is unknown for table %s (%d fields in table).", static_cast<int>(name.size()),
                             name.data(), table->GetTableName().c_str(), table->FieldCount()));
    if (state_ == entry_state::New) {
      SetRecord(std::make_shared<TQelDBRecord>());
      state_ = entry_state::NewWithValues;
    }
    if (state_ == entry_state::NewWithValues || IsStoredState(state_)) {
      auto record = GetRecord();
      if (!record) {
        // A row put into this state by hand holds no record yet.
        ownedRecord_ = std::make_shared<TQelDBRecord>();
        record_ = ownedRecord_;
        record = ownedRecord_;
      }
      std::shared_ptr<IQelDBField> field;
      const bool found = state_ == entry_state::NewWithValues ? record->GetFieldByIndexProperty(position, field)
                                                              : record->FindField(name, field);
      if (!found) {
        field = std::make_shared<TQelDBField>();
        field->SetRecord(record);
        record->AddField(field);
        field->SetIndex(position);
        field->SetName(name);
      }
      field->SetValue(value);
    }
    Touch();
  } catch (...) {
    throw Exception(ChainMessage("AssignFieldValueByName", CurrentExceptionMessage()));
  }
}

Variant TQelBaseEntry::GetFieldValueByName(std::string_view name) {
  if (state_ == entry_state::New)
    RaiseFormat("New entry does not yet contain any fields, including field %.*s.", static_cast<int>(name.size()),
                  name.data());
  std::int32_t position = -1;
  if (state_ == entry_state::NewWithValues || state_ == entry_state::Stored) {
    position = Table()->FieldIndexByName(name);
    if (position < 0) {
      if (state_ == entry_state::Stored) return Variant::Null();
      RaiseFormat("Field %.*s is unknown for this table.", static_cast<int>(name.size()), name.data());
    }
  }
  auto record = GetRecord();
  std::shared_ptr<IQelDBField> field;
  const bool found = record && (state_ == entry_state::NewWithValues ? record->GetFieldByIndexProperty(position, field)
                                                                     : record->FindField(name, field));
  if (!found) return Variant(std::int32_t{0});
  try {
    return field->GetValue();
  } catch (...) {
    return Variant(std::int32_t{0});
  }
}

void TQelBaseEntry::AssignFieldValueByIndex(std::int32_t position, const Variant& value) {
  try {
    AssignFieldValueByName(Table()->FieldName(position), value);
  } catch (...) {
    throw Exception(ChainMessage("AssignFieldValueByIndex", CurrentExceptionMessage()));
  }
}

Variant TQelBaseEntry::GetFieldValueByIndex(std::int32_t position) {
  return GetFieldValueByName(Table()->FieldName(position));
}

bool TQelBaseEntry::GetAutoIncValue(std::int32_t& value) {
  value = 0;
  const std::int32_t position = Table()->AutoIncFieldIndex();
  if (position < 0) return false;
  value = GetFieldValueByIndex(position).AsInteger();
  return true;
}

std::string TQelBaseEntry::GetAutoIncFieldName() {
  auto table = Table();
  const std::int32_t position = table->AutoIncFieldIndex();
  if (position < 0) RaiseFormat("No AutoInc field for table %s", table->GetTableName().c_str());
  return table->FieldName(position);
}

std::int32_t TQelBaseEntry::GetUniqueID() { return GetFieldValueByName("UNIQUEID").AsInteger(); }

void TQelBaseEntry::SetUniqueID(std::int32_t value) {
  try {
    AssignFieldValueByName("UNIQUEID", Variant(value));
  } catch (...) {
    throw Exception(ChainMessage("SetUniqueID", CurrentExceptionMessage()));
  }
}

// ---- Columns kept out of updates ----

void TQelBaseEntry::AddSkipField(std::int32_t position) {
  if (!IsSkipField(position)) skipFields_.push_back(position);
}

std::int32_t TQelBaseEntry::SkipFieldCount() { return static_cast<std::int32_t>(skipFields_.size()); }

std::int32_t TQelBaseEntry::GetSkipField(std::int32_t index) {
  if (index < 0 || index >= SkipFieldCount()) throw Exception(Format("List index out of bounds (%d)", index));
  return skipFields_[static_cast<std::size_t>(index)];
}

bool TQelBaseEntry::IsSkipField(std::int32_t position) {
  return std::find(skipFields_.begin(), skipFields_.end(), position) != skipFields_.end();
}

// ---- Through the table ----

std::string TQelBaseEntry::ValuesAsTabDelimited() { return Table()->ValuesAsTabDelimited(*this); }
void TQelBaseEntry::ValuesFromTabDelimited(std::string_view text) { Table()->ValuesFromTabDelimited(*this, text); }
std::shared_ptr<IInterface> TQelBaseEntry::GetExtension() { return Table()->GetEntryExtension(*this); }
void TQelBaseEntry::Notify(const Variant& argument) { Table()->EntryNotify(*this, argument); }

}  // namespace korvane
