// The base table's work on row objects: insert, update, refresh and delete by
// the identity, and rows as lines of tab-separated values.
#include <charconv>

#include "database/base_entry_intf.h"
#include "database/base_table.h"
#include "database/db_connection_intf.h"
#include "database/field_kinds.h"
#include "database/result_set.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/collections/str_arrays.h"
#include "foundation/core/trace.h"

namespace korvane {

namespace {

constexpr int kSplitExactBytes = 2;

std::string Undoubled(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] == '\'' && i + 1 < text.size() && text[i + 1] == '\'') ++i;
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool BytesFromHex(std::string_view text, std::vector<std::uint8_t>& bytes) {
  if (text.size() < 2 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X') || text.size() % 2 != 0) return false;
  bytes.clear();
  for (std::size_t i = 2; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return true;
}

// The value a part of a tab-separated line stands for in a column of the
// given kind: the reverse of the literal text the line was written with
// ("NULL", doubled apostrophes, 0x hex, "." decimals, the dialect's dates).
// A part in no such form stays text.
Variant ValueFromTabPart(std::string_view part, std::int32_t kind) {
  using namespace field_kind;
  if (part == "NULL") return Variant::Null();
  switch (kind) {
    case FixedString:
    case ZString:
    case LString:
    case VarString:
      return Variant(Undoubled(part));
    case LongText:
      if (part.size() >= 2 && part.front() == '\'' && part.back() == '\'') part = part.substr(1, part.size() - 2);
      return Variant(Undoubled(part));
    case Binary:
    case LongBinary: {
      std::vector<std::uint8_t> bytes;
      if (BytesFromHex(part, bytes)) return Variant::FromBytes(std::move(bytes));
      return Variant(part);
    }
    case Float4:
    case Float8: {
      double number = 0;
      const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), number);
      if (ec == std::errc() && end == part.data() + part.size()) return Variant(number);
      return Variant(part);
    }
    case Date:
    case Time:
    case DateTime:
    case TimeStamp:
    case Stamp:
      try {
        return Variant::FromDate(Variant(part).AsDate());
      } catch (const EConvertError&) {
        return Variant(part);
      }
    case Logical:
      if (part == "1" || part == "0") return Variant(part == "1");
      return Variant(part);
    case None:
      return Variant(part);
    default: {
      std::int64_t number = 0;
      const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), number);
      if (ec != std::errc() || end != part.data() + part.size()) return Variant(part);
      if (number >= INT32_MIN && number <= INT32_MAX) return Variant(static_cast<std::int32_t>(number));
      return Variant(number);
    }
  }
}

}  // namespace

std::string TQelDBTable::KeyCondition(IQelBaseEntry& entry, std::int32_t key) {
  return "(" + entry.GetAutoIncFieldName() + "=" + DataItemForField(AutoIncFieldIndex(), Variant(key), true) + ")";
}

bool TQelDBTable::Insert(IQelBaseEntry& entry) {
  std::int32_t newId = -1;
  auto record = entry.GetRecord();
  const bool inserted = InsertViaTableCommandObj(record.get(), newId);
  if (inserted) {
    const std::int32_t identity = AutoIncFieldIndex();
    if (identity >= 0) entry.AssignFieldValueByIndex(identity, Variant(newId));
    entry.SetState(entry_state::Stored);
  }
  return inserted;
}

// A row that holds no column to write has nothing to update: true without a
// statement, as an empty SET list is no statement at all.
bool TQelDBTable::Update(IQelBaseEntry& entry) {
  try {
    std::int32_t key = 0;
    if (!entry.GetAutoIncValue(key)) return false;
    const std::string condition = KeyCondition(entry, key);
    std::string setList;
    if (auto record = entry.GetRecord()) {
      for (std::int32_t i = 0; i < record->FieldCount(); ++i) {
        std::string name;
        std::int32_t position = -1;
        try {
          auto field = record->GetField(i);
          name = field->GetName();
          position = FieldIndexByName(name);
          if (position < 0) throw Exception("Unknown Field");
          if (IsFieldExcluded(position) || fieldProperties_->GetItem(position)->IsAutoIncrement() ||
              entry.IsSkipField(position))
            continue;
          if (!setList.empty()) setList += ",";
          setList += FieldName(position) + "=" + DataItemForField(position, field->GetValue(), true);
        } catch (...) {
          RaiseChained(Format("Index %d FieldName %s FieldIndex %d", i, name.c_str(), position));
        }
      }
    }
    const bool updated = setList.empty() || Connection()->UpdateRecords(tableName_, setList, condition);
    if (updated) entry.SetState(entry_state::Stored);
    return updated;
  } catch (...) {
    throw Exception(ChainMessage("Update", CurrentExceptionMessage()));
  }
}

