// Persistent spreadsheets: the cell's typed value, rows filled cell by cell,
// sub-sheets kept for rows that represent something, and the sheet's builders,
// sort and plain-text rendering.
#include "system/config/spreadsheets_classes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "system/config/chained.h"

namespace korvane {

namespace {

// Where an entry's value lies in its class's state, found by key once.
std::uint32_t SlotOf(const config::ClassInfo& info, const char* key) {
  for (std::uint32_t i = 0; i < info.entryCount; ++i)
    if (std::strcmp(info.entries[i].key, key) == 0) return i;
  throw Exception(Format("%s has no entry \"%s\"", info.name, key));
}

constexpr const char* kVariantType = "VariantType";
constexpr const char* kVariantInteger = "VariantInteger";
constexpr const char* kVariantSingle = "VariantSingle";
constexpr const char* kVariantDouble = "VariantDouble";
constexpr const char* kVariantBoolean = "VariantBoolean";
constexpr const char* kSubSheets = "PersistentSpreadSheets";

}  // namespace

// ---- cells ----

bool TQelSpreadSheetCell::HasOnClickCode() { return !GetOnClickCode().empty(); }
bool TQelSpreadSheetCell::HasItemData() { return !GetItemData().empty(); }

void TQelSpreadSheetCell::SetRenderData(std::string_view value) {
  static const std::uint32_t slot = SlotOf(config::classes::kSpreadSheetCellClass, "RenderData");
  state_.SetText(slot, value);
  SetRawData(value);
}

Variant TQelSpreadSheetCell::GetValue() { return value_; }
void TQelSpreadSheetCell::SetValue(const Variant& value) { value_ = value; }

// The value is kept as its type code and one entry chosen by that code; other
// kinds keep only the code and come back as the text "0".
void TQelSpreadSheetCell::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  value_ = Variant("0");
  if (!bag) return;
  std::uint32_t code = 0;
  bag->ReadDWORD(kVariantType, 0, code);
  switch (static_cast<VarType>(code)) {
    case VarType::SmallInt:
    case VarType::Integer: {
      std::uint32_t v = 0;
      bag->ReadDWORD(kVariantInteger, 0, v);
      value_ = Variant(static_cast<std::int32_t>(v));
      break;
    }
    case VarType::Single: {
      float v = 0;
      bag->ReadFloat(kVariantSingle, 0, v);
      value_ = Variant(v);
      break;
    }
    case VarType::Double:
    case VarType::Date: {
      double v = 0;
      bag->ReadDouble(kVariantDouble, 0, v);
      value_ = Variant(v);
      break;
    }
    case VarType::Boolean: {
      std::uint8_t v = 0;
      bag->ReadBoolean(kVariantBoolean, 0, v);
      value_ = Variant(v != 0);
      break;
    }
    default: break;
  }
}

void TQelSpreadSheetCell::AfterStore(IDataRegistryMultiValue& bag) const {
  const VarType type = value_.Type();
  config::CheckWrite(bag, bag.WriteDWORD(kVariantType, static_cast<std::uint32_t>(type)), kVariantType);
  switch (type) {
    case VarType::SmallInt:
    case VarType::Integer:
      config::CheckWrite(bag, bag.WriteDWORD(kVariantInteger, static_cast<std::uint32_t>(value_.AsInteger())),
                   kVariantInteger);
      break;
    case VarType::Single:
      config::CheckWrite(bag, bag.WriteFloat(kVariantSingle, value_.AsSingle()), kVariantSingle);
      break;
    case VarType::Double:
    case VarType::Date:
      config::CheckWrite(bag, bag.WriteDouble(kVariantDouble, value_.AsDouble()), kVariantDouble);
      break;
    case VarType::Boolean:
      config::CheckWrite(bag, bag.WriteBoolean(kVariantBoolean, value_.AsBoolean() ? 1 : 0), kVariantBoolean);
      break;
    default: break;
  }
}

// ---- columns ----

bool TQelSpreadSheetColumn::HasOnClickCode() { return !GetOnClickCode().empty(); }
bool TQelSpreadSheetColumn::HasItemData() { return !GetItemData().empty(); }

