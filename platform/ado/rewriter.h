#pragma once
// T-SQL statements rewritten into a backend's dialect (SQLite or PostgreSQL).
// Works on tokens: string literals, quoted names and comments are never
// rewritten.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ado/tsql.h"

namespace korvane::ado::detail {

struct IdentityInfo {
  std::string Column;
  std::int64_t Seed = 1;
  std::int64_t Increment = 1;
  /// SQLite numbers the column itself only for seeds of 1 or more with step 1;
  /// otherwise every insert supplies the next value. PostgreSQL numbers every
  /// identity column itself.
  bool Native() const { return Increment == 1 && Seed >= 1; }
};

/// What the rewriter asks the database about its tables.
class ISchema {
 public:
  virtual ~ISchema();
  virtual std::optional<IdentityInfo> Identity(const std::string& table) = 0;
  virtual std::vector<std::string> Columns(const std::string& table) = 0;
};

enum class Dialect { Sqlite, Postgres };

/// What one numbered parameter of a PostgreSQL statement takes: the
/// statement's n-th "?" (Ordinal), a procedure body's @variable, or a value of
/// the session ("@@IDENTITY", "GETDATE", ...), both by Name.
struct Binding {
  int Ordinal = -1;
  std::string Name;
};

/// How a result column reads beyond what SQLite declares.
struct ColumnHint {
  bool Date = false;     ///< an expression giving a date
  bool Unnamed = false;  ///< an expression without alias: no column name
  std::string Name;      ///< the alias as written
};

struct RewrittenStatement {
  /// Run in order; only the first takes parameters.
  std::vector<std::string> Texts;
  bool ReturnsRows = false;
  bool CountsRows = false;  ///< INSERT, UPDATE, DELETE report rows affected
  bool SchemaChange = false;
  bool IsReturn = false;    ///< RETURN of a procedure body: the value is the first column
  std::string InsertTable;  ///< target of an INSERT
  bool InsertHasIdentity = false;
  bool ExplicitIdentity = false;  ///< the INSERT names the identity column
  std::vector<ColumnHint> Hints;  ///< per select-list item; empty when unknown
  int ParamCount = 0;
  std::vector<Binding> Bindings;  ///< PostgreSQL: per $n, in order
  std::string IdentityColumn;     ///< PostgreSQL: the INSERT returns it
};

/// Rewrites one statement of a batch. allowVariables lets @names through as
/// named parameters (procedure bodies); elsewhere they are an error.
RewrittenStatement RewriteStatement(Dialect dialect, const std::vector<tsql::Token>& tokens,
                                    const tsql::Statement& statement, ISchema& schema, bool allowVariables);

/// A name as SQLite reads it: in double quotes, inner quotes doubled.
std::string QuoteName(const std::string& name);
/// A name as PostgreSQL reads it: folded to lower case, in double quotes.
std::string QuotePostgresName(const std::string& name);
/// A text as an SQLite string literal.
std::string QuoteText(const std::string& text);

/// The canonical date part ("hour") of a T-SQL date part spelling ("hh"), or empty.
std::string DatePartName(const std::string& spelling);
/// 1/0 when the property tests an object type, -1 for an unknown property.
int ObjectPropertyMatches(const std::string& property, const std::string& objectType);
/// Every object property with the object types it matches (the rows above).
std::vector<std::pair<std::string, std::string>> ObjectProperties();

}  // namespace korvane::ado::detail
