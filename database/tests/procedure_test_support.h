#pragma once
// What the stored-procedure tests share: a fresh database file, tables made
// from the schema's definitions, and procedure calls read back as values.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/variant.h"
#include "platform/ado/tests/test_database.h"

namespace korvane {
struct TQelDBTableDefinition;
namespace ado {
class Connection;
}
}  // namespace korvane

namespace korvane::dbtest {

/// A database file in a directory of its own, removed afterwards.
using ado::testing::TempDatabase;
/// Every row of the first result of a batch, cells joined by "|", NULL for null.
using ado::testing::Rows;

/// CREATE TABLE in T-SQL for a table of the schema: UNIQUEID the identity key,
/// the other columns typed by their schema type and size.
std::string CreateTableStatement(const TQelDBTableDefinition& table);

/// What a stored-procedure call answered.
struct CallResult {
  int ReturnValue = 0;
  bool HasResult = false;            ///< the call answered a result set
  std::vector<std::string> Columns;  ///< of the first result set
  std::vector<std::string> Rows;     ///< its rows, cells joined by "|"
  std::vector<std::vector<Variant>> Values;
};

/// Calls a procedure with a command as the system does, parameters described
/// by the database and given in order.
CallResult CallProcedure(const std::shared_ptr<ado::Connection>& connection, const std::string& name,
                         const std::vector<Variant>& arguments);

/// A date of the database's text form, quoted for SQL: "2004-03-01" or
/// "2004-03-01 12:30" gives '2004-03-01 00:00:00.000' or '2004-03-01 12:30:00.000'.
std::string SqlDate(const std::string& text);

}  // namespace korvane::dbtest