void TQelSpreadSheetColumn::SetCaption(std::string_view value) {
  static const std::uint32_t slot = SlotOf(config::classes::kSpreadSheetColumnClass, "Caption");
  state_.SetText(slot, value);
  SetRawCaption(value);
}

// ---- rows ----

void TQelSpreadSheetRow::CellUpTo(std::int32_t index, std::string_view fillText,
                                  std::shared_ptr<IQelSpreadSheetCell>& cell) {
  config::Chained("CellUpTo", [&] {
    if (index < 0) throw ERangeError(Format("cell index %d is below 0", index));
    auto cells = GetCells();
    if (!cells) {
      TQelSpreadSheetCells::CreateObj(nullptr, cells);
      SetCells(cells);
    }
    while (cells->GetCount() <= index) {
      std::shared_ptr<IQelSpreadSheetCell> made, added;
      cells->CreateItem(nullptr, made);
      made->SetRenderData(fillText);
      made->SetRawData("");
      cells->Add(made, added);
    }
    cells->GetItem(index, cell);
  });
}

void TQelSpreadSheetRow::FillCellsUpTo(std::int32_t index, std::string_view text,
                                       std::shared_ptr<IQelSpreadSheetCell>& cell) {
  config::Chained("FillCellsUpTo", [&] {
    CellUpTo(index, "", cell);
    cell->SetRenderData(text);
  });
}

namespace {

// The cell at index filled with text, then given its value and data type.
void SetTypedField(IQelSpreadSheetRow& row, const char* operation, std::int32_t index, std::string_view text,
                   const Variant& value, std::int32_t dataType, std::shared_ptr<IQelSpreadSheetCell>& cell) {
  config::Chained(operation, [&] {
    row.FillCellsUpTo(index, text, cell);
    cell->SetValue(value);
    cell->SetDataType(dataType);
  });
}

}  // namespace

void TQelSpreadSheetRow::SetFieldAsDate(std::int32_t index, std::string_view text, double value,
                                        std::shared_ptr<IQelSpreadSheetCell>& cell) {
  SetTypedField(*this, "SetFieldAsDate", index, text, Variant(std::trunc(value)), 3, cell);
}

void TQelSpreadSheetRow::SetFieldAsTime(std::int32_t index, std::string_view text, double value,
                                        std::shared_ptr<IQelSpreadSheetCell>& cell) {
  SetTypedField(*this, "SetFieldAsTime", index, text, Variant(value - std::trunc(value)), 4, cell);
}

void TQelSpreadSheetRow::SetFieldAsDateTime(std::int32_t index, std::string_view text, double value,
                                            std::shared_ptr<IQelSpreadSheetCell>& cell) {
  SetTypedField(*this, "SetFieldAsDateTime", index, text, Variant::FromDate(value), 5, cell);
}

void TQelSpreadSheetRow::SetFieldAsDollars(std::int32_t index, std::string_view text, double value,
                                           std::shared_ptr<IQelSpreadSheetCell>& cell) {
  SetTypedField(*this, "SetFieldAsDollars", index, text, Variant(value), 6, cell);
}

void TQelSpreadSheetRow::SetFieldAsHoursHund(std::int32_t index, std::string_view text, double value,
                                             std::shared_ptr<IQelSpreadSheetCell>& cell) {
  SetTypedField(*this, "SetFieldAsHoursHund", index, text, Variant(value), 8, cell);
}

void TQelSpreadSheetRow::SetFieldAsHours(std::int32_t index, std::string_view text, std::int32_t value,
                                         std::shared_ptr<IQelSpreadSheetCell>& cell) {
  SetTypedField(*this, "SetFieldAsHours", index, text, Variant(value), 2, cell);
}

void TQelSpreadSheetRow::SetFieldAsHours(std::int32_t index, std::string_view text, double value,
                                         std::shared_ptr<IQelSpreadSheetCell>& cell) {
  SetTypedField(*this, "SetFieldAsHours", index, text, Variant(value), 11, cell);
}

