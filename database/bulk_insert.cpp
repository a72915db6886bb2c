// The bulk-insert procedures as routines of the database layer, and the text
// their callers send (the form is described in bulk_insert.h).
#include "database/bulk_insert.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "database/base_table_intf.h"
#include "database/database_procedures_internal.h"
#include "database/field_kinds.h"
#include "database/result_set_intf.h"
#include "database/schema_data.h"
#include "foundation/core/format.h"
#include "foundation/sql/canonical_date.h"
#include "foundation/text/text.h"
#include "platform/ado/field.h"
#include "platform/ado/procedure.h"
#include "platform/ado/recordset.h"

namespace korvane {

namespace {

constexpr const char* kTables[] = {"SUPEDITHIST",   "PAYDESHIST",      "SCHDESHIST", "BENHIST",
                                   "EXCEPTIONHIST", "SHIFTEXCEPTIONS", "ARCHIVES"};

// The answers of a procedure that stores nothing.
enum Refusal : int {
  kStored = 0,
  kBadArguments = 1,
  kMalformedText = 2,
  kPartRow = 3,
  kValueDoesNotFit = 4,
};

bool LeftOut(std::string_view name) { return AsciiSameText(name, "FILEKEY") || AsciiSameText(name, "OWNERID"); }

void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '\\' || c == '|') out += '\\';
    out += c;
  }
}

template <class Number>
void AppendNumber(std::string& out, Number value) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// A value and its closing "|".
void AppendValue(std::string& out, const Variant& value) {
  if (value.IsEmptyOrNull()) {
    out += "\\N|";
    return;
  }
  switch (value.Type()) {
    case VarType::String:
      AppendEscaped(out, value.AsString());
      break;
    case VarType::Date:
      out += FormatCanonicalDate(value.AsDate());
      break;
    case VarType::Boolean:
      out += value.AsBoolean() ? '1' : '0';
      break;
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
      // The shortest text that reads back as the same double.
      AppendNumber(out, value.AsDouble());
      break;
    default:
      AppendNumber(out, static_cast<long long>(value.AsInt64()));
      break;
  }
  out += '|';
}

// The values of a text, each closed by "|"; nullopt stands for Null. False
// for a text that does not end with a closed value or has a bad escape.
bool SplitValues(std::string_view text, std::vector<std::optional<std::string>>& values) {
  std::string current;
  bool escapedNull = false;
  values.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '|')));
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      if (++i >= text.size()) return false;
      const char next = text[i];
      if (next == 'N' && current.empty() && i + 1 < text.size() && text[i + 1] == '|') {
        escapedNull = true;
        continue;
      }
      if (next != '\\' && next != '|') return false;
      current += next;
    } else if (c == '|') {
      if (escapedNull)
        values.emplace_back(std::nullopt);
      else
        values.emplace_back(std::move(current));
      current.clear();
      escapedNull = false;
    } else {
      if (escapedNull) return false;
      current += c;
    }
  }
  return current.empty() && !escapedNull;
}

bool ParseInteger(const std::string& text, std::int64_t& value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  value = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && end == text.c_str() + text.size();
}

