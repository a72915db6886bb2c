#pragma once
// The SQL text of each database product the connection speaks to: column
// types, literal delimiters, value literals and the statements the connection
// runs. Pure text; nothing here touches a database.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "database/qeldb_fwd.h"
#include "foundation/core/api.h"

namespace korvane {

class TSQLLiteralWriter;
class Variant;

/// Provider types of a connection.
inline constexpr std::int32_t kProviderSQLServer = 0;
inline constexpr std::int32_t kProviderBtrieve = 1;
inline constexpr std::int32_t kProviderPervasiveSQL = 2;

class KORVANE_API TSQLDialect {
 public:
  /// The SQL Server provider type writes its literals through the connected
  /// backend's writer (the embedded database's when none is given); Btrieve
  /// and Pervasive.SQL keep their own date forms.
  explicit TSQLDialect(std::int32_t providerType = kProviderSQLServer,
                       std::shared_ptr<const TSQLLiteralWriter> literals = nullptr);

  std::int32_t ProviderType() const { return providerType_; }
  const TSQLLiteralWriter& Literals() const { return *literals_; }

  /// The column type for CREATE TABLE from a field kind, Length and identity
  /// seed and increment; SQL Server adds " NOT NULL" and " UNIQUE" when asked
  /// for constraints.
  std::string FieldTypeSQL(IQelDBFieldProperties& properties, bool withConstraints) const;

  /// "'" for the character and date kinds 30, 31, 32, 40, 41, 42 and 58, ""
  /// for every other kind. Prefix and suffix are the same.
  static std::string LiteralPrefix(std::int32_t fieldKind);
  static std::string LiteralSuffix(std::int32_t fieldKind) { return LiteralPrefix(fieldKind); }
  /// "'" for the ADO character types 129, 130 and 200 to 203, "" otherwise.
  static std::string ADOLiteralPrefix(std::int32_t adoType);
  static std::string ADOLiteralSuffix(std::int32_t adoType) { return ADOLiteralPrefix(adoType); }

  /// A value as SQL text for a column of the given field kind: "NULL" for
  /// Null; numbers with "." as the decimal point; dates in the product's
  /// fixed form, never with the regional separators; texts with every
  /// apostrophe doubled and without surrounding apostrophes (those are the
  /// delimiters' job), except for long text (kind 57), which comes quoted on
  /// SQL Server and Pervasive.SQL. Raises EConvertError for a value that has
  /// no text (an array, a date outside years 1..9999).
  std::string FormatSQLValue(const Variant& value, std::int32_t fieldKind) const;
  /// A text as a quoted SQL literal, apostrophes doubled.
  std::string QuotedText(std::string_view text) const;

  std::string CreateTableSQL(std::string_view name, std::string_view definition, std::string_view location) const;
  static std::string DropTableSQL(std::string_view name);
  /// The WHERE part only when the condition is not empty.
  static std::string UpdateRecordsSQL(std::string_view table, std::string_view setClause, std::string_view condition);
  static std::string DeleteRecordsSQL(std::string_view table, std::string_view condition);
  /// Empty for a provider type this dialect does not know.
  std::string InsertRecordClassicSQL(std::string_view table, std::string_view columns, std::string_view values) const;
  /// UPDATE of the record's non-null fields, named by the result set's columns
  /// at the same positions and delimited by their ADO types, identified by the
  /// field at the record's KeyFieldIndex.
  std::string UpdateRecordFromResultSetSQL(std::string_view table, IQelDBResultSet& resultSet,
                                           IQelDBRecord& record) const;
  /// The same with names and field kinds from a column list.
  std::string UpdateRecordFromPropertiesSQL(std::string_view table, IQelDBFieldPropertiesList& columns,
                                            IQelDBRecord& record) const;
  std::string CreateDatabaseSQL(std::string_view name, std::string_view location) const;
  std::string DropDatabaseSQL(std::string_view name, std::string_view location) const;

  /// SQL Server's catalogue test of a user table; one row, 1 when it exists.
  static std::string TableExistsSQL(std::string_view name);
  /// SQL Server's test of any object; fails when there is none.
  static std::string ObjectExistsSQL(std::string_view name);
  /// The dictionary look-ups of Btrieve and Pervasive.SQL: rows when the
  /// table, or the procedure, is there. Names are padded or cut to 20 bytes.
  static std::string DictionaryTableSQL(std::string_view name);
  static std::string DictionaryProcSQL(std::string_view name);

 private:
  std::string DateText(double value, std::int32_t fieldKind) const;
  std::string StringText(std::string_view text) const;
  std::string BytesText(const Variant& value) const;
  std::string UpdateItem(const Variant& value, std::int32_t fieldKind, const std::string& delimiter) const;
  std::string KeyText(const Variant& value, std::int32_t fieldKind) const;

  std::int32_t providerType_;
  std::shared_ptr<const TSQLLiteralWriter> literals_;
};

}  // namespace korvane