std::shared_ptr<IQelPersistentSpreadSheets> TQelSpreadSheetRow::GetPersistentSpreadSheets() {
  if (!sheets_) TQelPersistentSpreadsheets::CreateObj(nullptr, sheets_);
  return sheets_;
}

void TQelSpreadSheetRow::SetPersistentSpreadSheets(const std::shared_ptr<IQelPersistentSpreadSheets>& value) {
  sheets_ = value;
}

// Sub-sheets belong to rows that represent something: one test, the row's
// "RepresentsType", decides both ways. Otherwise the list held is kept.
void TQelSpreadSheetRow::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  if (GetRepresentsType() == 0) return;
  std::shared_ptr<IDataRegistryMultiValue> nested;
  if (bag && !bag->ReadMultiValue(kSubSheets, nested)) nested.reset();
  TQelPersistentSpreadsheets::CreateObj(nested, sheets_);
}

void TQelSpreadSheetRow::AfterStore(IDataRegistryMultiValue& bag) const {
  if (!sheets_ || state_.Int(SlotOf(config::classes::kSpreadSheetRowClass, "RepresentsType")) == 0) return;
  std::shared_ptr<IDataRegistryMultiValue> nested;
  sheets_->AsMultiValue(nested);
  config::CheckWrite(bag, bag.WriteMultiValue(kSubSheets, nested), kSubSheets);
}

void TQelSpreadSheetRows::AddNew(std::shared_ptr<IQelSpreadSheetRow>& row) {
  std::shared_ptr<IQelSpreadSheetRow> made;
  CreateItem(nullptr, made);
  Add(made, row);
}

void TQelSpreadSheetRows::AddNewWithCells(std::int32_t cellCount, std::string_view fillText,
                                          std::shared_ptr<IQelSpreadSheetRow>& row) {
  if (cellCount < 1) throw ERangeError(Format("AddNewWithCells: cell count %d is below 1", cellCount));
  AddNew(row);
  std::shared_ptr<IQelSpreadSheetCell> cell;
  row->CellUpTo(cellCount - 1, fillText, cell);
}

// ---- sheets ----

bool TQelPersistentSpreadSheet::HasOnClickCode() { return !GetOnClickCode().empty(); }
bool TQelPersistentSpreadSheet::HasItemData() { return !GetItemData().empty(); }

namespace {

std::shared_ptr<IQelSpreadSheetRows> RowsOf(IQelPersistentSpreadSheet& sheet) {
  auto rows = sheet.GetRows();
  if (!rows) {
    TQelSpreadSheetRows::CreateObj(nullptr, rows);
    sheet.SetRows(rows);
  }
  return rows;
}

std::shared_ptr<IQelSpreadSheetColumns> ColumnsOf(IQelPersistentSpreadSheet& sheet) {
  auto columns = sheet.GetColumns();
  if (!columns) {
    TQelSpreadSheetColumns::CreateObj(nullptr, columns);
    sheet.SetColumns(columns);
  }
  return columns;
}

std::int32_t ColumnCount(IQelPersistentSpreadSheet& sheet) {
  auto columns = sheet.GetColumns();
  return columns ? columns->GetCount() : 0;
}

std::shared_ptr<IQelSpreadSheetColumn> ColumnAt(IQelPersistentSpreadSheet& sheet, std::int32_t index) {
  std::shared_ptr<IQelSpreadSheetColumn> column;
  if (index >= 0 && index < ColumnCount(sheet)) sheet.GetColumns()->GetItem(index, column);
  return column;
}

// The text a row sorts by: the cell's sort text, else its display text.
std::string SortKey(IQelSpreadSheetRow& row, std::int32_t column) {
  auto cells = row.GetCells();
  if (!cells || column >= cells->GetCount()) return {};
  std::shared_ptr<IQelSpreadSheetCell> cell;
  cells->GetItem(column, cell);
  if (!cell) return {};
  std::string key = cell->GetSortData();
  return key.empty() ? cell->GetRenderData() : key;
}

}  // namespace