// The value of a text for a column; false when it does not fit the column.
bool ColumnValue(const TQelDBFieldDefRec& column, const std::optional<std::string>& text, Variant& value) {
  if (!text) {
    value = Variant::Null();
    return column.AllowNull();
  }
  switch (column.SchemaType) {
    case schema_type::Integer:
    case schema_type::Unsigned: {
      std::int64_t number = 0;
      if (!ParseInteger(*text, number)) return false;
      // A two-byte column also holds the unsigned form of a workgroup code.
      const std::int64_t low = column.Size >= 4 ? std::int64_t{INT32_MIN} : column.Size == 2 ? -32768 : -128;
      const std::int64_t high = column.Size >= 4 ? INT32_MAX : column.Size == 2 ? 65535 : 255;
      if (number < low || number > high) return false;
      value = Variant(static_cast<std::int32_t>(number));
      return true;
    }
    case schema_type::Float:
    case schema_type::Double: {
      if (text->empty()) return false;
      errno = 0;
      char* end = nullptr;
      const double number = std::strtod(text->c_str(), &end);
      if (errno != 0 || end != text->c_str() + text->size()) return false;
      value = Variant(number);
      return true;
    }
    case schema_type::Date:
    case schema_type::Time:
    case schema_type::DateTime:
    case schema_type::Stamp: {
      TDateTime date = 0;
      if (!ParseCanonicalDate(*text, date)) return false;
      value = Variant::FromDate(date);
      return true;
    }
    case schema_type::Logical:
      if (*text != "0" && *text != "1") return false;
      value = Variant(*text == "1");
      return true;
    case schema_type::ZString:
    case schema_type::FixedString:
    case schema_type::LString:
    case schema_type::VarString:
      // The size counts the terminator.
      if (text->size() + 1 > static_cast<std::size_t>(column.Size)) return false;
      value = Variant(*text);
      return true;
    case schema_type::Note:
      value = Variant(*text);
      return true;
    default:
      return false;
  }
}

// The columns of a table that a bulk text carries, in order.
std::vector<const TQelDBFieldDefRec*> SentColumns(const TQelDBTableDefinition& table) {
  std::vector<const TQelDBFieldDefRec*> columns;
  for (const TQelDBFieldDefRec& column : table.FieldDefs)
    if (column.SchemaType != schema_type::AutoInc && !LeftOut(column.Name)) columns.push_back(&column);
  return columns;
}

// INSERT of rowCount rows of count values each (and FILEKEY, and OWNERID
// when given), all as parameters.
std::string InsertStatement(const TQelDBTableDefinition& table, const std::vector<const TQelDBFieldDefRec*>& columns,
                            std::size_t count, const char* owner, std::size_t rowCount = 1) {
  std::string names = "FILEKEY";
  std::string marks = "?";
  if (owner) {
    names += std::string(", ") + owner;
    marks += ", ?";
  }
  for (std::size_t i = 0; i < count; ++i) {
    names += ", " + std::string(columns[i]->Name);
    marks += ", ?";
  }
  std::string values = "(" + marks + ")";
  for (std::size_t r = 1; r < rowCount; ++r) values += ", (" + marks + ")";
  return "INSERT INTO " + std::string(table.TableName) + " (" + names + ") VALUES " + values;
}

// One row to store: its values, and for an archive its transactions.
struct BulkRow {
  std::vector<Variant> Values;
  std::vector<std::vector<Variant>> SubRows;
};

// Converts count values from position at on; false when one does not fit.
bool TakeValues(const std::vector<std::optional<std::string>>& texts, std::size_t at, std::size_t count,
                const std::vector<const TQelDBFieldDefRec*>& columns, std::vector<Variant>& values) {
  values.resize(count);
  for (std::size_t i = 0; i < count; ++i)
    if (!ColumnValue(*columns[i], texts[at + i], values[i])) return false;
  return true;
}

