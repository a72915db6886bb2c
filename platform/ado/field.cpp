#include "platform/ado/field.h"

#include "foundation/text/text.h"
#include "platform/ado/error.h"
#include "platform/ado/result.h"

namespace korvane::ado {

namespace {

[[noreturn]] void ItemNotFound() {
  throw EOleException("Item cannot be found in the collection corresponding to the requested name or ordinal.",
                      kErrItemNotFound);
}

}  // namespace

Field::Field(const detail::Cursor* cursor, long index) : cursor_(cursor), index_(index) {}
Field::~Field() = default;

const detail::ColumnInfo& Field::Column() const { return (*cursor_->Table->Columns)[static_cast<size_t>(index_)]; }

const std::string& Field::Name() const { return Column().Name; }
DataTypeEnum Field::Type() const { return Column().Type; }
long Field::DefinedSize() const { return Column().DefinedSize; }
long Field::Attributes() const { return Column().Attributes; }

const Variant& Field::Value() const {
  const auto& table = *cursor_->Table;
  if (!cursor_->Open) throw EOleException("Operation is not allowed when the object is closed.", kErrObjectClosed);
  if (cursor_->Position < 0 || cursor_->Position >= table.RowCount())
    throw EOleException(
        "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current "
        "record.",
        kErrNoCurrentRecord);
  return table.Cell(cursor_->Position, index_);
}

long Field::ActualSize() const {
  const Variant& value = Value();
  switch (value.Type()) {
    case VarType::Null:
    case VarType::Empty:
      return 0;
    case VarType::String:
      return static_cast<long>(value.AsString().size());
    case VarType::ByteArray:
      return static_cast<long>(value.AsBytes().size());
    default:
      return DefinedSize();
  }
}

Fields::Fields(const detail::Cursor* cursor) : cursor_(cursor) {
  const long count = cursor->Table ? cursor->Table->ColumnCount() : 0;
  items_.reserve(static_cast<size_t>(count));
  for (long i = 0; i < count; ++i) items_.emplace_back(cursor, i);
}

Fields::~Fields() = default;

Field& Fields::Item(long index) {
  if (index < 0 || index >= Count()) ItemNotFound();
  return items_[static_cast<size_t>(index)];
}

Field& Fields::Item(std::string_view name) {
  const long index = IndexOf(name);
  if (index < 0) ItemNotFound();
  return items_[static_cast<size_t>(index)];
}

long Fields::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (AsciiSameText(items_[i].Name(), name)) return static_cast<long>(i);
  return -1;
}

}  // namespace korvane::ado
