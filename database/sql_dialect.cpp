#include "database/sql_dialect.h"

#include <algorithm>

#include "database/field_kinds.h"
#include "database/result_set_intf.h"
#include "foundation/codecs/hex.h"
#include "foundation/time/datetime.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/sql/sql_literals.h"
#include "foundation/text/text.h"
#include "foundation/core/variant.h"
#include "platform/ado/ado_types.h"

namespace korvane {

namespace {

// Column types by field kind; "(L)" takes the Length, "(L+1)" one more, and
// "(S,I)" the identity seed and increment.
struct ColumnTypeRow {
  std::int32_t FirstKind;
  std::int32_t LastKind;
  std::string_view Btrieve;
  std::string_view Pervasive;
  std::string_view SQLServer;
};

constexpr ColumnTypeRow kColumnTypes[] = {
    {1, 1, "INTEGER(1)", "TINYINT", "TINYINT"},
    {2, 2, "INTEGER(2)", "SMALLINT", "SMALLINT"},
    {3, 3, "INTEGER(4)", "INTEGER", "INTEGER"},
    {4, 4, "INTEGER(8)", "INTEGER", "INTEGER(8)"},
    {10, 10, "UNSIGNED(1)", "UTINYINT", "TINYINT"},
    {11, 11, "UNSIGNED(2)", "USMALLINT", "SMALLINT"},
    {12, 12, "UNSIGNED(4)", "UINTEGER", "INTEGER"},
    {13, 13, "UNSIGNED(8)", "UINTEGER", "INTEGER(8)"},
    {20, 20, "FLOAT(4)", "FLOAT", "FLOAT(4)"},
    {21, 21, "FLOAT(8)", "DOUBLE", "FLOAT(8)"},
    {30, 30, "CHARACTER(L)", "CHAR(L)", "CHAR(L)"},
    {31, 31, "ZSTRING(L+1)", "CHAR(L)", "VARCHAR(L)"},
    {32, 32, "LSTRING(L+1)", "CHAR(L)", "VARCHAR(L)"},
    {33, 33, "CHARACTER(L)", "VARCHAR(L)", "VARCHAR(L)"},
    {40, 40, "DATE", "DATE", "DATETIME"},
    {41, 41, "TIME", "TIME", "DATETIME"},
    {42, 42, "TIMESTAMP(0)", "TIMESTAMP", "DATETIME"},
    {58, 58, "TIMESTAMP(0)", "TIMESTAMP", "DATETIME"},
    {43, 43, "TIMESTAMP(0)", "TIMESTAMP", "TIMESTAMP"},
    {50, 50, "LOGICAL", "BIT", "BIT"},
    {51, 52, "LVAR(L)", "BLOB", "IMAGE"},
    {53, 54, "AUTOINC(2)", "SMALLIDENTITY", "INT IDENTITY(S,I) PRIMARY KEY"},
    {55, 56, "AUTOINC(4)", "IDENTITY", "INT IDENTITY(S,I) PRIMARY KEY"},
    {57, 57, "INTEGER", "CLOB", "TEXT"},
};

std::string ExpandColumnType(std::string_view pattern, IQelDBFieldProperties& properties) {
  std::string text(pattern);
  if (const auto at = text.find("(S,I)"); at != std::string::npos)
    return text.replace(at, 5, Format("(%d,%d)", properties.GetIdentitySeed(), properties.GetIdentityIncrement()));
  if (const auto at = text.find("(L+1)"); at != std::string::npos)
    return text.replace(at, 5, Format("(%lld)", static_cast<long long>(properties.GetLength()) + 1));
  if (const auto at = text.find("(L)"); at != std::string::npos)
    return text.replace(at, 3, Format("(%d)", properties.GetLength()));
  return text;
}

std::string HexOf(const std::vector<std::uint8_t>& bytes) { return UpperHex(bytes.data(), bytes.size()); }

bool IsTextOrDate(const Variant& value) { return value.Type() == VarType::String || value.Type() == VarType::Date; }

// Dates in an ADO result-set column take the field kind of the same meaning.
std::int32_t FieldKindOfADOType(std::int32_t adoType) {
  switch (adoType) {
    case ado::adDBDate:
      return field_kind::Date;
    case ado::adDBTime:
      return field_kind::Time;
    case ado::adDate:
    case ado::adDBTimeStamp:
      return field_kind::DateTime;
    default:
      return field_kind::None;
  }
}

struct DateParts {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MSec = 0;
};

DateParts SplitDate(TDateTime value) {
  DateParts parts;
  if (!DecodeDate(value, parts.Year, parts.Month, parts.Day))
    throw EConvertError(Format("%g is not a valid date", value));
  DecodeTime(value, parts.Hour, parts.Minute, parts.Second, parts.MSec);
  return parts;
}

}  // namespace

TSQLDialect::TSQLDialect(std::int32_t providerType, std::shared_ptr<const TSQLLiteralWriter> literals)
    : providerType_(providerType), literals_(literals ? std::move(literals) : SQLLiteralsFor("SQLite")) {}

std::string TSQLDialect::QuotedText(std::string_view text) const { return literals_->Quoted(text); }

std::string TSQLDialect::FieldTypeSQL(IQelDBFieldProperties& properties, bool withConstraints) const {
  const std::int32_t kind = properties.GetFieldType();
  std::string_view pattern = "INTEGER";
  for (const ColumnTypeRow& row : kColumnTypes) {
    if (kind < row.FirstKind || kind > row.LastKind) continue;
    pattern = providerType_ == kProviderBtrieve        ? row.Btrieve
              : providerType_ == kProviderPervasiveSQL ? row.Pervasive
                                                       : row.SQLServer;
    break;
  }
  std::string text = ExpandColumnType(pattern, properties);
  if (providerType_ == kProviderSQLServer && withConstraints) {
    if (!properties.GetAllowNull()) text += " NOT NULL";
    if (properties.GetUnique()) text += " UNIQUE";
  }
  return text;
}

std::string TSQLDialect::LiteralPrefix(std::int32_t fieldKind) {
  switch (fieldKind) {
    case field_kind::FixedString:
    case field_kind::ZString:
    case field_kind::LString:
    case field_kind::Date:
    case field_kind::Time:
    case field_kind::DateTime:
    case field_kind::Stamp:
      return "'";
    default:
      return "";
  }
}

std::string TSQLDialect::ADOLiteralPrefix(std::int32_t adoType) {
  switch (adoType) {
    case ado::adChar:
    case ado::adWChar:
    case ado::adVarChar:
    case ado::adLongVarChar:
    case ado::adVarWChar:
    case ado::adLongVarWChar:
      return "'";
    default:
      return "";
  }
}

std::string TSQLDialect::FormatSQLValue(const Variant& value, std::int32_t fieldKind) const {
  if (value.IsNull()) return "NULL";
  const bool btrieve = providerType_ == kProviderBtrieve;
  const bool pervasive = providerType_ == kProviderPervasiveSQL;
  const bool binaryKind = fieldKind == field_kind::Binary || fieldKind == field_kind::LongBinary;
  if (binaryKind && !value.IsArray() && !btrieve) return pervasive ? "'0x00'" : "0x00";
  if (fieldKind == field_kind::LongText && !btrieve) return QuotedText(value.AsString());
  switch (value.Type()) {
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Byte:
      return value.AsString();
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
      return literals_->Number(value);
    case VarType::Date:
      return DateText(value.AsDate(), fieldKind);
    case VarType::String:
      return StringText(value.AsString());
    case VarType::Boolean:
      if (btrieve) return value.AsBoolean() ? "TRUE" : "FALSE";
      return literals_->Boolean(value.AsBoolean());
    case VarType::ByteArray:
      return BytesText(value);
    default:
      return value.AsString();
  }
}

std::string TSQLDialect::DateText(TDateTime value, std::int32_t fieldKind) const {
  if (providerType_ == kProviderBtrieve) {
    const DateParts d = SplitDate(value);
    const std::string date = Format("%02d/%02d/%04d", d.Month, d.Day, d.Year);
    const std::string time = Format("%02d:%02d:%02d", d.Hour, d.Minute, d.Second);
    switch (fieldKind) {
      case field_kind::Date:
        return date;
      case field_kind::Time:
        return time;
      case field_kind::DateTime:
      case field_kind::TimeStamp:
      case field_kind::Stamp:
        return date + " " + time;
      default:
        return "";
    }
  }
  if (providerType_ == kProviderPervasiveSQL) {
    const DateParts d = SplitDate(value);
    if (fieldKind == field_kind::Date) return Format("%04d-%02d-%02d", d.Year, d.Month, d.Day);
    if (fieldKind == field_kind::Time) return Format("%02d:%02d", d.Hour, d.Minute);
    return Format("%04d-%02d-%02d %02d:%02d", d.Year, d.Month, d.Day, d.Hour, d.Minute);
  }
  return literals_->Date(value);
}

std::string TSQLDialect::StringText(std::string_view text) const {
  if (providerType_ == kProviderBtrieve || providerType_ == kProviderPervasiveSQL) return literals_->Text(text);
  text = text.substr(0, text.find('\0'));
  if (text.find('\'') == std::string_view::npos) return std::string(text);
  // Beside an apostrophe, control characters become blanks; characters above
  // 127 are kept: they are the UTF-8 bytes of the text.
  std::string out(text);
  std::replace_if(out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
  return literals_->Text(out);
}

std::string TSQLDialect::BytesText(const Variant& value) const {
  std::vector<std::uint8_t> bytes = value.AsBytes();
  if (providerType_ == kProviderBtrieve) return "'" + HexOf(bytes) + "'";
  if (providerType_ == kProviderPervasiveSQL) {
    while (bytes.size() > 1 && bytes.back() == 0) bytes.pop_back();
    return "'" + HexOf(bytes) + "'";
  }
  return literals_->Bytes(value);
}

std::string TSQLDialect::CreateTableSQL(std::string_view name, std::string_view definition,
                                        std::string_view location) const {
  std::string sql;
  if (providerType_ == kProviderBtrieve || providerType_ == kProviderPervasiveSQL) {
    sql = "CREATE TABLE \"" + std::string(name) + "\"";
    if (providerType_ == kProviderBtrieve && !location.empty()) sql += " USING " + QuotedText(location);
  } else {
    sql = "CREATE TABLE [dbo]." + std::string(name);
  }
  return sql + " " + std::string(definition);
}

std::string TSQLDialect::DropTableSQL(std::string_view name) { return "DROP TABLE " + std::string(name); }

std::string TSQLDialect::UpdateRecordsSQL(std::string_view table, std::string_view setClause,
                                          std::string_view condition) {
  std::string sql = "UPDATE " + std::string(table) + " SET " + std::string(setClause);
  if (!condition.empty()) sql += " WHERE " + std::string(condition);
  return sql;
}

std::string TSQLDialect::DeleteRecordsSQL(std::string_view table, std::string_view condition) {
  std::string sql = "DELETE FROM " + std::string(table);
  if (!condition.empty()) sql += " WHERE " + std::string(condition);
  return sql;
}

std::string TSQLDialect::InsertRecordClassicSQL(std::string_view table, std::string_view columns,
                                                std::string_view values) const {
  std::string target;
  if (providerType_ == kProviderBtrieve || providerType_ == kProviderPervasiveSQL)
    target = std::string(table);
  else if (providerType_ == kProviderSQLServer)
    target = "\"" + std::string(table) + "\"";
  else
    return "";
  return "INSERT INTO " + target + " (" + std::string(columns) + ") VALUES (" + std::string(values) + ")";
}

// A text or a date is always quoted, also in a column whose delimiters are
// empty, so that no text is ever pasted into the statement as SQL.
std::string TSQLDialect::UpdateItem(const Variant& value, std::int32_t fieldKind, const std::string& delimiter) const {
  const std::string text = FormatSQLValue(value, fieldKind);
  const bool quotedAlready = fieldKind == field_kind::LongText && providerType_ != kProviderBtrieve;
  if (delimiter.empty() && IsTextOrDate(value) && !quotedAlready) return "'" + text + "'";
  return delimiter + text + delimiter;
}

std::string TSQLDialect::KeyText(const Variant& value, std::int32_t fieldKind) const {
  return UpdateItem(value, fieldKind, "");
}

std::string TSQLDialect::UpdateRecordFromResultSetSQL(std::string_view table, IQelDBResultSet& resultSet,
                                                      IQelDBRecord& record) const {
  auto columns = resultSet.GetFieldPropertiesList();
  std::string sql = "UPDATE " + std::string(table) + " SET ";
  bool first = true;
  for (std::int32_t i = 0; i < record.FieldCount(); ++i) {
    const Variant value = record.GetField(i)->GetValue();
    if (value.IsEmptyOrNull()) continue;
    auto column = columns->GetItem(i);
    const std::int32_t adoType = column->GetFieldType();
    sql += (first ? "" : ", ") + column->GetName() + "=" +
           UpdateItem(value, FieldKindOfADOType(adoType), ADOLiteralPrefix(adoType));
    first = false;
  }
  const std::int32_t key = record.GetKeyFieldIndex();
  auto keyColumn = columns->GetItem(key);
  return sql + " WHERE " + keyColumn->GetName() + "=" +
         KeyText(record.GetField(key)->GetValue(), FieldKindOfADOType(keyColumn->GetFieldType()));
}

std::string TSQLDialect::UpdateRecordFromPropertiesSQL(std::string_view table, IQelDBFieldPropertiesList& columns,
                                                       IQelDBRecord& record) const {
  std::string sql = "UPDATE " + std::string(table) + " SET ";
  bool first = true;
  for (std::int32_t i = 0; i < record.FieldCount(); ++i) {
    const Variant value = record.GetField(i)->GetValue();
    if (value.IsEmptyOrNull()) continue;
    auto column = columns.GetItem(i);
    const std::int32_t kind = column->GetFieldType();
    sql += (first ? "" : ", ") + column->GetName() + "=" + UpdateItem(value, kind, LiteralPrefix(kind));
    first = false;
  }
  const std::int32_t key = record.GetKeyFieldIndex();
  auto keyColumn = columns.GetItem(key);
  return sql + " WHERE " + keyColumn->GetName() + "=" +
         KeyText(record.GetField(key)->GetValue(), keyColumn->GetFieldType());
}

std::string TSQLDialect::CreateDatabaseSQL(std::string_view name, std::string_view location) const {
  if (providerType_ == kProviderBtrieve) return "CREATE DICTIONARY USING " + QuotedText(location);
  return "CREATE DATABASE " + std::string(name);
}

std::string TSQLDialect::DropDatabaseSQL(std::string_view name, std::string_view location) const {
  if (providerType_ == kProviderBtrieve) return "DROP DICTIONARY USING " + QuotedText(location);
  return "DROP DATABASE " + std::string(name);
}

std::string TSQLDialect::TableExistsSQL(std::string_view name) {
  return Format("SELECT IsNull(OBJECTPROPERTY(OBJECT_ID(N'[dbo].[%s]'), N'IsUserTable'),0)",
                ConnectedSQLLiterals()->Text(name).c_str());
}

std::string TSQLDialect::ObjectExistsSQL(std::string_view name) { return "EXECUTE sp_help " + std::string(name); }

namespace {

// The dictionaries keep names blank-padded to 20 bytes.
std::string DictionaryLookup(std::string_view dictionary, std::string_view column, std::string_view name) {
  std::string padded(Utf8Cut(name, 20));
  padded.resize(20, ' ');
  const std::string delimiter = TSQLDialect::LiteralPrefix(field_kind::FixedString);
  return "select * from \"" + std::string(dictionary) + "\" where (\"" + std::string(column) + "\"=" + delimiter +
         ConnectedSQLLiterals()->Text(padded) + delimiter + ")";
}

}  // namespace

std::string TSQLDialect::DictionaryTableSQL(std::string_view name) {
  return DictionaryLookup("X$File", "Xf$Name", name);
}

std::string TSQLDialect::DictionaryProcSQL(std::string_view name) {
  return DictionaryLookup("X$Proc", "Xp$Name", name);
}

}  // namespace korvane
