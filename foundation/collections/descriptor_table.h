#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane {

/// The common row of a value-descriptor table: a stored value and its display
/// text. Tables with further columns get a row type of their own from the
/// generator, with the same Key() and Text().
struct KORVANE_API ValueTextRow {
  std::int32_t value;
  std::string_view text;
  constexpr std::int32_t Key() const { return value; }
  constexpr std::string_view Text() const { return text; }
};

/// A not-found text with its one "%d" replaced by the value ("?%d" gives "?7",
/// "%d?" gives "7?"); a text without "%d" is answered as it stands.
KORVANE_API std::string FormatNotFound(std::string_view pattern, std::int32_t value);

/// A constant table of descriptor rows, generated from a data file. Rows keep
/// the data file's order, which is the order pick lists show; a value may occur
/// more than once and every search takes the first row in that order. The
/// missing row holds the table's not-found answers, column by column.
template <class Row>
class KORVANE_API DescriptorTable {
 public:
  constexpr DescriptorTable(std::string_view name, std::span<const Row> rows, Row missing)
      : name_(name), rows_(rows), missing_(missing) {}

  constexpr std::string_view Name() const { return name_; }
  constexpr std::span<const Row> Rows() const { return rows_; }
  constexpr std::size_t Size() const { return rows_.size(); }
  constexpr const Row& Missing() const { return missing_; }

  /// The first row holding the value, or nullptr.
  constexpr const Row* Find(std::int32_t value) const {
    for (const Row& row : rows_) {
      if (row.Key() == value) return &row;
    }
    return nullptr;
  }

  /// The position of the first row holding the value, or -1.
  constexpr int IndexOf(std::int32_t value) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (rows_[i].Key() == value) return static_cast<int>(i);
    }
    return -1;
  }

  constexpr bool Contains(std::int32_t value) const { return Find(value) != nullptr; }

  /// The display text of the value, or the table's not-found text for it.
  std::string Text(std::int32_t value) const {
    const Row* row = Find(value);
    return row ? std::string(row->Text()) : FormatNotFound(missing_.Text(), value);
  }

  /// A further text column of the value's row, or that column's not-found text.
  std::string TextOf(std::int32_t value, std::string_view Row::*column) const {
    const Row* row = Find(value);
    return row ? std::string(row->*column) : FormatNotFound(missing_.*column, value);
  }

  /// A number column of the value's row, or that column's not-found answer.
  constexpr std::int32_t NumberOf(std::int32_t value, std::int32_t Row::*column) const {
    const Row* row = Find(value);
    return row ? row->*column : missing_.*column;
  }

  /// The first row whose display text equals the text exactly (case-sensitive),
  /// or nullptr.
  constexpr const Row* FindText(std::string_view text) const {
    for (const Row& row : rows_) {
      if (row.Text() == text) return &row;
    }
    return nullptr;
  }

  /// The first row whose given text column equals the text exactly
  /// (case-sensitive), or nullptr.
  constexpr const Row* FindText(std::string_view text, std::string_view Row::*column) const {
    for (const Row& row : rows_) {
      if (row.*column == text) return &row;
    }
    return nullptr;
  }

 private:
  std::string_view name_;
  std::span<const Row> rows_;
  Row missing_;
};

}  // namespace korvane
