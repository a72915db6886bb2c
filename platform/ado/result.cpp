#include "platform/ado/result.h"

namespace korvane::ado::detail {

DataTypeEnum AdoTypeOf(const Variant& value) {
  switch (value.Type()) {
    case VarType::SmallInt:
      return adSmallInt;
    case VarType::Integer:
      return adInteger;
    case VarType::Int64:
      return adBigInt;
    case VarType::Byte:
      return adUnsignedTinyInt;
    case VarType::Single:
      return adSingle;
    case VarType::Double:
      return adDouble;
    case VarType::Currency:
      return adCurrency;
    case VarType::Date:
      return adDBTimeStamp;
    case VarType::Boolean:
      return adBoolean;
    case VarType::String:
      return adVarChar;
    case VarType::ByteArray:
      return adVarBinary;
    default:
      return adEmpty;
  }
}

long DefinedSizeOf(DataTypeEnum type) {
  switch (type) {
    case adSmallInt:
    case adBoolean:
      return 2;
    case adInteger:
    case adSingle:
      return 4;
    case adBigInt:
    case adDouble:
    case adCurrency:
      return 8;
    case adUnsignedTinyInt:
      return 1;
    case adDBTimeStamp:
      return 16;
    default:
      return 8000;
  }
}

std::shared_ptr<ResultTable> MakeValueTable(const std::vector<std::string>& names,
                                            const std::vector<std::vector<Variant>>& rows) {
  auto columns = std::make_shared<ColumnSet>();
  for (size_t c = 0; c < names.size(); ++c) {
    ColumnInfo column;
    column.Name = names[c];
    column.Type = adInteger;  // a column of nulls reads as integer, as the server types NULL
    for (const auto& row : rows) {
      if (c < row.size() && !row[c].IsEmptyOrNull()) {
        column.Type = AdoTypeOf(row[c]);
        break;
      }
    }
    column.DefinedSize = DefinedSizeOf(column.Type);
    column.Attributes = adFldIsNullable | adFldMayBeNull;
    columns->push_back(std::move(column));
  }
  auto table = std::make_shared<ResultTable>();
  table->Columns = std::move(columns);
  for (const auto& row : rows)
    for (size_t c = 0; c < names.size(); ++c) table->Cells.push_back(c < row.size() ? row[c] : Variant::Null());
  return table;
}

}  // namespace korvane::ado::detail