void TQelPersistentSpreadSheet::SetSortOnColumn(std::int32_t colIndex) {
  static const std::uint32_t slot = SlotOf(config::classes::kPersistentSpreadSheetClass, "SortOnColumn");
  if (colIndex == GetSortOnColumn()) {
    if (auto column = ColumnAt(*this, colIndex)) column->SetReverse(!column->GetReverse());
  }
  state_.SetInt(slot, colIndex);
  ReSort();
}

void TQelPersistentSpreadSheet::SetSortOnColumnEx(std::int32_t colIndex, bool reverse) {
  static const std::uint32_t slot = SlotOf(config::classes::kPersistentSpreadSheetClass, "SortOnColumn");
  auto column = ColumnAt(*this, colIndex);
  if (!column) return;
  state_.SetInt(slot, colIndex);
  column->SetReverse(reverse);
  DebugOut(Format("SetSortOnColumnEx ColIndex:%d Desc:%s", colIndex, reverse ? "Yes" : "No"));
  ReSort();
}

// Stable by key: ascending when the column's flag is set, else descending;
// rows with equal keys keep their order.
void TQelPersistentSpreadSheet::ReSort() {
  config::Chained("ReSort", [&] {
    const std::int32_t column = GetSortOnColumn();
    auto rows = GetRows();
    if (column < 0 || !rows) return;
    const auto sortColumn = ColumnAt(*this, column);
    const bool ascending = sortColumn && sortColumn->GetReverse();
    const std::int32_t count = rows->GetCount();
    std::vector<std::shared_ptr<IQelSpreadSheetRow>> items(static_cast<std::size_t>(count));
    std::vector<std::string> keys(items.size());
    for (std::int32_t i = 0; i < count; ++i) {
      rows->GetItem(i, items[i]);
      if (items[i]) keys[i] = SortKey(*items[i], column);
    }
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return ascending ? keys[a] < keys[b] : keys[b] < keys[a];
    });
    for (std::int32_t i = 0; i < count; ++i) rows->SetItem(i, items[order[i]]);
  });
}

void TQelPersistentSpreadSheet::AddColumnEx(std::int32_t width, std::string_view caption, std::int32_t hAlign,
                                            std::int32_t vAlign, std::string_view itemData, std::int32_t dataType,
                                            std::shared_ptr<IQelSpreadSheetColumn>& column) {
  auto columns = ColumnsOf(*this);
  std::shared_ptr<IQelSpreadSheetColumn> made;
  columns->CreateItem(nullptr, made);
  made->SetCaption(caption);
  made->SetWidth(width);
  made->SetHAlign(hAlign);
  made->SetVAlign(vAlign);
  made->SetItemData(itemData);
  made->SetDataType(dataType);
  made->SetSourceFieldName(Format("col%d", columns->GetCount()));
  columns->Add(made, column);
}

void TQelPersistentSpreadSheet::AddColumn(std::int32_t width, std::string_view caption, std::int32_t hAlign,
                                          std::int32_t vAlign, std::string_view itemData) {
  std::shared_ptr<IQelSpreadSheetColumn> column;
  // A new column's own data type, as AddColumnEx would overwrite it.
  std::shared_ptr<IQelSpreadSheetColumn> defaults;
  TQelSpreadSheetColumn::CreateObj(nullptr, defaults);
  AddColumnEx(width, caption, hAlign, vAlign, itemData, defaults->GetDataType(), column);
}

void TQelPersistentSpreadSheet::AddRow(std::shared_ptr<IQelSpreadSheetRow>& row) {
  auto rows = RowsOf(*this);
  std::shared_ptr<IQelSpreadSheetRow> made;
  rows->CreateItem(nullptr, made);
  rows->Add(made, row);
}

void TQelPersistentSpreadSheet::SetLastRowCell(std::int32_t index, std::string_view text, std::string_view itemData,
                                               std::shared_ptr<IQelSpreadSheetCell>& cell) {
  cell.reset();
  auto rows = GetRows();
  if (!rows || rows->GetCount() == 0) return;
  std::shared_ptr<IQelSpreadSheetRow> row;
  rows->GetItem(rows->GetCount() - 1, row);
  row->CellUpTo(index, "", cell);
  cell->SetRenderData(text);
  cell->SetItemData(itemData);
}