int ReadRows(const TQelDBTableDefinition& table, const TQelDBTableDefinition* subTable, std::int64_t perRow,
             std::int64_t perSubRow, std::string_view text, std::vector<BulkRow>& rows) {
  const auto columns = SentColumns(table);
  if (perRow < 1 || perRow > static_cast<std::int64_t>(columns.size())) return kBadArguments;
  std::vector<std::optional<std::string>> texts;
  if (!SplitValues(text, texts)) return kMalformedText;
  const auto count = static_cast<std::size_t>(perRow);
  if (!subTable) {
    if (texts.size() % count != 0) return kPartRow;
    for (std::size_t at = 0; at < texts.size(); at += count) {
      rows.emplace_back();
      if (!TakeValues(texts, at, count, columns, rows.back().Values)) return kValueDoesNotFit;
    }
    return kStored;
  }
  // An archive: its values, then TRANSCOUNT transactions.
  const auto subColumns = SentColumns(*subTable);
  if (perSubRow < 1 || perSubRow > static_cast<std::int64_t>(subColumns.size())) return kBadArguments;
  std::size_t countColumn = columns.size();
  for (std::size_t i = 0; i < count; ++i)
    if (AsciiSameText(columns[i]->Name, "TRANSCOUNT")) countColumn = i;
  if (countColumn == columns.size()) return kBadArguments;
  const auto subCount = static_cast<std::size_t>(perSubRow);
  std::size_t at = 0;
  while (at < texts.size()) {
    if (texts.size() - at < count) return kPartRow;
    rows.emplace_back();
    BulkRow& row = rows.back();
    if (!TakeValues(texts, at, count, columns, row.Values)) return kValueDoesNotFit;
    at += count;
    const Variant& transactions = row.Values[countColumn];
    const std::int64_t wanted = transactions.IsEmptyOrNull() ? 0 : transactions.AsInteger();
    if (wanted < 0 || static_cast<std::size_t>(wanted) > (texts.size() - at) / subCount) return kPartRow;
    for (std::int64_t k = 0; k < wanted; ++k, at += subCount) {
      row.SubRows.emplace_back();
      if (!TakeValues(texts, at, subCount, subColumns, row.SubRows.back())) return kValueDoesNotFit;
    }
  }
  return kStored;
}

std::optional<TQelDBTableDefinition> Definition(std::string_view name) {
  for (const TQelMasterTableDefRec& table : QelMasterTableDefs)
    if (table.TableName == name) return TQelDBTableDefinition{table.TableName, {}, table.Fields(), table.Segments()};
  return std::nullopt;
}

ado::ProcedureRoutine BulkRoutine(std::string tableName) {
  return [tableName = std::move(tableName)](ado::ProcedureCall& call) -> int {
    const auto found = Definition(tableName);
    if (!found) return kBadArguments;
    const TQelDBTableDefinition& table = *found;
    const bool archive = tableName == "ARCHIVES";
    std::optional<TQelDBTableDefinition> subTable;
    if (archive) {
      subTable = Definition("ARCTRANSACTIONS");
      if (!subTable) return kBadArguments;
    }
    const Variant& fileKey = call.Arg(std::size_t{0});
    const Variant& perRow = call.Arg(std::size_t{3});
    const Variant& perSubRow = call.Arg(std::size_t{archive ? 4u : 3u});
    const Variant& text = call.Arg(std::size_t{archive ? 5u : 4u});
    if (fileKey.IsEmptyOrNull() || perRow.IsEmptyOrNull() || perSubRow.IsEmptyOrNull()) return kBadArguments;
    std::vector<BulkRow> rows;
    const int read = ReadRows(table, subTable ? &*subTable : nullptr, perRow.AsInteger(),
                              archive ? perSubRow.AsInteger() : 0, text.IsEmptyOrNull() ? "" : text.AsString(), rows);
    if (read != kStored) return read;
    const auto columns = SentColumns(table);
    const auto count = static_cast<std::size_t>(perRow.AsInteger());
    if (!subTable) {
      // Many rows a statement: one statement per row would cost more than
      // the row-by-row inserts the procedure stands in for.
      constexpr std::size_t kParametersPerStatement = 2000;
      const std::size_t perStatement = std::max<std::size_t>(1, kParametersPerStatement / (count + 1));
      for (std::size_t first = 0; first < rows.size(); first += perStatement) {
        const std::size_t take = std::min(perStatement, rows.size() - first);
        std::vector<Variant> values;
        values.reserve(take * (count + 1));
        for (std::size_t r = first; r < first + take; ++r) {
          values.push_back(fileKey);
          values.insert(values.end(), std::make_move_iterator(rows[r].Values.begin()),
                        std::make_move_iterator(rows[r].Values.end()));
        }
        call.Execute(InsertStatement(table, columns, count, nullptr, take), std::move(values));
      }
      return kStored;
    }
    const std::string insert = InsertStatement(table, columns, count, nullptr);
    const std::string subInsert =
        InsertStatement(*subTable, SentColumns(*subTable), static_cast<std::size_t>(perSubRow.AsInteger()), "OWNERID");
    for (BulkRow& row : rows) {
      row.Values.insert(row.Values.begin(), fileKey);
      call.Execute(insert, std::move(row.Values));
      if (row.SubRows.empty()) continue;
      auto identity = call.Query("SELECT @@IDENTITY");
      const Variant owner = identity->Fields().Item(0L).Value();
      for (std::vector<Variant>& sub : row.SubRows) {
        sub.insert(sub.begin(), {fileKey, owner});
        call.Execute(subInsert, std::move(sub));
      }
    }
    return kStored;
  };
}

}  // namespace

