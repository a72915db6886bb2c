#pragma once
// The bulk-insert procedures "SPI" + table + "_BULKINSERT": many rows of one
// employee sent to the database in one text and stored there in one call.
//
// The text. Each row is its values in the order of the table's columns
// (leaving out the identity column, FILEKEY and OWNERID, and taking as many
// as the call's value count says, so the workgroup levels a table leaves out
// come last and are simply not sent), each value followed by "|". A value is
//   - "\N" for Null;
//   - a text as it stands, with "\" written "\\" and "|" written "\|";
//   - a date or time as the connection writes it ("yyyy-mm-dd hh:nn:ss.zzz");
//   - a number in decimal with a point; a logical value 0 or 1.
// BulkInsertText writes this form; the procedures read it back.
//
// The procedures. Parameters, in order: @FileKey, @FromDate, @ToDate,
// @ValuesPerRow and @Text; the archive's, ARCHIVES, has @ValuesPerSubRow
// after @ValuesPerRow: each archive's values are followed by its
// transactions (as many as the archive's TRANSCOUNT says, @ValuesPerSubRow
// values each), which are stored in ARCTRANSACTIONS with OWNERID the new
// archive's key. Every row gets @FileKey. The two dates are not used: the
// rows stand as sent, and callers delete a range before they rewrite it.
// Answers 0 when every row was stored; non-zero, storing nothing, when the
// value count is not a whole number of rows, a count is out of range or a
// value does not fit its column. The routine runs inside the caller's
// transaction: all or nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"

namespace korvane {

class IQelDBTable;
class IQelDBRecord;

/// The tables with a bulk-insert procedure.
KORVANE_API const char* const* BulkInsertTables(std::size_t& count);

/// The procedure of a table: "SPI" + table + "_BULKINSERT".
KORVANE_API std::string BulkInsertProcedureName(std::string_view table);

/// The values of a row's record in the form above (each value and its "|"),
/// from the row's own table: every column the table does not leave out that
/// is not the identity, FILEKEY or OWNERID; Null for one the record does not
/// hold.
KORVANE_API std::string BulkInsertText(IQelDBTable& table, IQelDBRecord& record);

/// A text of many rows built as BulkInsertText builds one, the columns a
/// table sends worked out once for all the rows of that table.
class KORVANE_API TBulkInsertText {
 public:
  TBulkInsertText();
  ~TBulkInsertText();
  TBulkInsertText(const TBulkInsertText&) = delete;
  TBulkInsertText& operator=(const TBulkInsertText&) = delete;

  /// Appends the values of the record, from its table, each closed by "|".
  void Append(IQelDBTable& table, IQelDBRecord& record);
  /// Appends text as it stands (a closing "|" of a group).
  void AppendRaw(std::string_view text) { text_ += text; }
  const std::string& Text() const { return text_; }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
  const IQelDBTable* table_ = nullptr;
  std::vector<bool> sent_;             // by column position
  std::vector<std::int32_t> fieldOf_;  // column position -> the record's field, -1 for none
};

}  // namespace korvane