void TQelPersistentSpreadSheet::SetLastRowCellEx(std::int32_t index, std::string_view text,
                                                 std::string_view itemData, std::string_view rawData,
                                                 std::string_view sortData, std::shared_ptr<IQelSpreadSheetCell>& cell) {
  SetLastRowCell(index, text, itemData, cell);
  if (!cell) return;
  cell->SetRawData(rawData);
  cell->SetSortData(sortData);
}

namespace {

template <typename Change>
void ChangeRowBorders(IQelPersistentSpreadSheet& sheet, std::int32_t rowIndex, std::shared_ptr<IQelSpreadSheetRow>& row,
                      Change&& change) {
  RowsOf(sheet)->GetItem(rowIndex, row);
  auto cells = row ? row->GetCells() : nullptr;
  if (!cells) return;
  std::shared_ptr<IQelSpreadSheetCell> cell;
  for (std::int32_t i = 0; i < cells->GetCount(); ++i) {
    cells->GetItem(i, cell);
    if (cell) cell->SetBorderMask(change(cell->GetBorderMask()));
  }
}

}  // namespace

void TQelPersistentSpreadSheet::AddRowBorders(std::int32_t rowIndex, std::int32_t bits,
                                              std::shared_ptr<IQelSpreadSheetRow>& row) {
  ChangeRowBorders(*this, rowIndex, row, [bits](std::int32_t mask) { return mask | bits; });
}

void TQelPersistentSpreadSheet::RemoveRowBorders(std::int32_t rowIndex, std::int32_t bits,
                                                 std::shared_ptr<IQelSpreadSheetRow>& row) {
  ChangeRowBorders(*this, rowIndex, row, [bits](std::int32_t mask) { return mask & ~bits; });
}

namespace {

// Comma mode quotes a field holding a comma, quote, CR or LF and doubles its
// quotes, so that every field stays one field; tab mode writes fields as they are.
void AppendField(std::string& text, bool& first, std::string_view field, bool commas) {
  if (!first) text += commas ? ',' : '\t';
  first = false;
  if (!commas || field.find_first_of(",\"\r\n") == std::string_view::npos) {
    text += field;
    return;
  }
  text += '"';
  for (char c : field) {
    if (c == '"') text += '"';
    text += c;
  }
  text += '"';
}

void AppendRowLine(std::string& text, IQelSpreadSheetRow* row, bool commas) {
  bool first = true;
  auto cells = row ? row->GetCells() : nullptr;
  std::shared_ptr<IQelSpreadSheetCell> cell;
  for (std::int32_t i = 0; cells && i < cells->GetCount(); ++i) {
    cells->GetItem(i, cell);
    AppendField(text, first, cell ? cell->GetRawData() : std::string(), commas);
  }
  text += "\r\n";
}

}  // namespace

void TQelPersistentSpreadSheet::RenderAsSimpleCSV(std::int32_t mode, std::string& text) {
  config::Chained("RenderAsSimpleCSV", [&] {
    const bool commas = mode == 1;
    std::string out;
    bool first = true;
    std::shared_ptr<IQelSpreadSheetColumn> column;
    for (std::int32_t i = 0; i < ColumnCount(*this); ++i) {
      GetColumns()->GetItem(i, column);
      AppendField(out, first, column ? column->GetRawCaption() : std::string(), commas);
    }
    out += "\r\n";
    const bool summary = GetMakeSummaryRow();
    auto summaryRow = GetSummaryRow();
    if (summary && !summaryRow) throw Exception("the sheet has no summary row");
    if (summary && GetSummaryInHeader()) AppendRowLine(out, summaryRow.get(), commas);
    if (auto rows = GetRows()) {
      std::shared_ptr<IQelSpreadSheetRow> row;
      for (std::int32_t i = 0; i < rows->GetCount(); ++i) {
        rows->GetItem(i, row);
        AppendRowLine(out, row.get(), commas);
      }
    }
    if (summary && !GetSummaryInHeader()) AppendRowLine(out, summaryRow.get(), commas);
    text = std::move(out);
  });
}

}  // namespace korvane