const char* const* BulkInsertTables(std::size_t& count) {
  count = std::size(kTables);
  return kTables;
}

std::string BulkInsertProcedureName(std::string_view table) { return "SPI" + std::string(table) + "_BULKINSERT"; }

TBulkInsertText::TBulkInsertText() = default;
TBulkInsertText::~TBulkInsertText() = default;

void TBulkInsertText::Append(IQelDBTable& table, IQelDBRecord& record) {
  const auto columns = static_cast<std::size_t>(table.FieldCount());
  if (&table != table_ || sent_.size() != columns) {
    table_ = &table;
    sent_.assign(columns, false);
    for (std::size_t position = 0; position < columns; ++position) {
      const auto index = static_cast<std::int32_t>(position);
      auto column = table.GetFieldProperties(index);
      sent_[position] = !table.IsFieldExcluded(index) && !column->IsAutoIncrement() && !LeftOut(column->GetName());
    }
  }
  // A column the record does not hold goes as Null, as an insert of the
  // record leaves it, so that no later value moves into its place.
  fieldOf_.assign(columns, -1);
  for (std::int32_t i = 0; i < record.FieldCount(); ++i) {
    const std::int32_t position = record.GetField(i)->GetIndex();
    if (position >= 0 && static_cast<std::size_t>(position) < columns) fieldOf_[static_cast<std::size_t>(position)] = i;
  }
  for (std::size_t position = 0; position < columns; ++position) {
    if (!sent_[position]) continue;
    if (fieldOf_[position] < 0)
      text_ += "\\N|";
    else
      AppendValue(text_, record.GetField(fieldOf_[position])->GetValue());
  }
}

std::string BulkInsertText(IQelDBTable& table, IQelDBRecord& record) {
  TBulkInsertText text;
  text.Append(table, record);
  return text.Take();
}

namespace detail {

void RegisterBulkInsertProcedures() {
  for (const char* table : kTables) {
    const bool archive = std::string_view(table) == "ARCHIVES";
    ado::ProcedureDefinition definition;
    definition.Name = BulkInsertProcedureName(table);
    definition.Parameters = {{"@FileKey", ado::adInteger, 4, ado::adParamInput, false, {}},
                             {"@FromDate", ado::adDBTimeStamp, 8, ado::adParamInput, false, {}},
                             {"@ToDate", ado::adDBTimeStamp, 8, ado::adParamInput, false, {}},
                             {"@ValuesPerRow", ado::adInteger, 4, ado::adParamInput, false, {}}};
    if (archive) definition.Parameters.push_back({"@ValuesPerSubRow", ado::adInteger, 4, ado::adParamInput, false, {}});
    definition.Parameters.push_back({"@Text", ado::adLongVarChar, 0x7FFFFFFF, ado::adParamInput, false, {}});
    definition.Routine = BulkRoutine(table);
    definition.Access = ado::ProcedureAccess::ReadWrite;
    ado::RegisterProcedure(std::move(definition));
  }
}

std::string BulkInsertProcedureText(std::string_view table) {
  const bool archive = table == "ARCHIVES";
  return "CREATE PROCEDURE " + BulkInsertProcedureName(table) +
         " @FileKey int, @FromDate datetime, @ToDate datetime, @ValuesPerRow int, " +
         (archive ? "@ValuesPerSubRow int, " : "") + "@Text text AS RETURN 0";
}

}  // namespace detail

}  // namespace korvane