bool TQelDBTable::Refresh(IQelBaseEntry& entry) {
  try {
    std::int32_t key = 0;
    if (!entry.GetAutoIncValue(key)) return false;
    const std::string condition = KeyCondition(entry, key);
    std::string fields;
    if (auto record = entry.GetRecord()) {
      for (std::int32_t i = 0; i < record->FieldCount(); ++i) {
        const std::int32_t position = FieldIndexByName(record->GetField(i)->GetName());
        if (position < 0 || fieldProperties_->GetItem(position)->IsAutoIncrement()) continue;
        if (!fields.empty()) fields += ",";
        fields += FieldName(position);
      }
    }
    std::shared_ptr<IQelDBResultSet> rows;
    if (!Select(fields, condition, rows) || rows->RecordCount() == 0) return false;
    auto row = rows->GetRecord(0);
    for (std::int32_t i = 0; i < row->FieldCount(); ++i) {
      auto field = row->GetField(i);
      entry.AssignFieldValueByName(field->GetName(), field->GetValue());
    }
    entry.SetState(entry_state::Stored);
    return true;
  } catch (...) {
    throw Exception(ChainMessage("Refresh", CurrentExceptionMessage()));
  }
}

bool TQelDBTable::Delete(IQelBaseEntry& entry) {
  const std::string name = entry.GetAutoIncFieldName();
  const std::string condition =
      "(" + name + "=" + DataItemForField(AutoIncFieldIndex(), Variant(entry.GetUniqueID()), true) + ")";
  const bool deleted = DeleteWhere(condition);
  if (deleted) entry.SetState(entry_state::Deleted);
  return deleted;
}

// ---- Tab-separated values ----

std::string TQelDBTable::ValuesAsTabDelimited(IQelBaseEntry& entry) {
  try {
    auto record = entry.GetRecord();
    std::string text;
    for (std::int32_t i = 0; i < FieldCount(); ++i) {
      if (IsFieldExcluded(i)) continue;
      std::shared_ptr<IQelDBField> field;
      const Variant value =
          record && record->GetFieldByIndexProperty(i, field) ? field->GetValue() : Variant::Null();
      if (i > 0) text += '\t';
      text += DataItemForField(i, value, false);
    }
    return text;
  } catch (...) {
    throw Exception(ChainMessage("ValuesAsTabDelimited", CurrentExceptionMessage()));
  }
}

// A line must hold one part per column that is not excluded, as
// ValuesAsTabDelimited writes it; a line of the wrong count leaves the row as
// it was. Each field keeps its column's position, so that the row inserts and
// updates its values into their own columns.
void TQelDBTable::ValuesFromTabDelimited(IQelBaseEntry& entry, std::string_view text) {
  try {
    if (TraceEnabled())
      DebugOut(Format("ValuesFromTabDelimited %.*s", static_cast<int>(text.size()), text.data()));
    TSTRINGARRAY parts;
    SplitString(text, "\t", -1, kSplitExactBytes, parts);
    std::int32_t included = 0;
    for (std::int32_t i = 0; i < FieldCount(); ++i)
      if (!IsFieldExcluded(i)) ++included;
    if (static_cast<std::int64_t>(parts.size()) != included)
      throw Exception(Format("%zu parts for %d fields", parts.size(), included));

    const std::int32_t state = entry.GetState();
    auto record = std::make_shared<TQelDBRecord>();
    entry.SetRecord(record);
    // A new row now holds values; any other row keeps its state.
    entry.SetState(state == entry_state::New ? entry_state::NewWithValues : state);

    std::size_t next = 0;
    for (std::int32_t i = 0; i < FieldCount(); ++i) {
      if (IsFieldExcluded(i)) continue;
      auto field = std::make_shared<TQelDBField>();
      field->SetName(FieldName(i));
      field->SetRecord(record);
      const std::string& part = parts[next];
      if (TraceEnabled())
        DebugOut(Format("ValuesFromTabDelimited %d) %s %s", i, field->GetName().c_str(), part.c_str()));
      try {
        field->SetValue(ValueFromTabPart(part, FieldDataType(i)));
      } catch (...) {
        RaiseChained(Format("DataIndex %zu; %d of %d", next, i, FieldCount()));
      }
      record->AddField(field);
      field->SetIndex(i);
      ++next;
    }
  } catch (...) {
    throw Exception(ChainMessage("ValuesFromTabDelimited", CurrentExceptionMessage()));
  }
}

}  // namespace korvane
