#pragma once
// How values are written into SQL text. Every builder of SQL text writes its
// literals through the writer of the backend it speaks to, so that a literal
// reads back as the value it stands for: texts with every apostrophe doubled,
// numbers with "." whatever the regional settings, dates in the form the
// backend stores and compares. A backend that reads dates (or anything else)
// in another form adds a writer of its own and registers it by its name.
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane {

class Variant;

class KORVANE_API TSQLLiteralWriter {
 public:
  virtual ~TSQLLiteralWriter();

  /// The text with every "'" doubled; no quotes are added around it.
  virtual std::string Text(std::string_view text) const;
  /// Text between apostrophes: a whole text literal.
  std::string Quoted(std::string_view text) const { return "'" + Text(text) + "'"; }
  /// An integer, floating or currency value in decimal with "." as the point
  /// (15 significant digits for a double, the shortest exact text for a
  /// single, an exponent for very large or small magnitudes).
  virtual std::string Number(const Variant& value) const;
  /// A date (days since 1899-12-30) in the backend's form, without quotes;
  /// raises EConvertError for a value outside years 1..9999.
  virtual std::string Date(double value) const = 0;
  /// "1" or "0".
  virtual std::string Boolean(bool value) const;
  /// A byte array (or an array of bytes) as "0x" and its hex digits.
  virtual std::string Bytes(const Variant& value) const;

  /// Any value by its kind through the writers above: Null and Empty as "",
  /// a kind without a literal as its text. Texts and dates come without the
  /// quotes around them (those are the caller's).
  std::string Value(const Variant& value) const;
};

/// The embedded database's writer: dates in its stored form
/// 'YYYY-MM-DD HH:MM:SS.SSS', always in full, so that a literal compares equal
/// to (and orders with) the stored dates.
class KORVANE_API TStoredFormSQLLiterals : public TSQLLiteralWriter {
 public:
  std::string Date(double value) const override;
};

/// SQL Server's writer: dates as 'YYYY-MM-DDTHH:MM:SS.SSS', read alike under
/// every server language.
class KORVANE_API TSqlServerSQLLiterals : public TSQLLiteralWriter {
 public:
  std::string Date(double value) const override;
};

/// The writer registered for a backend by its "DBMS Name"; the embedded
/// database's for a name that registered none.
KORVANE_API std::shared_ptr<const TSQLLiteralWriter> SQLLiteralsFor(std::string_view dbmsName);
/// Registers (or replaces) the writer of a backend.
KORVANE_API void RegisterSQLLiterals(std::string_view dbmsName, std::shared_ptr<const TSQLLiteralWriter> writer);

/// The writer of the backend the database library connected to last; the
/// embedded database's until a connection is made. Builders of SQL text that
/// are not handed a connection (the clause builders) write through it.
KORVANE_API std::shared_ptr<const TSQLLiteralWriter> ConnectedSQLLiterals();
KORVANE_API void SetConnectedSQLLiterals(std::shared_ptr<const TSQLLiteralWriter> writer);

}  // namespace korvane
